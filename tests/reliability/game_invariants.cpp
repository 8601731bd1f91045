#include "game_invariants.h"

#include <string_view>

#include "game_controller.h"
#include "interface_controller.h"
#include "preference_keys.h"
#include "store/preference_store.h"

namespace tg::test {

namespace {

template <class T>
T* findComponent(Scene& scene) {
  for (GameObject* o : scene.objects()) {
    if (T* found = o->get<T>()) return found;
  }
  return nullptr;
}

bool shown(const ObjectRef& panel) {
  const GameObject* o = panel.get();
  return o && !o->isBeingDestroyed() && o->activeInHierarchy();
}

}  // namespace

FrameCheck storedValuesStayValid(const PreferenceStore& store) {
  return [&store](Scene&) -> std::string {
    for (std::string_view key : {keys::kCoins, keys::kPoints, keys::kLevel}) {
      const int32_t value = store.getInt(key);
      if (value < 0) return std::string(key) + " is " + std::to_string(value);
    }
    if (store.hasKey(keys::kRewardStatus)) {
      const int32_t status = store.getInt(keys::kRewardStatus);
      if (status < -1 || status > 1) return "REWARD_STATUS is " + std::to_string(status);
    }
    return {};
  };
}

FrameCheck towerStaysConsistent() {
  return [](Scene& scene) -> std::string {
    if (const interfaceController* ui = findComponent<interfaceController>(scene)) {
      const int panels = shown(ui->panelJuego) + shown(ui->panelConfig) + shown(ui->panelFinish) +
                         shown(ui->panelOptions);
      if (panels > 1) return std::to_string(panels) + " of the four main panels are shown";
    }
    if (const gameController* game = findComponent<gameController>(scene)) {
      for (size_t i = 0; i < game->allBlocks.size(); ++i) {
        const GameObject* block = game->allBlocks[i].get();
        if (!block) return "allBlocks[" + std::to_string(i) + "] is a destroyed block";
        if (block->isBeingDestroyed()) return "allBlocks[" + std::to_string(i) + "] is being destroyed";
      }
    }
    return {};
  };
}

}  // namespace tg::test

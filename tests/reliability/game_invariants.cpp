/*
 * Builds checks that look at a scene or a preference store and return a text naming the first
 * broken rule, or an empty string when none is found. Each factory hands back a lambda that holds
 * only a reference or pointer to its caller's data, so the store or counter must outlive the
 * check. The tower and path checks look their components up again on each call, and skip what they
 * cannot find, so they can run on scenes of either game.
 */
#include "tests/reliability/game_invariants.h"

#include <string_view>

#include <algorithm>
#include <cmath>

#include "tower/cam_controller.h"
#include "path/controls.h"
#include "platform/core/camera.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "path/map_generator.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"

namespace tg::test {

namespace {

// Returns the first match in the order of scene.objects(), or null when no object carries the
// component.
template <class T>
T* findComponent(Scene& scene) {
  for (GameObject* o : scene.objects()) {
    if (T* found = o->get<T>()) return found;
  }
  return nullptr;
}

// An empty reference, an object being destroyed and one under an inactive parent all count as not
// shown.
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
    // A status that was never stored is acceptable, so the range is tested only once the key
    // exists.
    if (store.hasKey(keys::kRewardStatus)) {
      const int32_t status = store.getInt(keys::kRewardStatus);
      if (status < -1 || status > 1) return "REWARD_STATUS is " + std::to_string(status);
    }
    return {};
  };
}

FrameCheck towerStaysConsistent(long long* applied) {
  return [applied](Scene& scene) -> std::string {
    if (const interfaceController* ui = findComponent<interfaceController>(scene)) {
      // Each bool adds 0 or 1, so the sum is the number of panels on show. None at all is allowed.
      const int panels = shown(ui->panelJuego) + shown(ui->panelConfig) + shown(ui->panelFinish) +
                         shown(ui->panelOptions);
      if (panels > 1) return std::to_string(panels) + " of the four main panels are shown";
    }
    const gameController* game = findComponent<gameController>(scene);
    if (const camController* rig = findComponent<camController>(scene)) {
      // Written as a negated range so that NaN, which fails both comparisons, is reported as well.
      if (!(rig->percentHeight >= 0 && rig->percentHeight <= 1)) {
        return "the camera height is at " + std::to_string(rig->percentHeight) + " of the tower";
      }
      const Camera* camera = Camera::main(scene);
      // The rig and the match each have their own limits, so the accepted range spans both. With
      // limits of 30 to 60 and 20 to 50, anything from 20 to 60 passes, give or take 0.001.
      const float low = game ? std::min(rig->minFov, game->cameraMinFov) : rig->minFov;
      const float high = game ? std::max(rig->maxFov, game->cameraMaxFov) : rig->maxFov;
      if (camera && !(camera->fieldOfViewDegrees >= low - 1e-3f && camera->fieldOfViewDegrees <= high + 1e-3f)) {
        return "the field of view is " + std::to_string(camera->fieldOfViewDegrees) + " degrees";
      }
      if (camera) {
        const Vec3 at = camera->gameObject().transform().position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return "the camera is nowhere";
      }
    }
    if (game) {
      if (applied) ++*applied;
      for (size_t i = 0; i < game->allBlocks.size(); ++i) {
        const GameObject* block = game->allBlocks[i].get();
        // A reference that no longer resolves and an object still on its way out are told apart,
        // so the report shows which stage the stale entry is in.
        if (!block) return "allBlocks[" + std::to_string(i) + "] is a destroyed block";
        if (block->isBeingDestroyed()) return "allBlocks[" + std::to_string(i) + "] is being destroyed";
      }
    }
    return {};
  };
}

FrameCheck pathStaysConsistent(long long* applied) {
  return [applied](Scene& scene) -> std::string {
    const mapGenerator* generator = findComponent<mapGenerator>(scene);
    const controls* ball = findComponent<controls>(scene);
    // While a level is being generated or has no cells yet there is nothing to compare with. The
    // next test leaves out a ball that is moving or may not move. Both return before the counter,
    // which therefore counts only frames really checked.
    if (!generator || !ball || generator->generating() || generator->allPos.empty()) return {};
    const GameObject* player = generator->player.get();
    if (!player || ball->sliding() || !ball->canMove || ball->WaitingMap) return {};
    if (applied) ++*applied;
    const Vec3 at = player->transform().position();
    const float x = std::round(at.x);
    const float z = std::round(at.z);
    // A coordinate of 2.995 is within 0.01 of cell 3 and passes; 2.98 is 0.02 away and is
    // reported. Only then are the rounded values used to look up the cell.
    if (std::abs(at.x - x) > 0.01f || std::abs(at.z - z) > 0.01f) {
      return "the ball rests between cells at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
    }
    if (!generator->allPos.isPath(int32_t(x), int32_t(z))) {
      return "the ball rests on (" + std::to_string(int(x)) + ", " + std::to_string(int(z)) + "), not a path cell";
    }
    return {};
  };
}

}  // namespace tg::test

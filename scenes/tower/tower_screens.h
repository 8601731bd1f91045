#pragma once
// The tower game's screens, built in code: the object tagged "interfaceController" with its
// setup, game, options, tutorial and finish panels, every label, button and switch bound to
// its operation, the coin balance always on screen and the "+2" flash beside it.
// Layout: reference pixels of the 1080 x 1920 portrait canvas; panels keep to the bottom
// and the edges so the tower stays in view. A window wider than tall moves the panels beside
// the tower and enlarges them (scenes/ui/screen_layout.h).
#include <vector>

#include "platform/core/scene.h"
#include "scenes/tower/tower_designs.h"

namespace tg {

class AudioSource;
class interfaceController;

struct TowerScreensSettings {
  std::vector<BlockDesign> designs;
  Ref<AudioSource> effectsSource;  // muted by the sound-effects switch
  Ref<AudioSource> musicSource;    // muted by the music switch
  GameObject* camera = nullptr;    // carries the camera rig (zoom controls)
};

struct TowerScreens {
  GameObject* root = nullptr;        // the object tagged "interfaceController"
  interfaceController* ui = nullptr;
  GameObject* unstableAdvice = nullptr;
};

TowerScreens buildTowerScreens(Scene& scene, const TowerScreensSettings& settings);

// The panels, each built under `root` and wired into `ui` (tower_*_panel.cpp).
namespace tower_screens {
struct Style {
  static constexpr Color card{0.14f, 0.1f, 0.08f, 0.9f};
  static constexpr Color dim{0.03f, 0.03f, 0.06f, 0.6f};
  static constexpr Color text{1, 0.96f, 0.88f, 1};
  static constexpr Color soft{1, 0.96f, 0.88f, 0.75f};
  static constexpr Color gold{1, 0.84f, 0.25f, 1};
  static constexpr Color action{0.89f, 0.52f, 0.18f, 1};
  static constexpr Color go{0.27f, 0.66f, 0.3f, 1};
  static constexpr Color quiet{0.3f, 0.33f, 0.42f, 1};
  static constexpr Color video{0.55f, 0.33f, 0.75f, 1};
  static constexpr Color chosen{0.89f, 0.52f, 0.18f, 1};
  static constexpr Color unchosen{0.36f, 0.3f, 0.26f, 1};
};
void buildSetupPanel(Scene& scene, GameObject& root, interfaceController& ui, const TowerScreensSettings& settings);
GameObject* buildGamePanel(Scene& scene, GameObject& root, interfaceController& ui, const TowerScreensSettings& settings);
void buildOptionsPanel(Scene& scene, GameObject& root, interfaceController& ui);
void buildTutorialPanel(Scene& scene, GameObject& root, interfaceController& ui);
void buildFinishPanel(Scene& scene, GameObject& root, interfaceController& ui);
// The arrangement for windows wider than tall (tower_wide_layout.cpp).
void layOutForWideWindows(Scene& scene, GameObject& root);
}  // namespace tower_screens

}  // namespace tg

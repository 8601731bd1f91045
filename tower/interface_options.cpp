// The game and options screens, the one-time tutorial, the sound switches, the messages of
// the screens and the way back.
#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "services/core.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/preference_keys.h"
#include "services/show_text_for_seconds.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {
constexpr float kSoundOffAlpha = 0.25f;
}

void interfaceController::ShowGamePanel() {
  gameController* g = gc.get();
  if (!isShown(panelOptions) && g && g->useAds) Core::ShowAdBanner();
  if (g) scene().setTimeScale(g->gameSpeed);
  showOnly(panelJuego);
}

void interfaceController::ShowPanelOptions() {
  scene().setTimeScale(0);
  showOnly(panelOptions);
}

void interfaceController::ShowPanelTutorial() {
  if (prefs().getInt(keys::kTutorialDone) == 1) return;
  GameObject* tutorial = panelTutorial.get();
  const bool shown = tutorial && tutorial->activeSelf();
  if (shown) {
    if (gameController* g = gc.get()) scene().setTimeScale(g->gameSpeed);
    prefs().setInt(keys::kTutorialDone, 1);
  } else {
    scene().setTimeScale(0);
  }
  if (tutorial) tutorial->setActive(!shown);
}

void interfaceController::showSoundIcon(const Ref<Image>& icon, bool on) {
  if (Image* img = icon.get()) img->setColor(Color{1, 1, 1, on ? 1.0f : kSoundOffAlpha});
}

void interfaceController::VolumeControl(const std::string& type) {
  const int32_t value = prefs().getInt(type) != 1 ? 1 : 0;
  prefs().setInt(type, value);
  if (type == keys::kSoundEffects) {
    showSoundIcon(SFXImage, value != 0);
    showSoundIcon(SFXImage2, value != 0);
    if (AudioSource* s = SFX_Source.get()) s->setMute(value == 0);
  } else if (type == keys::kSoundMusic) {
    showSoundIcon(MusicImage, value != 0);
    showSoundIcon(MusicImage2, value != 0);
    if (AudioSource* s = Music_Source.get()) s->setMute(value == 0);
  }
}

void interfaceController::LeaveToLauncher() {
  if (gameController* g = gc.get()) {
    if (g->useAds) Core::HideBanner();
    g->audioClickBack();
  }
  scene().setTimeScale(1);
  scene().requestLoad("launcher");
}

void interfaceController::GoBack() {
  if (GameObject* t = panelTutorial.get(); t && t->activeSelf()) {
    ShowPanelTutorial();
    return;
  }
  if (isShown(panelOptions)) {
    ShowGamePanel();
    return;
  }
  if (isShown(panelConfig)) {
    LeaveToLauncher();
    return;
  }
  if (watchingCollapse()) {
    // The players have seen enough of the fall.
    scene().sequences().stop(finishWait_);
    showFinishNow();
    return;
  }
  if (gameController* g = gc.get(); g && g->gameStatus == GameStatus::Playing && isShown(panelJuego)) {
    // Leaving a match is the options' "Quit to setup"; Esc only pauses it.
    ShowPanelOptions();
    return;
  }
  LeaveMatch();
}

void interfaceController::flashMessage(const Ref<showTextForSeconds>& message, std::string text, float realSeconds) {
  // The flash runs in game time; at the scene's time scale these are about real seconds.
  const float k = float(std::max(scene().time().timeScale, 1.0));
  if (showTextForSeconds* m = message.get()) m->ShowIt(std::move(text), 0.2f * k, realSeconds * k, 0.5f * k);
}

void interfaceController::ShowPressHint() { flashMessage(pressHint, "Only blocks below the top two floors", 1.5f); }

void interfaceController::LeaveMatch() {
  // A match left half-way ends here, so nothing of it (gestures, the bomb, a held block, the
  // computer's turn) runs on under the setup screen.
  if (gameController* g = gc.get(); g && g->gameStatus == GameStatus::Playing) g->AbandonMatch();
  ShowConfigPanel();
}

void interfaceController::onFrame() {
  if (input().keyPressed(Key::Escape)) GoBack();
  if (input().keyPressed(Key::Enter)) GoOn();
}

void interfaceController::GoOn() {
  // Without a mouse: Enter takes the screen's main way on.
  if (GameObject* t = panelTutorial.get(); t && t->activeSelf()) {
    ShowPanelTutorial();
  } else if (isShown(panelOptions)) {
    ShowGamePanel();
  } else if (isShown(panelConfig)) {
    if (Button* b = startGameButton.get(); b && b->interactable()) StartGame(false);
  } else if (isShown(panelFinish)) {
    StartGame(true);
  }
}

}  // namespace tg

// The controller's start-up and the tower scene's per-frame loop.
#include "platform/audio/audio_source.h"
#include "services/core.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/mediation_ads.h"
#include "tower/rules/bomb_timer.h"
#include "tower/tower_tags.h"

namespace tg {

void gameController::onFirstFrame() {
  if (useAds) {
    Core::InitializeAds();
    // The finish screen's interstitial and both rewarded bonuses go through the mediation
    // service, so it has to be running (and have an interstitial coming) before the first
    // match ends.
    MediationAds::InitializeAds();
    MediationAds::PreloadInterstitial();
  }
  Core::InitPreferences();
  if (GameObject* o = scene().findByTag(tags::kInterfaceController)) UI = Ref<interfaceController>(o->get<interfaceController>());
  effects_ = Ref<AudioSource>(gameObject().get<AudioSource>());
  scene().setTimeScale(gameSpeed);
  const Vec2 screen = scene().screenSize();
  screenPercentX = screen.x / 100;
  screenPercentY = screen.y / 100;
  if (interfaceController* ui = UI.get())
    ui->ShowConfigPanel();
  else
    RefreshInitialScene(nullptr, nullptr, nullptr);  // no screens: the tower stands ready all the same
  minGameTime = BombTimer::toGameSeconds(minGameTime, gameSpeed);
  maxGameTime = BombTimer::toGameSeconds(maxGameTime, gameSpeed);
}

void gameController::onFrame() {
  CheckSong();
  if (gameStatus == GameStatus::Playing) {
    Controls();
    CheckGameFinished();
    CheckStability();
  } else if (const interfaceController* ui = UI.get(); !ui || !ui->watchingCollapse()) {
    // While a fallen tower comes to rest the camera stays where the match left it.
    placeRestingCamera();
  }
}

void gameController::placeRestingCamera() {
  Camera* cam = Camera::main(scene());
  if (!cam) return;
  Transform& t = cam->transform();
  // Not moved since it was placed here (its parent neither): it stands where it would go.
  if (restingCamera_.get() == cam && t.version() == restingCameraVersion_) return;
  t.setPosition(restingCameraPosition());
  t.setEulerDegrees(restingCameraEulerDegrees());
  restingCamera_ = Ref<Camera>(cam);
  restingCameraVersion_ = t.version();
}

}  // namespace tg

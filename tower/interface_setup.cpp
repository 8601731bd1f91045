// The setup screen: mode, floors, players, playing alone, the design shown, and the start.
#include <algorithm>

#include "platform/audio/audio_source.h"
#include "tower/cam_controller.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "services/core.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "platform/physics/rigid_body.h"
#include "services/preference_keys.h"
#include "services/rewarded_requester.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_elements.h"
#include "tower/tower_tags.h"
#include "tower/game_config.h"
#include "tower/rules/tower_layout.h"
#include "tower/rules/tower_seats.h"

namespace tg {

namespace {
constexpr Vec3 kSetupCameraPosition{-13, 0, -13};
constexpr Vec3 kSetupCameraEuler{15, 45, 0};
}  // namespace

void interfaceController::onCreated() {
  if (GameObject* o = scene().findByTag(tags::kGameController)) gc = o->get<gameController>();
  // A requester already on the object is reused and one is added only when there is none, so the
  // object never gets a second from here; `rewarded` then points to it in either case.
  if (!gameObject().get<RewardedRequester>()) gameObject().add<RewardedRequester>();
  rewarded = gameObject().get<RewardedRequester>();
}

void interfaceController::onFirstFrame() {
  if (GameObject* o = locked.get()) o->setActive(false);
  if (GameObject* o = panelBuyDesign.get()) o->setActive(false);
  const bool sfx = prefs().getInt(keys::kSoundEffects) != 0;
  const bool music = prefs().getInt(keys::kSoundMusic) != 0;
  showSoundIcon(SFXImage, sfx);
  showSoundIcon(MusicImage, music);
  showSoundIcon(SFXImage2, sfx);
  showSoundIcon(MusicImage2, music);
  // The switches hold from the first frame on, not only from their first use.
  if (AudioSource* s = SFX_Source.get()) s->setMute(prefs().getInt(keys::kSoundEffects) != 1);
  if (AudioSource* s = Music_Source.get()) s->setMute(prefs().getInt(keys::kSoundMusic) != 1);
}

bool interfaceController::isShown(const ObjectRef& panel) {
  const GameObject* p = panel.get();
  return p && p->activeSelf();
}

// Handles are compared, not names. The tutorial panel is not among the four, so it keeps its own
// state over whichever screen is opened, and GoBack and GoOn test it first.
void interfaceController::showOnly(const ObjectRef& panel) {
  for (const ObjectRef* p : {&panelConfig, &panelJuego, &panelFinish, &panelOptions})
    if (GameObject* o = p->get()) o->setActive(*p == panel);
}

void interfaceController::playClick() {
  if (gameController* g = gc.get()) g->audioClick();
}

void interfaceController::playDenied() {
  if (gameController* g = gc.get()) g->audioClickDenied();
}

namespace {
// A tower just built stands exactly at rest: its bodies start asleep, so the frame after a
// rebuild does not simulate 78 new bodies settling (they wake as soon as anything moves).
void restNewTower(gameController& g) {
  for (const ObjectRef& ref : g.allBlocks)
    if (GameObject* b = ref.get())
      if (RigidBody* body = b->get<RigidBody>()) body->sleep();
}
}  // namespace

void interfaceController::applyDesign() {
  gameController* g = gc.get();
  if (!g) return;
  // Each list is checked on its own, because the lists come from the scene and nothing here makes
  // them as long as `designs`. An index past the end of one gives nullptr for that face pair
  // instead of reading out of bounds.
  auto at = [this](const std::vector<MaterialPtr>& list) {
    return curDesignIndex_ >= 0 && curDesignIndex_ < int32_t(list.size()) ? list[size_t(curDesignIndex_)] : nullptr;
  };
  g->RefreshInitialScene(at(blocksMatF1), at(blocksMatF2), at(blocksMatF3));
  restNewTower(*g);
}

void interfaceController::showPlayAloneState() {
  if (Toggle* t = playAlone.get()) t->setIsOn(MatchSetup::Config.playAlone, false);
}

void interfaceController::showSeats() {
  const gameConfig& c = MatchSetup::Config;
  if (Label* l = seatsLbl.get())
    l->setText(TowerSeats(TowerSeats::playersInMatch(c.players, c.playAlone), c.playAlone).lineUp());
}

void interfaceController::setMode(int32_t mode) {
  const gameMode old = MatchSetup::Config.mode;
  // Any value other than Classic becomes Boom, so the mode is always one of the two. Choosing the
  // mode already set clicks but leaves the tower as it stands.
  MatchSetup::Config.mode = mode == int32_t(gameMode::Classic) ? gameMode::Classic : gameMode::Boom;
  if (MatchSetup::Config.mode != old) applyDesign();
  playClick();
}

void interfaceController::setFloors(int32_t incrementer) {
  gameConfig& c = MatchSetup::Config;
  constexpr int32_t kMinFloors = TowerLayout::kMinFloors, kMaxFloors = TowerLayout::kMaxFloors;
  // Tested before the clamp, since afterwards a refused step could not be told from a call with 0.
  // That call is how ShowConfigPanel refreshes the label, and it never counts as refused.
  if ((incrementer == -1 && c.initFloors == kMinFloors) || (incrementer == 1 && c.initFloors == kMaxFloors))
    playDenied();
  else
    playClick();
  const int32_t old = c.initFloors;
  c.initFloors = std::clamp(c.initFloors + incrementer, kMinFloors, kMaxFloors);
  if (Label* l = floorsLbl.get()) l->setText(std::to_string(c.initFloors));
  // A step refused at a limit is clamped back to the old value, so the tower is not rebuilt for
  // nothing.
  if (c.initFloors != old) applyDesign();
}

void interfaceController::setPlayer(int32_t incrementer) {
  gameConfig& c = MatchSetup::Config;
  constexpr int32_t kMinPlayers = TowerSeats::kMinPlayers, kMaxPlayers = TowerSeats::kMaxPlayers;
  if ((incrementer == -1 && c.players == kMinPlayers) || (incrementer == 1 && c.players == kMaxPlayers))
    playDenied();
  else
    playClick();
  c.players = std::clamp(c.players + incrementer, kMinPlayers, kMaxPlayers);
  if (Label* l = configPlayers.get()) l->setText(std::to_string(c.players));
  if (GameObject* p = playAlonePanel.get()) p->setActive(c.players == 1);
  // Must come before the two refreshes below, which read the flag. Going from 1 player to 2 drops
  // a play-alone choice, and going back to 1 leaves it off until the toggle is used again.
  if (c.players > 1) c.playAlone = false;
  showPlayAloneState();
  showSeats();
}

void interfaceController::ChangePlayAlone() {
  // The toggle alone is not enough: playing alone holds only with exactly one player, the same
  // rule setPlayer keeps.
  if (Toggle* t = playAlone.get()) MatchSetup::Config.playAlone = t->isOn() && MatchSetup::Config.players == 1;
  showSeats();
}

void interfaceController::setDesign(int32_t incrementer) {
  playClick();
  const int32_t old = curDesignIndex_;
  // With no designs the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; the max makes it 0. The index then stays 0, and the size check below keeps `designs`
  // from being read.
  curDesignIndex_ = std::clamp(old + incrementer, 0, std::max(designCount() - 1, 0));
  if (Image* img = currentDesign.get(); img && curDesignIndex_ < designCount())
    img->setPicture(designs[size_t(curDesignIndex_)]);
  if (curDesignIndex_ != old) applyDesign();
  // Read again on every call, even with a step of 0: BuyDesign stores the purchase and then calls
  // setDesign(0) to unlock the start button and hide the offer. GoOn relies on that button's state
  // before it starts a match.
  const bool owned = prefs().getInt(keys::ownedSkin(curDesignIndex_)) == 1;
  if (Button* b = startGameButton.get()) b->setInteractable(owned);
  if (GameObject* o = locked.get()) o->setActive(!owned);
  if (GameObject* o = panelBuyDesign.get()) o->setActive(!owned);
  if (Label* l = designIndexLbl.get()) l->setText(std::to_string(curDesignIndex_ + 1));
}

void interfaceController::ShowConfigPanel() {
  gameController* g = gc.get();
  // The options screen stops time, and LeaveMatch can come here straight from it, so the scale has
  // to be put back.
  if (g) scene().setTimeScale(g->gameSpeed);
  playClick();
  scene().sequences().stop(finishWait_);  // a fallen tower's finish screen no longer comes
  // Choices of the last match are dropped here, before the calls below, which take their values
  // from the config and show them.
  MatchSetup::Config = gameConfig{};
  showOnly(panelConfig);
  curDesignIndex_ = 0;
  setMode(int32_t(MatchSetup::Config.mode));
  setFloors(0);
  setPlayer(0);
  setDesign(0);
  if (Camera* cam = Camera::main(scene())) {
    cam->transform().setPosition(kSetupCameraPosition);
    cam->transform().setEulerDegrees(kSetupCameraEuler);
    cam->setFieldOfView(kRestingFieldOfViewDegrees);  // the whole default tower above the card
    if (camController* rig = cam->gameObject().get<camController>()) rig->SetOrbitSpeed(0);
  }
  if (g) {
    if (g->useAds) Core::HideBanner();
    if (GameObject* advice = g->unstableAdvice.get()) advice->setActive(false);
    // With the index already reset to 0, setDesign(0) sees no change and does not rebuild, so the
    // tower is renewed here.
    g->RefreshInitialScene(nullptr, nullptr, nullptr);
    restNewTower(*g);
  }
}

void interfaceController::StartGame(bool repeatingLevel) {
  playClick();
  scene().sequences().stop(finishWait_);
  // After a match the tower has to be built again in the chosen design; coming from setup, the one
  // on show is used.
  if (repeatingLevel) applyDesign();
  ShowGamePanel();
  if (gameController* g = gc.get()) g->InitNewGame();
  // A new match starts with the camera still and no slide under way.
  if (Camera* cam = Camera::main(scene())) {
    cam->setFieldOfView(kPlayFieldOfViewDegrees);
    if (camController* rig = cam->gameObject().get<camController>()) rig->SetOrbitSpeed(0);
  }
  // Comes after ShowGamePanel, which sets the time scale to the game speed. The first tutorial
  // sets it to 0, and in the other order the match would run on beneath it.
  ShowPanelTutorial();
}

}  // namespace tg

// Stub bodies while the screens are being built; the real ones replace this file.
#include "interface_controller.h"

namespace tg {

// Gives the screens' interface empty bodies, so the controller can call a UI it has found and
// nothing appears. No call here changes the match or the screens' own state, and isShown answers
// false whatever it is asked.
void interfaceController::onCreated() {}
void interfaceController::onFirstFrame() {}
void interfaceController::onFrame() {}
void interfaceController::onLateFrame() {}
void interfaceController::setMode(int32_t) {}
void interfaceController::setFloors(int32_t) {}
void interfaceController::setPlayer(int32_t) {}
void interfaceController::ChangePlayAlone() {}
void interfaceController::setDesign(int32_t) {}
// With a UI present, the controller's start-up calls this instead of RefreshInitialScene, so
// start-up itself builds no tower.
void interfaceController::ShowConfigPanel() {}
void interfaceController::StartGame(bool) {}
void interfaceController::ShowGamePanel() {}
void interfaceController::ShowPanelOptions() {}
void interfaceController::ShowPanelTutorial() {}
void interfaceController::VolumeControl(const std::string&) {}
void interfaceController::GoBack() {}
void interfaceController::LeaveToLauncher() {}
// GameOver sets the Finished status before calling this, so the match still ends.
void interfaceController::ShowFinishPanel() {}
// Ends at once without counting, so a caller waiting on it is not held up.
Sequence interfaceController::coinsCount(int32_t, int32_t) { co_return; }
void interfaceController::RequestRewarded(int32_t) {}
void interfaceController::BuyDesign() {}
void interfaceController::applyDesign() {}
void interfaceController::showOnly(const ObjectRef&) {}
void interfaceController::playClick() {}
void interfaceController::playDenied() {}
void interfaceController::showSoundIcon(const Ref<Image>&, bool) {}
void interfaceController::setRewardControlsInteractable(bool) {}
void interfaceController::showPlayAloneState() {}
bool interfaceController::isShown(const ObjectRef&) { return false; }

}  // namespace tg

// Stub bodies while the match rules are being built; the real ones replace this file.
#include "block_controller.h"
#include "game_controller.h"

namespace tg {

// Lets callers link without match behaviour: actions do nothing, and queries answer false, zero or
// null. Two block methods still read real state, the touch count and the controller reference. The
// other game_*.cpp files define many of the same methods, so linking both gives duplicate
// definitions.
void gameController::onFirstFrame() {}
void gameController::onFrame() {}
void gameController::RefreshInitialScene(MaterialPtr, MaterialPtr, MaterialPtr) {}
void gameController::createTower() {}
void gameController::InitNewGame() {}
// False refuses every block, so no pull is permitted.
bool gameController::blockAllowed(const GameObject*) const { return false; }
void gameController::NewSpawnAtTop() {}
void gameController::DestroyMe(GameObject*) {}
void gameController::AbandonMatch() {}
void gameController::TurnFinished(bool) {}
void gameController::GameOver() {}
void gameController::CheckGameFinished() {}
void gameController::CheckSong() {}
void gameController::audioClick() {}
void gameController::audioClickBack() {}
void gameController::audioClickDenied() {}
void gameController::audioPickBlock() {}
void gameController::audioBuy() {}
void gameController::audioCoinCount() {}
float gameController::currentInstability() const { return 0; }
float gameController::currentInstabilityAvg() const { return 0; }
bool gameController::isBalancing() const { return false; }
void gameController::CheckStability() {}
bool gameController::cpuMayChoose(const GameObject*) const { return false; }
bool gameController::cpuTurnRunning() const { return false; }
// Callers must handle null here, as they must before the source is found.
AudioSource* gameController::effectsSource() const { return nullptr; }

void blockController::onFirstFrame() {}
void blockController::onContactBegin(GameObject&) {}
void blockController::onContactEnd(GameObject&) {}
// Depends on touchedObjects_, which the empty contact handlers here never change.
bool blockController::CheckIfBlockLiberable() const { return touchedObjects_ == 0; }
// The co_return makes this a coroutine that finishes at once; an empty body would return no
// Sequence.
Sequence blockController::initFadeOut() { co_return; }
bool blockController::isBalancing() const { return false; }
void blockController::setFacesColor(Color) {}
gameController* blockController::gc() const { return gc_.get(); }

}  // namespace tg

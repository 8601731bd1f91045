/*
 * Writes the number as given, so 2 reads "Player 2", then waits one frame.
 */
#include "tower/turn_controller.h"

#include <string>

#include "platform/ui/ui_elements.h"

namespace tg {

Sequence turnController::NextTurn(int32_t newPlayer) {
  if (Label* label = turnLbl.get()) label->setText("Player " + std::to_string(newPlayer));
  co_await waitFrame();
}

}  // namespace tg

#pragma once
// A turn banner: "Player n" on its label. A scene may place one (gameController::tc); the
// tower scene does not, nothing in the match starts it, and the game screen shows whose turn
// it is on its own "PLAYER: n" label.
#include <cstdint>

#include "platform/core/behaviour.h"

namespace tg {

class Image;
class Label;

class turnController : public BehaviourOf<turnController> {
 public:
  Ref<Image> turnBox;  // scene; nothing touches it
  Ref<Label> turnLbl;  // scene

  // Sets the label to "Player " and the seat number, waits a frame and ends.
  Sequence NextTurn(int32_t newPlayer);
};

}  // namespace tg

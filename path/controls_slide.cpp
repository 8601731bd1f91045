// The slide: over consecutive path cells to the last one before a wall.
#include <cmath>

#include "path/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"

namespace tg {

namespace {
constexpr int kMaxSlideCells = 100;
constexpr float kArrivedWithin = 0.05f;
}  // namespace

void controls::Move(int32_t direction) {
  if (direction < 0 || direction > 3) return;
  const mapGenerator* m = mg.get();
  const GameObject* ball = m ? m->player.get() : nullptr;
  if (!ball) return;
  // The slide clears canMove at once, inside this call, so a second request in the same
  // frame is dropped.
  const SequenceId id = startSequence(MovePlayer(ball->transform().position(), Direction(direction)));
  // A refused request has already finished here. Storing its id would replace that of the slide in
  // progress, which StopSlide needs.
  if (scene().sequences().running(id)) slide_ = id;
}

bool controls::sliding() const { return slide_ != 0 && scene().sequences().running(slide_); }

void controls::StopSlide() {
  if (slide_) stopSequence(slide_);
  slide_ = 0;
  // A stopped sequence never reaches its own reset of canMove.
  canMove = true;
}

Sequence controls::MovePlayer(Vec3 playerPos, Direction d) {
  if (!canMove || WaitingMap) co_return;
  Vec3 destPos = playerPos;
  bubbleIndex = 0;
  canMove = false;
  mapGenerator* m = mg.get();
  if (!m) {
    canMove = true;
    co_return;
  }
  for (int i = 0; i < kMaxSlideCells; ++i) {
    // The cast truncates, so it relies on finished slides snapping to whole coordinates: a ball
    // left at 2.98 would count as in cell 2.
    const POS here{int32_t(destPos.x), int32_t(destPos.z)};
    const POS next = m->SimulateNextPos(here, d);
    // Asks whether the cell is path, not whether the ball has been there.
    if (!m->PositionAlreadyDone(next)) break;
    destPos = Vec3{float(next.x), destPos.y, float(next.z)};
  }
  const ObjectRef ballRef = m->player;
  for (;;) {
    // Resolved again after every wait, since a new level can destroy the ball between frames.
    GameObject* ball = ballRef.get();
    if (!ball) {
      canMove = true;
      co_return;
    }
    const Vec3 at = ball->transform().position();
    const Vec3 toDest = destPos - at;
    const float distance = std::sqrt(toDest.x * toDest.x + toDest.y * toDest.y + toDest.z * toDest.z);
    // With a wall right ahead the distance is 0, and the slide ends without waiting a frame.
    if (distance > kArrivedWithin) {
      const float stepLength = playerSpeed * float(time().frameSeconds);
      // At speed 2 a 0.1 s frame steps 0.2, so with 0.15 left the ball lands on destPos instead of
      // overshooting.
      ball->transform().setPosition(stepLength >= distance ? destPos : at + toDest * (stepLength / distance));
      // Leaves canMove false, as the level is complete; RepeatLevel sets it again.
      if (WaitingMap) co_return;
      co_await waitFrame();
    } else {
      ball->transform().setPosition(destPos);
      canMove = true;
      co_return;
    }
  }
}

}  // namespace tg

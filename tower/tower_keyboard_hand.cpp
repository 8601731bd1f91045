#include "tower/tower_keyboard_hand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "tower/block_controller.h"
#include "tower/cam_controller.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

struct Spot {
  GameObject* block;
  int floor;
  float screenX;
};

Vec3 flat(Vec3 v) {
  v.y = 0;
  const float n = glm::length(v);
  return n > 1e-5f ? v / n : Vec3{0, 0, 0};
}

}  // namespace

gameController* towerKeyboardHand::controller() {
  if (!controller_.get())
    if (GameObject* o = scene().findByTag(tags::kGameController)) controller_ = Ref<gameController>(o->get<gameController>());
  return controller_.get();
}

camController* towerKeyboardHand::rig() {
  Camera* cam = Camera::main(scene());
  return cam ? cam->gameObject().get<camController>() : nullptr;
}

bool towerKeyboardHand::pullable(const GameObject* block) {
  const gameController* g = controller();
  if (!g || !block || block->isBeingDestroyed()) return false;
  const blockController* bc = block->get<blockController>();
  return bc && !bc->falling && !bc->pickedUp && g->blockAllowed(block);
}

void towerKeyboardHand::moveCursor(int dx, int dy) {
  gameController* g = controller();
  Camera* cam = Camera::main(scene());
  if (!g || !cam) return;
  std::vector<Spot> spots;
  for (const ObjectRef& ref : g->allBlocks)
    if (GameObject* b = ref.get(); pullable(b))
      spots.push_back({b, b->get<blockController>()->floorIndex,
                       cam->worldToScreen(b->transform().position(), scene().screenSize()).x});
  if (spots.empty()) {
    cursor_ = ObjectRef();
    return;
  }
  std::sort(spots.begin(), spots.end(),
            [](const Spot& a, const Spot& b) { return a.floor != b.floor ? a.floor < b.floor : a.screenX < b.screenX; });
  auto at = std::find_if(spots.begin(), spots.end(), [&](const Spot& s) { return ObjectRef(s.block) == cursor_; });
  if (at == spots.end()) {
    // The first key (or a cursor whose block went): the block nearest the middle of the
    // screen, on the floor the camera looks at.
    const float middle = scene().screenSize().x / 2;
    const float level = rig() ? rig()->levelHeight() : 0;
    auto nearest = std::min_element(spots.begin(), spots.end(), [&](const Spot& a, const Spot& b) {
      const auto cost = [&](const Spot& s) {
        return std::abs(s.screenX - middle) + 200 * std::abs(s.block->transform().position().y - level);
      };
      return cost(a) < cost(b);
    });
    cursor_ = ObjectRef(nearest->block);
    return;
  }
  if (dx != 0) {
    const long i = std::clamp(long(at - spots.begin()) + dx, 0L, long(spots.size()) - 1);
    cursor_ = ObjectRef(spots[size_t(i)].block);
    return;
  }
  if (dy != 0) {
    // The next floor up or down that has a block to pull, nearest on the screen.
    const int floor = at->floor;
    const float x = at->screenX;
    const Spot* best = nullptr;
    for (const Spot& s : spots) {
      if (dy > 0 ? s.floor <= floor : s.floor >= floor) continue;
      if (best && std::abs(s.floor - floor) > std::abs(best->floor - floor)) continue;
      if (best && std::abs(s.floor - floor) == std::abs(best->floor - floor) &&
          std::abs(s.screenX - x) >= std::abs(best->screenX - x))
        continue;
      best = &s;
    }
    if (best) {
      cursor_ = ObjectRef(best->block);
      // The camera follows the cursor along the tower.
      if (camController* r = rig()) r->lookAtHeight(best->block->transform().position().y);
    }
  }
}

void towerKeyboardHand::holdWithKeys(bool grabbing) {
  GameObject* block = held_.get();
  blockController* bc = block ? block->get<blockController>() : nullptr;
  if (!bc || bc->falling || (!bc->pressPending() && !bc->heldByPlayer())) {
    held_ = ObjectRef();  // let go elsewhere (the match ended, the tower was rebuilt)
    return;
  }
  if (!grabbing) {
    bc->letGo();
    held_ = ObjectRef();
    return;
  }
  gameController* g = controller();
  if (bc->pressPending()) {
    if (g && g->controlStatus == ControlStatus::Waiting && bc->holdDone()) bc->takeInHand();
    return;
  }
  // Carried: the gestures put the state back to waiting when no finger is down, so the keys
  // say again every frame that a block is being moved.
  if (g && g->controlStatus != ControlStatus::MovingBlock) g->startMovingBlock();
  const Input& in = input();
  const float across = float(in.keyHeld(Key::Right)) - float(in.keyHeld(Key::Left));
  const float along = float(in.keyHeld(Key::Up)) - float(in.keyHeld(Key::Down));
  Vec3 direction{0, 0, 0};
  if (Camera* cam = Camera::main(scene())) {
    const Transform& view = cam->transform();
    direction = flat(view.right()) * across + flat(view.forward()) * along;
  }
  // Along the block's length only, in or out, as a finger pulls a block: a held block carries
  // its neighbours by friction, so a slant would shove the tower.
  const Vec3 length = flat(block->transform().right());
  const float way = glm::dot(direction, length);
  direction = std::abs(way) < 1e-3f ? Vec3{0, 0, 0} : length * (way > 0 ? 1.0f : -1.0f);
  // Every frame, as a finger on the block is: the finger moves on at the keys' speed and the
  // hand follows it (a block held back by friction lags a little and catches up).
  const float step = slideUnitsPerSecond * float(time().realFrameSeconds);
  const RigidBody* body = block->get<RigidBody>();
  const Vec3 finger = body ? body->holdTarget() : block->transform().position();
  bc->carryTo(finger + direction * step);
}

void towerKeyboardHand::turnCamera() {
  camController* r = rig();
  if (!r) return;
  const Input& in = input();
  const float turn = float(in.keyHeld(Key::D)) - float(in.keyHeld(Key::A));
  if (turn != 0) {
    r->SetOrbitSpeed(turn * turnPercent);
    turning_ = true;
  } else if (turning_) {
    r->SetOrbitSpeed(0);
    turning_ = false;
  }
  const float rise = float(in.keyHeld(Key::S)) - float(in.keyHeld(Key::W));
  if (rise != 0)
    r->percentHeight = std::clamp(r->percentHeight + rise * heightPerSecond * float(time().realFrameSeconds), 0.0f, 1.0f);
}

void towerKeyboardHand::onFrame() {
  gameController* g = controller();
  const Input& in = input();
  // Off the game screen the match has let go of every block.
  if (!g || g->gameStatus != GameStatus::Playing) {
    held_ = ObjectRef();
    return;
  }
  // Paused (options, tutorial): what the keys hold waits for the game to go on, and is let go
  // then if the key came up meanwhile.
  if (time().timeScale <= 0) return;
  if (in.touchCount() > 0) shown_ = false;  // the pointer plays: the cursor steps aside
  turnCamera();
  const bool grabbing = in.keyHeld(Key::Space) || in.keyHeld(Key::Enter);
  if (held_) {
    holdWithKeys(grabbing);
    return;
  }
  if (g->computersTurn()) {
    if (in.keyPressed(Key::Space) || in.keyPressed(Key::Enter)) g->pressRefused(false);
    return;
  }
  const int dx = int(in.keyPressed(Key::Right)) - int(in.keyPressed(Key::Left));
  const int dy = int(in.keyPressed(Key::Up)) - int(in.keyPressed(Key::Down));
  if (dx != 0 || dy != 0 || !pullable(cursor_.get())) {
    if (dx != 0 || dy != 0) shown_ = true;
    if (shown_) moveCursor(dx, dy);
  }
  if (in.keyPressed(Key::Space) || in.keyPressed(Key::Enter)) {
    if (!shown_ || !cursor_) {
      shown_ = true;
      moveCursor(0, 0);
      return;
    }
    if (GameObject* b = cursor_.get())
      if (blockController* bc = b->get<blockController>(); bc && bc->handPress(/*byKeys=*/true)) held_ = cursor_;
  }
}

}  // namespace tg

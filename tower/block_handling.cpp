// A player's move on one block: press, hold until picked up, drag sideways at a constant
// height (red while touching anything, green once free), release. Released free, the block
// finishes the turn and fades out; released touching something, it stays where it was let go.
#include "tower/block_controller.h"
#include "services/core.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_system.h"
#include "tower/game_config.h"

namespace tg {

namespace {

constexpr double kGraceRealSeconds = 3;  // after a release, times gameSpeed in game seconds

MeshRenderer* faceRenderer(const GameObject& block, std::string_view name) {
  const GameObject* face = block.findChild(name);
  return face ? face->get<MeshRenderer>() : nullptr;
}

}  // namespace

bool blockController::pointerPosition(Vec2& out) const {
  const Input& in = input();
  if (const Touch* t = in.primaryTouch()) {
    out = t->position;
    return true;
  }
  out = in.mouse().position;
  return in.mouse().present;
}

void blockController::rememberFaceColours() {
  for (size_t i = 0; i < kFaceNames.size(); ++i) {
    Color c{1, 1, 1, 1};
    if (MeshRenderer* r = faceRenderer(gameObject(), kFaceNames[i]))
      c = r->ownsMaterial() ? r->material().color() : r->sharedMaterial()->color();
    faceColours_[i] = c;
  }
  faceColoursKnown_ = true;
}

void blockController::restoreFaceColours() {
  if (!faceColoursKnown_) return;
  for (size_t i = 0; i < kFaceNames.size(); ++i)
    if (MeshRenderer* r = faceRenderer(gameObject(), kFaceNames[i])) r->setColor(faceColours_[i]);
}

void blockController::holdStill() {
  if (RigidBody* body = gameObject().get<RigidBody>()) {
    body->setVelocity({0, 0, 0});
    body->setAngularVelocityRadians({0, 0, 0});
  }
}

namespace {
void markHeld(GameObject& block, bool held) {
  if (RigidBody* body = block.get<RigidBody>()) body->setHeld(held);
}
}  // namespace

void blockController::onPress() {
  gameController* g = gc();
  if (!g) return;
  const Input& in = input();
  if (const Touch* t = in.primaryTouch(); t && uiPointHits(scene(), t->position)) return;
  const bool computersTurn = g->player == 2 && !MatchSetup::Config.playAlone;
  if (g->controlStatus != ControlStatus::Waiting || g->gameStatus != GameStatus::Playing || in.touchCount() > 1 ||
      falling || pickedUp)
    return;
  if (computersTurn || !g->blockAllowed(&gameObject()) || !g->allowDrag) {
    // A block of the two top floors, or a press while the computer plays: refused, audibly.
    g->audioClickDenied();
    return;
  }
  if (!faceColoursKnown_) rememberFaceColours();
  touchStart_ = float(time().gameSeconds);
  pressAccepted_ = true;
  g->selectedBlock = ObjectRef(&gameObject());
  g->lastPlayerMoved = g->player;
}

void blockController::dropHeld() {
  restoreFaceColours();
  touchStart_ = -1;
  pressAccepted_ = false;
  if (heldByPlayer_) {
    heldByPlayer_ = false;
    markHeld(gameObject(), false);
    pickedUp = false;
    if (gameController* g = gc(); g && g->controlStatus == ControlStatus::MovingBlock)
      g->controlStatus = ControlStatus::Waiting;
  }
}

void blockController::onFrame() {
  gameController* g = gc();
  if (!g) return;
  // A match that ends (or is left) lets go of the block in the player's hand.
  if (g->gameStatus != GameStatus::Playing) {
    if (heldByPlayer_ || pressAccepted_) dropHeld();
    return;
  }
  if (touchStart_ <= 0 || g->controlStatus != ControlStatus::Waiting || g->selectedBlock.get() != &gameObject() ||
      pickedUp)
    return;
  if (!(input().touchCount() == 1 || g->UsingPC)) return;
  if (time().gameSeconds - double(touchStart_) <= double(timeToPickUp) * double(g->gameSpeed)) return;
  Camera* cam = Camera::main(scene());
  Vec2 p;
  if (!cam || !pointerPosition(p)) return;
  pickedUp = true;
  heldByPlayer_ = true;
  const Vec2 screen = scene().screenSize();
  const Vec3 pos = transform().position();
  screenPoint_ = cam->worldToScreen(pos, screen);
  offset_ = pos - cam->screenToWorld({p.x, p.y, screenPoint_.z}, screen);
  pickedY_ = pos.y;
  markHeld(gameObject(), true);
  holdStill();
  setFacesColor(draggingColor);
  g->controlStatus = ControlStatus::MovingBlock;
  g->audioPickBlock();
}

void blockController::onDrag() {
  gameController* g = gc();
  if (!g || falling || !g->blockAllowed(&gameObject()) || !pickedUp || !heldByPlayer_ ||
      g->selectedBlock.get() != &gameObject())
    return;
  Camera* cam = Camera::main(scene());
  Vec2 pointer;
  if (!cam || !pointerPosition(pointer)) return;
  const Vec3 p = cam->screenToWorld({pointer.x, pointer.y, screenPoint_.z}, scene().screenSize()) + offset_;
  // The platform's hand carries the block to the finger's point, pushing and dragging what
  // it touches on the way.
  if (RigidBody* body = gameObject().get<RigidBody>()) body->setHoldTarget({p.x, pickedY_, p.z});
  else transform().setPosition({p.x, pickedY_, p.z});
  setFacesColor(touchedObjects_ != 0 ? draggingColor : dropableColor);
}

void blockController::onRelease() {
  if (!pressAccepted_ && !heldByPlayer_) return;  // a press this block refused
  gameController* g = gc();
  const bool wasHeld = heldByPlayer_;
  restoreFaceColours();
  touchStart_ = -1;
  pressAccepted_ = false;
  fallingWrong = true;
  pickedUp = false;
  heldByPlayer_ = false;
  if (wasHeld) markHeld(gameObject(), false);
  // Only a block carried out during a running match is freed.
  if (g && wasHeld && g->gameStatus == GameStatus::Playing && touchedObjects_ == 0 && !falling) {
    g->TurnFinished(false);
    falling = true;
    if (BoxCollider* box = gameObject().get<BoxCollider>()) box->setEnabled(false);
    startSequence(initFadeOut());
  }
  if (g) g->controlStatus = ControlStatus::Waiting;
  startSequence(RecoverStatus());
}

Sequence blockController::RecoverStatus() {
  const double speed = gc() ? double(gc()->gameSpeed) : 1.0;
  co_await WaitGameSeconds{kGraceRealSeconds * speed};
  fallingWrong = false;
}

}  // namespace tg

// A player's move on one block: press, hold until picked up, drag sideways at a constant
// height (red while touching anything, green once free), release. Released free, the block
// finishes the turn and fades out; released touching something, it stays where it was let go.
// The pointer's handlers and the keyboard hand (tower_keyboard_hand) take the same steps:
// handPress, holdDone, takeInHand, carryTo, letGo.
#include "tower/block_controller.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_system.h"

namespace tg {

namespace {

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

void blockController::onPress() {
  gameController* g = gc();
  if (!g) return;
  const Input& in = input();
  if (const Touch* t = in.primaryTouch(); t && uiPointHits(scene(), t->position)) return;
  if (in.touchCount() > 1) return;
  handPress(/*byKeys=*/false);
}

bool blockController::handPress(bool byKeys) {
  gameController* g = gc();
  if (!g) return false;
  if (g->controlStatus != ControlStatus::Waiting || g->gameStatus != GameStatus::Playing || falling || pickedUp ||
      pressAccepted_)
    return false;
  if (g->computersTurn() || !g->blockAllowed(&gameObject()) || !g->allowDrag) {
    // A block of the two top floors, or a press while the computer plays: refused, audibly,
    // and a block too high says why.
    g->pressRefused(!g->computersTurn() && !g->blockAllowed(&gameObject()));
    return false;
  }
  if (!faceColoursKnown_) rememberFaceColours();
  touchStart_ = float(time().gameSeconds);
  pressAccepted_ = true;
  pressByKeys_ = byKeys;
  g->selectBlock(gameObject());
  return true;
}

bool blockController::holdDone() const {
  const gameController* g = gc();
  return g && touchStart_ > 0 && time().gameSeconds - double(touchStart_) > double(timeToPickUp) * double(g->gameSpeed);
}

void blockController::dropHeld() {
  restoreFaceColours();
  touchStart_ = -1;
  pressAccepted_ = false;
  if (heldByPlayer_) {
    heldByPlayer_ = false;
    putDown();
    if (gameController* g = gc(); g && g->controlStatus == ControlStatus::MovingBlock) g->stopMovingBlock();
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
  // A press of the keys is picked up by the keyboard hand.
  if (touchStart_ <= 0 || pressByKeys_ || g->controlStatus != ControlStatus::Waiting ||
      g->selectedBlock.get() != &gameObject() || pickedUp)
    return;
  if (!(input().touchCount() == 1 || g->UsingPC)) return;
  if (!holdDone()) return;
  Camera* cam = Camera::main(scene());
  Vec2 p;
  if (!cam || !pointerPosition(p)) return;
  const Vec2 screen = scene().screenSize();
  const Vec3 pos = transform().position();
  screenPoint_ = cam->worldToScreen(pos, screen);
  offset_ = pos - cam->screenToWorld({p.x, p.y, screenPoint_.z}, screen);
  takeInHand();
}

void blockController::takeInHand() {
  gameController* g = gc();
  if (!g || pickedUp || falling) return;
  heldByPlayer_ = true;
  pickedY_ = transform().position().y;
  pickUp();
  holdStill();
  g->startMovingBlock();
  g->audioPickBlock();
}

void blockController::onDrag() {
  gameController* g = gc();
  if (!g || !heldByPlayer_ || pressByKeys_ || g->selectedBlock.get() != &gameObject()) return;
  Camera* cam = Camera::main(scene());
  Vec2 pointer;
  if (!cam || !pointerPosition(pointer)) return;
  carryTo(cam->screenToWorld({pointer.x, pointer.y, screenPoint_.z}, scene().screenSize()) + offset_);
}

void blockController::carryTo(Vec3 p) {
  gameController* g = gc();
  if (!g || falling || !g->blockAllowed(&gameObject()) || !pickedUp || !heldByPlayer_) return;
  // The platform's hand carries the block to the point, pushing and dragging what it touches
  // on the way.
  if (RigidBody* body = gameObject().get<RigidBody>()) body->setHoldTarget({p.x, pickedY_, p.z});
  else transform().setPosition({p.x, pickedY_, p.z});
  setFacesColor(touchedObjects_ != 0 ? draggingColor : dropableColor);
}

void blockController::onRelease() {
  if (pressByKeys_) return;  // the keys hold it
  letGo();
}

void blockController::letGo() {
  if (!pressAccepted_ && !heldByPlayer_) return;  // a press this block refused
  gameController* g = gc();
  const bool wasHeld = heldByPlayer_;
  restoreFaceColours();
  touchStart_ = -1;
  pressAccepted_ = false;
  pressByKeys_ = false;
  heldByPlayer_ = false;
  release();
  // Only a block carried out during a running match is freed.
  if (g && wasHeld && g->gameStatus == GameStatus::Playing && touchedObjects_ == 0) freeFromTower(/*paid=*/true);
  if (g) g->stopMovingBlock();
}

}  // namespace tg

// A block's start, its contact count (the one rule that says whether it is free), its faces,
// its fade-out once freed, its displacement test, and the game's actions on it: picked up,
// put down, released by a hand, freed.
#include <algorithm>

#include "tower/block_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "tower/rules/match_end.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Takes the reference values for later: origPos_ is the point isBalancing measures from. If face
// F1_1, its renderer or its shared material is missing, origColor_ keeps its zero value.
void blockController::onFirstFrame() {
  if (GameObject* face = gameObject().findChild(kFaceNames[0]))
    if (auto* r = face->get<MeshRenderer>(); r && r->sharedMaterial()) origColor_ = r->sharedMaterial()->color();
  origSize_ = transform().localScale();
  gc_ = gc();
  origPos_ = transform().position();
}

// The cached link answers while it resolves; otherwise each call searches by tag again, since this
// const method does not store what it finds. Callers must handle null.
gameController* blockController::gc() const {
  if (gameController* g = gc_.get()) return g;
  if (GameObject* o = scene().findByTag(tags::kGameController)) return o->get<gameController>();
  return nullptr;
}

void blockController::onContactBegin(GameObject&) { ++touchedObjects_; }

// Clamped so that an end without a counted begin leaves 0 rather than -1, with which
// CheckIfBlockLiberable would refuse a block that touches nothing.
void blockController::onContactEnd(GameObject&) { touchedObjects_ = std::max(0, touchedObjects_ - 1); }

bool blockController::CheckIfBlockLiberable() const { return touchedObjects_ == 0; }

bool blockController::isBalancing() const { return glm::distance(transform().position(), origPos_) > maxDistance; }

void blockController::setFacesColor(Color c) {
  for (std::string_view name : kFaceNames)
    if (GameObject* face = gameObject().findChild(name))
      if (auto* r = face->get<MeshRenderer>()) r->setColor(c);
}

void blockController::pickUp() {
  pickedUp = true;
  if (RigidBody* body = gameObject().get<RigidBody>()) body->setHeld(true);
  setFacesColor(draggingColor);
}

void blockController::putDown() {
  pickedUp = false;
  if (RigidBody* body = gameObject().get<RigidBody>()) body->setHeld(false);
}

void blockController::release() {
  putDown();
  fallingWrong = true;
  startSequence(RecoverStatus());
}

Sequence blockController::RecoverStatus() {
  // The grace period is a real-time length waited in game time: at gameSpeed 2 the wait is twice
  // kReleaseGraceRealSeconds in game seconds. The speed is read once, before the wait.
  const double speed = gc() ? double(gc()->gameSpeed) : 1.0;
  co_await WaitGameSeconds{kReleaseGraceRealSeconds * speed};
  fallingWrong = false;
}

void blockController::freeFromTower(bool paid) {
  // Keeps a second call from finishing another turn and starting a second fade-out, which would
  // spawn two replacements for one block.
  if (falling) return;
  if (gameController* g = gc()) g->TurnFinished(!paid);
  falling = true;
  if (BoxCollider* box = gameObject().get<BoxCollider>()) box->setEnabled(false);
  startSequence(initFadeOut());
}

Sequence blockController::initFadeOut() {
  if (transparentBlock) {
    transparentBlock->setColor(dropableColor);
    if (auto* r = gameObject().get<MeshRenderer>()) r->setSharedMaterial(transparentBlock);
    for (std::string_view name : kFaceNames)
      if (GameObject* face = gameObject().findChild(name))
        if (auto* r = face->get<MeshRenderer>()) r->setSharedMaterial(transparentBlock);
  }
  const Color faded{dropableColor.r, dropableColor.g, dropableColor.b, 0};
  float elapsed = 0;
  // A duration of 0 or less skips the loop, so the division below never sees zero. With 1.5, an
  // elapsed 0.75 gives t = 0.5 and half of dropableColor's alpha; the clamp keeps a long last
  // frame from pushing alpha below 0.
  while (elapsed < FadeOutDuration) {
    elapsed += float(time().frameSeconds);
    const float t = std::clamp(elapsed / FadeOutDuration, 0.0f, 1.0f);
    setFacesColor(lerp(dropableColor, faded, t));
    co_await waitFrame();
  }
  // The replacement is requested before this block is removed, because this sequence is tied to
  // the block and ends with it.
  if (GameObject* o = scene().findByTag(tags::kGameController))
    if (gameController* controller = o->get<gameController>()) controller->NewSpawnAtTop();
  // DestroyMe also takes the block out of allBlocks, which a plain destroy does not.
  if (gameController* g = gc()) {
    g->DestroyMe(&gameObject());
  } else {
    scene().destroy(&gameObject());
  }
}

}  // namespace tg

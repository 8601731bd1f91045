// The camera fit: centre the main camera over the grid and raise it until two marker cubes
// just beyond opposite corners of the grid are both drawn.
#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "platform/render/mesh_renderer.h"
#include "path/path_tags.h"

namespace tg {

namespace {
constexpr Quat kIdentity{1, 0, 0, 0};

bool present(const ObjectRef& r) {
  const GameObject* o = r.get();
  return o && !o->isBeingDestroyed();
}

bool drawn(const ObjectRef& r) {
  const GameObject* o = r.get();
  const MeshRenderer* m = o ? o->getInChildren<MeshRenderer>() : nullptr;
  return m && m->wasDrawnLastFrame();
}

GameObject* cornerBlock(Scene& scene, float x, float z) {
  for (GameObject* b : scene.findAllByTag(tags::kBlock)) {
    const Vec3 p = b->transform().position();
    if (p.x == x && p.z == z) return b;
  }
  return nullptr;
}
}  // namespace

void mapGenerator::startCameraFit() {
  if (cameraFit_) stopSequence(cameraFit_);
  fittedScreen_ = scene().screenSize();
  cameraFit_ = startSequence(AdjustCameraToBlocks());
}

Sequence mapGenerator::AdjustCameraToBlocks() {
  Scene& s = scene();
  GameObject* first = cornerBlock(s, 0, 0);
  GameObject* last = cornerBlock(s, float(sizeX - 1), float(sizeZ - 1));
  GameObject* marker = transpHelperCube.get();
  if (!first || !last || !marker) co_return;
  const Vec3 a = first->transform().position(), b = last->transform().position();
  const ObjectRef FB = &s.instantiate(*marker, Vec3{a.x - 1.5f, 0, a.z - 1.5f}, kIdentity);
  const ObjectRef LB = &s.instantiate(*marker, Vec3{b.x + 1.5f, 0, b.z + 1.5f}, kIdentity);
  Camera* cam = Camera::main(s);
  if (!cam) co_return;
  const ObjectRef camObject = &cam->gameObject();
  int32_t maxX = 0, maxZ = 0;
  for (const POS& p : allPos) {
    maxX = std::max(maxX, p.x);
    maxZ = std::max(maxZ, p.z);
  }
  cam->transform().setPosition({float(maxX) * 0.5f, cam->transform().position().y, float(maxZ) * 0.5f});
  // New markers count as not drawn until a frame showing them has been rendered: test only
  // from the next frame, or every fit would climb a step too far.
  co_await waitFrame();
  for (;;) {
    GameObject* c = camObject.get();
    if (!c || !present(FB) || !present(LB) || (drawn(FB) && drawn(LB))) co_return;
    c->transform().translate({0, camSpeed * float(s.time().frameSeconds), 0});
    co_await waitFrame();
  }
}

void mapGenerator::onFrame() {
  // A desktop window can change shape mid-level: fit again from the starting height, so a
  // narrower window shows the whole grid and a wider one does not keep it small.
  if (allPos.empty() || generating() || scene().screenSize() == fittedScreen_) return;
  if (Camera* cam = Camera::main(scene())) {
    const Vec3 p = cam->transform().position();
    cam->transform().setPosition({p.x, cameraStartHeight_, p.z});
  }
  for (GameObject* o : scene().findAllByTag(tags::kTransparentHelper)) scene().destroy(o);
  startCameraFit();
}

}  // namespace tg

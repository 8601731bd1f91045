// The settings blockFriction and blockRestitution reach the blocks of the program's towers,
// the tower game's and the demo's; the ground keeps its own surface, and the defaults are the
// surface the towers were tuned with.
#include <set>

#include "platform/physics/box_collider.h"
#include "platform/render/mesh_geometry.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/all_scenes.h"
#include "tests/tower/play/tower_play_fixture.h"

namespace tg {
namespace {

struct Surface {
  float friction;
  float restitution;
};

void expectSurface(GameObject& block, Surface want, const char* which) {
  const BoxCollider* box = block.get<BoxCollider>();
  ASSERT_TRUE(box) << which;
  EXPECT_FLOAT_EQ(box->friction(), want.friction) << which;
  EXPECT_FLOAT_EQ(box->restitution(), want.restitution) << which;
}

class BlockSurfaceSettings : public TowerPlay {
 protected:
  void set(Surface s) {
    platform_.settings().blockFriction = s.friction;
    platform_.settings().blockRestitution = s.restitution;
  }
  void expectTowerGame(Surface want) {
    open();
    ASSERT_FALSE(gc()->allBlocks.empty());
    expectSurface(*gc()->blockObj.get(), want, "the template");
    expectSurface(*gc()->allBlocks.front().get(), want, "a block of the tower");
    EXPECT_FLOAT_EQ(scene().findByName("Ground")->get<BoxCollider>()->friction(), 0.8f) << "the ground keeps its own";
  }
  void expectDemo(Surface want) {
    SceneRegistry registry;
    registerAllScenes(registry);
    std::unique_ptr<Scene> demo = registry.load("demo-still", SceneSettings{"demo-still", 1080, 1920});
    const std::vector<GameObject*> blocks = demo->findAllByTag("block");
    ASSERT_FALSE(blocks.empty());
    for (GameObject* b : blocks) expectSurface(*b, want, "a block of the demo tower");
  }
};

TEST_F(BlockSurfaceSettings, TheDefaultsAreTheTunedSurface) {
  expectTowerGame({0.8f, 0.0f});
  expectDemo({0.8f, 0.0f});
}

TEST_F(BlockSurfaceSettings, ChangedSettingsReachEveryBlock) {
  set({0.35f, 0.4f});
  expectTowerGame({0.35f, 0.4f});
  expectDemo({0.35f, 0.4f});
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

// A block's six faces each draw one side of it, so that the faces' designs show on their own
// sides. Two faces drawn in one plane would fight over its pixels (close up, the seams between
// blocks show dotted), a side no face draws is a hole, and a face turned inwards is culled.
// Each face must draw a different side, flush with the block's box, facing out.
TEST_F(BlockSurfaceSettings, EachFaceDrawsOneSideOfTheBlockFacingOut) {
  open();
  const GameObject& block = *gc()->allBlocks.front().get();
  const Vec3 s = block.transform().localScale();
  std::set<std::pair<int, int>> sides;  // axis, sign
  for (std::string_view name : blockController::kFaceNames) {
    const GameObject& face = *block.findChild(name);
    const MeshRenderer* r = face.get<MeshRenderer>();
    ASSERT_TRUE(r) << name;
    // The face's surface in the block's units, from its mesh's bounds and its placement.
    const LocalBounds b = meshBounds(r->mesh());
    const Mat4 m = face.transform().localMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    for (int c = 0; c < 8; ++c) {
      const Vec3 p = Vec3(m * Vec4((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    int flat = -1;
    for (int axis = 0; axis < 3; ++axis)
      if (std::abs(hi[axis] - lo[axis]) * s[axis] < 1e-5f) flat = axis;
    ASSERT_GE(flat, 0) << name << " is not one flat side";
    const float at = lo[flat];
    EXPECT_NEAR(std::abs(at), 0.5f, 1e-5f) << name << " is not on the block's surface";
    for (int axis = 0; axis < 3; ++axis)
      if (axis != flat) {
        EXPECT_NEAR(lo[axis], -0.5f, 1e-5f) << name << " does not reach the block's edge across axis " << axis;
        EXPECT_NEAR(hi[axis], 0.5f, 1e-5f) << name << " does not reach the block's edge across axis " << axis;
      }
    // Facing out: the mesh's normal, placed, points away from the block's centre.
    const MeshGeometry g = buildMeshGeometry(r->mesh());
    ASSERT_FALSE(g.vertices.empty()) << name;
    const Vec3 n = glm::mat3(m) * Vec3(g.vertices[0].normal[0], g.vertices[0].normal[1], g.vertices[0].normal[2]);
    EXPECT_GT(n[flat] * at, 0) << name << " faces into the block";
    EXPECT_TRUE(sides.insert({flat, at > 0 ? 1 : -1}).second) << name << " draws a side another face draws";
  }
  EXPECT_EQ(sides.size(), 6u) << "every side of the block is drawn";
}

}  // namespace
}  // namespace tg

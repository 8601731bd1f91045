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

// The six face slabs of a block overlap along its edges. Where two of them have surfaces in the
// same plane over a common patch, both are drawn there and fight over every pixel: close up,
// the seams between blocks show dotted. No two faces may share such a patch.
TEST_F(BlockSurfaceSettings, NoTwoFacesOfABlockShareAPatchOfSurface) {
  open();
  const GameObject& block = *gc()->allBlocks.front().get();
  struct Slab {
    std::string name;
    Vec3 min, max;  // in the block's local units times its scale: world units, unrotated
  };
  const Vec3 s = block.transform().localScale();
  std::vector<Slab> slabs;
  for (std::string_view name : blockController::kFaceNames) {
    const Transform& t = block.findChild(name)->transform();
    const Vec3 half = t.localScale() * 0.5f;
    slabs.push_back({std::string(name), (t.localPosition() - half) * s, (t.localPosition() + half) * s});
  }
  int pairs = 0;
  for (size_t i = 0; i < slabs.size(); ++i)
    for (size_t j = i + 1; j < slabs.size(); ++j)
      for (int axis = 0; axis < 3; ++axis) {
        const Slab& a = slabs[i];
        const Slab& b = slabs[j];
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float overlapU = std::min(a.max[u], b.max[u]) - std::max(a.min[u], b.min[u]);
        const float overlapV = std::min(a.max[v], b.max[v]) - std::max(a.min[v], b.min[v]);
        if (overlapU <= 1e-5f || overlapV <= 1e-5f) continue;
        for (float pa : {a.min[axis], a.max[axis]})
          for (float pb : {b.min[axis], b.max[axis]})
            EXPECT_GT(std::abs(pa - pb), 1e-4f) << a.name << " and " << b.name << " share a plane across axis " << axis;
        ++pairs;
      }
  EXPECT_GT(pairs, 0) << "the faces do meet along the edges";
}

// Each face's slab is drawn without its inner side, which no one sees from outside. Left out on
// the wrong side, a face would show a hole; left on, its shading is wasted on every far face.
TEST_F(BlockSurfaceSettings, EachFaceIsDrawnWithoutTheSideTowardsTheBlocksCentre) {
  open();
  const GameObject& block = *gc()->allBlocks.front().get();
  std::set<std::pair<int, int>> outerSides;  // axis, sign
  for (std::string_view name : blockController::kFaceNames) {
    const GameObject& face = *block.findChild(name);
    const MeshRenderer* r = face.get<MeshRenderer>();
    ASSERT_TRUE(r) << name;
    std::set<std::pair<int, int>> drawn;  // the sides of the slab its mesh has
    const MeshGeometry g = buildMeshGeometry(r->mesh());
    for (const MeshVertex& v : g.vertices)
      for (int axis = 0; axis < 3; ++axis)
        if (std::abs(v.normal[axis]) > 0.5f) drawn.insert({axis, v.normal[axis] > 0 ? 1 : -1});
    ASSERT_EQ(drawn.size(), 5u) << name << " is not drawn with exactly one side left out";
    const Vec3 at = face.transform().localPosition();
    int axis = 0;
    for (int i = 0; i < 3; ++i)
      if (std::abs(at[i]) > std::abs(at[axis])) axis = i;
    const int outward = at[axis] > 0 ? 1 : -1;
    EXPECT_TRUE(drawn.count({axis, outward})) << name << " leaves out its outer side";
    EXPECT_FALSE(drawn.count({axis, -outward})) << name << " draws its inner side";
    EXPECT_TRUE(outerSides.insert({axis, outward}).second) << name << " covers a side another face covers";
  }
  EXPECT_EQ(outerSides.size(), 6u) << "every side of the block has its face";
}

}  // namespace
}  // namespace tg

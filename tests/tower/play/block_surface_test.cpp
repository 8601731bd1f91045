// The settings blockFriction and blockRestitution reach the blocks of the program's towers,
// the tower game's and the demo's; the ground keeps its own surface, and the defaults are the
// surface the towers were tuned with.
#include "platform/physics/box_collider.h"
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

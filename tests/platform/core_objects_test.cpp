// Objects: templates and copies, destruction at the end of the frame, handles, lookups.
#include <gtest/gtest.h>

#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

struct Counter : BehaviourOf<Counter> {
  int value = 0;
  int frames = 0;
  int created = 0;
  ObjectRef partner;  // points into the copied hierarchy
  void onCreated() override { ++created; }
  void onFrame() override { ++frames; }
  void remapReferences(const CopyMap& map) override { partner = map.remap(partner); }
};

struct ObjectsFixture : ::testing::Test {
  Scene scene;
  ManualFrameClock clock{1.0 / 60};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
};

TEST_F(ObjectsFixture, TemplatesStayOutOfTheSceneAndCopiesAreDeep) {
  GameObject& block = scene.createTemplate("block");
  block.setTag("block");
  block.transform().setLocalScale({3, 0.5f, 1});
  auto& counter = block.add<Counter>();
  counter.value = 7;
  GameObject& face = scene.createTemplate("F1_1", &block);
  counter.partner = &face;
  scene.finishBuild();

  loop.runFrame();
  EXPECT_TRUE(scene.findAllByTag("block").empty());  // never found by tag
  EXPECT_EQ(counter.created, 0);                      // runs no handlers
  EXPECT_EQ(counter.frames, 0);

  counter.value = 9;  // a change to the template carries into later copies
  GameObject& copy = scene.instantiate(block, {1, 2, 3}, quatFromEulerDegrees({0, 90, 0}));
  ASSERT_EQ(scene.findAllByTag("block").size(), 1u);  // found in the same frame
  EXPECT_EQ(scene.findByTag("block"), &copy);
  auto* cc = copy.get<Counter>();
  ASSERT_NE(cc, &counter);
  EXPECT_EQ(cc->value, 9);
  EXPECT_EQ(cc->created, 1);  // created inside the copy call
  GameObject* copiedFace = copy.findChild("F1_1");
  ASSERT_NE(copiedFace, nullptr);
  EXPECT_FALSE(copiedFace->isTemplate());
  EXPECT_EQ(cc->partner.get(), copiedFace);  // the handle follows the copy
  EXPECT_EQ(copy.transform().localScale(), Vec3(3, 0.5f, 1));
  EXPECT_NEAR(glm::distance(copy.transform().position(), Vec3(1, 2, 3)), 0, 1e-6);
  EXPECT_NEAR(glm::distance(copy.transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);
  loop.runFrame();
  EXPECT_EQ(cc->frames, 1);
  EXPECT_EQ(counter.frames, 0);
}

TEST_F(ObjectsFixture, DestroyIsDeferredButLookupsForgetTheObjectAtOnce) {
  GameObject& parent = scene.create("parent");
  parent.setTag("block");
  GameObject& child = scene.create("child", &parent);
  child.setTag("block");
  scene.create("other").setTag("block");
  scene.finishBuild();
  ObjectRef parentRef(&parent), childRef(&child);

  struct Destroyer : BehaviourOf<Destroyer> {
    ObjectRef target;
    bool stillThereInFrame = false;
    size_t tagged = 0;
    void onFrame() override {
      if (!target) return;
      scene().destroy(target);
      stillThereInFrame = target.get() != nullptr;
      tagged = scene().findAllByTag("block").size();
      target = {};
    }
  };
  auto& d = scene.create("d").add<Destroyer>();
  d.target = parentRef;
  loop.runFrame();  // d starts (first frame) and destroys in its onFrame
  EXPECT_TRUE(d.stillThereInFrame);  // still usable until the end of the frame
  EXPECT_EQ(d.tagged, 1u);           // but no longer found by tag, children included
  EXPECT_TRUE(parentRef.gone());
  EXPECT_TRUE(childRef.gone());
  EXPECT_EQ(scene.findByName("child"), nullptr);

  // A freed slot reused by a new object never revives the old handle.
  GameObject& fresh = scene.create("fresh");
  EXPECT_TRUE(parentRef.gone());
  EXPECT_TRUE(childRef.gone());
  EXPECT_EQ(ObjectRef(&fresh).get(), &fresh);
  scene.destroy(nullptr);  // harmless
  scene.destroy(parentRef);
}

TEST_F(ObjectsFixture, ChildLookupFindsInactiveChildrenAndSkipsDestroyedOnes) {
  GameObject& root = scene.create("root");
  GameObject& hidden = scene.create("hidden", &root);
  hidden.setActive(false);
  GameObject& leaf = scene.create("leaf", &hidden);
  scene.finishBuild();
  EXPECT_EQ(root.findChild("hidden"), &hidden);
  EXPECT_EQ(root.findChild("hidden/leaf"), &leaf);
  EXPECT_EQ(root.findChild("leaf"), nullptr);  // direct children only
  scene.destroy(&leaf);
  EXPECT_EQ(root.findChild("hidden/leaf"), nullptr);
}

TEST_F(ObjectsFixture, ComponentRefReadsGoneWithItsObject) {
  GameObject& o = scene.create("o");
  Ref<Counter> ref(&o.add<Counter>());
  scene.finishBuild();
  EXPECT_TRUE(ref);
  scene.destroy(&o);
  loop.runFrame();
  EXPECT_TRUE(ref.gone());
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace tg

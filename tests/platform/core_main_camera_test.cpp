// The main camera is kept between lookups: every change that can make another camera the
// main one (made, destroyed, shown, hidden, tagged, given a camera, moved under a hidden
// parent) is seen by the next lookup, in the middle of a frame as between frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

// Two cameras, neither tagged: "first" is the main one until a case changes the scene.
struct Cameras {
  Scene scene;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* hidden = nullptr;  // an inactive holder without a camera
  Cameras() {
    first = &scene.create("first");
    first->add<Camera>();
    second = &scene.create("second");
    second->add<Camera>();
    hidden = &scene.create("hidden");
    hidden->setActive(false);
    scene.finishBuild();
  }
  const GameObject* mainObject() const {
    const Camera* c = Camera::main(scene);
    return c ? &c->gameObject() : nullptr;
  }
};

struct Change {
  const char* name;
  std::function<void(Cameras&)> apply;
  std::string expected;  // name of the main camera's object afterwards, "" for none
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class MainCamera : public ::testing::TestWithParam<Change> {};

TEST_P(MainCamera, TheNextLookupSeesTheChange) {
  Cameras c;
  ASSERT_EQ(c.mainObject(), c.first) << "asked once, so the answer is kept";
  GetParam().apply(c);
  const GameObject* now = c.mainObject();
  EXPECT_EQ(now ? now->name() : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MainCamera,
    ::testing::Values(
        Change{"FirstHidden", [](Cameras& c) { c.first->setActive(false); }, "second"},
        Change{"SecondTagged", [](Cameras& c) { c.second->setTag("MainCamera"); }, "second"},
        Change{"FirstDestroyed", [](Cameras& c) { c.scene.destroy(c.first); }, "second"},
        Change{"BothDestroyedAndGone",
               [](Cameras& c) {
                 c.scene.destroy(c.first);
                 c.scene.destroy(c.second);
                 c.scene.destroyPending();
               },
               ""},
        Change{"NewTaggedCamera",
               [](Cameras& c) {
                 GameObject& o = c.scene.create("third");
                 o.setTag("MainCamera");
                 o.add<Camera>();
               },
               "third"},
        Change{"CameraAddedToATaggedObject",
               [](Cameras& c) {
                 GameObject& o = c.scene.create("fourth");
                 o.setTag("MainCamera");
                 (void)Camera::main(c.scene);  // kept while "fourth" has no camera
                 o.add<Camera>();
               },
               "fourth"},
        Change{"FirstUnderAHiddenParent", [](Cameras& c) { c.first->transform().setParent(c.hidden); }, "second"},
        Change{"HiddenThenShownAgain",
               [](Cameras& c) {
                 c.first->setActive(false);
                 (void)Camera::main(c.scene);
                 c.first->setActive(true);
               },
               "first"}),
    [](const ::testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg

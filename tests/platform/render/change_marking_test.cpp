// Changes mark only what they touch: an inactive object, or one that shows nothing, marks
// nothing, so a hidden decoration's timers or a logic object's moves draw no frame; an
// interface change names the element, so the frame redraws only its rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/render/particle_burst.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "tests/platform/render/render_test_scene.h"

namespace tg::test {
namespace {

// Applies one list of changes twice, to objects under an inactive parent and to active ones, and
// watches what the scene marks and whether the renderer builds a frame. Objects hands a change its
// two targets, so the same function serves both tests. The pattern is to run frames until the
// setup has been drawn, read the counters, make the change and compare. The touched elements are
// emptied by taking them, so a test must take those of its own setup first. Further tests cover
// objects without a drawn component, ageing effects and how touched elements are reported.
struct Objects {
  GameObject* box;       // a mesh renderer
  GameObject* element;   // an image with its layout
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Change {
  std::string name;
  std::function<void(Objects&)> make;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const Change kChanges[] = {
    {"Moved", [](Objects& o) { o.box->transform().setPosition({0, 2, 0}); }},
    {"Scaled", [](Objects& o) { o.box->transform().setLocalScale({2, 2, 2}); }},
    {"Turned", [](Objects& o) { o.box->transform().setEulerDegrees({0, 30, 0}); }},
    {"RendererDisabled", [](Objects& o) { o.box->get<MeshRenderer>()->setEnabled(false); }},
    {"MeshChanged", [](Objects& o) { o.box->get<MeshRenderer>()->setMesh(Mesh::Sphere); }},
    {"ElementRecoloured", [](Objects& o) { o.element->get<Image>()->setColor(Color{1, 0, 0, 1}); }},
    {"ElementLaidOutAnew",
     [](Objects& o) {
       // The field is assigned directly, without a setter, so changed() has to follow to report
       // the new layout.
       o.element->get<RectTransform>()->anchoredPosition = {40, 0};
       o.element->get<RectTransform>()->changed();
     }},
    {"ElementPulsed", [](Objects& o) { o.element->transform().setLocalScale({1.1f, 1.1f, 1}); }},
    {"ChildAdded", [](Objects& o) { o.box->scene().create("child", o.box).add<MeshRenderer>(Mesh::Box); }},
    {"Destroyed", [](Objects& o) { o.box->scene().destroy(o.box); }},
};

class HiddenChange : public ::testing::TestWithParam<Change> {};

TEST_P(HiddenChange, MarksNothingWhileTheObjectIsInactive) {
  RenderWorldFixture w;
  GameObject& hidden = w.scene.create("hidden");
  Objects o{&w.box("box", {0, 0, 0}), &w.scene.create("element")};
  // Both objects stay active themselves and are hidden only through their parent, so the changes
  // meet objects whose own flag still says active.
  for (GameObject* g : {o.box, o.element}) g->transform().setParent(&hidden);
  o.element->add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {200, 100});
  o.element->add<Image>();
  hidden.setActive(false);
  // Hiding the parent is itself a visible change; it has to be drawn before the counters are read,
  // or it would be counted against the change under test.
  w.frames(2);
  w.scene.takeTouchedElements();
  const uint64_t stamp = w.scene.changeStamp();
  const uint64_t built = w.renderer.framesBuilt();
  GetParam().make(o);
  // From here on the checks ask only the scene and the renderer, because the Destroyed case has
  // given up o.box.
  EXPECT_EQ(w.scene.changeStamp(), stamp);
  EXPECT_TRUE(w.scene.takeTouchedElements().elements.empty());
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built) << "nothing to draw";
}

TEST_P(HiddenChange, IsDrawnOnceTheObjectIsActive) {
  RenderWorldFixture w;
  Objects o{&w.box("box", {0, 0, 0}), &w.scene.create("element")};
  o.element->add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {200, 100});
  o.element->add<Image>();
  w.frames(2);
  const uint64_t built = w.renderer.framesBuilt();
  GetParam().make(o);
  w.frames(1);
  // One frame is run, so the count rises by one even for a change made of several steps, such as
  // ChildAdded.
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, HiddenChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& i) { return i.param.name; });

TEST(ChangeMarking, AnObjectThatShowsNothingMarksNothingButItsChildrenDo) {
  RenderWorldFixture w;
  GameObject& logic = w.scene.create("logic");
  w.frames(2);
  const uint64_t stamp = w.scene.changeStamp();
  logic.transform().setPosition({3, 0, 0});
  // Switching off and on again ends in the same state, but the stamp must not move for either
  // step.
  logic.setActive(false);
  logic.setActive(true);
  EXPECT_EQ(w.scene.changeStamp(), stamp) << "no component of it is drawn";
  GameObject& child = w.box("child", {0, 0, 0});
  child.transform().setParent(&logic);
  w.frames(1);
  // Read after the child was added and drawn, so the difference below can come only from moving
  // the parent.
  const uint64_t withChild = w.scene.changeStamp();
  logic.transform().setPosition({4, 0, 0});
  EXPECT_NE(w.scene.changeStamp(), withChild) << "the child it carries moved";
}

TEST(ChangeMarking, HiddenTrailsAndBurstsAgeWithoutDrawingFrames) {
  RenderWorldFixture w;
  GameObject& hidden = w.scene.create("hidden");
  GameObject& effects = w.scene.create("effects", &hidden);
  auto& burst = effects.add<ParticleBurst>();
  // The test runs 2 + 1 + 30 = 33 frames, so the burst outlives it unless a frame lasts longer
  // than about 0.15 s. The still count is then due to hiding, not to a finished burst.
  burst.lifetimeSeconds = 5;
  effects.add<TrailRenderer>();
  w.frames(2);
  hidden.setActive(false);
  // Lets the frame that removes the effects from view be built before counting starts.
  w.frames(1);
  const uint64_t built = w.renderer.framesBuilt();
  w.frames(30);
  EXPECT_EQ(w.renderer.framesBuilt(), built);
}

TEST(ChangeMarking, AnInterfaceChangeNamesItsElementOnce) {
  RenderWorldFixture w;
  GameObject& element = w.scene.create("element");
  element.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {200, 100});
  Image& image = element.add<Image>();
  GameObject& other = w.scene.create("other");
  other.add<RectTransform>().at({0.5f, 0.5f}, {0, 300}, {200, 100});
  other.add<Label>().setText("still");
  w.frames(2);
  w.scene.takeTouchedElements();
  // Three changes of different kinds, colour and scale, to one element must leave a single entry,
  // and the unchanged label must not appear.
  image.setAlpha(0.5f);
  image.setColor(Color{1, 0, 0, 0.5f});
  element.transform().setLocalScale({1.2f, 1.2f, 1});
  // Kept in a local because taking empties the list; a second call would find nothing to check.
  const Scene::TouchedElements touched = w.scene.takeTouchedElements();
  EXPECT_FALSE(touched.all);
  ASSERT_EQ(touched.elements.size(), 1u);
  EXPECT_EQ(touched.elements[0], element.id());
  EXPECT_TRUE(w.scene.takeTouchedElements().elements.empty()) << "taken";
  w.scene.setScreenSize(800, 600);
  EXPECT_TRUE(w.scene.takeTouchedElements().all) << "a new screen size lays out everything anew";
}

}  // namespace
}  // namespace tg::test

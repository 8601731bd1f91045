// The interface hit test and drawing order: nesting, siblings, hidden panels, elements that
// take no hits, tags, layout scaling to the window and transform scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/ui_scene_fixture.h"

namespace tg::testing {
namespace {

// Builds small interface trees in reference pixels, which equal screen pixels at 1080 x 1920, and
// asks UiSystem what lies under a point and in which order things are drawn. Scenes are completed
// by start() and then queried directly; nearly all of the tests run no frame, so a change of
// activity, scale or hit-taking must show in the very next query. The hit test answers front to
// back and the draw order back to front. Both are compared as lists of object names, so a failure
// prints readable text and an extra element fails as surely as a missing one.
std::vector<std::string> names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->name());
  return out;
}

// The question the tower's pinch asks: does the point lie on an element tagged so?
bool onTagged(UiSystem& ui, Vec2 p, const std::string& tag) {
  // Looks through the whole stack under the point, not only its top entry, so a tagged element
  // still counts when something untagged covers it.
  for (GameObject* o : ui.hitTest(p))
    if (o->compareTag(tag)) return true;
  return false;
}

using HitTest = UiSceneFixture;

TEST_F(HitTest, NestedElementsAreListedFrontToBack) {
  GameObject& panel = box("panel", {540, 960}, {800, 800});
  panel.add<Image>().setTakesHits(true);
  Button& b = button("button", {400, 400}, {300, 200}, &panel);  // centre (540, 960) on screen
  GameObject& icon = box("icon", {150, 100}, {100, 100}, &b.gameObject());
  icon.add<Image>().setTakesHits(true);
  button("later", {540, 960}, {50, 50});  // a later root, drawn above all of them
  start();

  // The panel spans x 140 to 940, the button 390 to 690, the icon 490 to 590 and the later root
  // 515 to 565. So x = 540 meets all four, 420 only the button and the panel, and 200 the panel
  // alone.
  EXPECT_EQ(names(ui().hitTest({540, 960})), (std::vector<std::string>{"later", "icon", "button", "panel"}));
  EXPECT_EQ(names(ui().hitTest({420, 960})), (std::vector<std::string>{"button", "panel"}));
  EXPECT_EQ(names(ui().hitTest({200, 960})), (std::vector<std::string>{"panel"}));
  EXPECT_TRUE(ui().hitTest({50, 50}).empty());
  EXPECT_FALSE(uiPointHits(scene, {50, 50}));
  EXPECT_TRUE(uiPointHits(scene, {200, 960}));
}

TEST_F(HitTest, LaterSiblingsAreAboveEarlierOnesAndChildrenAboveParents) {
  GameObject& root = fullScreenPanel("root");
  GameObject& a = fullScreenPanel("a", &root);
  fullScreenPanel("a1", &a);
  fullScreenPanel("b", &root);
  scene.create("not ui", &root);
  fullScreenPanel("second root");
  start();

  // Back to front: a parent, then its children in order of creation, then the next root. The plain
  // object under the root has no place in the list, and switching off "a" also removes "a1".
  EXPECT_EQ(names(ui().drawOrder()), (std::vector<std::string>{"root", "a", "a1", "b", "second root"}));
  a.setActive(false);
  EXPECT_EQ(names(ui().drawOrder()), (std::vector<std::string>{"root", "b", "second root"}));
}

TEST_F(HitTest, PlainPanelsAndLabelsTakeNoHitsUnlessMarked) {
  GameObject& panel = fullScreenPanel("game panel");
  GameObject& text = box("label", {540, 960}, {600, 100}, &panel);
  Label& label = text.add<Label>();
  label.setText("Estabilidad: ");
  start();

  // Neither an Image nor a Label takes hits by default, so two elements cover this point and the
  // list is still empty.
  EXPECT_TRUE(ui().hitTest({540, 960}).empty()) << "a full-screen panel must not block the tower";
  label.setTakesHits(true);
  EXPECT_EQ(names(ui().hitTest({540, 960})), (std::vector<std::string>{"label"}));
  panel.get<Image>()->setTakesHits(true);
  EXPECT_EQ(names(ui().hitTest({540, 960})), (std::vector<std::string>{"label", "game panel"}));
  EXPECT_EQ(names(ui().hitTest({10, 10})), (std::vector<std::string>{"game panel"}));
}

TEST_F(HitTest, HiddenPanelsHideTheirWholeSubtree) {
  GameObject& options = fullScreenPanel("options");
  options.get<Image>()->setTakesHits(true);
  Button& close = button("close", {540, 960}, {200, 200}, &options);
  GameObject& closed = box("closed", {540, 960}, {200, 200});
  closed.add<TouchArea>();
  closed.setActive(false);
  start();

  EXPECT_EQ(names(ui().hitTest({540, 960})), (std::vector<std::string>{"close", "options"}));
  options.setActive(false);
  EXPECT_TRUE(ui().hitTest({540, 960}).empty());
  options.setActive(true);
  close.gameObject().setActive(false);
  EXPECT_EQ(names(ui().hitTest({540, 960})), (std::vector<std::string>{"options"}));
  // "closed" is a later root than "options", so once active it is listed first. Its TouchArea
  // takes hits without being marked.
  closed.setActive(true);
  EXPECT_EQ(names(ui().hitTest({540, 960})), (std::vector<std::string>{"closed", "options"}));
}

TEST_F(HitTest, AnElementBeingDestroyedIsNoLongerHit) {
  Button& b = button("b", {540, 960}, {200, 200});
  start();
  scene.destroy(&b.gameObject());
  // No frame has run since destroy(), so the element must drop out of the hit test at once and not
  // only when the scene removes it. The second check covers the state after a frame.
  EXPECT_TRUE(ui().hitTest({540, 960}).empty());
  runSeconds(kFrameSeconds);
  EXPECT_TRUE(ui().hitTest({540, 960}).empty());
}

TEST_F(HitTest, TaggedShieldIsFoundBelowAnUntaggedElement) {
  GameObject& shield = box("slider", {100, 960}, {150, 1000});
  shield.setTag("avoidTouchscreen");
  shield.add<TouchArea>();
  // The cue covers y 885 to 1035 of the slider's 460 to 1460. A point at y = 960 therefore meets
  // both, and one at y = 500 meets the slider alone.
  GameObject& cue = box("cue", {75, 500}, {150, 150}, &shield);
  cue.add<Image>().setTakesHits(true);
  button("menu", {540, 1800}, {300, 150});
  start();

  EXPECT_TRUE(onTagged(ui(), {100, 960}, "avoidTouchscreen")) << "the cue is on top, the slider below it";
  EXPECT_TRUE(onTagged(ui(), {100, 500}, "avoidTouchscreen"));
  EXPECT_FALSE(onTagged(ui(), {540, 1800}, "avoidTouchscreen")) << "an untagged button does not shield";
  EXPECT_FALSE(onTagged(ui(), {540, 960}, "avoidTouchscreen"));
  shield.setActive(false);
  EXPECT_FALSE(onTagged(ui(), {100, 960}, "avoidTouchscreen"));
}

// The two points lie a few pixels either side of one of the button's edges, so a small error in
// scale or anchoring moves one of them across.
struct ScreenCase {
  int width, height;
  Vec2 inside, outside;  // drawable pixels
};
// GoogleTest finds this by argument type and uses it to describe the parameter in its messages.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class HitTestScreens : public UiSceneFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HitTestScreens, LayoutFollowsTheWindow) {
  // A 200 x 100 button whose centre sits 150 reference pixels left of and 100 above the
  // bottom-right corner.
  const ScreenCase c = GetParam();
  scene.setScreenSize(c.width, c.height);
  GameObject& o = scene.create("corner");
  o.add<RectTransform>().at({1, 0}, {-150, 100}, {200, 100});
  o.add<Button>();
  start();
  EXPECT_EQ(ui().hitTest(c.inside).size(), 1u);
  EXPECT_TRUE(ui().hitTest(c.outside).empty());
}

// For 1920 x 1080 the offsets 150 and 100 become 84.375 and 56.25, which puts the right edge near
// x = 1892, between the points at 1886 and 1896. The last case, at scale 2, has its outer point
// above the top edge instead: y = 310 against an edge at 300.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HitTestScreens,
    ::testing::Values(ScreenCase{1080, 1920, {1080 - 150 + 95, 100 + 45}, {1080 - 150 + 105, 100}},  // scale 1
                      ScreenCase{540, 960, {540 - 75 + 45, 50 + 20}, {540 - 75 + 55, 50}},            // scale 0.5
                      // Wider than the reference: fitted to the height (scale 0.5625).
                      ScreenCase{1920, 1080, {1920 - 84 + 50, 56 + 25}, {1920 - 84 + 60, 56}},
                      ScreenCase{2160, 3840, {2160 - 300 + 190, 200 + 90}, {2160 - 300, 200 + 110}}),
    [](const ::testing::TestParamInfo<ScreenCase>& i) {
      // GoogleTest allows only letters, digits and underscores in a test name, so the spaced form
      // that PrintTo writes cannot be used here.
      return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
    });

TEST_F(HitTest, TransformScaleGrowsAndShrinksTheElementAboutItsPivot) {
  GameObject& parent = box("parent", {540, 960}, {400, 400});
  Button& b = button("b", {200, 200}, {200, 200}, &parent);  // centred in its parent
  start();
  EXPECT_TRUE(ui().hitTest({540 + 120, 960}).empty());
  // Unscaled, the right edge is at 540 + 100 = 640, short of 660; at 1.3 it is at 670. With the
  // parent at 0.5 it falls to 590, between the points 600 and 580 tested below.
  b.transform().setLocalScale({1.3f, 1.3f, 1});
  EXPECT_EQ(ui().hitTest({540 + 120, 960}).size(), 1u) << "a pulsing button is hit at its current size";
  b.transform().setLocalScale({1, 1, 1});
  parent.transform().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(ui().hitTest({540 + 60, 960}).empty()) << "a parent's scale shrinks its children";
  EXPECT_EQ(ui().hitTest({540 + 40, 960}).size(), 1u);
}

TEST_F(HitTest, PlacedRectanglesAgreeWithEachElementsOwnLayout) {
  GameObject& a = box("a", {300, 700}, {500, 900});
  a.get<RectTransform>()->pivot = {0.2f, 0.7f};
  a.transform().setLocalScale({1.2f, 0.8f, 1});
  GameObject& b = scene.create("b", &a);
  b.add<RectTransform>().stretch(30);
  b.transform().setLocalScale({0.5f, 1.5f, 1});
  GameObject& c = box("c", {100, 50}, {80, 60}, &b);
  // The anchors now differ, so the width and height of "c" depend on its parent as well as on its
  // own size.
  c.get<RectTransform>()->anchorMax = {0.5f, 1};
  c.transform().setLocalScale({-1, 1, 1});  // a mirrored element still has a proper rectangle
  GameObject& holder = scene.create("not ui", &c);
  box("d", {540, 960}, {100, 100}, &holder);  // under a non-element: placed on the whole screen
  scene.setScreenSize(900, 1700);
  start();

  const auto placed = ui().placedElements();
  // Four, because "not ui" has no RectTransform and gets no entry. The count must be asserted
  // first, as the loop below would pass on an empty list.
  ASSERT_EQ(placed.size(), 4u);
  for (const UiSystem::Placed& p : placed) {
    const ScreenRect own = p.object->get<RectTransform>()->screenRect(scene.screenSize());
    EXPECT_NEAR(p.rect.min.x, own.min.x, 1e-3) << p.object->name();
    EXPECT_NEAR(p.rect.min.y, own.min.y, 1e-3) << p.object->name();
    EXPECT_NEAR(p.rect.max.x, own.max.x, 1e-3) << p.object->name();
    EXPECT_NEAR(p.rect.max.y, own.max.y, 1e-3) << p.object->name();
    EXPECT_LE(p.rect.min.x, p.rect.max.x);
  }
  // The pivot sits where the scaled rectangle puts it: the same fraction across, or the
  // mirrored fraction for the mirrored element.
  const RectTransform& rt = *c.get<RectTransform>();
  const ScreenRect r = rt.screenRect(scene.screenSize());
  const Vec2 pivot = rt.screenPivot(scene.screenSize());
  EXPECT_NEAR(pivot.x, r.max.x - r.size().x * rt.pivot.x, 1e-3);
  EXPECT_NEAR(pivot.y, r.min.y + r.size().y * rt.pivot.y, 1e-3);
}

}  // namespace
}  // namespace tg::testing

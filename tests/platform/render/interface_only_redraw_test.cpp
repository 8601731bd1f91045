// A frame where only the interface changed lets the window's renderer keep its 3-D picture;
// any change to the 3-D scene, a material or the camera, even beside an interface change,
// must draw the scene again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/render/redraw_tracker.h"
#include "tests/platform/render/render_test_scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg::test {
namespace {

// Makes one change at a time to a drawn scene and asks RedrawTracker whether a redraw is needed
// and whether the 3-D picture can be kept. Change pairs the action with the expected answer in
// interfaceOnly. The tracker compares the scene with what it noted at the last drawn() call, so
// drawn() sets the starting point, both questions come after the change, and a second drawn() must
// settle the tracker again.
struct Change {
  std::string name;
  bool interfaceOnly;
  std::function<void(RenderWorldFixture&, GameObject& box, Image& image)> make;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class InterfaceOnlyRedraw : public ::testing::TestWithParam<Change> {};

TEST_P(InterfaceOnlyRedraw, KeepsThe3DPictureOnlyForInterfaceChanges) {
  RenderWorldFixture w;
  GameObject& box = w.box("box", {0, 0, 0}, makeMaterial(Color{0.3f, 0.3f, 0.3f, 1}));
  GameObject& panel = w.scene.create("panel");
  panel.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {200, 100});
  Image& image = panel.add<Image>();
  w.frames(2);
  RedrawTracker tracker;
  tracker.drawn(w.scene, nullptr);
  // With a redraw already due, the answers after the change would prove nothing about the change.
  ASSERT_FALSE(tracker.needsRedraw(w.scene, nullptr));
  GetParam().make(w, box, image);
  EXPECT_TRUE(tracker.needsRedraw(w.scene, nullptr)) << "every change draws a frame";
  // Asked before the next drawn() call, which makes the present state the new starting point.
  EXPECT_EQ(tracker.onlyInterfaceChanged(w.scene, nullptr), GetParam().interfaceOnly);
  tracker.drawn(w.scene, nullptr);
  EXPECT_FALSE(tracker.needsRedraw(w.scene, nullptr));
}

// A true flag stands for changes that reach only the image or its layout. The names go straight
// into the test names, so they must be unique and without spaces.
const Change kChanges[] = {
    {"ImagePicture", true, [](auto&, auto&, Image& i) { i.setPicture(ImageData::make(2, 2)); }},
    {"ImageFade", true, [](auto&, auto&, Image& i) { i.setAlpha(0.5f); }},
    {"Layout", true,
     [](auto&, auto&, Image& i) {
       // at() writes the layout, shifted by 10 in x, and changed() reports it.
       i.gameObject().get<RectTransform>()->at({0.5f, 0.5f}, {10, 0}, {200, 100});
       i.gameObject().get<RectTransform>()->changed();
     }},
    {"ObjectMoved", false, [](auto&, GameObject& b, auto&) { b.transform().setPosition({0, 1, 0}); }},
    {"MovedAndFaded", false,
     [](auto&, GameObject& b, Image& i) {
       // The interface change comes first and the move second; the fade must not make the tracker
       // overlook the move.
       i.setAlpha(0.5f);
       b.transform().setPosition({0, 1, 0});
     }},
    {"MaterialColour", false,
     [](auto&, GameObject& b, auto&) { b.get<MeshRenderer>()->sharedMaterial()->setColor(Color{1, 0, 0, 1}); }},
    {"CameraField", false, [](RenderWorldFixture& w, auto&, auto&) { w.camera->background = Color{1, 0, 0, 1}; }},
    {"ObjectHidden", false, [](auto&, GameObject& b, auto&) { b.setActive(false); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, InterfaceOnlyRedraw, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& i) { return i.param.name; });

}  // namespace
}  // namespace tg::test

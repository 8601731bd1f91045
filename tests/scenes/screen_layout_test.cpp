// Both games' screens follow the window's shape: turned wide an element takes its wide
// placement (moved, and grown by its size and text or by a scale), and turned tall again it is
// back exactly where it was built, however often the window turns.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "tests/scenes/shipped_scene.h"

namespace tg {
namespace {

struct Placed {
  Vec2 anchor, position, size;
  float scale = 0, fontSize = 0;
  friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "anchor " << p.anchor.x << "," << p.anchor.y << " at " << p.position.x << "," << p.position.y
            << " size " << p.size.x << "x" << p.size.y << " scale " << p.scale << " text " << p.fontSize;
}

Placed placementOf(const GameObject& o) {
  const RectTransform* rt = o.get<RectTransform>();
  const Label* label = o.getInChildren<Label>();
  return {rt->anchorMin, rt->anchoredPosition, rt->sizeDelta, o.transform().localScale().x,
          label ? label->fontSize() : 0};
}

struct Element {
  const char* name;  // the case
  const char* game;
  const char* object;
  bool growsByScale;  // else by its size and text
};
void PrintTo(const Element& e, std::ostream* os) { *os << e.name; }

class ScreenShape : public ::testing::TestWithParam<Element> {};

TEST_P(ScreenShape, AWideWindowMovesAndGrowsTheElementAndATallOnePutsItBack) {
  const Element& e = GetParam();
  ShippedScene run;
  run.load(e.game);
  ASSERT_TRUE(run.scene);
  run.scene->setScreenSize(720, 1280);
  run.loop->runFrames(2);
  GameObject* o = run.find(e.object);
  ASSERT_TRUE(o);
  const Placed tall = placementOf(*o);
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn == 0 ? "first turn" : "second turn");
    run.scene->setScreenSize(1280, 720);
    run.loop->runFrames(2);
    const Placed wide = placementOf(*o);
    EXPECT_NE(wide.position, tall.position) << "moved aside in a wide window";
    if (e.growsByScale) {
      EXPECT_GT(wide.scale, tall.scale);
      EXPECT_EQ(wide.size, tall.size) << "a scaled element keeps its size";
    } else {
      EXPECT_GT(wide.size.x * wide.size.y, tall.size.x * tall.size.y);
      EXPECT_EQ(wide.scale, tall.scale) << "a resized element keeps its scale";
    }
    run.scene->setScreenSize(720, 1280);
    run.loop->runFrames(2);
    EXPECT_EQ(placementOf(*o), tall) << "back where it was built";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Games, ScreenShape,
    ::testing::Values(Element{"PathCaption", "path", "Top bar", false}, Element{"PathRetry", "path", "Retry", false},
                      Element{"PathDeadEndHint", "path", "Dead end hint", false},
                      Element{"TowerSetupCard", "tower", "Setup card", true},
                      Element{"TowerCoinBalance", "tower", "Coin balance", true},
                      Element{"TowerBack", "tower", "Back", true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace tg

#pragma once
// Screen furniture that follows the window's shape. Both games' screens are built for a tall
// window; in a wide one the reference canvas is fitted to the height and would leave them
// small in the middle of the width, so the listed elements move to the sides, where the game
// leaves room, and grow there (by their size and text, or by a scale of the element and
// everything in it) so that they read at about the size they have in a tall window.
#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class GameObject;

// Where an element goes in one of the two shapes.
struct ScreenPlacement {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};         // reference pixels from the anchor
  std::optional<Vec2> size;    // reference pixels, centred on the position; none leaves it
  std::optional<float> scale;  // of the element and everything in it; none leaves it
  float fontSize = 0;          // of the element's label child; 0 leaves it

  // A box of a fixed size at an anchor, its text at `fontSize`.
  static ScreenPlacement box(Vec2 anchor, Vec2 position, Vec2 size, float fontSize = 0) {
    return {anchor, position, size, std::nullopt, fontSize};
  }
  // The element as built, moved and grown by `scale`.
  static ScreenPlacement scaled(Vec2 anchor, Vec2 position, float scale) {
    return {anchor, position, std::nullopt, scale, 0};
  }
};

class ScreenLayout : public BehaviourOf<ScreenLayout> {
 public:
  struct Entry {
    ObjectRef object;
    ScreenPlacement tall, wide;
  };
  std::vector<Entry> entries;

  // Lists `object` with its placement as built (anchor, position and scale) for tall windows
  // and `wide` for wide ones.
  void add(GameObject& object, ScreenPlacement wide);
  void add(GameObject& object, ScreenPlacement tall, ScreenPlacement wide);

  void onFirstFrame() override { apply(); }
  void onFrame() override { apply(); }
  void requiredLinks(RequiredLinks& links) const override;

  // Whether the wide arrangement is the one shown.
  bool wide() const { return shape_ == 1; }

 private:
  void apply();
  int shape_ = -1;  // 0 tall, 1 wide; -1 before the first arrangement
};

}  // namespace tg

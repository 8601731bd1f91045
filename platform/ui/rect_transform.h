#pragma once
// Layout of a user-interface element against the reference resolution of 1080 x 1920,
// scaled to the window. The rectangle is placed inside its parent's rectangle (or the
// screen's): anchors are fractions of the parent, `anchoredPosition` moves the pivot from the
// anchor point and `sizeDelta` adds to the anchored size, both in reference pixels.
// An element whose parent has no RectTransform is placed in the whole screen.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

struct ScreenRect {
  Vec2 min{0, 0};  // bottom-left, drawable pixels
  Vec2 max{0, 0};
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Vec2 size() const { return max - min; }
};

inline constexpr Vec2 kReferenceResolution{1080, 1920};

class RectTransform : public Cloneable<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // reference pixels
  Vec2 sizeDelta{100, 100};     // reference pixels

  // Convenience set-ups.
  RectTransform& stretch(float inset = 0);                    // fill the parent, `inset` reference pixels in
  RectTransform& at(Vec2 anchor, Vec2 position, Vec2 size);  // a fixed-size box at an anchor
  void changed();  // call after editing fields at run time, so the frame is drawn again

  // The element's rectangle on a screen of `screenPixels` (parents included), grown or shrunk
  // by the x and y of its own and its parents' transform scales (rotation is ignored).
  ScreenRect screenRect(Vec2 screenPixels) const;
  // The same before any transform scale: where the layout alone puts the element.
  ScreenRect layoutRect(Vec2 screenPixels) const;
  // Where the element's pivot is on the screen (a scale about the pivot does not move it).
  Vec2 screenPivot(Vec2 screenPixels) const;
  // Reference pixels to drawable pixels: the reference canvas is fitted to the screen.
  static float scaleFactor(Vec2 screenPixels);

  void onEnterScene() override;
  ScreenPart screenPart() const override { return ScreenPart::Interface; }

 private:
  const RectTransform* parentRectTransform() const;
};

}  // namespace tg

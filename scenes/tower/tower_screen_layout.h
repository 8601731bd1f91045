#pragma once
// The tower screens follow the window's shape. They are laid out for a tall window; in a wide
// one the reference canvas is fitted to the height and would leave everything at little more
// than a third of its size in the middle of the width. There the listed elements move to the
// sides, where the tower leaves room (the cards to the right of it, the buttons and the coins
// to the left), and grow by their `scale` (their text with them) so that every text reads at
// about the size it has in a tall window.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class TowerScreenLayout : public BehaviourOf<TowerScreenLayout> {
 public:
  struct Placement {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};  // reference pixels from the anchor
    float scale = 1;      // of the element and everything in it
  };
  struct Entry {
    ObjectRef object;
    Placement tall;  // as built
    Placement wide;
  };
  std::vector<Entry> entries;

  // Lists `object` with its placement as built for tall windows and `wide` for wide ones.
  void add(GameObject& object, Placement wide);

  void onFirstFrame() override { apply(); }
  void onFrame() override { apply(); }
  void requiredLinks(RequiredLinks& links) const override {
    std::vector<ObjectRef> objects;
    for (const Entry& e : entries) objects.push_back(e.object);
    links.fromScene("entries", objects);
  }

  // Whether the wide arrangement is the one shown.
  bool wide() const { return shape_ == 1; }

 private:
  void apply();
  int shape_ = -1;  // 0 tall, 1 wide; -1 before the first arrangement
};

}  // namespace tg

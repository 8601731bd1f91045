#pragma once
// The path scene's screen furniture follows the window's shape: in a tall window the caption
// sits above the grid and the controls below it; in a wide one they move to the two sides,
// where the grid leaves room, and grow so that they read at the smaller interface scale.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

struct PlacementPair {
  Vec2 anchor, position, size;  // reference pixels, as RectTransform::at takes them
  float fontSize = 0;           // of the object's label child; 0 leaves it
};

class PathScreenLayout : public BehaviourOf<PathScreenLayout> {
 public:
  struct Entry {
    ObjectRef object;
    PlacementPair portrait, landscape;
  };
  std::vector<Entry> entries;

  void onFirstFrame() override { apply(); }
  void onFrame() override { apply(); }
  void requiredLinks(RequiredLinks& links) const override {
    std::vector<ObjectRef> objects;
    for (const Entry& e : entries) objects.push_back(e.object);
    links.fromScene("entries", objects);
  }

 private:
  void apply();
  int shape_ = -1;  // 0 tall, 1 wide; -1 before the first arrangement
};

}  // namespace tg

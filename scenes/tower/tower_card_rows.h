#pragma once
// The rows of a card, top to bottom: every frame the rows that are shown are stacked without
// gaps and the card takes their height, so a row that goes away (the finish screen's offer to
// double, once paid or when there is nothing to double) leaves no hole behind.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class CardRows : public BehaviourOf<CardRows> {
 public:
  struct Row {
    std::vector<ObjectRef> objects;  // placed at the row's height, each keeping its x
    float height = 100;              // reference pixels
    ObjectRef shownWith;             // the row is shown while this object is; empty: its first object
  };
  std::vector<Row> rows;
  float padding = 60;  // reference pixels above the first row and below the last

  void onFirstFrame() override { onLateFrame(); }
  void onLateFrame() override;
  void requiredLinks(RequiredLinks& links) const override;
};

}  // namespace tg

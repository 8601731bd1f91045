/*
 * Sizes a card to its shown rows and centres their objects in them. A first pass adds up the
 * heights for the card, a second walks down from its top edge, and both ask shown(), so they agree
 * on which rows count.
 */
#include "scenes/tower/tower_card_rows.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tg {

namespace {

bool shown(const CardRows::Row& row) {
  const ObjectRef& key = row.shownWith ? row.shownWith : (row.objects.empty() ? ObjectRef() : row.objects.front());
  const GameObject* o = key.get();
  return o && o->activeSelf();
}

void setY(RectTransform& rt, float y) {
  if (rt.anchoredPosition.y == y) return;
  rt.anchoredPosition.y = y;
  rt.changed();
}

}  // namespace

void CardRows::requiredLinks(RequiredLinks& links) const {
  std::vector<ObjectRef> objects;
  for (const Row& row : rows) objects.insert(objects.end(), row.objects.begin(), row.objects.end());
  links.fromScene("rows", objects);
}

void CardRows::onLateFrame() {
  RectTransform* card = gameObject().get<RectTransform>();
  if (!card) return;
  float total = 2 * padding;
  for (const Row& row : rows)
    if (shown(row)) total += row.height;
  if (card->sizeDelta.y != total) {
    card->sizeDelta.y = total;
    card->changed();
  }
  // y runs upwards from the card's centre, where the objects must be anchored. Heights 100 and 50
  // with padding 60 give total 270, a start at 75 and middles at 25 and -50.
  float y = total / 2 - padding;
  for (const Row& row : rows) {
    if (!shown(row)) continue;
    const float middle = y - row.height / 2;
    for (const ObjectRef& ref : row.objects)
      if (GameObject* o = ref.get())
        if (RectTransform* rt = o->get<RectTransform>()) setY(*rt, middle);
    y -= row.height;
  }
}

}  // namespace tg

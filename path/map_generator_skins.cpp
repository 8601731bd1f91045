// The skins shop: the panel, its entries' markers, buying with points and selecting.
#include <string>

#include "path/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "path/path_rules.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "path/path_tags.h"

namespace tg {

namespace {
// Only a stored 1 means owned; with any other number the skin stays locked.
bool owned(int32_t index) { return prefs().getInt(keys::ownedSkin(index)) == 1; }
}  // namespace

std::string mapGenerator::pointsText() const { return "Points: " + std::to_string(prefs().getInt(keys::kPoints)); }

// A toggle: the same call opens and closes the panel, and the entries and the points label are
// refreshed either way.
void mapGenerator::ShowOrHidePanelSkins() {
  if (GameObject* p = panelSkins.get()) p->setActive(!p->activeSelf());
  LoadSkins();
  setText(skinsUserPoints, pointsText());
}

// Works out every marker again from the preferences and keeps no state, so callers must write a
// purchase or a selection to the store before they call it.
void mapGenerator::LoadSkins() {
  const int32_t selected = prefs().getInt(keys::kSelectedSkin);
  for (size_t i = 0; i < allSkins.size(); ++i) {
    GameObject* entry = allSkins[i].get();
    // The position in the list is the skin number, so an empty slot is passed over without
    // shifting the skins after it.
    if (!entry) continue;
    const bool isOwned = owned(int32_t(i));
    if (GameObject* c = entry->findChild("selected")) c->setActive(selected == int32_t(i));
    if (GameObject* c = entry->findChild("locked")) c->setActive(!isOwned);
    if (GameObject* c = entry->findChild("buy")) c->setActive(!isOwned);
  }
}

// The price follows from the skin number and not from which of these four is called:
// BuySkinLvl1(7) costs 600.
void mapGenerator::BuySkinLvl1(int32_t index) { buySkin(index, skinPrice(index)); }
void mapGenerator::BuySkinLvl2(int32_t index) { buySkin(index, skinPrice(index)); }
void mapGenerator::BuySkinLvl3(int32_t index) { buySkin(index, skinPrice(index)); }
void mapGenerator::BuySkinLvl4(int32_t index) { buySkin(index, skinPrice(index)); }

void mapGenerator::buySkin(int32_t index, int32_t price) {
  // Only skins the shop offers, and never twice: a second payment would buy nothing.
  if (index < 0 || size_t(index) >= allSkins.size() || owned(index)) return;
  PreferenceStore& store = prefs();
  // A balance equal to the price is enough: 300 points buy a 300 point skin and leave 0. Testing
  // before the deduction keeps a purchase from taking the balance below zero.
  if (store.getInt(keys::kPoints) < price) return;
  store.addInt(keys::kPoints, -price);
  store.setInt(keys::ownedSkin(index), 1);
  playSound(soundBuy);
  setText(skinsUserPoints, pointsText());
  LoadSkins();
}

// An owned skin is selected, any other one is bought if the points allow. Buying does not select:
// it takes a second call with the same index to put the new skin on the ball.
void mapGenerator::ChangeSkin(int32_t index) {
  if (index < 0 || size_t(index) >= allSkins.size()) return;
  if (owned(index)) {
    prefs().setInt(keys::kSelectedSkin, index);
    LoadSkins();
    if (GameObject* pc = scene().findByTag(tags::kPlayerController))
      if (controls* c = pc->get<controls>()) c->LoadPlayerSkin();
  } else {
    buySkin(index, skinPrice(index));
  }
}

}  // namespace tg

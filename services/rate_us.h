#pragma once
// The rating panel. At its creation it hides itself and decides, once, whether to show:
// never answered ("RATESCORE" absent), first started at least `HoursWaitingForRate` hours ago
// ("INSTALLDATE"), and a network present. Each of its rating controls calls Rate; a rating at
// or above `minValueRating` opens the app's store page, and any answer hides it for good.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

namespace tg {

class rateUs : public BehaviourOf<rateUs> {
 public:
  std::string PackageName;           // the app's store package name
  int32_t minValueRating = 4;        // lowest rating that opens the store page
  int32_t HoursWaitingForRate = 24;  // hours after the first start before the panel may show

  void onCreated() override;
  void requiredLinks(RequiredLinks& links) const override { links.holds("PackageName", !PackageName.empty()); }
  // Bound to the panel's controls, each with its own rating.
  void Rate(int32_t rating);

 private:
  void ShowRatingPanel();
};

}  // namespace tg

#include "services/rate_us.h"

#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "platform/sys/date_text.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {

void rateUs::onCreated() {
  // The panel starts active so that this runs at all; it shows only if the check says so.
  gameObject().setActive(false);
  if (!platform().store) return;  // a scene built without the platform services (a bare test)
  PreferenceStore& store = prefs();
  store.setStringIfAbsent(keys::kInstallDate, formatDateText(utcClock().now()));
  ShowRatingPanel();
}

void rateUs::ShowRatingPanel() {
  PreferenceStore& store = prefs();
  // A date this locale cannot read stops the check: better no prompt than one at a wrong time.
  const auto installed = parseDateText(store.getString(keys::kInstallDate));
  if (!installed) return;
  if (store.hasKey(keys::kRateScore)) return;
  if (hoursBetween(*installed, utcClock().now()) < double(HoursWaitingForRate)) return;
  if (reachability().current() == NetworkReachability::NotReachable) return;
  gameObject().setActive(true);
}

void rateUs::Rate(int32_t rating) {
  prefs().setInt(keys::kRateScore, rating);
  gameObject().setActive(false);
  if (rating >= minValueRating) linkOpener().open(storeDetailsLink(settings().storeLinkBase, PackageName));
}

}  // namespace tg

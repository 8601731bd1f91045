#include <cmath>

#include "services/core.h"
#include "platform/core/platform_services.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "platform/sys/date_text.h"
#include "platform/sys/utc_clock.h"

namespace tg {

bool Core::AllowInterstitial(float forceMinutesDif) {
  // NaN is not above 0 either, so it takes the default threshold.
  const double threshold = forceMinutesDif > 0 ? static_cast<double>(forceMinutesDif) : 1.0;
  const auto last = parseDateText(prefs().getString(keys::kPreviousAd));
  if (!last) return true;  // missing, empty or unreadable: allowed
  const double elapsed = minutesBetween(*last, utcClock().now());
  if (std::isnan(elapsed)) return true;
  return elapsed >= threshold;
}

void Core::FakeViewInterstitial() {
  prefs().setString(keys::kPreviousAd, formatDateText(utcClock().now()));
}

}  // namespace tg

#include <chrono>

#include "services/core.h"
#include "platform/core/platform_services.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "platform/sys/date_text.h"
#include "platform/sys/utc_clock.h"

namespace tg {

void Core::InitPreferences() {
  PreferenceStore& store = prefs();
  // Each value goes in one update of the store that leaves a key alone when it is there, also
  // when another copy of the game stored it a moment ago.
  // The order matters only for the two dates: both come from the same reading of the clock
  // when both are absent, so "PREVAD" is exactly five minutes before "INSTALLDATE".
  const auto now = utcClock().now();
  store.setStringIfAbsent(keys::kInstallDate, formatDateText(now));
  store.setIntIfAbsent(keys::kSoundOn, 1);
  store.setStringIfAbsent(keys::kPreviousAd, formatDateText(now - std::chrono::minutes(5)));
  store.setIntIfAbsent(keys::kRewardStatus, 0);
  store.setIntIfAbsent(keys::kRewardType, 1);
  store.setIntIfAbsent(keys::kSelectedSkin, 0);
  store.setIntIfAbsent(keys::ownedSkin(0), 1);
  store.setIntIfAbsent(keys::kPoints, 0);
}

}  // namespace tg

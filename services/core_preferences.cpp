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
  auto setIntIfAbsent = [&store](std::string_view key, int32_t value) {
    if (!store.hasKey(key)) store.setInt(key, value);
  };
  // The order matters only for the two dates: both come from the same reading of the clock
  // when both are absent, so "PREVAD" is exactly five minutes before "INSTALLDATE".
  const auto now = utcClock().now();
  if (!store.hasKey(keys::kInstallDate)) store.setString(keys::kInstallDate, formatDateText(now));
  setIntIfAbsent(keys::kSoundOn, 1);
  if (!store.hasKey(keys::kPreviousAd)) {
    store.setString(keys::kPreviousAd, formatDateText(now - std::chrono::minutes(5)));
  }
  setIntIfAbsent(keys::kRewardStatus, 0);
  setIntIfAbsent(keys::kRewardType, 1);
  setIntIfAbsent(keys::kSelectedSkin, 0);
  setIntIfAbsent(keys::ownedSkin(0), 1);
  setIntIfAbsent(keys::kPoints, 0);
}

}  // namespace tg

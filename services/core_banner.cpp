#include <utility>

#include "core.h"
#include "core_ad_state.h"

namespace tg {

void Core::ShowAdBanner() {
  HideBanner();
  auto sdk = primaryAdSdk();
  if (!sdk) return;
  auto fresh = sdk->createBanner(detail::coreIdentifiers().bannerId, PrimaryBannerSize::FullWidth,
                                 PrimaryBannerPosition::Bottom);
  if (!fresh) return;
  std::shared_ptr<PrimaryBanner> old;
  {
    auto& s = detail::coreAdState();
    std::lock_guard lock(s.mutex);
    old = std::exchange(s.banner, fresh);
  }
  // Another thread may have put a banner in between; it must not stay on screen.
  if (old) old->destroy();
  fresh->loadAd(AdRequest{});
}

void Core::HideBanner() {
  std::shared_ptr<PrimaryBanner> current;
  {
    auto& s = detail::coreAdState();
    std::lock_guard lock(s.mutex);
    current = s.banner;  // the reference stays until ShowAdBanner replaces it
  }
  if (current) current->destroy();
}

}  // namespace tg

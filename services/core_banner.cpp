#include <utility>

#include "platform/core/scene.h"
#include "services/core.h"
#include "services/core_ad_state.h"

namespace tg {

namespace {
std::shared_ptr<PrimaryBanner> currentBanner() {
  auto& s = detail::coreAdState();
  std::lock_guard lock(s.mutex);
  return s.banner;
}
}  // namespace

void Core::ShowAdBanner() {
  const auto hidden = currentBanner();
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
  if (old && old != hidden) old->destroy();
  fresh->loadAd(AdRequest{});
  // A scene's banner goes with it: the next scene must not find it over its own screen.
  if (Scene* scene = Scene::running())
    scene->whenEnded([shown = std::weak_ptr<PrimaryBanner>(fresh)] {
      if (const auto banner = shown.lock(); banner && banner == currentBanner()) HideBanner();
    });
}

void Core::HideBanner() {
  // The reference stays until ShowAdBanner replaces it.
  if (auto current = currentBanner()) current->destroy();
}

}  // namespace tg

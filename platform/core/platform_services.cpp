/*
 * Keeps one set of service pointers for the whole process, all null until installed, and gives
 * each a checked accessor.
 */
#include "platform/core/platform_services.h"

#include <cassert>

namespace tg {

PlatformServices& platform() {
  static PlatformServices services;
  return services;
}

// `member` names the field and, as text, the service in the assertion. The pointers are not owned,
// so a service must outlive its use.
#define TG_SERVICE(fn, type, member)                                              \
  type& fn() {                                                                    \
    assert(platform().member && #member " used before the platform installed it"); \
    return *platform().member;                                                    \
  }
TG_SERVICE(prefs, PreferenceStore, store)
TG_SERVICE(utcClock, UtcClock, utc)
TG_SERVICE(randomSource, Random, random)
TG_SERVICE(linkOpener, LinkOpener, links)
TG_SERVICE(reachability, ReachabilityProbe, reachability)
TG_SERVICE(settings, const Settings, settings)
#undef TG_SERVICE

}  // namespace tg

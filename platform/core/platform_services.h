#pragma once
// The process-wide services behind the game code: the preference store, the UTC clock,
// random draws, link opening, network reachability and settings. The program installs real
// ones at start; tests install doubles (tests/support/test_platform.h). Static services
// (the ad services, preference defaults) reach them through platform().
namespace tg {

class PreferenceStore;
class UtcClock;
class Random;
class LinkOpener;
class ReachabilityProbe;
struct Settings;

struct PlatformServices {
  PreferenceStore* store = nullptr;
  UtcClock* utc = nullptr;
  Random* random = nullptr;
  LinkOpener* links = nullptr;
  ReachabilityProbe* reachability = nullptr;
  const Settings* settings = nullptr;
};

PlatformServices& platform();

// Shorthands that assert the service was installed.
PreferenceStore& prefs();
UtcClock& utcClock();
Random& randomSource();
LinkOpener& linkOpener();
ReachabilityProbe& reachability();
const Settings& settings();

}  // namespace tg

#pragma once
// The program's real platform services, installed into platform() for the whole run: the
// preference store (on disk; in a page, its localStorage), the UTC clock, random draws, link opening, the reachability
// probe and the settings (defaults, then TEETERGLIDE_* variables, then --set).
#include <memory>
#include <string>

#include "app/app_options.h"
#include "platform/store/preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {

struct RunningPlatform {
  Settings settings;
  std::unique_ptr<PreferenceStore> store;
  UtcClock utc;
  std::unique_ptr<Random> random;
  LinkOpener links;
  ReachabilityProbe reachability;
  ~RunningPlatform();  // takes the services out of platform() again
};

// Builds the settings; false with a message for a --set that is refused. Environment
// variables that are refused are reported in `warnings` and skipped.
bool buildSettings(const AppOptions& options, char** environment, Settings& out, std::string& error,
                   std::string& warnings);

// Opens the store and installs everything. On failure (a locked or unreadable store)
// returns null with the reason in `error`; a damaged store moved aside is reported in
// `notice` and the run goes on with a fresh one.
// The store alone (app/desktop_store.cpp, app/web_store.cpp), with the same reports.
std::unique_ptr<PreferenceStore> openPreferenceStore(const AppOptions& options, std::string& error,
                                                     std::string& notice);

std::unique_ptr<RunningPlatform> startPlatform(const AppOptions& options, Settings settings, std::string& error,
                                               std::string& notice);

}  // namespace tg

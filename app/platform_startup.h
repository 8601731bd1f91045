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

class WriteBehindStore;

struct RunningPlatform {
  Settings settings;
  std::unique_ptr<PreferenceStore> store;
  // The desktop keeps what the disk refused and writes it again; a page's store never
  // refuses, so it has none.
  WriteBehindStore* saving = nullptr;
  UtcClock utc;
  std::unique_ptr<Random> random;
  LinkOpener links;
  ReachabilityProbe reachability;
  ~RunningPlatform();  // takes the services out of platform() again
  // Makes the last attempt at writing what the store still keeps in memory; false, with the
  // message on standard error, when some of it could not be saved.
  bool finishSaving();
};

// Builds the settings; false with a message for a --set that is refused. Environment
// variables that are refused are reported in `warnings` and skipped.
bool buildSettings(const AppOptions& options, char** environment, Settings& out, std::string& error,
                   std::string& warnings);

// Opens the store and installs everything, on the desktop the save notice in the overlay
// too. On failure (a locked or unreadable store) returns null with the reason in `error`; a
// damaged store moved aside is reported in `notice` and the run goes on with a fresh one.
// The store alone (app/desktop_store.cpp, app/web_store.cpp), with the same reports;
// `saving` is set where the store writes behind.
std::unique_ptr<PreferenceStore> openPreferenceStore(const AppOptions& options, std::string& error,
                                                     std::string& notice, WriteBehindStore*& saving);

std::unique_ptr<RunningPlatform> startPlatform(const AppOptions& options, Settings settings, std::string& error,
                                               std::string& notice);

}  // namespace tg

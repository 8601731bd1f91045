#include "app/platform_startup.h"

#include <chrono>
#include <cstdio>

#include "platform/core/message_text.h"
#include "platform/core/platform_services.h"
#include "platform/store/save_notice.h"

namespace tg {

RunningPlatform::~RunningPlatform() {
  PlatformServices& p = platform();
  if (p.store == store.get()) p.store = nullptr;
  if (p.utc == &utc) p.utc = nullptr;
  if (p.random == random.get()) p.random = nullptr;
  if (p.links == &links) p.links = nullptr;
  if (p.reachability == &reachability) p.reachability = nullptr;
  if (p.settings == &settings) p.settings = nullptr;
}

bool RunningPlatform::finishSaving() {
  if (!store) return true;
  const UnsavedReport report = store->finish();
  const SavingCounts c = store->counts();
  // Only a run in which the disk refused something says how saving went.
  if (c.failedAttempts > 0) {
    std::fprintf(stderr,
                 "teeterglide: saving: %llu writes, %llu kept in memory and written later, %llu attempts refused, "
                 "%llu lost\n",
                 static_cast<unsigned long long>(c.writes), static_cast<unsigned long long>(c.writtenLater),
                 static_cast<unsigned long long>(c.failedAttempts), static_cast<unsigned long long>(c.lost));
  }
  if (report.empty()) return true;
  std::fprintf(stderr, "teeterglide: %s\n", report.message(store->disk().path().string()).c_str());
  return false;
}

bool buildSettings(const AppOptions& options, char** environment, Settings& out, std::string& error,
                   std::string& warnings) {
  out = Settings{};
  if (environment)
    for (const std::string& m : applyEnvironment(out, environment)) warnings += messageExcerpt(m, 300) + "\n";
  for (const auto& [name, value] : options.settings) {
    std::string why;
    if (!applySetting(out, name, value, &why)) {
      // The reason names the setting already.
      error = "--set: " + messageExcerpt(why, 300);
      return false;
    }
  }
  return true;
}

std::unique_ptr<RunningPlatform> startPlatform(const AppOptions& options, Settings settings, std::string& error,
                                               std::string& notice) {
  auto run = std::make_unique<RunningPlatform>();
  run->settings = std::move(settings);
  StoreSettings storeSettings;
  if (!options.dataDir.empty()) storeSettings.directory = options.dataDir;
  StoreOpenResult opened = SqlitePreferenceStore::open(storeSettings);
  switch (opened.status) {
    case StoreOpenStatus::Locked:
    case StoreOpenStatus::Unreadable:
      error = "cannot open the preferences in " + quotedForMessage(storeSettings.directory.string(), 200) + " (" +
              storeOpenStatusName(opened.status) + "): " + messageExcerpt(opened.error, 400);
      return nullptr;
    case StoreOpenStatus::RecoveredFromCorruption:
      notice = "the preferences were damaged and have been reset; the old file is " +
               messageExcerpt(opened.movedAsidePath.string(), 200) +
               (opened.error.empty() ? "" : " (" + messageExcerpt(opened.error, 400) + ")");
      break;
    case StoreOpenStatus::Opened:
    case StoreOpenStatus::CreatedFresh: break;
  }
  if (!opened.store) {
    error = "cannot open the preferences: " + messageExcerpt(opened.error, 400);
    return nullptr;
  }
  run->store = std::make_unique<WriteBehindStore>(std::move(opened.store));
  WriteBehindStore* const saving = run->store.get();
  openSaveNotice([saving] { return saving->problem(); });
  const uint64_t seed = options.seed ? *options.seed
                                     : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                           uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  run->random = std::make_unique<Random>(seed);

  PlatformServices& p = platform();
  p.store = run->store.get();
  p.utc = &run->utc;
  p.random = run->random.get();
  p.links = &run->links;
  p.reachability = &run->reachability;
  p.settings = &run->settings;
  return run;
}

}  // namespace tg

#include "app/platform_startup.h"

#include <chrono>
#include <cstdio>

#include "platform/core/message_text.h"
#include "platform/core/platform_services.h"
#include "platform/store/save_notice.h"
#include "platform/store/write_behind_store.h"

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
  if (!saving) return true;
  const UnsavedReport report = saving->finish();
  const SavingCounts c = saving->counts();
  // Only a run in which the disk refused something says how saving went.
  if (c.failedAttempts > 0) {
    std::fprintf(stderr,
                 "teeterglide: saving: %llu writes, %llu kept in memory and written later, %llu attempts refused, "
                 "%llu lost\n",
                 static_cast<unsigned long long>(c.writes), static_cast<unsigned long long>(c.writtenLater),
                 static_cast<unsigned long long>(c.failedAttempts), static_cast<unsigned long long>(c.lost));
  }
  if (report.empty()) return true;
  std::fprintf(stderr, "teeterglide: %s\n", report.message(saving->disk().path().string()).c_str());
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
  run->store = openPreferenceStore(options, error, notice, run->saving);
  if (!run->store) return nullptr;
  if (WriteBehindStore* const saving = run->saving) openSaveNotice([saving] { return saving->problem(); });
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

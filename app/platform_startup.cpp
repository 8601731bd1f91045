/*
 * Builds the settings, then creates the platform services and points the shared platform() at
 * them. buildSettings comes first, since startPlatform takes its result. The RunningPlatform owns
 * the services; platform() gets plain pointers, which the destructor takes out again.
 */
#include "app/platform_startup.h"

#include <chrono>
#include <cstdio>

#include "platform/core/message_text.h"
#include "platform/core/platform_services.h"

namespace tg {

RunningPlatform::~RunningPlatform() {
  PlatformServices& p = platform();
  // Each pointer is cleared only if it is still this object's own, so a service installed in its
  // place since then stays.
  if (p.store == store.get()) p.store = nullptr;
  if (p.utc == &utc) p.utc = nullptr;
  if (p.random == random.get()) p.random = nullptr;
  if (p.links == &links) p.links = nullptr;
  if (p.reachability == &reachability) p.reachability = nullptr;
  if (p.settings == &settings) p.settings = nullptr;
}

bool buildSettings(const AppOptions& options, char** environment, Settings& out, std::string& error,
                   std::string& warnings) {
  out = Settings{};
  if (environment)
    for (const std::string& m : applyEnvironment(out, environment)) warnings += messageExcerpt(m, 300) + "\n";
  // Applied after the environment, so --set has the last word; a refused one ends the start, while
  // a refused variable only warns.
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
  const uint64_t seed = options.seed ? *options.seed
                                     : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                           uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  run->random = std::make_unique<Random>(seed);

  // Reached only with an open store, so a failed start installs nothing. The addresses stay valid
  // after the return, because only the unique_ptr moves, not the object.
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

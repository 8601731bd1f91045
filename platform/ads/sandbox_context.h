#pragma once
// What a sandbox network shares with the ad objects it makes: its settings, its fill draw
// and its worker thread. The network stops the worker when it goes; objects that outlive it
// then simply never finish a load.
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/sandbox_ad_settings.h"
#include "platform/ads/sandbox_fill.h"
#include "platform/ads/sandbox_worker.h"

namespace tg {

struct SandboxContext {
  explicit SandboxContext(const SandboxAdSettings& s)
      : settings(s), fill(s.fillPercent, s.randomSeed) {}
  const SandboxAdSettings settings;
  SandboxFill fill;
  std::atomic<bool> initialized{false};
  SandboxWorker worker;
};

}  // namespace tg

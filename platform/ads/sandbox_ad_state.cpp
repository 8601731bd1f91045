/*
 * Moves an ad between its phases, each method checking the current phase and changing it under one
 * lock, so that of two threads trying the same move only one succeeds.
 */
#include "platform/ads/sandbox_ad_state.h"

namespace tg {

std::optional<uint64_t> SandboxAdState::startLoad() {
  std::lock_guard lock(mutex_);
  // An ad that is loading, on screen or destroyed takes no load; a loaded one that does gives up
  // the ad it holds.
  const bool takesLoad =
      phase_ == Phase::Idle || (phase_ == Phase::Loaded && reload_ == Reload::AlsoWhenLoaded);
  if (!takesLoad) return std::nullopt;
  phase_ = Phase::Loading;
  return ++loads_;
}

bool SandboxAdState::finishLoad(uint64_t load, bool filled) {
  std::lock_guard lock(mutex_);
  // If load 1 has ended and load 2 is running, a second finish of load 1 fails here, as 1 is not
  // 2.
  if (phase_ != Phase::Loading || load != loads_) return false;
  phase_ = filled ? Phase::Loaded : Phase::Idle;
  return true;
}

bool SandboxAdState::startShow() {
  std::lock_guard lock(mutex_);
  if (phase_ != Phase::Loaded) return false;
  phase_ = Phase::Showing;
  return true;
}

bool SandboxAdState::endShow() {
  std::lock_guard lock(mutex_);
  if (phase_ != Phase::Showing) return false;
  phase_ = Phase::Idle;
  return true;
}

// Works from every other phase; a load still running then fails the phase check in finishLoad.
bool SandboxAdState::destroy() {
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::Destroyed) return false;
  phase_ = Phase::Destroyed;
  return true;
}

SandboxAdState::Phase SandboxAdState::phase() const {
  std::lock_guard lock(mutex_);
  return phase_;
}

}  // namespace tg

#pragma once
// The load cycle every sandbox ad goes through: idle, loading, loaded, on screen and, for
// the kinds that can be destroyed, gone. Each load gets a number and only the latest one
// may finish: a load that finishes late, after the ad has moved on, changes nothing. Safe
// from any thread; its lock is its own, so callers raise their events after a call returns.
#include <cstdint>
#include <mutex>
#include <optional>

namespace tg {

class SandboxAdState {
 public:
  enum class Phase { Idle, Loading, Loaded, Showing, Destroyed };
  // Whether an ad already loaded takes another load (it is then loading, not loaded, until
  // that load ends).
  enum class Reload { OnlyWhenIdle, AlsoWhenLoaded };

  explicit SandboxAdState(Reload reload = Reload::OnlyWhenIdle) : reload_(reload) {}
  SandboxAdState(const SandboxAdState&) = delete;
  SandboxAdState& operator=(const SandboxAdState&) = delete;

  // Starts a load: its number, or nothing when the ad takes no load now.
  std::optional<uint64_t> startLoad();
  // Load `load` ended, with an ad or without. False, changing nothing, unless it is the
  // latest load and the ad is still waiting for it.
  bool finishLoad(uint64_t load, bool filled);
  // Loaded to on screen; false (and nothing changes) from any other phase.
  bool startShow();
  // On screen to idle; false (and nothing changes) from any other phase.
  bool endShow();
  // Gone for good; false when it already was.
  bool destroy();

  Phase phase() const;
  bool is(Phase p) const { return phase() == p; }

 private:
  const Reload reload_;
  mutable std::mutex mutex_;
  Phase phase_ = Phase::Idle;
  uint64_t loads_ = 0;  // the number of the latest load
};

}  // namespace tg

#pragma once
// The program's store: what the game has been told is saved is never lost because the disk
// could not take it at that moment.
//
// A write goes to the disk at once, in the caller's thread, when nothing else is waiting and
// the disk takes it without waiting for a lock (a durable write takes a fraction of a
// millisecond). When it cannot (another program holds the store's lock, the disk is full,
// the file cannot be written), the write is kept in memory, where it is the truth that every
// read returns, and a thread of the store writes it again until it is on disk: all that
// waits in one transaction, a short wait between failed attempts, in order (the disk always
// holds the writes accepted up to some moment), the last value of a key winning. Additions
// and raises keep their meaning while they wait: the writes to a key compose into one change
// (platform/store/preference_change.h), applied to what the disk holds when it takes them,
// so another program's changes made meanwhile still count. No call but a purchase (below)
// waits for a lock, and none waits for a retry.
//
// A purchase (spendInt) is the one write that waits, up to spendLockWaitMilliseconds: for
// the writes accepted before it to reach the disk, then for another program's lock, so that
// the disk decides it inside one transaction and two copies spending from one balance at the
// same moment cannot both be granted the same points. When another program still holds the
// lock at the end of that time, the purchase is refused (that program may be spending the
// same points). When the disk cannot be written at all (full, read-only) it is decided on the
// value the game sees here, and its price waits like an addition, held so that it never
// takes the balance below 0.
//
// Reads of a key with nothing waiting go to the disk (through its own connection, so they
// see another program's changes and never wait behind a write).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/preference_change.h"
#include "platform/store/preference_store.h"
#include "platform/store/save_problem.h"
#include "platform/store/sqlite_preference_store.h"

namespace tg {

struct WriteBehindSettings {
  int firstRetryMilliseconds = 20;     // after the first failed attempt; doubles after each
  int longestRetryMilliseconds = 250;  // up to this
  int retryLockWaitMilliseconds = 100;  // each attempt of the store's thread waits this long for a lock
  // A problem is told (problem(), standard error) once saving has failed this long: another
  // copy of the program writing at the same moment holds the lock for a few milliseconds.
  double problemAfterSeconds = 1.0;
  int lastAttemptLockWaitMilliseconds = 1000;  // how long the last attempt, at quitting, tries for a lock
  int spendLockWaitMilliseconds = 250;  // how long a purchase waits for another program's lock
};

// How the writes fared, for the long runs' figures.
struct SavingCounts {
  uint64_t writes = 0;          // accepted
  uint64_t writtenAtOnce = 0;   // on disk when the call returned
  uint64_t writtenLater = 0;    // kept in memory first, then written by the store's thread
  uint64_t failedAttempts = 0;  // transactions the disk refused (each was tried again)
  uint64_t lost = 0;            // still not on disk after the last attempt at quitting
};

// What could not be saved when the program quit.
struct UnsavedReport {
  SaveProblem problem = SaveProblem::None;
  std::string reason;
  std::vector<std::string> changes;  // one a key: "POINTS + 45", "LVL at least 23"

  bool empty() const { return changes.empty(); }
  // "progress not saved to FILE (the disk is full): POINTS + 45, LVL at least 23"
  std::string message(const std::string& file) const;
};

class WriteBehindStore final : public PreferenceStore {
 public:
  explicit WriteBehindStore(std::unique_ptr<SqlitePreferenceStore> disk, WriteBehindSettings settings = {});
  // Finishes (below) if that was not done, and reports on standard error what was lost.
  ~WriteBehindStore() override;
  WriteBehindStore(const WriteBehindStore&) = delete;
  WriteBehindStore& operator=(const WriteBehindStore&) = delete;

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key) const override;
  void setInt(std::string_view key, int32_t value) override;
  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int32_t addInt(std::string_view key, int32_t delta) override;
  int32_t raiseIntTo(std::string_view key, int32_t value) override;
  bool spendInt(std::string_view key, int32_t price) override;
  void setIntIfAbsent(std::string_view key, int32_t value) override;
  void setStringIfAbsent(std::string_view key, std::string_view value) override;

  // What keeps writes from the disk, once it has lasted problemAfterSeconds; None while
  // saving works. Polled every frame by the save notice (platform/store/save_notice.h).
  SaveProblem problem() const;
  // Whether every accepted write is on disk.
  bool allSaved() const;
  // Stops the store's thread and makes one last attempt (trying for a lock for up to
  // lastAttemptLockWaitMilliseconds). Returns what is still not on disk. Writes
  // after it are tried once, at once, and again by the destructor.
  UnsavedReport finish();

  SavingCounts counts() const;
  const SqlitePreferenceStore& disk() const { return *disk_; }

 private:
  using Clock = std::chrono::steady_clock;
  // The writes to one key that are not on disk yet.
  struct Entry {
    std::optional<PreferenceChange> inFlight;  // being written by the store's thread
    uint64_t inFlightWrites = 0;
    std::optional<PreferenceChange> waiting;   // accepted since
    uint64_t waitingWrites = 0;
    // The integer on disk as last known (nothing: the key was absent), which the changes
    // that depend on it apply to.
    std::optional<int32_t> base;
  };

  int32_t write(std::string_view key, PreferenceChange change);
  // Tries the disk at once when nothing waits; the outcome, or nothing when something waits.
  std::optional<StoreWriteOutcome> writeAtOnceLocked(KeyedChange change, int lockWaitMilliseconds);
  // Keeps the change in memory for the store's thread. Returns the value it makes.
  int32_t keepLocked(std::string_view key, const PreferenceChange& change);
  static std::optional<PreferenceChange> pendingChange(const Entry& entry);
  int32_t valueLocked(const Entry& entry) const;
  bool anythingWaitingLocked() const;
  std::vector<KeyedChange> takeBatchLocked();
  void settleLocked(const std::vector<KeyedChange>& batch, const StoreWriteOutcome& outcome);
  void run();

  std::unique_ptr<SqlitePreferenceStore> disk_;
  const WriteBehindSettings settings_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Entry, std::less<>> entries_;
  SavingCounts counts_;
  std::optional<Clock::time_point> failingSince_;
  SaveProblem lastProblem_ = SaveProblem::None;
  std::string lastReason_;
  bool problemReported_ = false;
  int retryMilliseconds_ = 0;
  Clock::time_point retryAt_{};
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tg

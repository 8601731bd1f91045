#include "platform/store/write_behind_store.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/message_text.h"
#include "platform/store/stored_number.h"

namespace tg {

std::string UnsavedReport::message(const std::string& file) const {
  std::string out = "progress not saved to " + messageExcerpt(file, 200) + " (" + saveProblemCause(problem) + ")";
  for (size_t i = 0; i < changes.size(); ++i) out += (i == 0 ? ": " : ", ") + changes[i];
  return out;
}

WriteBehindStore::WriteBehindStore(std::unique_ptr<SqlitePreferenceStore> disk, WriteBehindSettings settings)
    : disk_(std::move(disk)), settings_(settings) {
  thread_ = std::thread([this] { run(); });
}

WriteBehindStore::~WriteBehindStore() {
  const UnsavedReport report = finish();
  if (!report.empty()) std::fprintf(stderr, "teeterglide: %s\n", report.message(disk_->path().string()).c_str());
}

std::optional<PreferenceChange> WriteBehindStore::pendingChange(const Entry& entry) {
  if (entry.inFlight && entry.waiting) return entry.inFlight->then(*entry.waiting);
  return entry.waiting ? entry.waiting : entry.inFlight;
}

int32_t WriteBehindStore::valueLocked(const Entry& entry) const {
  const std::optional<PreferenceChange> change = pendingChange(entry);
  return change ? change->resultFor(entry.base) : entry.base.value_or(0);
}

bool WriteBehindStore::hasKey(std::string_view key) const {
  {
    std::lock_guard lock(mutex_);
    if (entries_.find(key) != entries_.end()) return true;
  }
  return disk_->hasKey(key);
}

int32_t WriteBehindStore::getInt(std::string_view key) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) return valueLocked(it->second);
  }
  return disk_->getInt(key);
}

std::string WriteBehindStore::getString(std::string_view key) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) {
      const std::optional<PreferenceChange> change = pendingChange(it->second);
      // A first-start value for a key that is there already leaves the stored text.
      const bool stays = change && change->keepsPresentValue() && it->second.base;
      if (!stays) return change && change->writesText() ? change->text() : std::string();
    }
  }
  return disk_->getString(key);
}

void WriteBehindStore::setInt(std::string_view key, int32_t value) { write(key, PreferenceChange::setInt(value)); }

void WriteBehindStore::setString(std::string_view key, std::string_view value) {
  write(key, PreferenceChange::setText(std::string(value)));
}

int32_t WriteBehindStore::addInt(std::string_view key, int32_t delta) {
  return write(key, PreferenceChange::add(delta));
}

int32_t WriteBehindStore::raiseIntTo(std::string_view key, int32_t value) {
  return write(key, PreferenceChange::raiseTo(value));
}

// set*IfAbsent return nothing: the 0 write() gives for a key that is there is never seen.
void WriteBehindStore::setIntIfAbsent(std::string_view key, int32_t value) {
  write(key, PreferenceChange::intIfAbsent(value));
}

void WriteBehindStore::setStringIfAbsent(std::string_view key, std::string_view value) {
  write(key, PreferenceChange::textIfAbsent(std::string(value)));
}

int32_t WriteBehindStore::write(std::string_view key, PreferenceChange change) {
  std::lock_guard lock(mutex_);
  // Keys are never taken away: one that is there needs no first-start value, now or later.
  if (change.keepsPresentValue() && (entries_.count(key) || disk_->hasKey(key))) return 0;
  ++counts_.writes;
  const std::optional<StoreWriteOutcome> outcome = writeAtOnceLocked({std::string(key), change}, 0);
  if (outcome && outcome->written()) return outcome->results.front();
  return keepLocked(key, change);
}

bool WriteBehindStore::spendInt(std::string_view key, int32_t price) {
  std::unique_lock lock(mutex_);
  // The disk can decide only once what was accepted before is on it: the store's thread is
  // asked to write that now. The lock is tried for in short waits, as at quitting, so that
  // another program writing all the time cannot keep the purchase out for the whole wait.
  const auto until = Clock::now() + std::chrono::milliseconds(settings_.spendLockWaitMilliseconds);
  std::optional<StoreWriteOutcome> outcome;
  for (;;) {
    if (entries_.empty()) {
      outcome = writeAtOnceLocked({std::string(key), PreferenceChange::add(-price), price}, 5);
      if (outcome->written() || outcome->problem != SaveProblem::Locked) break;
    } else if (stopping_) {
      break;
    } else {
      retryAt_ = Clock::now();
      wake_.notify_one();
    }
    if (Clock::now() >= until) break;
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lock.lock();
  }
  if (outcome && outcome->written()) {
    if (outcome->made.front()) ++counts_.writes;
    return outcome->made.front();
  }
  // Another program holds the store, or what waited did not reach the disk in time: that
  // program may be spending the same points, and a price taken later from a balance it has
  // already spent would give points away. Refused; the player can try again. Only a disk
  // that no program can write (full, read-only) is decided on what this copy sees.
  const SaveProblem problem = outcome ? outcome->problem : failingSince_ ? lastProblem_ : SaveProblem::Locked;
  if (problem == SaveProblem::Locked || problem == SaveProblem::None) return false;
  auto it = entries_.find(key);
  const int32_t balance = it != entries_.end() ? valueLocked(it->second) : disk_->getInt(key);
  if (balance < price) return false;
  ++counts_.writes;
  keepLocked(key, PreferenceChange::add(-price).then(PreferenceChange::raiseTo(0)));
  return true;
}

std::optional<StoreWriteOutcome> WriteBehindStore::writeAtOnceLocked(KeyedChange change, int lockWaitMilliseconds) {
  // Only when nothing waits, so that the write cannot overtake an earlier one.
  if (!entries_.empty()) return std::nullopt;
  std::vector<KeyedChange> one;
  one.push_back(std::move(change));
  StoreWriteOutcome outcome = disk_->applyChanges(one, lockWaitMilliseconds);
  if (outcome.written()) {
    if (outcome.made.front()) ++counts_.writtenAtOnce;
    failingSince_.reset();
    return outcome;
  }
  ++counts_.failedAttempts;
  if (!failingSince_) failingSince_ = Clock::now();
  lastProblem_ = outcome.problem;
  lastReason_ = outcome.reason;
  return outcome;
}

int32_t WriteBehindStore::keepLocked(std::string_view key, const PreferenceChange& change) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{}).first;
    // A change that depends on the stored value shows what it will make of it; the disk's
    // reading connection never waits behind a write.
    if (change.dependsOnStored() && disk_->hasKey(key)) it->second.base = disk_->getInt(key);
  }
  Entry& entry = it->second;
  entry.waiting = entry.waiting ? entry.waiting->then(change) : change;
  ++entry.waitingWrites;
  wake_.notify_one();
  return valueLocked(entry);
}

bool WriteBehindStore::anythingWaitingLocked() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.waiting.has_value(); });
}

std::vector<KeyedChange> WriteBehindStore::takeBatchLocked() {
  std::vector<KeyedChange> batch;
  for (auto& [key, entry] : entries_) {
    if (!entry.waiting) continue;
    entry.inFlight = std::move(entry.waiting);
    entry.inFlightWrites = std::exchange(entry.waitingWrites, 0);
    entry.waiting.reset();
    batch.push_back({key, *entry.inFlight});
  }
  return batch;
}

void WriteBehindStore::settleLocked(const std::vector<KeyedChange>& batch, const StoreWriteOutcome& outcome) {
  const auto now = Clock::now();
  if (outcome.written()) {
    for (size_t i = 0; i < batch.size(); ++i) {
      auto it = entries_.find(batch[i].key);
      Entry& entry = it->second;
      entry.base = outcome.results[i];
      counts_.writtenLater += entry.inFlightWrites;
      entry.inFlight.reset();
      entry.inFlightWrites = 0;
      if (!entry.waiting) entries_.erase(it);
    }
    if (problemReported_) {
      std::fprintf(stderr, "teeterglide: progress saved to %s again\n", disk_->path().c_str());
    }
    failingSince_.reset();
    problemReported_ = false;
    retryMilliseconds_ = 0;
    return;
  }
  // Back to waiting, in front of what came since.
  for (const KeyedChange& c : batch) {
    Entry& entry = entries_.find(c.key)->second;
    entry.waiting = entry.waiting ? entry.inFlight->then(*entry.waiting) : entry.inFlight;
    entry.waitingWrites += std::exchange(entry.inFlightWrites, 0);
    entry.inFlight.reset();
  }
  ++counts_.failedAttempts;
  if (!failingSince_) failingSince_ = now;
  lastProblem_ = outcome.problem;
  lastReason_ = outcome.reason;
  retryMilliseconds_ = retryMilliseconds_ == 0 ? settings_.firstRetryMilliseconds
                                               : std::min(retryMilliseconds_ * 2, settings_.longestRetryMilliseconds);
  retryAt_ = now + std::chrono::milliseconds(retryMilliseconds_);
  if (!problemReported_ && now - *failingSince_ >= std::chrono::duration<double>(settings_.problemAfterSeconds)) {
    problemReported_ = true;
    // SQLite's own words only where the cause alone says too little.
    const std::string detail =
        lastProblem_ == SaveProblem::Unwritable ? " (" + messageExcerpt(lastReason_, 200) + ")" : std::string();
    std::fprintf(stderr, "teeterglide: progress can't be saved to %s: %s%s; it is kept and written again\n",
                 disk_->path().c_str(), saveProblemCause(lastProblem_), detail.c_str());
  }
}

void WriteBehindStore::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!anythingWaitingLocked()) {
      wake_.wait(lock);
      continue;
    }
    if (retryMilliseconds_ > 0 && Clock::now() < retryAt_) {
      wake_.wait_until(lock, retryAt_);
      continue;
    }
    const std::vector<KeyedChange> batch = takeBatchLocked();
    lock.unlock();
    const StoreWriteOutcome outcome = disk_->applyChanges(batch, settings_.retryLockWaitMilliseconds);
    lock.lock();
    settleLocked(batch, outcome);
  }
}

SaveProblem WriteBehindStore::problem() const {
  std::lock_guard lock(mutex_);
  if (!failingSince_) return SaveProblem::None;
  if (Clock::now() - *failingSince_ < std::chrono::duration<double>(settings_.problemAfterSeconds))
    return SaveProblem::None;
  return lastProblem_;
}

bool WriteBehindStore::allSaved() const {
  std::lock_guard lock(mutex_);
  return entries_.empty();
}

UnsavedReport WriteBehindStore::finish() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();

  std::lock_guard lock(mutex_);
  // A lock is tried for in short waits until the deadline: SQLite's own wait polls less and less
  // often, and another program writing all the time would keep it out for the whole wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.lastAttemptLockWaitMilliseconds);
  while (anythingWaitingLocked()) {
    const std::vector<KeyedChange> batch = takeBatchLocked();
    const StoreWriteOutcome outcome = disk_->applyChanges(batch, 5);
    settleLocked(batch, outcome);
    if (outcome.written() || outcome.problem != SaveProblem::Locked || Clock::now() >= deadline) break;
  }
  UnsavedReport report;
  if (entries_.empty()) return report;
  report.problem = lastProblem_;
  report.reason = lastReason_;
  for (auto& [key, entry] : entries_) {
    report.changes.push_back(messageExcerpt(key, 60) + " " + entry.waiting->describe());
    counts_.lost += entry.waitingWrites;
  }
  // Reported once: what is lost is no longer waiting.
  entries_.clear();
  return report;
}

SavingCounts WriteBehindStore::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace tg

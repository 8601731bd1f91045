#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/data_directory.h"
#include "platform/store/preference_change.h"
#include "platform/store/preference_store.h"
#include "platform/store/save_problem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tg {

struct StoreSettings {
  // Where the store lives; the program's --data-dir replaces it.
  std::filesystem::path directory = defaultDataDirectory();
  std::string fileName = "preferences.db";
  // How long open() waits for another connection's lock before reporting Locked
  // (another copy of the program starting up holds it for milliseconds).
  double openLockWaitSeconds = 1.0;
  // How long a read, or a write made through set*, addInt or raiseIntTo, waits for another
  // connection's lock once open (the program's writes go through the saving layer instead,
  // which never waits: platform/store/write_behind_store.h).
  double operationLockWaitSeconds = 2.0;
};

enum class StoreOpenStatus {
  Opened,                   // an existing store was opened
  CreatedFresh,             // there was no store (or an empty file): a new one was made
  RecoveredFromCorruption,  // the old file was damaged, moved aside, and a new store made
  Locked,                   // another program holds the store; nothing was touched
  Unreadable,               // permissions or the disk keep us out; nothing was touched
};

const char* storeOpenStatusName(StoreOpenStatus status);

class SqlitePreferenceStore;

struct StoreOpenResult {
  StoreOpenStatus status = StoreOpenStatus::Unreadable;
  std::unique_ptr<SqlitePreferenceStore> store;  // null for Locked and Unreadable
  std::string error;                // why, for Locked, Unreadable and RecoveredFromCorruption
  std::filesystem::path movedAsidePath;  // where the damaged file went, when recovered

  bool ok() const { return store != nullptr; }
};

// One key's change, for a write of several keys at once.
struct KeyedChange {
  std::string key;
  PreferenceChange change;
  // Made only where the stored integer (absent: 0) is at least this, decided inside the
  // transaction: a purchase. Nothing: always made.
  std::optional<int32_t> onlyIfAtLeast = std::nullopt;
};

// What became of a write of several keys.
struct StoreWriteOutcome {
  SaveProblem problem = SaveProblem::None;
  std::string reason;            // SQLite's words, when not written
  std::vector<int32_t> results;  // when written: each change's integer result, in order
  std::vector<bool> made;        // when written: whether each change was made (see onlyIfAtLeast)

  bool written() const { return problem == SaveProblem::None; }
};

// The store on disk: one SQLite file in WAL mode with synchronous=FULL, so that a write is
// durable when the call returns. Two connections: reads have one of their own, so that they
// never wait behind a write (nor a write's wait for another program's lock); writes go
// through the other. Each is guarded by a mutex, so all threads may use the store.
//
// Before a write replaces a value that cannot be read as what is being written (a word
// where an integer is written, a number or bytes where a text is), a copy of the whole store
// as it was is kept beside it as <file>.unreadable-<UTC>, once a session: nothing the
// program could not read is lost by overwriting it.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static StoreOpenResult open(const StoreSettings& settings);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  // Each write is one transaction, on disk when it returns; it waits up to
  // operationLockWaitSeconds for another program's lock. A failed write is reported once a
  // run on standard error and leaves the store as it was (addInt and raiseIntTo then return
  // the value still stored).
  void setInt(std::string_view key, int32_t value) override;
  void setString(std::string_view key, std::string_view value) override;
  int32_t addInt(std::string_view key, int32_t delta) override;
  int32_t raiseIntTo(std::string_view key, int32_t value) override;
  bool spendInt(std::string_view key, int32_t price) override;
  void setIntIfAbsent(std::string_view key, int32_t value) override;
  void setStringIfAbsent(std::string_view key, std::string_view value) override;

  // Applies the changes, in order, in one transaction: all are on disk when it returns
  // written, none otherwise. Adjustments apply to what the store holds inside that
  // transaction. Waits up to lockWaitMilliseconds for another program's lock. Reports
  // nothing: the caller decides.
  StoreWriteOutcome applyChanges(const std::vector<KeyedChange>& changes, int lockWaitMilliseconds);

  const std::filesystem::path& path() const { return path_; }
  // The copy kept before an unreadable value was overwritten; empty while none was needed.
  std::filesystem::path keptCopyPath() const;

 private:
  // One connection and its lookup.
  struct Side {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
  };
  SqlitePreferenceStore(Side writer, sqlite3_stmt* upsert, Side reader, std::filesystem::path path,
                        int operationWaitMilliseconds);

  // Runs the lookup on the reading connection; the row is left in its statement.
  int lookUpLocked(std::string_view key) const;
  void finishLookUpLocked() const;
  StoreWriteOutcome applyLocked(const std::vector<KeyedChange>& changes, int lockWaitMilliseconds);
  StoreWriteOutcome failedLocked(int code, const char* during);
  bool keepCopyLocked(std::string* reason);
  int32_t writeOne(std::string_view key, PreferenceChange change);
  StoreWriteOutcome writeOneLocked(KeyedChange change);
  void reportFailure(const char* what, const std::string& reason) const;

  mutable std::mutex readMutex_;
  Side reader_;
  mutable std::mutex writeMutex_;
  Side writer_;
  sqlite3_stmt* upsert_;
  std::filesystem::path path_;
  int operationWaitMilliseconds_;
  std::filesystem::path keptCopy_;  // guarded by writeMutex_
  mutable std::atomic<bool> failureReported_{false};
};

}  // namespace tg

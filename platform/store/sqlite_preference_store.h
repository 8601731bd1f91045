#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/store/data_directory.h"
#include "platform/store/preference_store.h"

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
  // How long a read or write waits for another connection's lock once open.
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

// The store on disk: one SQLite file in WAL mode with synchronous=FULL, so that
// every write is durable when the call returns. One connection, guarded by a
// mutex, serves all threads.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static StoreOpenResult open(const StoreSettings& settings);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key) const override;
  void setInt(std::string_view key, int32_t value) override;
  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  SqlitePreferenceStore(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert,
                        std::filesystem::path path);

  // Runs the lookup for key; returns the step result, the row is left in select_.
  int lookUpLocked(std::string_view key) const;
  void finishLookUpLocked() const;
  void writeLocked(std::string_view key, int32_t* intValue, std::string_view textValue);
  void reportFailureLocked(const char* what) const;

  mutable std::mutex mutex_;
  sqlite3* db_;
  sqlite3_stmt* select_;
  sqlite3_stmt* upsert_;
  std::filesystem::path path_;
  mutable bool failureReported_ = false;
};

}  // namespace tg

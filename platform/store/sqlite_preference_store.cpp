#include "platform/store/sqlite_preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/store/corrupt_file_quarantine.h"
#include "platform/store/store_file_probe.h"
#include "platform/store/stored_number.h"

namespace tg {

namespace {

// Type-less value column: SQLite then keeps each value's own type, integer or
// text, which is what tells getInt and getString apart.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM preferences WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
const char* textPointer(std::string_view text) { return text.data() ? text.data() : ""; }

void bindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

void resetStatement(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

// The value in column 0 read as an integer, or nothing when it is not a number.
std::optional<int32_t> integerIn(sqlite3_stmt* row) {
  switch (sqlite3_column_type(row, 0)) {
    case SQLITE_INTEGER: return integerFromWhole(sqlite3_column_int64(row, 0));
    case SQLITE_FLOAT: return integerFromReal(sqlite3_column_double(row, 0));
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(row, 0);
      const int bytes = sqlite3_column_bytes(row, 0);
      if (!text) return std::nullopt;
      return integerFromText(std::string_view(reinterpret_cast<const char*>(text), size_t(bytes)));
    }
    default: return std::nullopt;
  }
}

int milliseconds(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > 3600) return 3600 * 1000;
  return static_cast<int>(seconds * 1000.0);
}

// A second connection, for reads, to a store that connect() has just opened and checked.
bool openReader(const std::filesystem::path& file, const StoreSettings& settings, sqlite3** db,
                sqlite3_stmt** select, std::string* reason) {
  int rc = sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, milliseconds(settings.operationLockWaitSeconds));
    rc = sqlite3_prepare_v3(*db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, select, nullptr);
  }
  if (rc == SQLITE_OK) return true;
  *reason = std::string("opening for reading: ") + (*db ? sqlite3_errmsg(*db) : sqlite3_errstr(rc));
  sqlite3_finalize(*select);
  sqlite3_close_v2(*db);
  *db = nullptr;
  *select = nullptr;
  return false;
}

enum class Failure { None, Locked, Corrupt, Other };

Failure classify(int code) {
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Failure::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Failure::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Failure::Corrupt;
    default:
      return Failure::Other;
  }
}

// One attempt at opening a file that exists; on failure the connection is
// closed so that the file stays exactly as it was: without a checkpoint when a
// write-ahead file was already there (its frames are not ours to fold in),
// normally otherwise, so that SQLite takes away the companions it made itself.
struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  Failure failure = Failure::None;
  std::string reason;
  bool companionsExisted = false;

  // The reason is taken from the connection before anything else runs on it: a
  // rollback after a failed statement would replace SQLite's message with its own.
  void fail(int code, const char* during) { failWith(code, during, currentMessage(code)); }
  void failWith(int code, const char* during, const std::string& message) {
    failure = classify(code);
    if (failure == Failure::None) failure = Failure::Other;
    reason = std::string(during) + ": " + message;
    close();
  }
  std::string currentMessage(int code) const {
    // A full disk shows up as SQLITE_FULL from writes, but as an I/O error from the
    // shared-memory file that switching to WAL makes: name the real cause either way.
    const int system = db ? sqlite3_system_errno(db) : 0;
    if ((code & 0xff) == SQLITE_FULL || system == ENOSPC || system == EDQUOT) return "the disk is full";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  }
  void close() {
    sqlite3_finalize(select);
    sqlite3_finalize(upsert);
    select = upsert = nullptr;
    if (db) {
      if (companionsExisted) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_close_v2(db);
      db = nullptr;
    }
  }
};

// Runs a statement that returns at most one text row, e.g. a pragma.
int queryText(sqlite3* db, const char* sql, std::string* text) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    *text = value ? reinterpret_cast<const char*>(value) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

enum class Layout { Empty, Ours, Foreign };

// Reads the schema only. Ours: a table `preferences` with exactly the columns key
// and value and a unique key. Empty: nothing in it yet. Anything else belongs to
// someone else and is not ours to change.
int readLayout(sqlite3* db, Layout* layout, std::string* detail) {
  std::string objects, kind, columns, uniqueKey;
  int rc = queryText(db, "SELECT count(*) FROM sqlite_schema", &objects);
  if (rc == SQLITE_OK) rc = queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'preferences'", &kind);
  if (rc == SQLITE_OK)
    rc = queryText(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('preferences') ORDER BY name)",
                   &columns);
  if (rc == SQLITE_OK)
    rc = queryText(db,
                   "SELECT count(*) FROM pragma_index_list('preferences') AS l WHERE l.\"unique\" = 1 AND "
                   "(SELECT group_concat(name) FROM pragma_index_info(l.name)) = 'key'",
                   &uniqueKey);
  if (rc != SQLITE_OK) return rc;
  if (kind.empty()) {
    *layout = objects == "0" ? Layout::Empty : Layout::Foreign;
    *detail = "it holds other tables and no preferences";
  } else if (kind != "table") {
    *layout = Layout::Foreign;
    *detail = "'preferences' is a " + kind + ", not a table";
  } else if (columns != "key,value") {
    *layout = Layout::Foreign;
    *detail = "the preferences table has the columns " + columns + ", not key and value";
  } else if (uniqueKey == "0" || uniqueKey.empty()) {
    *layout = Layout::Foreign;
    *detail = "the preferences table's key is not unique";
  } else {
    *layout = Layout::Ours;
  }
  return SQLITE_OK;
}

Connection connect(const std::filesystem::path& file, const StoreSettings& settings) {
  Connection c;
  std::error_code ignored;
  c.companionsExisted = std::filesystem::exists(file.string() + "-wal", ignored) ||
                        std::filesystem::exists(file.string() + "-shm", ignored);
  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    c.fail(rc, "open");
    return c;
  }
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, milliseconds(settings.openLockWaitSeconds));

  // Reading first: a file that is damaged or not ours is refused before anything
  // (the journal mode included) is written to it.
  std::string check;
  // The full check: the quick one misses an index out of step with its table, through which
  // reads would miss stored balances and writes would add second rows.
  if ((rc = queryText(c.db, "PRAGMA integrity_check", &check)) != SQLITE_OK) {
    c.fail(rc, "checking");
    return c;
  }
  if (check != "ok") {
    c.failWith(SQLITE_CORRUPT, "checking", "damaged: " + check);
    return c;
  }
  Layout layout = Layout::Empty;
  std::string detail;
  if ((rc = readLayout(c.db, &layout, &detail)) != SQLITE_OK) {
    c.fail(rc, "reading the layout");
    return c;
  }
  if (layout == Layout::Foreign) {
    // A database of some other layout: not ours to change or throw away.
    c.failWith(SQLITE_CANTOPEN, "unexpected layout", "not a preferences store (" + detail + ")");
    return c;
  }

  std::string mode;
  if ((rc = queryText(c.db, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) {
    c.fail(rc, "switching to WAL");
    return c;
  }
  if (mode != "wal") {
    c.failWith(SQLITE_BUSY, "switching to WAL", "the store is held in '" + mode + "' mode by another program");
    return c;
  }
  std::string ignoredText;
  if ((rc = queryText(c.db, "PRAGMA synchronous = FULL", &ignoredText)) != SQLITE_OK) {
    c.fail(rc, "setting synchronous");
    return c;
  }
  // Taking the write lock here is what finds a store held by another program.
  if ((rc = sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    c.fail(rc, "locking");
    return c;
  }
  rc = sqlite3_exec(c.db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = c.currentMessage(rc);
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    c.failWith(rc, "creating the table", message);
    return c;
  }
  if ((rc = sqlite3_prepare_v3(c.db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &c.select,
                               nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(c.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &c.upsert,
                               nullptr)) != SQLITE_OK) {
    c.fail(rc == SQLITE_ERROR ? SQLITE_CANTOPEN : rc, "unexpected layout");
    return c;
  }
  sqlite3_busy_timeout(c.db, milliseconds(settings.operationLockWaitSeconds));
  return c;
}

// Another copy of the program starting at the same moment holds the file for a
// few milliseconds while it switches the journal mode or creates the table, and
// some of those locks are not waited for by SQLite's busy timeout. Such a lock is
// waited out; only one that outlasts the open wait is reported.
Connection connectWaitingOutStartUps(const std::filesystem::path& file, const StoreSettings& settings) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(settings.openLockWaitSeconds, 0.0));
  for (int attempt = 1;; ++attempt) {
    Connection c = connect(file, settings);
    if (c.failure != Failure::Locked || Clock::now() >= deadline) return c;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(2 * attempt, 20)));
  }
}

StoreOpenResult refused(StoreOpenStatus status, std::string reason) {
  StoreOpenResult result;
  result.status = status;
  result.error = std::move(reason);
  return result;
}

}  // namespace

const char* storeOpenStatusName(StoreOpenStatus status) {
  switch (status) {
    case StoreOpenStatus::Opened: return "opened";
    case StoreOpenStatus::CreatedFresh: return "created fresh";
    case StoreOpenStatus::RecoveredFromCorruption: return "recovered from corruption";
    case StoreOpenStatus::Locked: return "locked";
    case StoreOpenStatus::Unreadable: return "unreadable";
  }
  return "unknown";
}

StoreOpenResult SqlitePreferenceStore::open(const StoreSettings& settings) {
  assert(!settings.fileName.empty() && settings.fileName.find('/') == std::string::npos &&
         "the store's file name is a plain name inside the data directory");
  std::string error;
  if (!prepareDataDirectory(settings.directory, &error)) {
    return refused(StoreOpenStatus::Unreadable, error);
  }
  const std::filesystem::path file = settings.directory / settings.fileName;

  StoreOpenResult result;
  StoreFileProbe probe = probeStoreFile(file);
  std::string damage;
  switch (probe.state) {
    case StoreFileState::Inaccessible:
      return refused(StoreOpenStatus::Unreadable, probe.reason);
    case StoreFileState::Missing:
      if (!createPrivateFile(file, &error)) return refused(StoreOpenStatus::Unreadable, error);
      result.status = StoreOpenStatus::CreatedFresh;
      break;
    case StoreFileState::Empty:
      // We initialise it, so it gets the mode of a file we make, whatever it had.
      if (!makeFilePrivate(file, &error)) return refused(StoreOpenStatus::Unreadable, error);
      result.status = StoreOpenStatus::CreatedFresh;
      break;
    case StoreFileState::LooksValid:
      result.status = StoreOpenStatus::Opened;
      break;
    case StoreFileState::NotADatabase:
      damage = probe.reason;
      break;
  }

  // At most one recovery: a fresh file that fails too is reported, not retried.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!damage.empty()) {
      result.movedAsidePath = moveCorruptStoreAside(file, std::chrono::system_clock::now(), &error);
      if (result.movedAsidePath.empty()) return refused(StoreOpenStatus::Unreadable, error);
      if (!createPrivateFile(file, &error)) return refused(StoreOpenStatus::Unreadable, error);
      result.status = StoreOpenStatus::RecoveredFromCorruption;
      result.error = file.string() + " was damaged (" + damage + ")";
      damage.clear();
    }
    Connection c = connectWaitingOutStartUps(file, settings);
    if (c.failure == Failure::None) {
      Side reader;
      if (!openReader(file, settings, &reader.db, &reader.select, &error)) {
        c.close();
        return refused(StoreOpenStatus::Unreadable, file.string() + ": " + error);
      }
      result.store.reset(new SqlitePreferenceStore(Side{c.db, c.select}, c.upsert, reader, file,
                                                   milliseconds(settings.operationLockWaitSeconds)));
      return result;
    }
    if (c.failure == Failure::Locked) {
      return refused(StoreOpenStatus::Locked,
                     file.string() + " is in use by another program (" + c.reason + ")");
    }
    if (c.failure != Failure::Corrupt || attempt == 1) {
      return refused(StoreOpenStatus::Unreadable, file.string() + ": " + c.reason);
    }
    damage = c.reason;
  }
  return refused(StoreOpenStatus::Unreadable, file.string() + ": cannot be opened");
}

SqlitePreferenceStore::SqlitePreferenceStore(Side writer, sqlite3_stmt* upsert, Side reader,
                                             std::filesystem::path path, int operationWaitMilliseconds)
    : reader_(reader), writer_(writer), upsert_(upsert), path_(std::move(path)),
      operationWaitMilliseconds_(operationWaitMilliseconds) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  sqlite3_finalize(reader_.select);
  sqlite3_close_v2(reader_.db);
  sqlite3_finalize(writer_.select);
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(writer_.db);
}

int SqlitePreferenceStore::lookUpLocked(std::string_view key) const {
  bindKey(reader_.select, key);
  int rc = sqlite3_step(reader_.select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("read", sqlite3_errmsg(reader_.db));
  return rc;
}

void SqlitePreferenceStore::finishLookUpLocked() const { resetStatement(reader_.select); }

bool SqlitePreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(readMutex_);
  bool found = lookUpLocked(key) == SQLITE_ROW;
  finishLookUpLocked();
  return found;
}

int32_t SqlitePreferenceStore::getInt(std::string_view key) const {
  std::lock_guard lock(readMutex_);
  int32_t value = 0;
  if (lookUpLocked(key) == SQLITE_ROW) value = integerIn(reader_.select).value_or(0);
  finishLookUpLocked();
  return value;
}

std::string SqlitePreferenceStore::getString(std::string_view key) const {
  std::lock_guard lock(readMutex_);
  std::string value;
  if (lookUpLocked(key) == SQLITE_ROW && sqlite3_column_type(reader_.select, 0) == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(reader_.select, 0);
    int bytes = sqlite3_column_bytes(reader_.select, 0);
    if (text) value.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  }
  finishLookUpLocked();
  return value;
}

void SqlitePreferenceStore::setInt(std::string_view key, int32_t value) {
  writeOne(key, PreferenceChange::setInt(value));
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
  writeOne(key, PreferenceChange::setText(std::string(value)));
}

int32_t SqlitePreferenceStore::addInt(std::string_view key, int32_t delta) {
  return writeOne(key, PreferenceChange::add(delta));
}

int32_t SqlitePreferenceStore::raiseIntTo(std::string_view key, int32_t value) {
  return writeOne(key, PreferenceChange::raiseTo(value));
}

// Keys are never taken away, so one that is there needs no transaction at all.
void SqlitePreferenceStore::setIntIfAbsent(std::string_view key, int32_t value) {
  if (!hasKey(key)) writeOne(key, PreferenceChange::intIfAbsent(value));
}

void SqlitePreferenceStore::setStringIfAbsent(std::string_view key, std::string_view value) {
  if (!hasKey(key)) writeOne(key, PreferenceChange::textIfAbsent(std::string(value)));
}

StoreWriteOutcome SqlitePreferenceStore::writeOneLocked(KeyedChange change) {
  std::vector<KeyedChange> one;
  one.push_back(std::move(change));
  return applyLocked(one, operationWaitMilliseconds_);
}

int32_t SqlitePreferenceStore::writeOne(std::string_view key, PreferenceChange change) {
  StoreWriteOutcome outcome;
  {
    std::lock_guard lock(writeMutex_);
    outcome = writeOneLocked({std::string(key), std::move(change), std::nullopt});
  }
  if (outcome.written()) return outcome.results.front();
  reportFailure("write", outcome.reason);
  return getInt(key);
}

// A purchase that cannot be written buys nothing.
bool SqlitePreferenceStore::spendInt(std::string_view key, int32_t price) {
  StoreWriteOutcome outcome;
  {
    std::lock_guard lock(writeMutex_);
    outcome = writeOneLocked({std::string(key), PreferenceChange::add(-price), price});
  }
  if (outcome.written()) return outcome.made.front();
  reportFailure("write", outcome.reason);
  return false;
}

StoreWriteOutcome SqlitePreferenceStore::applyChanges(const std::vector<KeyedChange>& changes,
                                                      int lockWaitMilliseconds) {
  std::lock_guard lock(writeMutex_);
  return applyLocked(changes, lockWaitMilliseconds);
}

std::filesystem::path SqlitePreferenceStore::keptCopyPath() const {
  std::lock_guard lock(writeMutex_);
  return keptCopy_;
}

StoreWriteOutcome SqlitePreferenceStore::failedLocked(int code, const char* during) {
  StoreWriteOutcome outcome;
  const int system = sqlite3_system_errno(writer_.db);
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
    outcome.problem = SaveProblem::Locked;
  } else if ((code & 0xff) == SQLITE_FULL || system == ENOSPC || system == EDQUOT) {
    outcome.problem = SaveProblem::DiskFull;
  } else {
    outcome.problem = SaveProblem::Unwritable;
  }
  outcome.reason = std::string(during) + ": " +
                   (outcome.problem == SaveProblem::DiskFull ? "the disk is full" : sqlite3_errmsg(writer_.db));
  // Some failures end the transaction by themselves; the rest are ended here.
  if (!sqlite3_get_autocommit(writer_.db)) sqlite3_exec(writer_.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return outcome;
}

StoreWriteOutcome SqlitePreferenceStore::applyLocked(const std::vector<KeyedChange>& changes,
                                                     int lockWaitMilliseconds) {
  sqlite3_busy_timeout(writer_.db, std::max(lockWaitMilliseconds, 0));
  // A second pass only after the copy of the store was kept.
  for (int pass = 0; pass < 2; ++pass) {
    StoreWriteOutcome outcome;
    int rc = sqlite3_exec(writer_.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failedLocked(rc, "locking");
    bool needsCopy = false;
    for (const KeyedChange& c : changes) {
      bindKey(writer_.select, c.key);
      rc = sqlite3_step(writer_.select);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        StoreWriteOutcome failed = failedLocked(rc, "reading");
        resetStatement(writer_.select);
        return failed;
      }
      const bool present = rc == SQLITE_ROW;
      std::optional<int32_t> stored;
      bool unreadable = false;
      if (present) {
        const std::optional<int32_t> number = integerIn(writer_.select);
        const bool isText = sqlite3_column_type(writer_.select, 0) == SQLITE_TEXT;
        unreadable = c.change.writesText() ? !isText : !number;
        stored = number.value_or(0);
      }
      resetStatement(writer_.select);
      if (c.onlyIfAtLeast && stored.value_or(0) < *c.onlyIfAtLeast) {
        outcome.results.push_back(stored.value_or(0));
        outcome.made.push_back(false);
        continue;
      }
      const int32_t result = c.change.resultFor(stored);
      outcome.made.push_back(true);
      if (present && c.change.keepsPresentValue()) {
        outcome.results.push_back(result);
        continue;
      }
      if (unreadable && keptCopy_.empty()) {
        needsCopy = true;
        break;
      }
      bindKey(upsert_, c.key);
      if (c.change.writesText()) {
        sqlite3_bind_text(upsert_, 2, textPointer(c.change.text()), static_cast<int>(c.change.text().size()),
                          SQLITE_STATIC);
      } else {
        sqlite3_bind_int(upsert_, 2, result);
      }
      rc = sqlite3_step(upsert_);
      resetStatement(upsert_);
      if (rc != SQLITE_DONE) return failedLocked(rc, "writing");
      outcome.results.push_back(result);
    }
    if (needsCopy) {
      sqlite3_exec(writer_.db, "ROLLBACK", nullptr, nullptr, nullptr);
      std::string reason;
      if (!keepCopyLocked(&reason)) {
        StoreWriteOutcome failed;
        failed.problem = reason.find("disk is full") != std::string::npos ? SaveProblem::DiskFull
                                                                          : SaveProblem::Unwritable;
        failed.reason = "keeping a copy before overwriting an unreadable value: " + reason;
        return failed;
      }
      continue;
    }
    // With synchronous=FULL the commit returns only once the transaction is on disk.
    rc = sqlite3_exec(writer_.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failedLocked(rc, "committing");
    return outcome;
  }
  return failedLocked(SQLITE_ERROR, "writing");
}

bool SqlitePreferenceStore::keepCopyLocked(std::string* reason) {
  const std::filesystem::path target = freeAsideName(path_, "unreadable", std::chrono::system_clock::now());
  if (!createPrivateFile(target, reason)) return false;
  sqlite3_stmt* copy = nullptr;
  int rc = sqlite3_prepare_v2(writer_.db, "VACUUM INTO ?1", -1, &copy, nullptr);
  if (rc == SQLITE_OK) {
    const std::string name = target.string();
    sqlite3_bind_text(copy, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(copy);
  }
  sqlite3_finalize(copy);
  if (rc != SQLITE_DONE) {
    const int system = sqlite3_system_errno(writer_.db);
    *reason = (rc & 0xff) == SQLITE_FULL || system == ENOSPC || system == EDQUOT ? "the disk is full"
                                                                                : sqlite3_errmsg(writer_.db);
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    return false;
  }
  keptCopy_ = target;
  std::fprintf(stderr,
               "teeterglide: %s holds a value the program cannot read as what it writes there; the store as it was "
               "is kept as %s\n",
               path_.c_str(), target.c_str());
  return true;
}

void SqlitePreferenceStore::reportFailure(const char* what, const std::string& reason) const {
  // Once per run: a failing disk would otherwise flood stderr every frame.
  if (failureReported_.exchange(true)) return;
  std::fprintf(stderr, "teeterglide: preference %s failed on %s: %s\n", what, path_.c_str(), reason.c_str());
}

}  // namespace tg

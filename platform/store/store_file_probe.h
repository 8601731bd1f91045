#pragma once

#include <filesystem>
#include <string>

namespace tg {

// What the store file looks like before SQLite is let near it, so that a
// permission problem is never taken for damage.
enum class StoreFileState {
  Missing,        // nothing there yet
  Empty,          // a zero-length file: SQLite treats it as a new database
  LooksValid,     // readable, writable, carries the database header
  NotADatabase,   // readable and writable but not (or no longer) a database
  Inaccessible,   // we may not read or write it, or it is not a plain file
};

struct StoreFileProbe {
  StoreFileState state = StoreFileState::Missing;
  std::string reason;  // for NotADatabase and Inaccessible
};

StoreFileProbe probeStoreFile(const std::filesystem::path& file);

// Makes an empty file with mode 0600; SQLite gives its -wal and -shm files the
// same mode as the database file. Returns false with a reason on failure.
bool createPrivateFile(const std::filesystem::path& file, std::string* error);
// Gives an existing file mode 0600. Returns false with a reason on failure.
bool makeFilePrivate(const std::filesystem::path& file, std::string* error);

}  // namespace tg

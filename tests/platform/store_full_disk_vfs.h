#pragma once
// A disk that fills up on demand, for the store's tests: while installed it is SQLite's
// default file layer, passing everything to the real one except what a full disk refuses.
#include <sqlite3.h>

#include <atomic>

namespace tg::testing {

class FullDisk {
 public:
  FullDisk();
  ~FullDisk();  // puts the real file layer back as the default
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Writes fail as on a full disk (ENOSPC): to every file, or only to the write-ahead
  // file (the database file's header still gets written, as a few bytes still fit).
  void refuseWrites(bool refuse) { refuseWrites_ = refuse; }
  void refuseWriteAheadWrites(bool refuse) { refuseWalWrites_ = refuse; }
  // Growing the shared-memory file (which switching to WAL needs) fails as well.
  void refuseSharedMemory(bool refuse) { refuseSharedMemory_ = refuse; }

  static FullDisk* active;
  // Atomic: the store's own thread writes while a test fills or frees the disk.
  std::atomic<bool> refuseWrites_{false};
  std::atomic<bool> refuseWalWrites_{false};
  std::atomic<bool> refuseSharedMemory_{false};
  std::atomic<bool> failed_{false};  // a refusal happened since the last successful call
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace tg::testing

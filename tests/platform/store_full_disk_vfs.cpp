/*
 * Registers an SQLite file layer that forwards to the platform's default one and can refuse writes
 * as a full disk does. The FullDisk constructor makes it the default, so stores opened afterwards
 * pass through xOpen, which opens the real file in memory behind a ShimFile and installs kMethods.
 * From then on each file call is handed to the real file, with xWrite and xShmMap looking at the
 * refusal flags first. The callbacks reach flags and real layer through FullDisk::active, so only
 * one FullDisk may exist at a time and files opened through it must be closed before it is
 * destroyed.
 */
#include "tests/platform/store_full_disk_vfs.h"

#include <cerrno>
#include <cstddef>

namespace tg::testing {

FullDisk* FullDisk::active = nullptr;

namespace {

// Our file wraps the real one, which lives right behind it.
struct ShimFile {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, and shim() casts it to
  // the whole ShimFile.
  sqlite3_file base;
  bool writeAhead;
  // this + 1 is the first byte after the ShimFile. The room there comes from szOsFile, set in the
  // constructor.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real(); }

// Records the refusal so that xGetLastError answers ENOSPC, and returns the given code for the
// caller to pass on to SQLite.
int refuse(int code) {
  FullDisk::active->failed_ = true;
  errno = ENOSPC;
  return code;
}

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), out, n, at); }
int xWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  // With only refuseWalWrites_ set, writes to the database file still go through.
  if (FullDisk::active->refuseWrites_ || (FullDisk::active->refuseWalWrites_ && shim(f)->writeAhead))
    return refuse(SQLITE_FULL);
  return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  // Only a call that may grow the shared memory is refused; mapping what already exists still
  // works.
  if (FullDisk::active->refuseSharedMemory_ && extend) return refuse(SQLITE_IOERR_SHMSIZE);
  return real(f)->pMethods->xShmMap(real(f), page, pageSize, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }

// Version 2 covers the shared-memory methods that WAL needs. The two null entries are the
// memory-mapping methods of version 3, which SQLite does not call at this version.
const sqlite3_io_methods kMethods = {
    2,         xClose,     xRead,     xWrite,           xTruncate,          xSync,
    xFileSize, xLock,      xUnlock,   xCheckReservedLock, xFileControl,     xSectorSize,
    xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,      nullptr,
    nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_vfs* r = FullDisk::active->real_;
  // SQLite calls xClose after an open, even a failed one, exactly when pMethods is set. It starts
  // as null and is set below only if the real file has methods, so the real file is closed when it
  // needs to be.
  f->pMethods = nullptr;
  // SQLite passes this flag when it opens the write-ahead file, so no file name has to be
  // examined.
  shim(f)->writeAhead = (flags & SQLITE_OPEN_WAL) != 0;
  const int rc = r->xOpen(r, name, real(f), flags, outFlags);
  if (real(f)->pMethods) f->pMethods = &kMethods;
  return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  sqlite3_vfs* r = FullDisk::active->real_;
  // The real layer gets its own sqlite3_vfs, not ours, because it may rely on data kept in that
  // structure.
  return r->xDelete(r, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xAccess(r, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xFullPathname(r, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xRandomness(r, n, out);
}
int xSleep(sqlite3_vfs*, int micro) {
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xSleep(r, micro);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xCurrentTime(r, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
  if (FullDisk::active->failed_) return ENOSPC;
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xGetLastError(r, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  sqlite3_vfs* r = FullDisk::active->real_;
  return r->xCurrentTimeInt64(r, out);
}

}  // namespace

FullDisk::FullDisk() {
  // Looked up before ours is registered; afterwards the default would be this layer, and it would
  // forward to itself.
  real_ = sqlite3_vfs_find(nullptr);
  active = this;
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes per open file: the ShimFile and, right behind it, the real
  // layer's own file structure.
  vfs_.szOsFile = int(sizeof(ShimFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "full-disk";
  vfs_.xOpen = xOpen;
  vfs_.xDelete = xDelete;
  vfs_.xAccess = xAccess;
  vfs_.xFullPathname = xFullPathname;
  vfs_.xRandomness = xRandomness;
  vfs_.xSleep = xSleep;
  vfs_.xCurrentTime = xCurrentTime;
  vfs_.xGetLastError = xGetLastError;
  vfs_.xCurrentTimeInt64 = xCurrentTimeInt64;
  // The 1 makes this the default, so connections that name no file layer use it.
  sqlite3_vfs_register(&vfs_, 1);
}

FullDisk::~FullDisk() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
  // Cleared last; a callback that ran after this would go through a null pointer.
  active = nullptr;
}

}  // namespace tg::testing

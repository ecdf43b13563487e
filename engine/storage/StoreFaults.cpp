/*
 * Puts a SQLite VFS in front of the default one and forwards its calls, except where gFault asks
 * for an error. StoreFaults::Set registers the layer on its first call and stores the fault; code
 * that opens a database with VfsName() then arrives in Open, which sets up the wrapped file and
 * installs kMethods for later I/O. The fault is read at the time of each affected operation, so
 * changing it also reaches files already open through this layer.
 */
#include "engine/storage/StoreFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kName = "crossway-faults";

std::atomic<StoreFault> gFault{StoreFault::None};
std::atomic<bool> gRegistered{false};
// SQLite keeps the pointer given to sqlite3_vfs_register, so this object has to live as long as
// the process.
sqlite3_vfs gVfs;
sqlite3_vfs* gBase = nullptr;

// Each open file: our header, then the system layer's own file record.
struct File {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, which Real() and Open
  // cast to File.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// SQLITE_OK is 0, so callers can write `if (int rc = WriteFault())` and go on to the real file
// when no fault is set.
int WriteFault() {
  switch (gFault.load()) {
    case StoreFault::DiskFull: return SQLITE_FULL;
    case StoreFault::ReadOnly: return SQLITE_READONLY;
    case StoreFault::None: break;
  }
  return SQLITE_OK;
}

int Close(sqlite3_file* f) {
  int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (int rc = WriteFault()) return rc;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // A full disk shows up here as a truncate I/O error instead of SQLITE_FULL; the read-only code
  // passes unchanged.
  if (int rc = WriteFault()) return rc == SQLITE_FULL ? SQLITE_IOERR_TRUNCATE : rc;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Syncs, reads and locks go through under either fault, so data written earlier stays readable.
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  // A full or read-only disk cannot hold the shared-memory index a write-ahead log needs.
  switch (gFault.load()) {
    case StoreFault::DiskFull: return SQLITE_IOERR_SHMSIZE;
    case StoreFault::ReadOnly: return SQLITE_READONLY_CANTINIT;
    case StoreFault::None: break;
  }
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

// Filled by position, so the order must follow sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory and fetch entries exist; their wrappers forward without a check and count on the
// real file's table having them too.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // The system's record starts right behind our header, in the same block SQLite allocated with
  // the szOsFile set in Register.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null on each failing
  // path until the real file is open.
  file->base.pMethods = nullptr;
  // A missing file cannot be created under ReadOnly, so opening it fails. An existing one has both
  // write flags removed: READWRITE | CREATE (6) becomes READONLY (1). DiskFull does not interfere
  // here; a file can still be created, and its writes fail later.
  if (gFault.load() == StoreFault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
    int exists = 0;
    if (name && gBase->xAccess(gBase, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists)
      return SQLITE_CANTOPEN;
    // As the system does for a file it may not write: open it for reading instead.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = gBase->xOpen(gBase, name, file->real, flags, outFlags);
  if (rc == SQLITE_OK && file->real->pMethods) file->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // Deleting needs no free space, so DiskFull lets it through.
  if (gFault.load() == StoreFault::ReadOnly) return SQLITE_IOERR_DELETE;
  return gBase->xDelete(gBase, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gBase->xAccess(gBase, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gBase->xFullPathname(gBase, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return gBase->xDlOpen(gBase, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gBase->xDlError(gBase, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gBase->xDlSym(gBase, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { gBase->xDlClose(gBase, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gBase->xRandomness(gBase, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gBase->xSleep(gBase, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return gBase->xGetLastError ? gBase->xGetLastError(gBase, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gBase->xCurrentTimeInt64(gBase, out); }

void Register() {
  // The exchange lets just the first call continue; filling gVfs again would wipe a layer that may
  // be in use.
  if (gRegistered.exchange(true)) return;
  // A null name finds the default layer. This has to happen before the fields below, which take
  // their sizes from it.
  gBase = sqlite3_vfs_find(nullptr);
  std::memset(&gVfs, 0, sizeof gVfs);
  // Version 2 covers xCurrentTimeInt64; the later system-call entries stay null from the memset.
  gVfs.iVersion = 2;
  // SQLite allocates this many bytes per open file: with 8-byte pointers, 16 for our header plus
  // whatever the system layer needs.
  gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
  gVfs.mxPathname = gBase->mxPathname;
  gVfs.zName = kName;
  gVfs.xOpen = Open;
  gVfs.xDelete = Delete;
  gVfs.xAccess = Access;
  gVfs.xFullPathname = FullPathname;
  gVfs.xDlOpen = DlOpen;
  gVfs.xDlError = DlError;
  gVfs.xDlSym = DlSym;
  gVfs.xDlClose = DlClose;
  gVfs.xRandomness = Randomness;
  gVfs.xSleep = Sleep;
  gVfs.xCurrentTime = CurrentTime;
  gVfs.xGetLastError = GetLastError;
  gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 0 keeps the system layer as default, so connections use this one only when they ask for it
  // by name.
  sqlite3_vfs_register(&gVfs, 0);
}

}  // namespace

void StoreFaults::Set(StoreFault fault) {
  // Runs even for StoreFault::None, so a store opened after such a call uses this layer and can
  // have a fault switched on later.
  Register();
  gFault.store(fault);
}

StoreFault StoreFaults::current() { return gFault.load(); }

const char* StoreFaults::VfsName() { return gRegistered.load() ? kName : nullptr; }

}  // namespace engine

/*
 * Hands SQLite's file-system calls on to the default VFS, and can stop a write, sync or lock on
 * the way. Arm stores a plan and zeroes the counters; from then on Write, Sync and Lock ask
 * Reached whether the call may go on. Open lays the default VFS's file directly behind the shim's
 * own, where RealOf finds it for the other file methods. The plan, hook, flag and counters are
 * unlocked globals shared by all connections through the shim, so they suit use from one thread.
 */
#include "core/log/faulty_vfs.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace TestingSupport::FaultyVfs {

namespace {

Plan plan;
std::function<void(const char*)> before_open;
bool fired = false;
// One slot per Step, indexed by its value, so a new Step after Lock needs a longer array.
int counts[4] = {};

sqlite3_vfs* Real() {
  // Looked up once and kept. Register makes the shim a non-default VFS, so this lookup cannot
  // return the shim and make it forward to itself.
  static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  return real;
}

// Counts a call of `step`; the code it is to fail with, or SQLITE_OK.
int Reached(Step step) {
  // Counted before the plan is looked at, so an empty plan, as in Arm({}), still gives counts
  // while nothing fails.
  const int count = ++counts[static_cast<int>(step)];
  if (plan.step != step) return SQLITE_OK;
  // With nth 3, calls 1 and 2 pass and call 3 fails; call 4 passes again unless every_after is
  // set.
  if (count < plan.nth || (count > plan.nth && !plan.every_after)) return SQLITE_OK;
  fired = true;
  if (plan.kill) {
    static const char kWord[] = "killed";
    if (plan.announce_fd >= 0) {
      // Must come before the raise, since nothing runs after SIGKILL. The length leaves out the
      // terminating zero, so a reader gets exactly the six letters.
      [[maybe_unused]] const ssize_t ignored = ::write(plan.announce_fd, kWord, sizeof kWord - 1);
    }
    ::raise(SIGKILL);
  }
  // A plan whose code is SQLITE_OK sets fired, yet the caller takes the result as leave to go on.
  return plan.code;
}

// The shim's file: its own methods, and the default VFS's file behind it.
struct ShimFile {
  // Has to stay first: SQLite holds only a sqlite3_file pointer, which RealOf casts back to the
  // whole struct.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* RealOf(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file)->real;
}

int Close(sqlite3_file* f) {
  return RealOf(f)->pMethods->xClose(RealOf(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Returns before the default VFS is called, so a failed write puts none of its bytes in the
  // file.
  if (const int code = Reached(Step::Write); code != SQLITE_OK) return code;
  return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (const int code = Reached(Step::Sync); code != SQLITE_OK) return code;
  return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) {
  // Only xLock requests are counted; unlocking and the shared-memory locks of ShmLock pass
  // uncounted.
  if (const int code = Reached(Step::Lock); code != SQLITE_OK) return code;
  return RealOf(f)->pMethods->xLock(RealOf(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return RealOf(f)->pMethods->xSectorSize(RealOf(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return RealOf(f)->pMethods->xShmMap(RealOf(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  RealOf(f)->pMethods->xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file* f, int delete_flag) {
  return RealOf(f)->pMethods->xShmUnmap(RealOf(f), delete_flag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return RealOf(f)->pMethods->xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return RealOf(f)->pMethods->xUnfetch(RealOf(f), offset, page);
}

// The entries are matched by position. Version 3 tells SQLite that the shared-memory and fetch
// methods exist, so the default VFS's file must offer them too.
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

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // The default VFS's file starts just past the ShimFile, in the space Register reserves through
  // szOsFile.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // SQLite passes a null name for temporary files, and the hook is skipped for those.
  if (before_open && name != nullptr) before_open(name);
  const int rc = Real()->xOpen(Real(), name, shim->real, flags, out_flags);
  // SQLite calls xClose only when pMethods is set: set it only when the
  // default VFS opened the file.
  shim->base.pMethods = shim->real->pMethods != nullptr ? &kMethods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return Real()->xDelete(Real(), name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Real()->xAccess(Real(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  // The hook can run here and again in Open for the same file, so a hook meant to act once keeps
  // its own flag.
  if (before_open && name != nullptr) before_open(name);
  return Real()->xFullPathname(Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return Real()->xDlOpen(Real(), name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  Real()->xDlError(Real(), size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return Real()->xDlSym(Real(), handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
  Real()->xDlClose(Real(), handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return Real()->xRandomness(Real(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return Real()->xSleep(Real(), microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return Real()->xGetLastError(Real(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Real()->xCurrentTimeInt64(Real(), out);
}

void Register() {
  static bool registered = false;
  if (registered) return;
  // Static because SQLite keeps the pointer itself and does not copy the struct.
  static sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  // SQLite allocates this many bytes per file. With 8-byte pointers ShimFile takes 16, so the
  // default VFS's file begins at byte 16.
  vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + Real()->szOsFile;
  vfs.mxPathname = Real()->mxPathname;
  vfs.zName = kName;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.xDlOpen = DlOpen;
  vfs.xDlError = DlError;
  vfs.xDlSym = DlSym;
  vfs.xDlClose = DlClose;
  vfs.xRandomness = Randomness;
  vfs.xSleep = Sleep;
  vfs.xCurrentTime = CurrentTime;
  vfs.xGetLastError = GetLastError;
  vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&vfs, 0);
  registered = true;
}

}  // namespace

void Arm(const Plan& armed) {
  Register();
  plan = armed;
  fired = false;
  std::memset(counts, 0, sizeof counts);
}

// Replaces an earlier hook and leaves the plan alone. Whatever the hook captures by reference must
// live until Disarm.
void BeforeOpen(std::function<void(const char* name)> hook) {
  Register();
  before_open = std::move(hook);
}

// Leaves fired as it was, so Fired can still be asked afterwards.
void Disarm() {
  plan = Plan{};
  before_open = nullptr;
}

bool Fired() {
  return fired;
}

int Count(Step step) {
  return counts[static_cast<int>(step)];
}

}  // namespace TestingSupport::FaultyVfs

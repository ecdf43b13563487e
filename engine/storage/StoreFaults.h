#pragma once
// A fault hook for the save store: a SQLite file layer over the system's that can make the disk
// look full or read-only, so the store's handling of those faults runs in tests without a real
// full disk. Off (and not in the way) unless a fault is set.

namespace engine {

enum class StoreFault {
  None,
  /// Writes, size changes and new shared-memory pages fail as on a disk with no space left.
  DiskFull,
  /// Files open read-only, nothing can be created or written.
  ReadOnly,
};

class StoreFaults {
 public:
  static void Set(StoreFault fault);
  static StoreFault current();
  /// The file layer's name for sqlite3_open_v2 (null: the default layer) once Set was called;
  /// stores opened before stay on the default.
  static const char* VfsName();
};

/// Sets a fault for a scope (tests).
class ScopedStoreFault {
 public:
  explicit ScopedStoreFault(StoreFault fault) { StoreFaults::Set(fault); }
  ~ScopedStoreFault() { StoreFaults::Set(StoreFault::None); }
  ScopedStoreFault(const ScopedStoreFault&) = delete;
  ScopedStoreFault& operator=(const ScopedStoreFault&) = delete;
};

}  // namespace engine

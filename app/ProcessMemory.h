#pragma once
// This process's memory as the kernel counts it (/proc/self/smaps on Linux).

#include <optional>

namespace app {

struct ProcessMemory {
  /// The game's own: resident heap and anonymous mappings (malloc, new, mmap without a file),
  /// the renderer's buffers and textures in main memory included.
  double ownMegabytes = 0.0;
  /// Everything resident, shared libraries' code (LLVM alone is ~60 MB) and mapped files included.
  double residentMegabytes = 0.0;
};

/// Empty where the kernel does not say (no /proc).
std::optional<ProcessMemory> ReadProcessMemory();

/// Called after each frame: outside steady play, at most every few seconds, hands the heap's
/// free pages back to the system. The allocator keeps what the renderer's shader builds and
/// the level builds freed, and the pages it keeps spread over the run; play frames never pay.
void ReturnFreeMemory(bool playing, int frame);

}  // namespace app

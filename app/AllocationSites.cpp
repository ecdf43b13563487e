/*
 * Groups allocations by call stack in a fixed hash table and prints the busiest stacks.
 * TallyAllocationSites opens and closes the stretch that counts, NoteAllocationSite adds one
 * allocation to its stack's slot, and PrintAllocationSites stops the tally before sorting. Without
 * the environment variable the tally stays off and nothing is printed.
 */
#include "app/AllocationSites.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

constexpr int kDepth = 14;
constexpr int kSkip = 3;  // this file's frame, the counter's and operator new
constexpr std::size_t kSlots = 8192;

// A depth of 0 marks a free slot, so a stack is stored only when it has at least one frame.
struct Site {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  uint64_t count = 0;
  uint64_t bytes = 0;
};

// A fixed table, so that tallying never allocates itself.
Site sites[kSlots];
std::atomic<bool> tallying{false};
// Set while a stack is being taken: an allocation made by backtrace itself would otherwise come
// back here and recurse.
thread_local bool inside = false;

uint64_t Hash(void* const* frames, int depth) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
  return h;
}

}  // namespace

bool AllocationSitesWanted() {
  static const bool wanted = [] {
    const char* v = std::getenv("CROSSWAY_ALLOC_SITES");
    if (!v || !*v) return false;
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder now rather than inside a counted frame
    return true;
  }();
  return wanted;
}

void TallyAllocationSites(bool on) { tallying.store(on && AllocationSitesWanted(), std::memory_order_relaxed); }

void NoteAllocationSite(std::size_t size) {
  if (!tallying.load(std::memory_order_relaxed) || inside) return;
  inside = true;
  void* frames[kDepth + kSkip];
  // At most 17 frames are captured and the first 3 dropped, leaving up to 14. A stack of 3 or
  // fewer is not tallied.
  const int got = backtrace(frames, kDepth + kSkip) - kSkip;
  if (got > 0) {
    void* const* f = frames + kSkip;
    const uint64_t h = Hash(f, got);
    // Linear probing with wrap-around: a hash landing on slot 8191 tries 0 next. When the table is
    // full, a new stack is left out of the tally.
    for (std::size_t probe = 0; probe < kSlots; ++probe) {
      Site& s = sites[(h + probe) % kSlots];
      if (s.depth == 0) {
        std::copy(f, f + got, s.frames.begin());
        s.depth = got;
      } else if (s.depth != got || !std::equal(f, f + got, s.frames.begin())) {
        continue;
      }
      ++s.count;
      s.bytes += size;
      break;
    }
  }
  inside = false;
}

void PrintAllocationSites() {
  if (!AllocationSitesWanted()) return;
  tallying.store(false);
  static Site* order[kSlots];
  std::size_t n = 0;
  uint64_t total = 0;
  for (Site& s : sites)
    if (s.depth) order[n++] = &s, total += s.count;
  std::sort(order, order + n, [](const Site* a, const Site* b) { return a->count > b->count; });
  std::fprintf(stderr, "allocation sites in play: %llu allocations, %zu stacks\n",
               static_cast<unsigned long long>(total), n);
  for (std::size_t i = 0; i < std::min<std::size_t>(n, 600); ++i) {
    const Site& s = *order[i];
    std::fprintf(stderr, "#%zu count=%llu bytes=%llu\n", i, static_cast<unsigned long long>(s.count),
                 static_cast<unsigned long long>(s.bytes));
    for (int d = 0; d < s.depth; ++d) {
      Dl_info info{};
      // Frames hold return addresses, which point past the call; subtracting 1 lands inside it, so
      // the lookup gives the calling line. Address 0x5010 in a module based at 0x4000 prints
      // +0x100f.
      if (dladdr(s.frames[d], &info) && info.dli_fname)
        std::fprintf(stderr, "  %s +0x%lx\n", info.dli_fname,
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(s.frames[d]) -
                                                reinterpret_cast<uintptr_t>(info.dli_fbase) - 1));
      else
        std::fprintf(stderr, "  ? %p\n", s.frames[d]);
    }
  }
}

}  // namespace app

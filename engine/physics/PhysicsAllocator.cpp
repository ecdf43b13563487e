#include "engine/physics/PhysicsAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// Size classes of powers of two from 16 bytes to 64 KiB; larger blocks go straight to the heap.
constexpr int kClasses = 13;
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kHeader = 16;  // keeps the class in front of the block, and the alignment

struct Free {
  Free* next;
};

struct State {
  std::mutex mutex;
  PhysicsAllocate allocate = [](std::size_t size) { return std::malloc(size); };
  PhysicsRelease release = [](void* p) { std::free(p); };
  Free* lists[kClasses] = {};
  PhysicsAllocatorStats stats;
};

State& Pool() {
  // Never destroyed: Bullet's static objects may free after everything else has gone.
  static State* state = new State;
  return *state;
}

int ClassOf(std::size_t size) {
  std::size_t block = kSmallest;
  for (int c = 0; c < kClasses; ++c, block <<= 1)
    if (size <= block) return c;
  return -1;
}

[[maybe_unused]] void* Allocate(std::size_t size) {
  State& s = Pool();
  const int c = ClassOf(size);
  std::lock_guard lock(s.mutex);
  unsigned char* raw;
  if (c >= 0 && s.lists[c]) {
    raw = reinterpret_cast<unsigned char*>(s.lists[c]);
    s.lists[c] = s.lists[c]->next;
    ++s.stats.reused;
  } else {
    raw = static_cast<unsigned char*>(s.allocate(kHeader + (c >= 0 ? kSmallest << c : size)));
    if (!raw) return nullptr;
    ++s.stats.fromHeap;
  }
  *reinterpret_cast<int*>(raw) = c;
  return raw + kHeader;
}

[[maybe_unused]] void Release(void* p) {
  if (!p) return;
  State& s = Pool();
  unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
  const int c = *reinterpret_cast<int*>(raw);
  std::lock_guard lock(s.mutex);
  if (c < 0) {
    s.release(raw);
    return;
  }
  auto* f = reinterpret_cast<Free*>(raw);
  f->next = s.lists[c];
  s.lists[c] = f;
}

// At start-up, before anything can have taken a block from Bullet's default allocator (a block
// must go back to the allocator it came from). The sanitizers keep Bullet's own blocks, so that
// they still see every use after free.
#if !defined(__SANITIZE_ADDRESS__)
[[maybe_unused]] const bool installed = [] {
  btAlignedAllocSetCustom(Allocate, Release);
  return true;
}();
#endif

}  // namespace

void LinkPhysicsAllocator() {}

void RoutePhysicsAllocations(PhysicsAllocate allocate, PhysicsRelease release) {
  State& s = Pool();
  std::lock_guard lock(s.mutex);
  s.allocate = allocate;
  s.release = release;
}

PhysicsAllocatorStats PhysicsAllocatorFigures() {
  State& s = Pool();
  std::lock_guard lock(s.mutex);
  return s.stats;
}

}  // namespace engine

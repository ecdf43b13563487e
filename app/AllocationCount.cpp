/*
 * Replaces the program's global operator new and delete with versions built on malloc and free,
 * counting each allocation on the way. The forms of new end in one of three helpers, which bump a
 * shared counter and pass the size to NoteAllocationSite before asking for memory; Bullet's hook
 * does the same. Callers read the counter before and after a stretch of work and take the
 * difference.
 */
#include "app/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/AllocationSites.h"
#include "engine/physics/PhysicsAllocator.h"

namespace {
// Constant-initialised, so it is ready even for allocations made by other files' static
// initialisers. Relaxed order is enough, since no other data is published through it.
std::atomic<uint64_t> allocations{0};

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  app::NoteAllocationSite(size);
  // malloc(0) may return null, which the next line would take for exhausted memory and throw.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

// The blocks Bullet takes from the heap (those its recycling cannot serve) count as well.
void* BulletAllocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  app::NoteAllocationSite(size);
  return std::malloc(size == 0 ? 1 : size);
}
void BulletFree(void* p) { std::free(p); }
// Exists for its initialiser, which installs the hooks during static initialisation.
[[maybe_unused]] const bool bulletRouted = [] {
  engine::RoutePhysicsAllocations(BulletAllocate, BulletFree);
  return true;
}();

void* TryAllocate(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  app::NoteAllocationSite(size);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  app::NoteAllocationSite(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
  // alignment 16 become (20 + 15) / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace app {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace app

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Every form is replaced, so that whatever new hands out, the matching delete frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
// The helper reports failure by throwing; a nothrow form has to turn that into null.
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
// free takes blocks from malloc and aligned_alloc alike, so the deletes can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

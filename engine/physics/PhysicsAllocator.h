#pragma once
// Where Bullet takes its memory from. Bullet allocates and frees small blocks in every step
// (compound shapes' child algorithms, tree stacks, proxies of colliders switched on again), so
// its blocks are recycled by size here: steady play takes nothing new from the heap. A program
// that counts its allocations routes the blocks that do come from the heap through its counter.

#include <cstddef>

namespace engine {

using PhysicsAllocate = void* (*)(std::size_t size);
using PhysicsRelease = void (*)(void* p);

/// The heap under the recycling; call before the first physics world is made.
void RoutePhysicsAllocations(PhysicsAllocate allocate, PhysicsRelease release);

/// Blocks taken from the heap for Bullet so far, and blocks handed out again from the recycled ones.
struct PhysicsAllocatorStats {
  std::size_t fromHeap = 0;
  std::size_t reused = 0;
};
PhysicsAllocatorStats PhysicsAllocatorFigures();

/// Does nothing; calling it keeps the recycling in every program that makes a physics world.
void LinkPhysicsAllocator();

}  // namespace engine

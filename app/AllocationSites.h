#pragma once
// Where steady play allocates: with CROSSWAY_ALLOC_SITES set, allocations made while a play frame
// is being counted are tallied by their call stack, and the busiest stacks are written to stderr at
// exit as module+offset lines (feed them to addr2line -f -C -i -e <module>).

#include <cstddef>

namespace app {

/// Whether the environment asked for the tally; read once.
bool AllocationSitesWanted();
/// Brackets the allocations that count as a play frame's.
void TallyAllocationSites(bool on);
/// Called by the counter for each allocation; does nothing unless a play frame is being tallied.
void NoteAllocationSite(std::size_t size);
/// The busiest stacks to stderr.
void PrintAllocationSites();

}  // namespace app

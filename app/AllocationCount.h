#pragma once
// Counts heap allocations made through operator new in this program, so a run can report how
// much steady play allocates (pools are meant to make that nothing).

#include <cstdint>

namespace app {

uint64_t AllocationCount();

}  // namespace app

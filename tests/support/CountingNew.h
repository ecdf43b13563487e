#pragma once
// Counts the heap allocations a test binary makes through operator new, so a test can hold a
// path to allocating nothing. Link `crossway_counting_new` into the binary to replace the
// global operator new; under the sanitizers their own allocator stays and nothing is counted.

namespace test_support {

/// Allocations made through operator new since the program started.
long Allocations();

/// False under the sanitizers, where the count stays at zero.
constexpr bool kAllocationsCounted =
#ifdef __SANITIZE_ADDRESS__
    false;
#else
    true;
#endif

}  // namespace test_support

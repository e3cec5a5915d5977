#pragma once

#include <cstdint>

namespace lighting::testing {

// The program's operator new, replaced so that a test can make allocations
// fail: the libraries it links or loads allocate through it too. Disarmed,
// it only counts.
class FailingAllocator {
public:
    // Allocations from now on are counted from 0; the one numbered first
    // and, unless once, every later one fail with std::bad_alloc.
    static void FailFrom(int64_t first, bool once);
    // Every allocation from now on fails.
    static void FailAll() { FailFrom(0, false); }
    // Allocations succeed again.
    static void Disarm();
    // Allocations asked for since the last FailFrom, failed or not.
    static int64_t Attempts();
    // Whether an allocation has failed since the last FailFrom.
    static bool HasFailed();
};

}  // namespace lighting::testing

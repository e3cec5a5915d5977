#pragma once

#include <cstddef>
#include <cstdint>

namespace lighting::test_support {

// The operator new of the test program that links failing_allocator.cpp,
// replaced so that a test can make allocations fail as when memory runs
// out; the kit's code linked or loaded into that program allocates
// through it too. Disarmed, it only counts.
class FailingAllocator {
public:
    // Allocations from now on are counted from 0; the one numbered first
    // and, unless once, every later one fail.
    static void FailFrom(int64_t first, bool once);
    // Every allocation from now on fails.
    static void FailAll() { FailFrom(0, false); }
    // Allocations succeed again.
    static void Disarm();
    // Allocations asked for since the last FailFrom, failed or not.
    static int64_t Attempts();
    // Whether an allocation has failed since the last FailFrom.
    static bool HasFailed();
    // Blocks from operator new not yet released.
    static std::ptrdiff_t LiveBlocks();
};

// While one lives, the allocation numbered failFrom (counting from 0 at its
// making) and every later one fail.
class FailingAllocations {
public:
    explicit FailingAllocations(int64_t failFrom = 0) : failFrom_(failFrom) {
        FailingAllocator::FailFrom(failFrom, false);
    }
    ~FailingAllocations() { FailingAllocator::Disarm(); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Allocations asked for since its making, refused ones included.
    int64_t Asked() const { return FailingAllocator::Attempts(); }
    bool Refused() const { return Asked() > failFrom_; }

private:
    int64_t failFrom_;
};

}  // namespace lighting::test_support

#pragma once

#include <cstdint>

namespace lighting::fuzz {

// Makes allocations through operator new fail on the calling thread while
// it is alive: the first `skip` go through, the next `count` fail (a
// throwing new throws std::bad_alloc, a nothrow new gives null). Only the
// fuzzer's own thread is starved, so that an input replays the same way;
// the player's thread allocates as usual.
class AllocationFailure {
public:
    static constexpr uint32_t kEveryAllocation = UINT32_MAX;

    AllocationFailure(uint32_t skip, uint32_t count);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // Whether an allocation has failed since this scope began.
    bool Failed() const;
};

}  // namespace lighting::fuzz

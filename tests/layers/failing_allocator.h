#pragma once

#include <atomic>

namespace lighting::layers::testing {

// While armed, every operator new of this test program fails with
// std::bad_alloc (the replacement lives in player_memory_test.cpp).
inline std::atomic<bool> allocationsFail{false};

class FailingAllocations {
public:
    FailingAllocations() { allocationsFail = true; }
    ~FailingAllocations() { allocationsFail = false; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace lighting::layers::testing

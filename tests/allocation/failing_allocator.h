#pragma once

#include <cstddef>

namespace lighting::test_support {

// While one lives, this executable's operator new refuses the allocation
// numbered failFrom (counting from 0 at its making) and every later one,
// as when memory runs out at that point.
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t failFrom);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Allocations asked for since its making, refused ones included.
    std::size_t Asked() const;
    bool Refused() const { return Asked() > failFrom_; }

private:
    std::size_t failFrom_;
};

// Blocks from operator new not yet released.
std::ptrdiff_t LiveAllocations();

}  // namespace lighting::test_support

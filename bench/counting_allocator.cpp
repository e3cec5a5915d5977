// The global allocation functions, replaced so that a benchmark can count
// the blocks a frame allocates, the libraries' included.
#include "bench/counting_allocator.h"

#include <atomic>
#include <cstdlib>

#include "tests/support/replaced_allocation.h"

namespace lighting::bench {
namespace {

std::atomic<int64_t> allocations{0};

}  // namespace

int64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace lighting::bench

void* ReplacedAllocate(std::size_t size) noexcept {
    lighting::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void ReplacedRelease(void* block) noexcept { std::free(block); }

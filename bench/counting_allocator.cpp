// Counts every allocation through the program's operator new, which the
// test programs' failing allocator replaces; armed with a failure that
// never comes, it only counts.
#include "bench/counting_allocator.h"

#include <limits>

#include "support/failing_allocator.h"

namespace lighting::bench {
namespace {

const bool counting = [] {
    test_support::FailingAllocator::FailFrom(std::numeric_limits<int64_t>::max(), false);
    return true;
}();

}  // namespace

int64_t AllocationCount() { return counting ? test_support::FailingAllocator::Attempts() : 0; }

}  // namespace lighting::bench

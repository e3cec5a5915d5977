#pragma once

#include <cstdint>

namespace lighting::bench {

// Every allocation through the global operator new of this program, the
// libraries it loads included, since the program replaces that operator.
int64_t AllocationCount();

}  // namespace lighting::bench

#pragma once

#include <exception>

namespace lighting {

// The C++ runtime keeps each thread's exception state in thread-local
// storage. A host that does not link the runtime itself loads it with the
// kit, and then that storage is allocated at each thread's first use of
// it: if memory has run out by then, the C library ends the process
// instead of letting the kit throw bad_alloc and answer null. Asking for
// the state while memory lasts makes it ready; after the first time on a
// thread it costs one thread-local read.
inline void PrepareExceptionState() noexcept {
    // Kept in a volatile: the call is declared pure, and a compiler drops
    // a pure call whose value goes unused.
    [[maybe_unused]] const volatile int uncaught = std::uncaught_exceptions();
}

}  // namespace lighting

#pragma once

#include <utility>

#include "core/exception_state.h"

namespace lighting {

// Runs the body of an export. No exception may cross the C boundary: any
// failure (out of memory, a failed lock) becomes the export's fallback
// result, null or nothing. The calling thread's exception state is made
// ready first, so that a failure inside can be thrown.
template <class R, class Fn>
R CallWithoutThrowing(R fallback, Fn&& fn) noexcept {
    PrepareExceptionState();
    try {
        return std::forward<Fn>(fn)();
    } catch (...) {
        return fallback;
    }
}

template <class Fn>
void CallWithoutThrowing(Fn&& fn) noexcept {
    PrepareExceptionState();
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
    }
}

}  // namespace lighting

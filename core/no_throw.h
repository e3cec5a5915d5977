#pragma once

#include <utility>

namespace lighting {

// Runs the body of an export. No exception may cross the C boundary: any
// failure (out of memory, a failed lock) becomes the export's fallback
// result, null or nothing.
template <class R, class Fn>
R CallWithoutThrowing(R fallback, Fn&& fn) noexcept {
    try {
        return std::forward<Fn>(fn)();
    } catch (...) {
        return fallback;
    }
}

template <class Fn>
void CallWithoutThrowing(Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
    }
}

}  // namespace lighting

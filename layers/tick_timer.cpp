#include "layers/tick_timer.h"

#if defined(_WIN32)
#include <windows.h>

#include <thread>

namespace lighting::layers {
namespace {

// Not in every SDK's headers; known to the system from Windows 10 1803 on.
constexpr DWORD kHighResolutionTimer = 0x00000002;

}  // namespace

TickTimer::TickTimer() noexcept {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (timer_ == nullptr) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
}

TickTimer::~TickTimer() {
    if (timer_ != nullptr) {
        CloseHandle(timer_);
    }
}

void TickTimer::WaitUntil(std::chrono::steady_clock::time_point deadline) noexcept {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return;
    }
    if (timer_ == nullptr) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    // Negative: a time relative to now, in 100 ns units, rounded up so as
    // not to wake before the deadline.
    const auto units = std::chrono::ceil<std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>>(left);
    LARGE_INTEGER due;
    due.QuadPart = -units.count();
    if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) == 0 ||
        WaitForSingleObject(timer_, INFINITE) != WAIT_OBJECT_0) {
        std::this_thread::sleep_until(deadline);
    }
}

}  // namespace lighting::layers

#endif

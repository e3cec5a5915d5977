#pragma once

#include <chrono>

namespace lighting::layers {

// Windows only: waits until a steady-clock time with the system's finest
// timer. A plain wait there rounds up to the timer's period (1 ms and
// more); a high-resolution waitable timer, where the system has one, does
// not. Where there is none, a waitable timer of the usual resolution
// serves. Used by one thread at a time.
class TickTimer {
public:
    TickTimer() noexcept;
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    void WaitUntil(std::chrono::steady_clock::time_point deadline) noexcept;

private:
    void* timer_ = nullptr;
};

}  // namespace lighting::layers

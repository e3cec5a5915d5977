#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace lighting::test_support {

// Holds threads until the given number have arrived, then lets them all
// go. A mutex and a condition variable, not std::latch: the MinGW build's
// std::latch can lose its wake-up and leave the waiters asleep.
class StartLine {
public:
    explicit StartLine(std::size_t threads) : waiting_(threads) {}
    StartLine(const StartLine&) = delete;
    StartLine& operator=(const StartLine&) = delete;

    void ArriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (waiting_ > 0 && --waiting_ == 0) {
            allThere_.notify_all();
            return;
        }
        allThere_.wait(lock, [this] { return waiting_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable allThere_;
    std::size_t waiting_;
};

}  // namespace lighting::test_support

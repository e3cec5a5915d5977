#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace lighting::stress {

// Bounds a run that could deadlock. A deadlocked thread cannot be unwound,
// so past the bound the watchdog reports and ends the process: the test
// fails instead of hanging.
class Watchdog {
public:
    Watchdog(std::chrono::seconds bound, std::function<void()> report)
        : thread_([this, bound, report = std::move(report)] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, bound, [this] { return finished_; })) {
                  report();
                  std::fprintf(stderr, "watchdog: still running after %lld s\n", static_cast<long long>(bound.count()));
                  std::fflush(nullptr);
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}

    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace lighting::stress

/*
 * Runs a tick function on its own thread on a fixed schedule until the object is destroyed or a
 * tick returns false. The constructor returns only once the thread has started. The destructor
 * sets the stop flag under the mutex, wakes the thread and joins it.
 */
#include "layers/player_thread.h"

#include <utility>

#include "core/exception_state.h"

namespace lighting::layers {

std::unique_ptr<PlayerThread> PlayerThread::Start(std::function<bool()> tick) noexcept {
    try {
        return std::make_unique<PlayerThread>(std::move(tick));
    } catch (...) {
        return nullptr;
    }
}

PlayerThread::PlayerThread(std::function<bool()> tick) : tick_(std::move(tick)), thread_([this] { Run(); }) {
    std::unique_lock<std::mutex> lock(mutex_);
    wakeUp_.wait(lock, [this] { return started_; });
}

PlayerThread::~PlayerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
    }
    wakeUp_.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
        // The process is exiting from inside a tick (a host callback called
        // exit): there is nothing to wait for, and a thread cannot join
        // itself.
        thread_.detach();
    } else {
        thread_.join();
    }
}

void PlayerThread::Run() {
    PrepareExceptionState();
    TickSchedule schedule(std::chrono::steady_clock::now());
    std::unique_lock<std::mutex> lock(mutex_);
    started_ = true;
    wakeUp_.notify_all();
    while (!stopRequested_) {
        lock.unlock();
        // The lock is released during the tick so the destructor can set the stop flag meanwhile.
        // A false result ends the thread without touching the object again.
        if (!tick_()) {
            return;
        }
        const TickSchedule::TimePoint next = schedule.Next(std::chrono::steady_clock::now());
        lock.lock();
        // The predicate catches a stop set while the tick ran, so the thread does not sleep
        // through it.
        wakeUp_.wait_until(lock, next, [this] { return stopRequested_; });
    }
}

}  // namespace lighting::layers

#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "layers/tick_schedule.h"

namespace lighting::layers {

// The player's thread where it runs until the library unloads (not on
// Windows: see self_ending_thread.h): runs a tick at once, then one at each
// deadline of a TickSchedule. Destruction stops and joins it after the tick
// under way. The thread's exception state is made before the constructor
// returns (core/exception_state.h): a tick may then run out of memory
// without ending the process.
//
// A tick that returns false ends the thread at once, touching nothing of
// this object again: so does a child's copy of the thread, forked inside a
// tick, whose object is the parent's. A forked child with no other thread
// then ends with status 0, as a process does when its last thread ends.
class PlayerThread {
public:
    // tick must not throw. Null when no thread can be started.
    static std::unique_ptr<PlayerThread> Start(std::function<bool()> tick) noexcept;

    explicit PlayerThread(std::function<bool()> tick);
    ~PlayerThread();
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

private:
    void Run();

    std::function<bool()> tick_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool started_ = false;
    bool stopRequested_ = false;
    // Last, so that it starts after everything it uses exists.
    std::thread thread_;
};

}  // namespace lighting::layers

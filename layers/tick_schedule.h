#pragma once

#include <chrono>

namespace lighting::layers {

inline constexpr std::chrono::milliseconds kTickPeriod{40};

// When the player's ticks start: on a fixed grid of kTickPeriod, so that a
// late wake-up delays one tick and no later one. A tick that ends after the
// next deadline is followed at once, and the grid starts afresh from that
// moment: ticks missed while it overran are not made up.
//
// On the steady clock: a wall clock set back must not hold the player for
// as long as it went back.
class TickSchedule {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The first tick starts at first.
    explicit TickSchedule(TimePoint first) : deadline_(first) {}

    // Given the time a tick ended, when the next one starts: its deadline,
    // or tickEnd itself when that deadline has passed.
    TimePoint Next(TimePoint tickEnd) {
        deadline_ += kTickPeriod;
        if (tickEnd > deadline_) {
            deadline_ = tickEnd;
        }
        return deadline_;
    }

private:
    TimePoint deadline_;
};

}  // namespace lighting::layers

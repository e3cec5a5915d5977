#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "TarvexLayers.h"
#include "layers/layer_entry.h"
#include "layers/led_accumulator.h"
#include "layers/playing_effects.h"
#include "layers/wall_clock.h"

namespace lighting::layers {

// The layer table, the stops and one tick of composition. The thread that
// ticks is PlayerThread, or on Windows a self-ending thread; a tick can as
// well be run by hand.
//
// One mutex guards the plays and the stops. A tick holds it while it
// calls the effects' frame and free functions and releases it before it
// calls the handler, so the handler may play and stop effects. The LED
// accumulators and the final-frame flag belong to the ticking thread.
class Player {
public:
    // clock gives the wall-clock time in 100 ns units.
    explicit Player(std::function<int64_t()> clock = WallClockNow, SetColorsCallback handler = nullptr);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Only before the first tick.
    void SetHandler(SetColorsCallback handler) { handler_ = handler; }

    // A new play of handle on layer (negative plays as 0), starting now;
    // null for a null handle or one without a frame or free function, which
    // no tick could call. Throws when memory runs out, inserting nothing.
    LayerEntry* Play(const EffectHandle* handle, int32_t layer);
    // A stop for the next tick; null is ignored. Needs no memory: whatever
    // a stop takes was reserved when the play was made.
    void Stop(const LayerEntry* entry);

    // Removes the stopped plays, composes a frame from the others and sends
    // it while anything plays, and once more after the last play went.
    // Lack of memory or a failed lock skips the rest of the tick.
    //
    // False when the handler forked the process and this is the child's
    // copy of the ticking thread (POSIX): the player is the child's now,
    // and that thread must end without touching it again.
    bool RunPlayerTick() noexcept;

    // For a thread that ticks only while the player has work (Windows):
    // true when no thread was ticking, and the caller is now to start one.
    // Asked after each play or stop.
    bool ClaimTicking();
    // The claimed thread could not be started.
    void ReleaseTicking();
    // Asked by that thread after each tick: when nothing plays, no stop
    // waits and the final frame went, the thread is to end, and the next
    // play or stop claims a new one. Both under the lock, so that a play
    // made at the same time either keeps the thread or starts the next.
    bool EndTickingIfIdle();
    // Takes back a play that Play just made, once no thread could be
    // started for it.
    void Withdraw(LayerEntry* entry);

    // Around a fork (POSIX): the lock is held across it, so that the fork
    // finds no play half made and no tick inside an effect library.
    void LockForFork() { mutex_.lock(); }
    void UnlockAfterFork() { mutex_.unlock(); }
    // In a forked child, once unlocked: the plays, the stops and the LEDs
    // composed so far are the parent's; the child's player starts afresh.
    void ForgetAfterFork() noexcept;

private:
    void RemoveStoppedEffects();
    // Whether anything still plays.
    bool ComposeLayers();
    void ComposeEntry(const LayerEntry& entry);
    // False in a child forked by the handler, as RunPlayerTick.
    bool SendFrame();

    std::function<int64_t()> clock_;
    SetColorsCallback handler_;
    std::mutex mutex_;
    PlayingEffects playing_;
    std::unordered_map<int32_t, LedAccumulator> accumulators_;
    // Whether a stop came, or a play ended, since the last tick began; a
    // stop of a stale play counts, so that it still sends a final frame.
    bool stopsPending_ = false;
    bool finalFramePending_ = false;
    bool ticking_ = false;
    // Forks that this process descends from, counted in each child as it
    // starts: a handler that returns to a different count forked. Written
    // only where the child has no other thread.
    std::atomic<uint32_t> forks_{0};
};

}  // namespace lighting::layers

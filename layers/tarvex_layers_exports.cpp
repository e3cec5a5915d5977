// The three exports and the player they drive.
#include <atomic>

#include "TarvexLayers.h"
#include "core/no_throw.h"
#include "layers/player.h"

#if defined(_WIN32)
#include "layers/self_ending_thread.h"
#else
#include "layers/exit_order.h"
#include "layers/fork_handlers.h"
#include "layers/player_thread.h"
#endif

namespace lighting::layers {
namespace {

// Made as the library loads, while memory lasts, like the loading thread's
// exception state (core/exception_state.h).
struct ExceptionStateAtLoad {
    ExceptionStateAtLoad() { lighting::PrepareExceptionState(); }
} exceptionStateAtLoad;
Player player;
// Set by the first successful initialisation and never cleared.
std::atomic<bool> initialised{false};

#if defined(_WIN32)

// A thread ticks only while the player has work, and the next play or stop
// starts one again (self_ending_thread.h): so a host's FreeLibrary unloads
// the library once nothing plays and the final frame is sent, and a later
// LoadLibrary gives a fresh player. At exit the system ends the thread
// before any library is let go.
bool TickWhileBusy() {
    // Windows has no fork, so the tick always lets the thread go on.
    static_cast<void>(player.RunPlayerTick());
    return !player.EndTickingIfIdle();
}

// False if a thread was needed and none could be started.
bool KeepTicking() {
    if (!player.ClaimTicking()) {
        return true;
    }
    if (StartSelfEndingThread(&TickWhileBusy)) {
        return true;
    }
    player.ReleaseTicking();
    return false;
}

bool StartPlayer() { return KeepTicking(); }

bool Running() { return initialised.load(std::memory_order_acquire); }

LayerEntry* PlayOnThread(const EffectHandle* handle, int32_t layer) {
    LayerEntry* entry = player.Play(handle, layer);
    if (entry != nullptr && !KeepTicking()) {
        player.Withdraw(entry);
        return nullptr;
    }
    return entry;
}

// A thread is ticking while anything plays; a stop of a stale play when
// nothing does may need one for its final frame.
void AfterStop() { static_cast<void>(KeepTicking()); }

#else

// Owned; atomic, since the exit handler and the unload take it away while
// exports called from the callback or other threads look at it. The exports
// only compare it with null, never reach through it.
std::atomic<PlayerThread*> playerThread{nullptr};

// Stops and joins the thread after its tick under way, or lets it go where
// the process exits from inside a tick. A second call does nothing.
void StopPlayerThread() { delete playerThread.exchange(nullptr, std::memory_order_acq_rel); }

// Registered as an exit handler (see exit_order.h): before the static
// objects of the effect libraries are destroyed, which its ticks call
// into, and of the host, which its callback may touch. It is registered
// again when a play comes after a library has loaded, so that this holds
// also for effect libraries loaded after the player started.
void StopPlayerThreadAtExit() { StopPlayerThread(); }

// The last static object, so destroyed first: the thread is stopped before
// the tables and the lock it uses, also if no exit handler ran, and the
// exit handler, which names this library's code, is taken back.
struct StopPlayerThreadAtUnload {
    ~StopPlayerThreadAtUnload() {
        StopPlayerThread();
        WithdrawStopAtExit();
    }
} stopPlayerThreadAtUnload;

// A forked child has no player thread: the parent's is not there to stop,
// and its lock and condition variable, copied mid-use, must never be
// destroyed. So the child forgets it, keeping it reachable so that no leak
// check counts it, and its player is uninitialised, with no plays.
PlayerThread* parentsPlayerThread = nullptr;

void LockPlayerForFork() { player.LockForFork(); }
void UnlockPlayerInParent() { player.UnlockAfterFork(); }
void ForgetPlayerInChild() {
    player.UnlockAfterFork();
    player.ForgetAfterFork();
    parentsPlayerThread = playerThread.exchange(nullptr, std::memory_order_relaxed);
    initialised.store(false, std::memory_order_relaxed);
}

bool StartPlayer() {
    // Registered once; the child of a fork inherits them.
    static bool forksHandled = false;
    if (!forksHandled) {
        forksHandled = RunAroundForks(&LockPlayerForFork, &UnlockPlayerInParent, &ForgetPlayerInChild);
    }
    if (!forksHandled || !StopAtExitBeforeLoadedLibraries(&StopPlayerThreadAtExit)) {
        return false;
    }
    PlayerThread* thread = PlayerThread::Start([] { return player.RunPlayerTick(); }).release();
    playerThread.store(thread, std::memory_order_release);
    return thread != nullptr;
}

bool Running() { return playerThread.load(std::memory_order_acquire) != nullptr; }

LayerEntry* PlayOnThread(const EffectHandle* handle, int32_t layer) {
    // A handle of a library loaded since the stop at exit was registered
    // would otherwise be played after that library's static objects are
    // gone.
    if (!StopAtExitBeforeLoadedLibraries(&StopPlayerThreadAtExit)) {
        return nullptr;
    }
    return player.Play(handle, layer);
}

void AfterStop() {}

#endif

// The play handle is the entry's address; converting back and forth never
// reads the entry.
TarvexLayersPlay* ToPlay(LayerEntry* entry) { return reinterpret_cast<TarvexLayersPlay*>(entry); }
const LayerEntry* ToEntry(const TarvexLayersPlay* play) { return reinterpret_cast<const LayerEntry*>(play); }

}  // namespace
}  // namespace lighting::layers

extern "C" {

TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersInitialize(SetColorsCallback callback) {
    using namespace lighting::layers;
    if (callback == nullptr || initialised.load(std::memory_order_acquire)) {
        return;
    }
    lighting::CallWithoutThrowing([&] {
        // Stored before the thread starts, so that its first tick sees it.
        player.SetHandler(callback);
        if (StartPlayer()) {
            initialised.store(true, std::memory_order_release);
        }
    });
}

TARVEXLAYERS_API TarvexLayersPlay* LIGHTING_CALL TarvexLayersPlayEffect(const EffectHandle* handle, int32_t layer) {
    using namespace lighting::layers;
    if (!Running()) {
        return nullptr;
    }
    return lighting::CallWithoutThrowing<TarvexLayersPlay*>(nullptr,
                                                            [&] { return ToPlay(PlayOnThread(handle, layer)); });
}

TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersStopEffect(TarvexLayersPlay* play) {
    using namespace lighting::layers;
    if (!Running()) {
        return;
    }
    lighting::CallWithoutThrowing([&] {
        player.Stop(ToEntry(play));
        AfterStop();
    });
}

}  // extern "C"

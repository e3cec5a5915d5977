// The three exports and the player they drive.
#include <atomic>

#include "TarvexLayers.h"
#include "layers/exit_order.h"
#include "layers/player.h"
#include "layers/player_thread.h"

namespace lighting::layers {
namespace {

Player player;
// Owned; atomic, since the exit handler and the unload take it away while
// exports called from the callback or other threads look at it. The exports
// only compare it with null, never reach through it.
std::atomic<PlayerThread*> playerThread{nullptr};
// Set by the first successful initialisation and never cleared: a player
// stopped at exit is not started again.
std::atomic<bool> initialised{false};

// Stops and joins the thread after its tick under way, or lets it go where
// the process exits from inside a tick. A second call does nothing.
void StopPlayerThread() { delete playerThread.exchange(nullptr, std::memory_order_acq_rel); }

// Registered as an exit handler (see exit_order.h): before the static
// objects of the effect libraries are destroyed, which its ticks call
// into, and of the host, which its callback may touch. It is registered
// again when a play comes after a library has loaded, so that this holds
// also for effect libraries loaded after the player started. At dlclose it
// runs before this library's own static objects go.
void StopPlayerThreadAtExit() { StopPlayerThread(); }

// The last static object, so destroyed first: the thread is stopped before
// the tables and the lock it uses, also if no exit handler ran.
struct StopPlayerThreadAtUnload {
    ~StopPlayerThreadAtUnload() {
        PlayerThread* thread = playerThread.load(std::memory_order_acquire);
        if (thread != nullptr && thread->EndedBySystem()) {
            // Already ended by the system as the process exits: left, with
            // all it shared, to the end of the process.
            playerThread.store(nullptr, std::memory_order_release);
            return;
        }
        StopPlayerThread();
    }
} stopPlayerThreadAtUnload;

bool Running() { return playerThread.load(std::memory_order_acquire) != nullptr; }

// The play handle is the entry's address; converting back and forth never
// reads the entry.
TarvexLayersPlay* ToPlay(LayerEntry* entry) { return reinterpret_cast<TarvexLayersPlay*>(entry); }
const LayerEntry* ToEntry(const TarvexLayersPlay* play) { return reinterpret_cast<const LayerEntry*>(play); }

}  // namespace
}  // namespace lighting::layers

using lighting::layers::player;

extern "C" {

TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersInitialize(SetColorsCallback callback) {
    using namespace lighting::layers;
    if (callback == nullptr || initialised.load(std::memory_order_acquire)) {
        return;
    }
    try {
        if (!StopAtExitBeforeLoadedLibraries(&StopPlayerThreadAtExit)) {
            return;
        }
        // Stored before the thread starts, so that its first tick sees it.
        player.SetHandler(callback);
        PlayerThread* thread = PlayerThread::Start([] { player.RunPlayerTick(); }).release();
        if (thread != nullptr) {
            playerThread.store(thread, std::memory_order_release);
            initialised.store(true, std::memory_order_release);
        }
    } catch (...) {
    }
}

TARVEXLAYERS_API TarvexLayersPlay* LIGHTING_CALL TarvexLayersPlayEffect(const EffectHandle* handle, int32_t layer) {
    using namespace lighting::layers;
    if (!Running()) {
        return nullptr;
    }
    // A handle of a library loaded since the stop at exit was registered
    // would otherwise be played after that library's static objects are
    // gone.
    if (!StopAtExitBeforeLoadedLibraries(&StopPlayerThreadAtExit)) {
        return nullptr;
    }
    try {
        return ToPlay(player.Play(handle, layer));
    } catch (...) {
        return nullptr;
    }
}

TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersStopEffect(TarvexLayersPlay* play) {
    using namespace lighting::layers;
    if (!Running()) {
        return;
    }
    try {
        player.Stop(ToEntry(play));
    } catch (...) {
    }
}

}  // extern "C"

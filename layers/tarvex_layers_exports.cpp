// The three exports and the player they drive.
#include <cstdlib>

#include "TarvexLayers.h"
#include "layers/player.h"
#include "layers/player_thread.h"

namespace lighting::layers {
namespace {

// Static objects go in reverse order: the thread is stopped and joined
// before the tables and the lock it uses.
Player player;
std::unique_ptr<PlayerThread> playerThread;
// Destroyed first: a thread that the system has already ended is left, with
// all it shared, to the end of the process.
struct LetGoOfEndedThread {
    ~LetGoOfEndedThread() {
        if (playerThread != nullptr && playerThread->EndedBySystem()) {
            static_cast<void>(playerThread.release());
        }
    }
} letGoOfEndedThread;

#if !defined(_WIN32)
// At exit the C runtime runs the exit handlers and destroys the static
// objects of the host and of every library in the reverse order of their
// registration. Registered once the thread runs, this stops it before
// anything made before the player started is torn down: the effect
// libraries' registries, which its ticks call into, and the host's objects,
// which its callback may touch. At dlclose it runs before this library's
// own static objects go. (On Windows the system ends the thread before any
// library is let go at exit.)
void StopPlayerThreadAtExit() { playerThread.reset(); }
#endif

// The play handle is the entry's address; converting back and forth never
// reads the entry.
TarvexLayersPlay* ToPlay(LayerEntry* entry) { return reinterpret_cast<TarvexLayersPlay*>(entry); }
const LayerEntry* ToEntry(const TarvexLayersPlay* play) { return reinterpret_cast<const LayerEntry*>(play); }

}  // namespace
}  // namespace lighting::layers

using lighting::layers::player;
using lighting::layers::playerThread;

extern "C" {

TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersInitialize(SetColorsCallback callback) {
    if (callback == nullptr || playerThread != nullptr) {
        return;
    }
    try {
        // Stored before the thread starts, so that its first tick sees it.
        player.SetHandler(callback);
        playerThread = lighting::layers::PlayerThread::Start([] { player.RunPlayerTick(); });
#if !defined(_WIN32)
        if (playerThread != nullptr) {
            std::atexit(&lighting::layers::StopPlayerThreadAtExit);
        }
#endif
    } catch (...) {
    }
}

TARVEXLAYERS_API TarvexLayersPlay* LIGHTING_CALL TarvexLayersPlayEffect(const EffectHandle* handle, int32_t layer) {
    if (playerThread == nullptr) {
        return nullptr;
    }
    try {
        return lighting::layers::ToPlay(player.Play(handle, layer));
    } catch (...) {
        return nullptr;
    }
}

TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersStopEffect(TarvexLayersPlay* play) {
    if (playerThread == nullptr) {
        return;
    }
    try {
        player.Stop(lighting::layers::ToEntry(play));
    } catch (...) {
    }
}

}  // extern "C"

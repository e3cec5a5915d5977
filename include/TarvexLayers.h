/* TarvexLayers: the layer player.
 *
 * The host plays effect handles of the effect libraries on numbered layers.
 * Every 40 ms a player thread asks each playing effect for a frame, merges
 * the frames LED by LED (the highest layer with a non-black colour wins;
 * several colours on that layer are averaged; black is transparent) and
 * hands the result to the host's SetColorsCallback.
 *
 * What the player calls through an EffectHandle, on its own thread while
 * it holds its lock: handle->getFrame(handle->effect, timeMs) and
 * handle->freeFrame(frame), through exactly the function types of
 * LightingBoundary.h. timeMs is the play's elapsed time, computed as a
 * signed 64-bit count of milliseconds and passed as its low 32 bits read
 * as a signed value: what the effect libraries would read from the
 * register if the whole 64-bit value were passed. So a play ends by itself
 * once its elapsed time reaches 2^31 ms (the value turns negative and the
 * effect library answers null), and when the wall clock is set back before
 * its start. A null frame ends the play at the next tick, also one that an
 * effect library answers because it ran out of memory; a frame with count
 * 0 keeps it. These functions must not call the player's exports.
 *
 * Ticks follow a fixed 40 ms schedule: a late tick delays no later one; a
 * tick that takes longer than 40 ms is followed at once, without making up
 * the ticks it missed.
 *
 * Call TarvexLayersInitialize once, from one thread, before the other
 * exports are called from any thread. No function reports an error other
 * than by a null result or by doing nothing. Stop every play before
 * unloading an effect library whose handles are playing.
 *
 * Unloading. Linux: dlclose stops and joins the player thread. Windows:
 * the player's thread runs only while something plays or the final frame
 * is still to be sent, and holds the DLL loaded meanwhile; so FreeLibrary
 * keeps the DLL while plays run, and unloads it once every play has
 * stopped and the final frame has been sent (the next LoadLibrary gives a
 * fresh player, which needs TarvexLayersInitialize again).
 *
 * Process exit. Linux: the player's thread is stopped, after the tick under
 * way, before any static object is destroyed that the host or a library
 * had made (or any exit handler that was registered) before the last
 * TarvexLayersInitialize, or the last TarvexLayersPlayEffect after a
 * library was loaded; so also effect libraries loaded after the player
 * started are safe. Objects made later (a function-local static first
 * used afterwards) are destroyed first and may still be in use by a
 * callback. Windows: the C runtime destroys the host's static objects
 * while the player's thread may still run; only after that does the system
 * end the thread. On both, a host whose callback uses such objects stops
 * every play and waits for the final frame before it exits: no callback
 * comes after that one. On Linux exit waits for a callback under way to
 * return: a host that calls exit while it holds a lock its callback takes
 * never exits, so it releases such locks first (or stops every play and
 * waits for the final frame). Calling exit while other host threads
 * are inside these exports is not safe: stop those threads first.
 *
 * Fork (Linux and other POSIX systems). A fork waits for the frames of a
 * tick under way, so that the player's thread is never inside an effect
 * library at a fork. A forked child has no player thread: its player is
 * uninitialised and has none of the parent's plays. The child may end at
 * any time, by returning from main, exit or _exit. It may call
 * TarvexLayersInitialize and play effects like a fresh process, provided
 * no other thread of the parent was inside the kit's exports at the fork:
 * a lock such a thread held stays held in the child, as with any library.
 *
 * A child forked inside the callback goes on there, on its copy of the
 * player's thread. It may end there (exit, _exit), or initialise and play
 * like a fresh process: its own player's thread then calls the callback it
 * gave. When the callback returns, that copy ends without touching the
 * player, and a child with no other thread left ends with status 0, as a
 * process does when its last thread ends. */
#ifndef TARVEXLAYERS_H
#define TARVEXLAYERS_H

#include "LightingBoundary.h"

#if defined(TARVEXLAYERS_BUILDING)
#define TARVEXLAYERS_API LIGHTING_EXPORT
#else
#define TARVEXLAYERS_API LIGHTING_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The completion passed to the host with every frame. The player's does
 * nothing; the host need not call it. */
typedef void(LIGHTING_CALL* SetColorsCompletion)(void* context);

/* Receives the merged colours, on the player thread, without the player's
 * lock held (so it may call the exports below). records holds count
 * records, one for every LED id any effect has reported since the library
 * loaded, in no particular order; null when count is 0. The array is the
 * player's and is freed as soon as the callback returns: copy what is
 * needed. completion does nothing and context is null. */
typedef void(LIGHTING_CALL* SetColorsCallback)(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                               void* context);

/* One play of an effect handle; opaque. */
typedef struct TarvexLayersPlay TarvexLayersPlay;

/* Stores callback and starts the player thread. A null callback, or any
 * call after a successful one, changes nothing. If the thread cannot be
 * started the player stays uninitialised and a later call may try again. */
TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersInitialize(SetColorsCallback callback);

/* Plays handle on layer (a negative layer plays as 0) from now on; its
 * elapsed time starts at this call. Returns the play, or null when the
 * player is not initialised, handle is null, its getFrame or freeFrame is
 * null, or memory runs out. A pointer that is not an EffectHandle at all
 * cannot be told from one. The handle is not copied: it must stay valid
 * while it plays. One handle may be played any number of times. May be
 * called from any thread. */
TARVEXLAYERS_API TarvexLayersPlay* LIGHTING_CALL TarvexLayersPlayEffect(const EffectHandle* handle, int32_t layer);

/* Asks for play to stop from the next tick on. The stop removes the
 * earliest play of the same handle on the same layer, which is this play
 * unless the handle plays there more than once. It needs no memory, so it
 * is never lost. A play is named by its address alone, and once a play
 * has ended (stopped, or on a null frame) its address may be returned for
 * a new play: stop each play once, and never after it ended, or the stop
 * may end another play. A null play is ignored; a play that ended and
 * whose address was not handed out again is ignored without being read.
 * When the last play goes, one more frame with every LED black is sent.
 * Does nothing before initialisation. May be called from any thread. */
TARVEXLAYERS_API void LIGHTING_CALL TarvexLayersStopEffect(TarvexLayersPlay* play);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TARVEXLAYERS_H */

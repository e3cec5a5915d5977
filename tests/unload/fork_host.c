/* A host that starts the player, then forks, the way a service that
 * daemonises after setting up does, and checks that every child ends
 * promptly however it ends and whatever the parent was doing:
 *
 *   fork_host TARVEXLAYERS ORVOVASK [runs]
 *
 * The parent's player is idle (nothing plays), playing (the fork lands at a
 * random moment of a tick), or playing while another thread of the parent
 * plays, stops and pulls frames in a loop. Each child returns from main,
 * calls exit or calls _exit; in the quiet states a child also starts a
 * player of its own, plays an effect it made and waits for its frame.
 *
 * Last, the parent's callback forks, so that the child goes on as a copy of
 * the player's thread standing in the callback. That child calls exit or
 * _exit there, or returns from the callback, or starts a player of its own
 * and plays, returns, and exits from its own callback after kChildFrames
 * lit frames. The parent must go on receiving lit frames after each.
 *
 * A child that has not ended after kChildSeconds is killed and fails the
 * run. Exit code 0 when every child of every run ended with code 0. */
#define _POSIX_C_SOURCE 200809L

#include <OrvoVask.h>
#include <TarvexLayers.h>

#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "child_process.h"
#include "lit_frames.h"
#include "loaded_library.h"

enum { kLedCount = 64, kChildSeconds = 20, kFrameWaitSeconds = 20, kChildFrames = 50, kDefaultRuns = 4 };

/* In a child forked in the callback, returning means from the callback, and
 * playing ends in the child's own callback. */
typedef enum { kReturnFromMain, kCallExit, kCallUnderscoreExit, kPlayThenExit } ChildEnd;
static const char* const kChildEndNames[] = {"returns from main", "calls exit", "calls _exit",
                                             "plays, then returns from main"};
static const char* const kCallbackChildEndNames[] = {"returns from the callback", "calls exit in the callback",
                                                     "calls _exit in the callback",
                                                     "plays, returns from the callback, exits from its own"};

typedef enum { kIdle, kPlaying, kPlayingWithBusyThread, kForkInCallback } ParentState;
static const char* const kParentStateNames[] = {"idle", "playing", "playing, another thread in the exports",
                                                "playing, forking in its callback"};

static struct {
    __typeof__(&TarvexLayersInitialize) initialize;
    __typeof__(&TarvexLayersPlayEffect) play;
    __typeof__(&TarvexLayersStopEffect) stop;
    __typeof__(&OrvoVaskSetLedPositions) setLedPositions;
    __typeof__(&OrvoVaskCreateColorShiftEffect) createColorShift;
    __typeof__(&OrvoVaskGetFrame) getFrame;
    __typeof__(&OrvoVaskFreeFrame) freeFrame;
} kit;

static int32_t ids[kLedCount];
static LedPosition cells[kLedCount];
static LedPositions layout = {kLedCount, cells};

static EffectHandle* CreateEffect(void) {
    TwoColorParameters colors = {1, {255, 0, 0}, {0, 0, 255}};
    return kit.createColorShift(kLedCount, ids, 1, colors);
}

/* A fork the main thread asks of the next callback, and how that child is
 * to end; callbackChild is the child's pid once forked, -1 if none was. */
static atomic_int forkInNextCallback;
static atomic_int callbackChildEnd;
static atomic_int callbackChild;

/* In a child forked in the callback: the thread that forked, a copy of the
 * parent's player thread, which must never call the child's callback. */
static pthread_t copiedPlayerThread;

/* Set in a child that plays after forking in the callback: the end of its
 * exit, after the kit's static objects are gone, is slowed down, so that a
 * thread still in the kit then would show. */
static volatile sig_atomic_t slowEndOfExit;

static void SleepMicroseconds(long microseconds) {
    const struct timespec pause = {microseconds / 1000000, (microseconds % 1000000) * 1000};
    nanosleep(&pause, NULL);
}

/* Registered before the kit loads, so run after its static objects are
 * destroyed. */
static void EndExit(void) {
    if (slowEndOfExit) {
        SleepMicroseconds(1000000);
    }
}

/* The callback of a child forked in the callback, on its own player's
 * thread: it ends the child from there. */
static void LIGHTING_CALL ReceiveColorsInChild(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                               void* context) {
    (void)completion;
    (void)context;
    if (pthread_equal(pthread_self(), copiedPlayerThread)) {
        _exit(24);
    }
    static int lit;
    if (IsLitFrame(count, records) && ++lit == kChildFrames) {
        exit(0);
    }
}

/* In the child, on its copy of the player's thread, inside the callback: it
 * returns only for the child to return from the callback. */
static void EndChildInCallback(ChildEnd end) {
    switch (end) {
    case kReturnFromMain: return;
    case kCallExit: exit(0);
    case kCallUnderscoreExit: _exit(0);
    case kPlayThenExit: {
        copiedPlayerThread = pthread_self();
        slowEndOfExit = 1;
        kit.initialize(&ReceiveColorsInChild);
        EffectHandle* effect = CreateEffect();
        if (effect == NULL || kit.play(effect, 1) == NULL) {
            _exit(21);
        }
        return;
    }
    }
    _exit(23);
}

static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    (void)completion;
    (void)context;
    CountLitFrame(count, records);
    if (atomic_exchange(&forkInNextCallback, 0)) {
        const pid_t child = StartChild();
        if (child == 0) {
            EndChildInCallback((ChildEnd)atomic_load(&callbackChildEnd));
            return;
        }
        atomic_store(&callbackChild, child < 0 ? -1 : (int)child);
    }
}

static atomic_int busyThreadStops;

/* Another thread of the parent, always inside one export or another. */
static void* UseExports(void* handle) {
    EffectHandle* effect = handle;
    for (int32_t timeMs = 0; !atomic_load(&busyThreadStops); timeMs = (timeMs + 7) % 100000) {
        kit.freeFrame(kit.getFrame(effect->effect, timeMs));
        kit.stop(kit.play(effect, 3));
    }
    return NULL;
}

/* The child's part: the exit code main returns, or no return at all. */
static int EndChild(ChildEnd end) {
    switch (end) {
    case kReturnFromMain: return 0;
    case kCallExit: exit(0);
    case kCallUnderscoreExit: _exit(0);
    case kPlayThenExit: {
        ResetLitFramesInChild();
        /* A fresh player of the child's own, with an effect of its own. */
        kit.initialize(&ReceiveColors);
        EffectHandle* effect = CreateEffect();
        if (effect == NULL || kit.play(effect, 1) == NULL) {
            return 21;
        }
        return WaitForLitFrame(kFrameWaitSeconds) ? 0 : 22;
    }
    }
    return 23;
}

/* Has the next callback fork; 0 for a child that ended cleanly, after which
 * the parent still receives lit frames; 1 otherwise. */
static int ForkInCallbackAndEnd(ChildEnd end) {
    atomic_store(&callbackChildEnd, (int)end);
    atomic_store(&callbackChild, 0);
    atomic_store(&forkInNextCallback, 1);
    for (long waited = 0; atomic_load(&callbackChild) == 0; waited += 1) {
        if (waited == kFrameWaitSeconds * 1000L) {
            fprintf(stderr, "no callback forked\n");
            return 1;
        }
        SleepMicroseconds(1000);
    }
    const pid_t child = atomic_load(&callbackChild);
    if (child < 0) {
        return 1;
    }
    char what[160];
    snprintf(what, sizeof what, "parent %s, child %s", kParentStateNames[kForkInCallback], kCallbackChildEndNames[end]);
    if (!ChildEndedCleanly(child, kChildSeconds, what)) {
        return 1;
    }
    if (!WaitForLitFrame(kFrameWaitSeconds)) {
        fprintf(stderr, "%s: the parent's frames stopped\n", what);
        return 1;
    }
    return 0;
}

/* -1 in the child, which is to return the code in *childCode from main; 0
 * for a child that ended cleanly; 1 otherwise. */
static int ForkAndEnd(ParentState state, ChildEnd end, int* childCode) {
    if (state == kForkInCallback) {
        return ForkInCallbackAndEnd(end);
    }
    if (state != kIdle) {
        /* Anywhere in a tick, or between two. */
        SleepMicroseconds(rand() % 40000);
    }
    const pid_t child = StartChild();
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        *childCode = EndChild(end);
        return -1;
    }
    char what[160];
    snprintf(what, sizeof what, "parent %s, child %s", kParentStateNames[state], kChildEndNames[end]);
    return ChildEndedCleanly(child, kChildSeconds, what) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: fork_host TARVEXLAYERS ORVOVASK [runs]\n");
        return 2;
    }
    const int runs = argc == 4 ? atoi(argv[3]) : kDefaultRuns;
    if (atexit(&EndExit) != 0) {
        return 1;
    }
    void* layers = Load(argv[1]);
    void* effects = Load(argv[2]);
    kit.initialize = LOOKUP(layers, TarvexLayersInitialize);
    kit.play = LOOKUP(layers, TarvexLayersPlayEffect);
    kit.stop = LOOKUP(layers, TarvexLayersStopEffect);
    kit.setLedPositions = LOOKUP(effects, OrvoVaskSetLedPositions);
    kit.createColorShift = LOOKUP(effects, OrvoVaskCreateColorShiftEffect);
    kit.getFrame = LOOKUP(effects, OrvoVaskGetFrame);
    kit.freeFrame = LOOKUP(effects, OrvoVaskFreeFrame);
    for (int i = 0; i < kLedCount; ++i) {
        ids[i] = i;
        cells[i] = (LedPosition){i, 0.0, 10.0 * i, 10.0, 10.0};
    }
    kit.setLedPositions(&layout);
    kit.initialize(&ReceiveColors);
    EffectHandle* effect = CreateEffect();
    if (effect == NULL) {
        return 1;
    }

    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        for (int state = kIdle; state <= kForkInCallback; ++state) {
            TarvexLayersPlay* play = NULL;
            pthread_t busyThread;
            if (state != kIdle) {
                play = kit.play(effect, 0);
                if (play == NULL || !WaitForLitFrame(kFrameWaitSeconds)) {
                    fprintf(stderr, "the parent's play gave no frame\n");
                    return 1;
                }
            }
            if (state == kPlayingWithBusyThread) {
                atomic_store(&busyThreadStops, 0);
                if (pthread_create(&busyThread, NULL, &UseExports, effect) != 0) {
                    return 1;
                }
            }
            for (int end = kReturnFromMain; end <= kPlayThenExit; ++end) {
                /* Locks the busy thread holds at the fork stay held in the
                 * child: a child that uses the kit forks from a quiet parent. */
                if (end == kPlayThenExit && state == kPlayingWithBusyThread) {
                    continue;
                }
                int childCode = 0;
                const int result = ForkAndEnd((ParentState)state, (ChildEnd)end, &childCode);
                if (result < 0) {
                    return childCode;
                }
                failures += result;
            }
            if (state == kPlayingWithBusyThread) {
                atomic_store(&busyThreadStops, 1);
                pthread_join(busyThread, NULL);
            }
            kit.stop(play);
        }
    }
    if (failures > 0) {
        fprintf(stderr, "%d of the children did not end cleanly\n", failures);
        return 1;
    }
    printf("%d runs: every child ended cleanly\n", runs);
    return 0;
}

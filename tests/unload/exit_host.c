/* A host that starts the player first and loads an effect library only
 * afterwards, plays a large effect of it and returns from main while it
 * plays, run after run:
 *
 *   exit_host TARVEXLAYERS EFFECTLIBRARY [runs]
 *
 * EFFECTLIBRARY is TarvexVask. Each run is a child process of its own; the
 * player must be stopped at exit before the effect library's static objects
 * go, however late that library was loaded. Exit code 0 when every run
 * exited cleanly with code 0; a crash or a sanitizer report in any run
 * fails it. */
#define _POSIX_C_SOURCE 200809L

#include <TarvexLayers.h>
#include <TarvexVask.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "child_process.h"
#include "lit_frames.h"
#include "loaded_library.h"

/* Large enough that a frame takes long: the exit lands inside a tick. A
 * bound on the wait for the first frame, not a timing check. */
enum { kLedCount = 300000, kFrameWaitSeconds = 60, kChildSeconds = 120, kDefaultRuns = 8 };

static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    (void)completion;
    (void)context;
    CountLitFrame(count, records);
}

/* One run, in the child: ends the process by returning from main's path. */
static void PlayThenExit(const char* layersPath, const char* effectPath) {
    void* layers = Load(layersPath);
    LOOKUP(layers, TarvexLayersInitialize)(&ReceiveColors);

    /* Loaded after the player started, so its static objects are
     * registered after the player's first exit handler. */
    void* effects = Load(effectPath);
    static LedPosition cells[kLedCount];
    static int32_t ids[kLedCount];
    for (int i = 0; i < kLedCount; ++i) {
        ids[i] = i;
        cells[i].ledId = i;
        cells[i].top = (double)(i / 1000);
        cells[i].left = (double)(i % 1000);
        cells[i].height = 1.0;
        cells[i].width = 1.0;
    }
    static LedPositions layout = {kLedCount, cells};
    LOOKUP(effects, TarvexVaskSetLedPositions)(&layout);
    RgbColor red = {255, 0, 0};
    RgbColor blue = {0, 0, 255};
    EffectHandle* gradient = LOOKUP(effects, TarvexVaskCreateGradientEffect)(kLedCount, ids, &red);
    if (gradient == NULL) {
        _exit(12);
    }
    LOOKUP(effects, TarvexVaskAddRampToGradientEffect)(gradient->effect, 600000, &blue, 1.0);
    if (LOOKUP(layers, TarvexLayersPlayEffect)(gradient, 0) == NULL) {
        _exit(13);
    }
    if (!WaitForLitFrame(kFrameWaitSeconds)) {
        _exit(14);
    }
    exit(0);
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: exit_host TARVEXLAYERS EFFECTLIBRARY [runs]\n");
        return 2;
    }
    const int runs = argc == 4 ? atoi(argv[3]) : kDefaultRuns;
    for (int run = 0; run < runs; ++run) {
        const pid_t child = StartChild();
        if (child < 0) {
            return 1;
        }
        if (child == 0) {
            PlayThenExit(argv[1], argv[2]);
        }
        char what[64];
        snprintf(what, sizeof what, "run %d of %d", run + 1, runs);
        if (!ChildEndedCleanly(child, kChildSeconds, what)) {
            return 1;
        }
    }
    printf("%d runs exited cleanly\n", runs);
    return 0;
}

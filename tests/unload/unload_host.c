/* A host that loads the three libraries at run time, creates effects of
 * both effect libraries, plays them on the layer player, and unloads
 * everything again, cycle after cycle:
 *
 *   unload_host ORVOVASK TARVEXVASK TARVEXLAYERS [cycles]
 *
 * Even cycles stop every play and wait for the final black frame before
 * unloading; odd cycles unload the player while its effects still play
 * (the player first, as its header asks). Each library must be gone after
 * its dlclose. Exit code 0 when every cycle went as expected; a hang is
 * caught by the test's timeout, a leak by the memory checker that runs
 * the host. Prints how long unloading the player took. */
#define _POSIX_C_SOURCE 200809L

#include <OrvoVask.h>
#include <TarvexLayers.h>
#include <TarvexVask.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "loaded_library.h"

#define CHECK(condition)                                                    \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            exit(1);                                                        \
        }                                                                   \
    } while (0)

/* Generous: a bound on a wait for a few 40 ms ticks under a memory
 * checker, not a timing check. */
enum { kFrameWaitSeconds = 30, kDefaultCycles = 50, kLedCount = 8 };

static const int32_t kIds[kLedCount] = {1, 2, 3, 4, 31, 43, 148, 155};
static LedPosition cells[kLedCount];
static LedPositions layout = {kLedCount, cells};

/* What the player's callback has seen, shared with the main thread. */
static pthread_mutex_t frameMutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t frameArrived = PTHREAD_COND_INITIALIZER;
static long framesSeen;
static int lastFrameBlack;

static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    int black = 1;
    for (int32_t i = 0; i < count; ++i) {
        if (records[i].r != 0 || records[i].g != 0 || records[i].b != 0) {
            black = 0;
        }
    }
    if (completion != NULL) {
        completion(context);
    }
    pthread_mutex_lock(&frameMutex);
    ++framesSeen;
    lastFrameBlack = black;
    pthread_mutex_unlock(&frameMutex);
    pthread_cond_broadcast(&frameArrived);
}

static long FramesSeen(void) {
    pthread_mutex_lock(&frameMutex);
    const long seen = framesSeen;
    pthread_mutex_unlock(&frameMutex);
    return seen;
}

/* Waits until more than `after` frames were seen and the last one is
 * black or not as asked (-1: either). */
static int WaitForFrame(long after, int black) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kFrameWaitSeconds;
    pthread_mutex_lock(&frameMutex);
    int timedOut = 0;
    while (!timedOut && !(framesSeen > after && (black < 0 || lastFrameBlack == black))) {
        timedOut = pthread_cond_timedwait(&frameArrived, &frameMutex, &deadline) != 0;
    }
    pthread_mutex_unlock(&frameMutex);
    return !timedOut;
}

static double NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

static void Unload(void* library, const char* path) {
    CHECK(dlclose(library) == 0);
    void* still = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (still != NULL) {
        fprintf(stderr, "%s stayed loaded after dlclose\n", path);
        exit(1);
    }
}

/* One cycle; returns how long unloading the player took, in ms. */
static double RunCycle(const char* orvoPath, const char* tarvexPath, const char* layersPath, int stopFirst) {
    void* orvo = Load(orvoPath);
    void* tarvex = Load(tarvexPath);
    void* layers = Load(layersPath);

    LOOKUP(orvo, OrvoVaskSetLedPositions)(&layout);
    LOOKUP(tarvex, TarvexVaskSetLedPositions)(&layout);

    RgbColor blue = {0, 0, 255};
    RgbColor red = {255, 0, 0};
    const TwoColorParameters twoColors = {1, {255, 0, 0}, {0, 255, 0}};
    EffectHandle* effects[6];
    effects[0] = LOOKUP(orvo, OrvoVaskCreateBreatheEffect)(kLedCount, kIds, &blue);
    effects[1] = LOOKUP(orvo, OrvoVaskCreateWaveEffect)(kLedCount, kIds, 2.0, 20.0, 2, 0, 0, 0);
    effects[2] = LOOKUP(orvo, OrvoVaskCreateRainEffect)(kLedCount, kIds, 1, twoColors);
    effects[3] = LOOKUP(orvo, OrvoVaskCreateColorShiftEffect)(kLedCount, kIds, 2, twoColors);
    effects[4] = LOOKUP(tarvex, TarvexVaskCreateGradientEffect)(kLedCount, kIds, &blue);
    effects[5] = LOOKUP(tarvex, TarvexVaskCreateProgressBarEffect)(kLedCount, kIds, &red, &blue);
    for (int i = 0; i < 6; ++i) {
        CHECK(effects[i] != NULL);
    }
    LOOKUP(orvo, OrvoVaskAddPointToEffect)(effects[1]->effect, 0.5, &red);
    LOOKUP(tarvex, TarvexVaskAddRampToGradientEffect)(effects[4]->effect, 500, &red, 1.0);
    LOOKUP(tarvex, TarvexVaskSetProgress)(effects[5]->effect, 60);
    for (int i = 0; i < 6; ++i) {
        Frame* frame = effects[i]->getFrame(effects[i]->effect, 250);
        CHECK(frame != NULL);
        effects[i]->freeFrame(frame);
    }

    /* The player's callback outlives every load: it is this host's. */
    LOOKUP(layers, TarvexLayersInitialize)(&ReceiveColors);
    __typeof__(&TarvexLayersPlayEffect) play = LOOKUP(layers, TarvexLayersPlayEffect);
    TarvexLayersPlay* plays[6];
    const long before = FramesSeen();
    for (int i = 0; i < 6; ++i) {
        plays[i] = play(effects[i], i % 3);
        CHECK(plays[i] != NULL);
    }
    CHECK(WaitForFrame(before + 1, 0));

    if (stopFirst) {
        __typeof__(&TarvexLayersStopEffect) stop = LOOKUP(layers, TarvexLayersStopEffect);
        for (int i = 0; i < 6; ++i) {
            stop(plays[i]);
        }
        CHECK(WaitForFrame(FramesSeen(), 1));
    }

    const double start = NowMs();
    Unload(layers, layersPath);
    const double unloadMs = NowMs() - start;
    Unload(tarvex, tarvexPath);
    Unload(orvo, orvoPath);
    return unloadMs;
}

int main(int argc, char** argv) {
    CHECK(argc == 4 || argc == 5);
    const int cycles = argc == 5 ? atoi(argv[4]) : kDefaultCycles;
    CHECK(cycles > 0);
    for (int i = 0; i < kLedCount; ++i) {
        cells[i].ledId = kIds[i];
        cells[i].top = (double)(i / 4 * 10);
        cells[i].left = (double)(i % 4 * 10);
        cells[i].height = 10.0;
        cells[i].width = 10.0;
    }

    double total = 0.0;
    double longest = 0.0;
    const double start = NowMs();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const double unloadMs = RunCycle(argv[1], argv[2], argv[3], cycle % 2 == 0);
        total += unloadMs;
        longest = unloadMs > longest ? unloadMs : longest;
    }
    printf("%d load-play-unload cycles in %.0f ms; unloading the player took %.2f ms on average, %.2f ms at most\n",
           cycles, NowMs() - start, total / cycles, longest);
    return 0;
}

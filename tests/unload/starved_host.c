/* A C host that does not link the C++ runtime: loading the kit loads it,
 * and the runtime then makes each thread's exception state at that thread's
 * first need of it, from the heap. The host replaces the C library's
 * allocator so that it can make every allocation fail:
 *
 *   starved_host exports TARVEXLAYERS ORVOVASK TARVEXVASK
 *       every allocation fails from the first call after loading on: the
 *       exports that need memory give null (or do nothing) instead of
 *       ending the process
 *   starved_host player TARVEXLAYERS ORVOVASK TARVEXVASK
 *       allocations fail at random, on every thread, while effects play:
 *       the player thread goes on (plays may end)
 *
 * Exit code 0 when the process survived and every export answered as it
 * should. */
#define _GNU_SOURCE

#include <OrvoVask.h>
#include <TarvexLayers.h>
#include <TarvexVask.h>

#include <errno.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "lit_frames.h"
#include "loaded_library.h"

/* The C library's own allocator, under the replacement. */
extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* block);

typedef enum { kSucceed, kFailAll, kFailAtRandom } AllocationMode;
static atomic_int allocationMode = kSucceed;

static int Refused(void) {
    const int mode = atomic_load_explicit(&allocationMode, memory_order_relaxed);
    if (mode == kSucceed) {
        return 0;
    }
    if (mode == kFailAll) {
        return 1;
    }
    /* A seed of every thread's own, in the executable's static TLS, which
     * itself needs no allocation. */
    static _Thread_local unsigned int seed;
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 4 == 0;
}

void* malloc(size_t size) {
    if (Refused()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    if (Refused()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    if (Refused()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
    if (Refused()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** block, size_t alignment, size_t size) {
    void* made = memalign(alignment, size);
    if (made == NULL) {
        return ENOMEM;
    }
    *block = made;
    return 0;
}

void free(void* block) { __libc_free(block); }

enum { kLedCount = 32, kPlays = 6, kRandomFailureMilliseconds = 2000, kFrameWaitSeconds = 20 };

static int32_t ids[kLedCount];
static LedPosition cells[kLedCount];
static LedPositions layout = {kLedCount, cells};
static LedPositions otherLayout = {kLedCount / 2, cells};

static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    (void)completion;
    (void)context;
    CountLitFrame(count, records);
}

static int failures;

static void Expect(int holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "starved_host: %s\n", what);
        ++failures;
    }
}

static void CheckExportsWithoutMemory(void* layers, void* orvo, void* tarvex, EffectHandle* wave) {
    RgbColor red = {255, 0, 0};
    EffectHandle* gradient = LOOKUP(tarvex, TarvexVaskCreateGradientEffect)(kLedCount, ids, &red);
    Expect(gradient != NULL, "no gradient while memory lasted");

    atomic_store(&allocationMode, kFailAll);
    Expect(LOOKUP(orvo, OrvoVaskGetFrame)(wave->effect, 500) == NULL, "a frame without memory");
    Expect(LOOKUP(orvo, OrvoVaskCreateBreatheEffect)(kLedCount, ids, &red) == NULL, "an effect without memory");
    LOOKUP(orvo, OrvoVaskSetLedPositions)(&otherLayout);
    Expect(LOOKUP(layers, TarvexLayersPlayEffect)(wave, 0) == NULL, "a play without memory");
    Expect(LOOKUP(tarvex, TarvexVaskGetFrame)(gradient == NULL ? NULL : gradient->effect, 500) == NULL,
           "a gradient frame without memory");
    atomic_store(&allocationMode, kSucceed);

    /* Nothing was lost: with memory back, the kit answers again. */
    Frame* frame = LOOKUP(orvo, OrvoVaskGetFrame)(wave->effect, 500);
    Expect(frame != NULL, "no frame once memory came back");
    LOOKUP(orvo, OrvoVaskFreeFrame)(frame);
}

static void CheckPlayerUnderRandomFailures(void* layers, void* orvo, EffectHandle* wave) {
    RgbColor blue = {0, 0, 255};
    EffectHandle* breathe = LOOKUP(orvo, OrvoVaskCreateBreatheEffect)(kLedCount, ids, &blue);
    Expect(breathe != NULL, "no breathe while memory lasted");
    if (breathe == NULL) {
        return;
    }
    TarvexLayersPlay* plays[kPlays];
    for (int i = 0; i < kPlays; ++i) {
        plays[i] = LOOKUP(layers, TarvexLayersPlayEffect)(i % 2 == 0 ? wave : breathe, i);
        Expect(plays[i] != NULL, "no play while memory lasted");
    }
    atomic_store(&allocationMode, kFailAtRandom);
    const struct timespec pause = {kRandomFailureMilliseconds / 1000, (kRandomFailureMilliseconds % 1000) * 1000000L};
    nanosleep(&pause, NULL);
    atomic_store(&allocationMode, kSucceed);
    /* Some plays may have ended on a frame that found no memory; stopping
     * them again is ignored. */
    for (int i = 0; i < kPlays; ++i) {
        LOOKUP(layers, TarvexLayersStopEffect)(plays[i]);
    }
    /* The thread is still there and plays what comes next. */
    TarvexLayersPlay* after = LOOKUP(layers, TarvexLayersPlayEffect)(breathe, 0);
    Expect(after != NULL, "no play once memory came back");
    Expect(WaitForLitFrame(kFrameWaitSeconds), "no frame once memory came back");
    LOOKUP(layers, TarvexLayersStopEffect)(after);
}

int main(int argc, char** argv) {
    if (argc != 5 || (strcmp(argv[1], "exports") != 0 && strcmp(argv[1], "player") != 0)) {
        fprintf(stderr, "usage: starved_host exports|player TARVEXLAYERS ORVOVASK TARVEXVASK\n");
        return 2;
    }
    void* layers = Load(argv[2]);
    void* orvo = Load(argv[3]);
    void* tarvex = Load(argv[4]);
    for (int i = 0; i < kLedCount; ++i) {
        ids[i] = i;
        cells[i] = (LedPosition){i, 0.0, 10.0 * i, 10.0, 10.0};
    }
    LOOKUP(orvo, OrvoVaskSetLedPositions)(&layout);
    LOOKUP(tarvex, TarvexVaskSetLedPositions)(&layout);
    LOOKUP(layers, TarvexLayersInitialize)(&ReceiveColors);
    TwoColorParameters colors = {1, {255, 0, 0}, {0, 255, 0}};
    EffectHandle* wave = LOOKUP(orvo, OrvoVaskCreateColorWaveEffect)(kLedCount, ids, 1, 0, colors);
    if (wave == NULL) {
        fprintf(stderr, "starved_host: no colour wave while memory lasted\n");
        return 1;
    }
    if (strcmp(argv[1], "exports") == 0) {
        CheckExportsWithoutMemory(layers, orvo, tarvex, wave);
    } else {
        CheckPlayerUnderRandomFailures(layers, orvo, wave);
    }
    return failures == 0 ? 0 : 1;
}

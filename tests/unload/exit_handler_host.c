/* A host that loads and unloads a small library many times over, with a
 * play and a stop while it is loaded in each cycle, and measures how much
 * the heap grew against the same cycles without plays:
 *
 *   exit_handler_host TARVEXLAYERS ORVOVASK SMALLLIBRARY [cycles]
 *
 * Each play after a load registers the player's stop at exit again; the
 * registrations must not pile up. Exit code 0 when the cycles with plays
 * grew the heap by less than kGrowthLimit bytes more than those without. */
#define _GNU_SOURCE

#include <OrvoVask.h>
#include <TarvexLayers.h>

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>

#include "loaded_library.h"

enum { kDefaultCycles = 20000, kGrowthLimit = 256 * 1024 };

static void LIGHTING_CALL IgnoreColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                       void* context) {
    (void)count;
    (void)records;
    (void)completion;
    (void)context;
}

static long long HeapInUse(void) { return (long long)mallinfo2().uordblks; }

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: exit_handler_host TARVEXLAYERS ORVOVASK SMALLLIBRARY [cycles]\n");
        return 2;
    }
    const int cycles = argc == 5 ? atoi(argv[4]) : kDefaultCycles;
    void* layers = Load(argv[1]);
    void* effects = Load(argv[2]);
    __typeof__(&TarvexLayersPlayEffect) play = LOOKUP(layers, TarvexLayersPlayEffect);
    __typeof__(&TarvexLayersStopEffect) stop = LOOKUP(layers, TarvexLayersStopEffect);
    LOOKUP(layers, TarvexLayersInitialize)(&IgnoreColors);
    static const int32_t ids[] = {1, 2, 3};
    RgbColor red = {255, 0, 0};
    EffectHandle* effect = LOOKUP(effects, OrvoVaskCreateSolidColorEffect)(3, ids, &red);
    if (effect == NULL) {
        return 1;
    }

    long long growth[2];
    for (int withPlays = 0; withPlays <= 1; ++withPlays) {
        const long long before = HeapInUse();
        for (int cycle = 0; cycle < cycles; ++cycle) {
            void* small = Load(argv[3]);
            if (withPlays) {
                TarvexLayersPlay* played = play(effect, 0);
                if (played == NULL) {
                    fprintf(stderr, "cycle %d: no play\n", cycle);
                    return 1;
                }
                stop(played);
            }
            dlclose(small);
        }
        growth[withPlays] = HeapInUse() - before;
    }
    const long long extra = growth[1] - growth[0];
    printf("%d cycles: the heap grew by %lld bytes without plays, %lld with: %lld more\n", cycles, growth[0], growth[1],
           extra);
    return extra < kGrowthLimit ? 0 : 1;
}

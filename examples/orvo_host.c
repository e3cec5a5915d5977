/* A stand-in for a host application: it lays out a strip of LEDs, creates
 * one effect of the catalogue by name and pulls its frames for about three
 * seconds at 25 frames a second, drawing them in the terminal.
 *
 *   orvo_host [--dump] [--list] [effect]
 *
 * --dump prints every frame as lines "time id r g b" instead of drawing it;
 * --list prints the effect names. The default effect is breathe. */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L
#endif

#include <OrvoVask.h>

#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

enum {
    kRows = 2,
    kColumns = 16,
    kLedCount = kRows * kColumns,
    kCellSize = 10,
    kFrameMs = 40,
    kFrameCount = 75,
};

typedef EffectHandle* (*CreateEffectFunction)(int32_t ledCount, const int32_t* ledIds);

typedef struct EffectChoice {
    const char* name;
    CreateEffectFunction create;
} EffectChoice;

static const RgbColor kCyan = {0, 170, 255};
static const RgbColor kAmber = {255, 120, 0};
static const RgbColor kRed = {255, 20, 40};

typedef EffectHandle*(LIGHTING_CALL* CreateWithColorFunction)(int32_t, const int32_t*, RgbColor*);

/* The creation functions clamp their colour in the caller's record; color
 * is this call's own copy. */
static EffectHandle* WithColor(CreateWithColorFunction create, RgbColor color, int32_t n, const int32_t* ids) {
    return create(n, ids, &color);
}

static EffectHandle* CreateBreathe(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateBreatheEffect, kCyan, n, ids); }
static EffectHandle* CreateSlowBreathe(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateSlowBreatheEffect, kCyan, n, ids); }
static EffectHandle* CreateSlowLongBreathe(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateSlowLongBreatheEffect, kCyan, n, ids); }
static EffectHandle* CreateHeartbeat(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateHeartbeatEffect, kRed, n, ids); }
static EffectHandle* CreateSingleBlink(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateSingleBlinkEffect, kAmber, n, ids); }
static EffectHandle* CreateDoubleBlink(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateDoubleBlinkEffect, kAmber, n, ids); }
static EffectHandle* CreateRapidBlink(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateRapidBlinkEffect, kAmber, n, ids); }
static EffectHandle* CreateOffBeat(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateOffBeatEffect, kCyan, n, ids); }
static EffectHandle* CreateSolidColor(int32_t n, const int32_t* ids) { return WithColor(OrvoVaskCreateSolidColorEffect, kAmber, n, ids); }

static EffectHandle* CreateAlternatingRapidBlink(int32_t n, const int32_t* ids) {
    RgbColor first = kCyan;
    RgbColor second = kAmber;
    return OrvoVaskCreateAlternatingRapidBlinkEffect(n, ids, &first, &second);
}

static EffectHandle* CreateRainbowPulse(int32_t n, const int32_t* ids) { return OrvoVaskCreateRainbowPulseEffect(n, ids, 2); }

/* One row per effect the host can show. */
static const EffectChoice kEffects[] = {
    {"breathe", CreateBreathe},
    {"slow-breathe", CreateSlowBreathe},
    {"slow-long-breathe", CreateSlowLongBreathe},
    {"heartbeat", CreateHeartbeat},
    {"single-blink", CreateSingleBlink},
    {"double-blink", CreateDoubleBlink},
    {"rapid-blink", CreateRapidBlink},
    {"alternating-rapid-blink", CreateAlternatingRapidBlink},
    {"off-beat", CreateOffBeat},
    {"rainbow-pulse", CreateRainbowPulse},
    {"solid-color", CreateSolidColor},
};

static const EffectChoice* FindEffect(const char* name) {
    for (size_t i = 0; i < sizeof kEffects / sizeof kEffects[0]; ++i) {
        if (strcmp(kEffects[i].name, name) == 0) {
            return &kEffects[i];
        }
    }
    return NULL;
}

static void ListEffects(FILE* out) {
    for (size_t i = 0; i < sizeof kEffects / sizeof kEffects[0]; ++i) {
        fprintf(out, "%s\n", kEffects[i].name);
    }
}

static void SleepMs(int ms) {
#if defined(_WIN32)
    Sleep((DWORD)ms);
#else
    struct timespec pause = {0, (long)ms * 1000000L};
    nanosleep(&pause, NULL);
#endif
}

static void DumpFrame(int32_t timeMs, const Frame* frame) {
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        printf("%d %d %d %d %d\n", (int)timeMs, (int)c->ledId, (int)c->r, (int)c->g, (int)c->b);
    }
}

/* Draws the strip as rows of two-character blocks in 24-bit colour; LEDs
 * the frame leaves out stay dark. After the first frame the cursor goes
 * back up, so the drawing stays in place. */
static void DrawFrame(const char* name, int32_t timeMs, const Frame* frame, int redraw) {
    RgbColor colors[kLedCount];
    memset(colors, 0, sizeof colors);
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        if (c->ledId >= 1 && c->ledId <= kLedCount) {
            RgbColor rgb = {c->r, c->g, c->b};
            colors[c->ledId - 1] = rgb;
        }
    }
    if (redraw) {
        printf("\x1b[%dA", kRows + 1);
    }
    printf("\r%s  %5d ms\x1b[K\n", name, (int)timeMs);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const RgbColor* c = &colors[row * kColumns + column];
            printf("\x1b[48;2;%d;%d;%dm  ", (int)c->r, (int)c->g, (int)c->b);
        }
        printf("\x1b[0m\n");
    }
    fflush(stdout);
}

int main(int argc, char** argv) {
    const char* name = "breathe";
    int dump = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--dump") == 0) {
            dump = 1;
        } else if (strcmp(argv[i], "--list") == 0) {
            ListEffects(stdout);
            return 0;
        } else if (argv[i][0] == '-') {
            fprintf(stderr, "usage: %s [--dump] [--list] [effect]\n", argv[0]);
            return 2;
        } else {
            name = argv[i];
        }
    }
    const EffectChoice* choice = FindEffect(name);
    if (choice == NULL) {
        fprintf(stderr, "unknown effect '%s'; the effects are:\n", name);
        ListEffects(stderr);
        return 2;
    }

    /* The library keeps the address of the layout, so it lives as long as
     * the program. */
    static LedPosition cells[kLedCount];
    static int32_t ids[kLedCount];
    for (int i = 0; i < kLedCount; ++i) {
        ids[i] = i + 1;
        cells[i].ledId = ids[i];
        cells[i].top = (double)(i / kColumns * kCellSize);
        cells[i].left = (double)(i % kColumns * kCellSize);
        cells[i].height = kCellSize;
        cells[i].width = kCellSize;
    }
    static LedPositions layout;
    layout.count = kLedCount;
    layout.positions = cells;
    OrvoVaskSetLedPositions(&layout);

    EffectHandle* handle = choice->create(kLedCount, ids);
    if (handle == NULL) {
        fprintf(stderr, "the library refused to create '%s'\n", name);
        return 1;
    }
    for (int i = 0; i < kFrameCount; ++i) {
        /* The host chooses the time of every frame: here, the frame's
         * place in a 25-per-second sequence. */
        const int32_t timeMs = i * kFrameMs;
        Frame* frame = handle->getFrame(handle->effect, timeMs);
        if (frame == NULL) {
            fprintf(stderr, "no frame at %d ms\n", (int)timeMs);
            return 1;
        }
        if (dump) {
            DumpFrame(timeMs, frame);
        } else {
            DrawFrame(name, timeMs, frame, i > 0);
            SleepMs(kFrameMs);
        }
        handle->freeFrame(frame);
    }
    return 0;
}

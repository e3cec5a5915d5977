/* A stand-in for a host application: it lays out a block of LEDs, creates
 * one effect of the kit by name and pulls its frames for about three
 * seconds at 25 frames a second, drawing them in the terminal.
 *
 *   orvo_host [--dump] [--list] [--layers] [effect]
 *
 * --dump prints every frame as lines "time id r g b" instead of drawing it;
 * --list prints the effect names; --layers hands the effect to the layer
 * player, on layer 1 over a dim solid colour on layer 0, and shows what the
 * player sends back. The default effect is breathe, or wave with --layers. */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L
#endif

#include <OrvoVask.h>
#include <TarvexLayers.h>
#include <TarvexVask.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#endif

/* Ten rows of nineteen 10 x 10 cells hold the ids 1..190, which covers
 * every id of the LED grid that the visor and rain effects know. */
enum {
    kRows = 10,
    kColumns = 19,
    kLedCount = kRows * kColumns,
    kCellSize = 10,
    kFrameMs = 40,
    kFrameCount = 75,
    kRunMs = kFrameMs * kFrameCount,
    kProgressFullMs = kRunMs - kFrameMs,
    kFinalFrameWaitMs = 2000,
    kWaitSliceMs = 50,
};

typedef EffectHandle* (*CreateEffectFunction)(int32_t ledCount, const int32_t* ledIds);
/* Called before each frame with the frame's time, for effects that the host
 * drives while they play. */
typedef void (*BeforeFrameFunction)(EffectHandle* handle, int32_t timeMs);

typedef struct EffectChoice {
    const char* name;
    CreateEffectFunction create;
    BeforeFrameFunction beforeFrame; /* null for most */
} EffectChoice;

static const RgbColor kCyan = {0, 170, 255};
static const RgbColor kAmber = {255, 120, 0};
static const RgbColor kRed = {255, 20, 40};
static const RgbColor kViolet = {140, 0, 255};
static const RgbColor kWhite = {255, 255, 255};
static const RgbColor kBlack = {0, 0, 0};
static const RgbColor kGreen = {0, 220, 60};
static const RgbColor kDimGrey = {30, 30, 30};
static const RgbColor kDimBlue = {0, 0, 60};

typedef EffectHandle*(LIGHTING_CALL* CreateWithColorFunction)(int32_t, const int32_t*, RgbColor*);

/* The creation functions clamp their colour in the caller's record; color
 * is this call's own copy. */
static EffectHandle* WithColor(CreateWithColorFunction create, RgbColor color, int32_t n, const int32_t* ids) {
    return create(n, ids, &color);
}

static TwoColorParameters TwoColors(RgbColor first, RgbColor second) {
    TwoColorParameters params = {1, first, second};
    return params;
}

/* Wave and ripple start without keyframes: a band from white through
 * violet to black, whose black tail lets a lower layer show through. */
static EffectHandle* WithBandColors(EffectHandle* handle) {
    if (handle != NULL) {
        RgbColor front = kWhite;
        RgbColor middle = kViolet;
        RgbColor tail = kBlack;
        OrvoVaskAddPointToEffect(handle->effect, 0.0, &front);
        OrvoVaskAddPointToEffect(handle->effect, 0.5, &middle);
        OrvoVaskAddPointToEffect(handle->effect, 1.0, &tail);
    }
    return handle;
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
static EffectHandle* CreateColorShift(int32_t n, const int32_t* ids) { return OrvoVaskCreateColorShiftEffect(n, ids, 2, TwoColors(kCyan, kRed)); }
static EffectHandle* CreateColorPulse(int32_t n, const int32_t* ids) { return OrvoVaskCreateColorPulseEffect(n, ids, 2, TwoColors(kCyan, kRed)); }

/* 4 LED units wide at 8 units a second, left to right, again every 3 s. */
static EffectHandle* CreateWave(int32_t n, const int32_t* ids) {
    return WithBandColors(OrvoVaskCreateWaveEffect(n, ids, 4.0, 8.0, 3, 0, 0, 0));
}

/* A ring 3 LED units wide reaching the corners in about 2 s. */
static EffectHandle* CreateRipple(int32_t n, const int32_t* ids) {
    return WithBandColors(OrvoVaskCreateRippleEffect(n, ids, 3.0, 6.0, 2, 0));
}

static EffectHandle* CreateRainbowWave(int32_t n, const int32_t* ids) { return OrvoVaskCreateRainbowWaveEffect(n, ids, 2, 1); }
static EffectHandle* CreateColorWave(int32_t n, const int32_t* ids) { return OrvoVaskCreateColorWaveEffect(n, ids, 2, 1, TwoColors(kCyan, kViolet)); }
static EffectHandle* CreateVisor(int32_t n, const int32_t* ids) { return OrvoVaskCreateVisorEffect(n, ids, 2, TwoColors(kRed, kAmber)); }
static EffectHandle* CreateRain(int32_t n, const int32_t* ids) { return OrvoVaskCreateRainEffect(n, ids, 2, TwoColors(kCyan, kGreen)); }
static EffectHandle* CreateSpiralRainbow(int32_t n, const int32_t* ids) { return OrvoVaskCreateSpiralRainbowEffect(n, ids, 2, 0); }

typedef struct Ramp {
    int32_t durationMs;
    RgbColor color;
    double power;
} Ramp;

/* A sunrise and sunset in one run: deep red easing in, amber easing out,
 * white, then a long fade back to black; the timeline repeats. */
static EffectHandle* CreateGradient(int32_t n, const int32_t* ids) {
    static const Ramp kSunrise[] = {
        {800, {120, 0, 0}, 2.0},
        {600, {255, 150, 0}, 0.5},
        {400, {255, 255, 255}, 1.0},
        {1200, {0, 0, 0}, 3.0},
    };
    EffectHandle* handle = WithColor(TarvexVaskCreateGradientEffect, kBlack, n, ids);
    for (size_t i = 0; handle != NULL && i < sizeof kSunrise / sizeof kSunrise[0]; ++i) {
        RgbColor color = kSunrise[i].color;
        TarvexVaskAddRampToGradientEffect(handle->effect, kSunrise[i].durationMs, &color, kSunrise[i].power);
    }
    return handle;
}

static EffectHandle* CreateProgressBar(int32_t n, const int32_t* ids) {
    RgbColor fill = kGreen;
    RgbColor empty = kDimGrey;
    return TarvexVaskCreateProgressBarEffect(n, ids, &fill, &empty);
}

/* The bar ignores the frame time: the host moves it, full at the last
 * frame. */
static void AdvanceProgress(EffectHandle* handle, int32_t timeMs) {
    const int32_t percent = timeMs >= kProgressFullMs ? 100 : timeMs * 100 / kProgressFullMs;
    TarvexVaskSetProgress(handle->effect, percent);
}

/* One row per effect the host can show. */
static const EffectChoice kEffects[] = {
    {"breathe", CreateBreathe, NULL},
    {"slow-breathe", CreateSlowBreathe, NULL},
    {"slow-long-breathe", CreateSlowLongBreathe, NULL},
    {"heartbeat", CreateHeartbeat, NULL},
    {"single-blink", CreateSingleBlink, NULL},
    {"double-blink", CreateDoubleBlink, NULL},
    {"rapid-blink", CreateRapidBlink, NULL},
    {"alternating-rapid-blink", CreateAlternatingRapidBlink, NULL},
    {"off-beat", CreateOffBeat, NULL},
    {"rainbow-pulse", CreateRainbowPulse, NULL},
    {"solid-color", CreateSolidColor, NULL},
    {"color-shift", CreateColorShift, NULL},
    {"color-pulse", CreateColorPulse, NULL},
    {"wave", CreateWave, NULL},
    {"rainbow-wave", CreateRainbowWave, NULL},
    {"color-wave", CreateColorWave, NULL},
    {"ripple", CreateRipple, NULL},
    {"visor", CreateVisor, NULL},
    {"rain", CreateRain, NULL},
    {"spiral-rainbow", CreateSpiralRainbow, NULL},
    {"gradient", CreateGradient, NULL},
    {"progress-bar", CreateProgressBar, AdvanceProgress},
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
    struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&pause, NULL);
#endif
}

/* Milliseconds of a clock that never goes back. */
static int64_t MonotonicMs(void) {
#if defined(_WIN32)
    return (int64_t)GetTickCount64();
#else
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
#endif
}

static void DumpFrame(int32_t timeMs, const Frame* frame) {
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        printf("%d %d %d %d %d\n", (int)timeMs, (int)c->ledId, (int)c->r, (int)c->g, (int)c->b);
    }
}

/* Draws the layout as rows of two-character blocks in 24-bit colour; LEDs
 * the frame leaves out stay dark. An id that comes twice (the progress bar
 * also lights the LEDs of the fixed groups at default positions beside the
 * layout) is drawn with its first record. After the first frame the cursor
 * goes back up, so the drawing stays in place. */
static void DrawFrame(const char* name, int32_t timeMs, const Frame* frame, int redraw) {
    RgbColor colors[kLedCount];
    unsigned char seen[kLedCount];
    memset(colors, 0, sizeof colors);
    memset(seen, 0, sizeof seen);
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        if (c->ledId >= 1 && c->ledId <= kLedCount && !seen[c->ledId - 1]) {
            RgbColor rgb = {c->r, c->g, c->b};
            colors[c->ledId - 1] = rgb;
            seen[c->ledId - 1] = 1;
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

static void ShowFrame(int dump, const char* name, int32_t timeMs, const Frame* frame, int redraw) {
    if (dump) {
        DumpFrame(timeMs, frame);
    } else {
        DrawFrame(name, timeMs, frame, redraw);
    }
}

/* Pulls the effect's frames itself, choosing the time of every frame. */
static int PullFrames(const EffectChoice* choice, EffectHandle* handle, int dump) {
    for (int i = 0; i < kFrameCount; ++i) {
        /* The frame's place in a 25-per-second sequence. */
        const int32_t timeMs = i * kFrameMs;
        if (choice->beforeFrame != NULL) {
            choice->beforeFrame(handle, timeMs);
        }
        Frame* frame = handle->getFrame(handle->effect, timeMs);
        if (frame == NULL) {
            /* Nothing more to show: the effect has ended. */
            break;
        }
        ShowFrame(dump, choice->name, timeMs, frame, i > 0);
        handle->freeFrame(frame);
        if (!dump) {
            SleepMs(kFrameMs);
        }
    }
    return 0;
}

/* The colours the player last sent, handed from its thread to the main
 * thread. The player frees its records when the callback returns, so the
 * callback copies them here. */
typedef struct ReceivedFrame {
    uint64_t sequence; /* frames received so far */
    int32_t timeMs;    /* arrival, from the start of the plays */
    int32_t count;
    LedColor records[kLedCount];
} ReceivedFrame;

static struct {
#if defined(_WIN32)
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE arrived;
#else
    pthread_mutex_t lock;
    pthread_cond_t arrived;
#endif
    int64_t startMs;
    ReceivedFrame latest;
} mailbox;

/* Before the player starts; never closed, since the player thread may still
 * be running at exit. */
static void OpenMailbox(void) {
#if defined(_WIN32)
    InitializeCriticalSection(&mailbox.lock);
    InitializeConditionVariable(&mailbox.arrived);
#else
    pthread_mutex_init(&mailbox.lock, NULL);
    pthread_cond_init(&mailbox.arrived, NULL);
#endif
    mailbox.startMs = MonotonicMs();
}

static void LockMailbox(void) {
#if defined(_WIN32)
    EnterCriticalSection(&mailbox.lock);
#else
    pthread_mutex_lock(&mailbox.lock);
#endif
}

static void UnlockMailbox(void) {
#if defined(_WIN32)
    LeaveCriticalSection(&mailbox.lock);
#else
    pthread_mutex_unlock(&mailbox.lock);
#endif
}

/* Waits at most ms for a signal, with the lock held. */
static void WaitInMailbox(int ms) {
#if defined(_WIN32)
    SleepConditionVariableCS(&mailbox.arrived, &mailbox.lock, (DWORD)ms);
#else
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += (long)ms * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    pthread_cond_timedwait(&mailbox.arrived, &mailbox.lock, &until);
#endif
}

static void SignalMailbox(void) {
#if defined(_WIN32)
    WakeConditionVariable(&mailbox.arrived);
#else
    pthread_cond_signal(&mailbox.arrived);
#endif
}

/* Runs on the player thread. */
static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    (void)completion;
    (void)context;
    const int32_t kept = count < kLedCount ? count : kLedCount;
    LockMailbox();
    mailbox.latest.sequence += 1;
    mailbox.latest.timeMs = (int32_t)(MonotonicMs() - mailbox.startMs);
    mailbox.latest.count = kept;
    if (kept > 0) {
        memcpy(mailbox.latest.records, records, (size_t)kept * sizeof records[0]);
    }
    SignalMailbox();
    UnlockMailbox();
}

static int32_t ElapsedMs(void) { return (int32_t)(MonotonicMs() - mailbox.startMs); }

/* Copies the first frame after sequence `after` into out; 0 when none came
 * by deadlineMs (from the start of the plays). */
static int WaitForFrame(uint64_t after, int32_t deadlineMs, ReceivedFrame* out) {
    int received = 0;
    LockMailbox();
    for (;;) {
        if (mailbox.latest.sequence != after) {
            *out = mailbox.latest;
            received = 1;
            break;
        }
        const int32_t left = deadlineMs - ElapsedMs();
        if (left <= 0) {
            break;
        }
        WaitInMailbox(left < kWaitSliceMs ? left : kWaitSliceMs);
    }
    UnlockMailbox();
    return received;
}

static int IsAllBlack(const ReceivedFrame* frame) {
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        if (c->r != 0 || c->g != 0 || c->b != 0) {
            return 0;
        }
    }
    return frame->count > 0;
}

static void ShowReceived(int dump, const char* name, ReceivedFrame* received, int redraw) {
    Frame frame = {received->count, received->count > 0 ? received->records : NULL};
    ShowFrame(dump, name, received->timeMs, &frame, redraw);
}

/* Hands the effect to the layer player over a dim solid colour and shows
 * what the player sends, for the run and then until the all-black frame
 * that follows the last stop. */
static int PlayThroughLayers(const EffectChoice* choice, EffectHandle* handle, int dump, const int32_t* ids) {
    EffectHandle* ground = WithColor(OrvoVaskCreateSolidColorEffect, kDimBlue, kLedCount, ids);
    if (ground == NULL) {
        return 1;
    }
    OpenMailbox();
    TarvexLayersInitialize(ReceiveColors);
    TarvexLayersPlay* below = TarvexLayersPlayEffect(ground, 0);
    TarvexLayersPlay* above = TarvexLayersPlayEffect(handle, 1);
    if (below == NULL || above == NULL) {
        fprintf(stderr, "the layer player refused the plays\n");
        return 1;
    }

    static ReceivedFrame shown;
    uint64_t seen = 0;
    while (ElapsedMs() < kRunMs) {
        if (choice->beforeFrame != NULL) {
            choice->beforeFrame(handle, ElapsedMs());
        }
        if (WaitForFrame(seen, kRunMs, &shown)) {
            ShowReceived(dump, choice->name, &shown, seen > 0);
            seen = shown.sequence;
        }
    }

    /* The upper layer goes first, so no frame in between is all black. */
    TarvexLayersStopEffect(above);
    TarvexLayersStopEffect(below);
    const int32_t deadlineMs = ElapsedMs() + kFinalFrameWaitMs;
    while (WaitForFrame(seen, deadlineMs, &shown)) {
        ShowReceived(dump, choice->name, &shown, seen > 0);
        seen = shown.sequence;
        if (IsAllBlack(&shown)) {
            return 0;
        }
    }
    fprintf(stderr, "no final black frame within %d ms\n", (int)kFinalFrameWaitMs);
    return 1;
}

static void PrintUsage(const char* program) {
    fprintf(stderr, "usage: %s [--dump] [--list] [--layers] [effect]\n", program);
}

int main(int argc, char** argv) {
    const char* name = NULL;
    int dump = 0;
    int layers = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--dump") == 0) {
            dump = 1;
        } else if (strcmp(argv[i], "--layers") == 0) {
            layers = 1;
        } else if (strcmp(argv[i], "--list") == 0) {
            ListEffects(stdout);
            return 0;
        } else if (argv[i][0] == '-') {
            PrintUsage(argv[0]);
            return 2;
        } else {
            name = argv[i];
        }
    }
    if (name == NULL) {
        name = layers ? "wave" : "breathe";
    }
    const EffectChoice* choice = FindEffect(name);
    if (choice == NULL) {
        fprintf(stderr, "unknown effect '%s'; the effects are:\n", name);
        ListEffects(stderr);
        return 2;
    }

    /* The libraries keep the address of the layout, so it lives as long as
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
    TarvexVaskSetLedPositions(&layout);

    EffectHandle* handle = choice->create(kLedCount, ids);
    if (handle == NULL) {
        fprintf(stderr, "the library refused to create '%s'\n", name);
        return 1;
    }
    return layers ? PlayThroughLayers(choice, handle, dump, ids) : PullFrames(choice, handle, dump);
}

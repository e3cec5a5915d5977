/* A stand-in for a host application: it lays out the LEDs of a device,
 * creates one effect of the kit by name and pulls its frames for about
 * three seconds at 25 frames a second, drawing them in the terminal.
 * PrintUsage below says what the arguments do. */
#include <OrvoVask.h>
#include <TarvexLayers.h>
#include <TarvexVask.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "device_grid.h"
#include "host_platform.h"

enum {
    kLedCount = kDeviceLedCount,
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

static EffectHandle* CreateBreathe(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateBreatheEffect, kCyan, n, ids);
}
static EffectHandle* CreateSlowBreathe(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateSlowBreatheEffect, kCyan, n, ids);
}
static EffectHandle* CreateSlowLongBreathe(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateSlowLongBreatheEffect, kCyan, n, ids);
}
static EffectHandle* CreateHeartbeat(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateHeartbeatEffect, kRed, n, ids);
}
static EffectHandle* CreateSingleBlink(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateSingleBlinkEffect, kAmber, n, ids);
}
static EffectHandle* CreateDoubleBlink(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateDoubleBlinkEffect, kAmber, n, ids);
}
static EffectHandle* CreateRapidBlink(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateRapidBlinkEffect, kAmber, n, ids);
}
static EffectHandle* CreateOffBeat(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateOffBeatEffect, kCyan, n, ids);
}
static EffectHandle* CreateSolidColor(int32_t n, const int32_t* ids) {
    return WithColor(OrvoVaskCreateSolidColorEffect, kAmber, n, ids);
}

static EffectHandle* CreateAlternatingRapidBlink(int32_t n, const int32_t* ids) {
    RgbColor first = kCyan;
    RgbColor second = kAmber;
    return OrvoVaskCreateAlternatingRapidBlinkEffect(n, ids, &first, &second);
}

static EffectHandle* CreateRainbowPulse(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateRainbowPulseEffect(n, ids, 2);
}
static EffectHandle* CreateColorShift(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateColorShiftEffect(n, ids, 2, TwoColors(kCyan, kRed));
}
static EffectHandle* CreateColorPulse(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateColorPulseEffect(n, ids, 2, TwoColors(kCyan, kRed));
}

/* 4 LED units wide at 8 units a second, left to right, again every 3 s. */
static EffectHandle* CreateWave(int32_t n, const int32_t* ids) {
    return WithBandColors(OrvoVaskCreateWaveEffect(n, ids, 4.0, 8.0, 3, 0, 0, 0));
}

/* A ring 3 LED units wide reaching the corners in about 2 s. */
static EffectHandle* CreateRipple(int32_t n, const int32_t* ids) {
    return WithBandColors(OrvoVaskCreateRippleEffect(n, ids, 3.0, 6.0, 2, 0));
}

static EffectHandle* CreateRainbowWave(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateRainbowWaveEffect(n, ids, 2, 1);
}
static EffectHandle* CreateColorWave(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateColorWaveEffect(n, ids, 2, 1, TwoColors(kCyan, kViolet));
}
static EffectHandle* CreateVisor(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateVisorEffect(n, ids, 2, TwoColors(kRed, kAmber));
}
static EffectHandle* CreateRain(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateRainEffect(n, ids, 2, TwoColors(kCyan, kGreen));
}
static EffectHandle* CreateSpiralRainbow(int32_t n, const int32_t* ids) {
    return OrvoVaskCreateSpiralRainbowEffect(n, ids, 2, 0);
}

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

/* The kit gives LEDs of its fixed groups default positions beside the
 * layout as well, which would stretch the bar beyond the device's cells:
 * the bar leaves them out, and they stay dark. */
static EffectHandle* CreateProgressBar(int32_t n, const int32_t* ids) {
    int32_t barIds[kLedCount];
    int32_t count = 0;
    for (int32_t i = 0; i < n && count < kLedCount; ++i) {
        if (!IsFixedGroupLed(ids[i])) {
            barIds[count++] = ids[i];
        }
    }
    RgbColor fill = kGreen;
    RgbColor empty = kDimGrey;
    return TarvexVaskCreateProgressBarEffect(count, barIds, &fill, &empty);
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

/* How frames are shown, fixed by the arguments and the terminal. */
typedef struct Output {
    int dump;    /* lines of numbers instead of a drawing */
    int color;   /* 24-bit colour escapes */
    int inPlace; /* the cursor goes back up to redraw */
} Output;

static void DumpFrame(int32_t timeMs, const Frame* frame) {
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        printf("%d %d %d %d %d\n", (int)timeMs, (int)c->ledId, (int)c->r, (int)c->g, (int)c->b);
    }
}

/* Two characters per cell: a background colour, or without colour a shade
 * for the brightest channel. */
static void DrawCell(const Output* out, const RgbColor* c) {
    static const char kShades[] = " .:-=+*#%@";
    if (out->color) {
        printf("\x1b[48;2;%d;%d;%dm  ", (int)c->r, (int)c->g, (int)c->b);
        return;
    }
    int brightest = c->r > c->g ? c->r : c->g;
    brightest = brightest > c->b ? brightest : c->b;
    const char shade = kShades[brightest * (int)(sizeof kShades - 2) / 255];
    printf("%c%c", shade, shade);
}

/* Draws the device's grid, each cell in the colour of the first record of
 * one of its LEDs; cells without a record stay dark. */
static void DrawFrame(const Output* out, const char* name, int32_t timeMs, const Frame* frame, int redraw) {
    RgbColor colors[kGridRows * kGridColumns];
    unsigned char seen[kGridRows * kGridColumns];
    memset(colors, 0, sizeof colors);
    memset(seen, 0, sizeof seen);
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor* c = &frame->records[i];
        const int cell = DeviceCellOf(c->ledId);
        if (cell >= 0 && !seen[cell]) {
            RgbColor rgb = {c->r, c->g, c->b};
            colors[cell] = rgb;
            seen[cell] = 1;
        }
    }
    if (redraw && out->inPlace) {
        printf("\x1b[%dA\r", kGridRows + 1);
    }
    printf("%s  %5d ms%s\n", name, (int)timeMs, out->inPlace ? "\x1b[K" : "");
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            DrawCell(out, &colors[row * kGridColumns + column]);
        }
        printf("%s\n", out->color ? "\x1b[0m" : "");
    }
    fflush(stdout);
}

static void ShowFrame(const Output* out, const char* name, int32_t timeMs, const Frame* frame, int redraw) {
    if (out->dump) {
        DumpFrame(timeMs, frame);
    } else {
        DrawFrame(out, name, timeMs, frame, redraw);
    }
}

/* Pulls the effect's frames itself, choosing the time of every frame. */
static int PullFrames(const EffectChoice* choice, EffectHandle* handle, const Output* out) {
    if (out->dump) {
        printf("# time id r g b, time: the effect time of the frame in ms\n");
    }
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
        ShowFrame(out, choice->name, timeMs, frame, i > 0);
        handle->freeFrame(frame);
        if (!out->dump) {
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

/* Guarded by the host lock. */
static struct {
    int64_t startMs;
    ReceivedFrame latest;
} mailbox;

static void OpenMailbox(void) {
    OpenHostLock();
    mailbox.startMs = MonotonicMs();
}

/* Runs on the player thread. */
static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    (void)completion;
    (void)context;
    const int32_t kept = count < kLedCount ? count : kLedCount;
    LockHost();
    mailbox.latest.sequence += 1;
    mailbox.latest.timeMs = (int32_t)(MonotonicMs() - mailbox.startMs);
    mailbox.latest.count = kept;
    if (kept > 0) {
        memcpy(mailbox.latest.records, records, (size_t)kept * sizeof records[0]);
    }
    Signal();
    UnlockHost();
}

static int32_t ElapsedMs(void) { return (int32_t)(MonotonicMs() - mailbox.startMs); }

/* Copies the first frame after sequence `after` into out; 0 when none came
 * by deadlineMs (from the start of the plays). */
static int WaitForFrame(uint64_t after, int32_t deadlineMs, ReceivedFrame* out) {
    int received = 0;
    LockHost();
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
        WaitForSignal(left < kWaitSliceMs ? left : kWaitSliceMs);
    }
    UnlockHost();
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

static void ShowReceived(const Output* out, const char* name, ReceivedFrame* received, int redraw) {
    Frame frame = {received->count, received->count > 0 ? received->records : NULL};
    ShowFrame(out, name, received->timeMs, &frame, redraw);
}

/* Hands the effect to the layer player over a dim solid colour and shows
 * what the player sends, for the run and then until the all-black frame
 * that follows the last stop. */
static int PlayThroughLayers(const EffectChoice* choice, EffectHandle* handle, const Output* out, const int32_t* ids) {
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
    if (out->dump) {
        printf("# time id r g b, time: when the player's frame arrived, in ms from the start of the plays\n");
    }
    while (ElapsedMs() < kRunMs) {
        if (choice->beforeFrame != NULL) {
            choice->beforeFrame(handle, ElapsedMs());
        }
        if (WaitForFrame(seen, kRunMs, &shown)) {
            ShowReceived(out, choice->name, &shown, seen > 0);
            seen = shown.sequence;
        }
    }

    /* The upper layer goes first, so no frame in between is all black. */
    TarvexLayersStopEffect(above);
    TarvexLayersStopEffect(below);
    const int32_t deadlineMs = ElapsedMs() + kFinalFrameWaitMs;
    while (WaitForFrame(seen, deadlineMs, &shown)) {
        ShowReceived(out, choice->name, &shown, seen > 0);
        seen = shown.sequence;
        if (IsAllBlack(&shown)) {
            return 0;
        }
    }
    fprintf(stderr, "no final black frame within %d ms\n", (int)kFinalFrameWaitMs);
    return 1;
}

static void PrintUsage(FILE* out, const char* program) {
    fprintf(out,
            "usage: %s [--dump] [--layers] [effect]\n"
            "       %s --list\n"
            "       %s --help\n"
            "\n"
            "Lays out the LEDs of a device on the kit's LED grid, creates one effect\n"
            "and shows its frames for three seconds, 25 a second.\n"
            "\n"
            "  effect    the effect to show: breathe by default, wave with --layers\n"
            "  --dump    print the frames as lines \"time id r g b\" after a header line\n"
            "            instead of drawing them\n"
            "  --layers  play the effect through the layer player on layer 1, over a\n"
            "            dim solid colour on layer 0, and show what the player sends\n"
            "            (the time is then when a frame arrived, not the effect time)\n"
            "  --list    print the names of the effects and exit\n"
            "  --help    print this help and exit\n"
            "\n"
            "The drawing is in colour on a terminal unless NO_COLOR is set.\n"
            "Exit status: 0 done, 1 the kit refused the effect, 2 bad arguments.\n",
            program, program, program);
}

/* Whether colour escapes may be written: only to a terminal, and never
 * when NO_COLOR is set to anything but the empty string. */
static int UseColor(void) {
    const char* noColor = getenv("NO_COLOR");
    return StdoutIsTerminal() && (noColor == NULL || noColor[0] == '\0');
}

typedef struct Arguments {
    const char* name; /* null: the default effect */
    int dump;
    int layers;
    int list;
    int help;
} Arguments;

/* Reads every argument before anything runs, so that a bad one is an
 * error wherever it stands. Returns 0 or the exit status 2. */
static int ParseArguments(int argc, char** argv, Arguments* args) {
    memset(args, 0, sizeof *args);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (strcmp(arg, "--dump") == 0) {
            args->dump = 1;
        } else if (strcmp(arg, "--layers") == 0) {
            args->layers = 1;
        } else if (strcmp(arg, "--list") == 0) {
            args->list = 1;
        } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            args->help = 1;
        } else if (arg[0] == '-') {
            fprintf(stderr, "%s: unknown option '%s'\n", argv[0], arg);
            return 2;
        } else if (args->name != NULL) {
            fprintf(stderr, "%s: one effect at a time, not '%s' and '%s'\n", argv[0], args->name, arg);
            return 2;
        } else {
            args->name = arg;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    Arguments args;
    if (ParseArguments(argc, argv, &args) != 0) {
        fprintf(stderr, "usage: %s [--dump] [--layers] [effect] | --list | --help\n", argv[0]);
        return 2;
    }
    if (args.help) {
        PrintUsage(stdout, argv[0]);
        return 0;
    }
    if (args.list) {
        ListEffects(stdout);
        return 0;
    }
    const char* name = args.name != NULL ? args.name : args.layers ? "wave" : "breathe";
    const EffectChoice* choice = FindEffect(name);
    if (choice == NULL) {
        fprintf(stderr, "%s: unknown effect '%s'; the effects are:\n", argv[0], name);
        ListEffects(stderr);
        return 2;
    }
    Output out = {args.dump, 0, 0};
    if (!args.dump) {
        out.color = UseColor();
        out.inPlace = StdoutIsTerminal();
    }

    static int32_t ids[kLedCount];
    const LedPositions* layout = BuildDeviceLayout(ids);
    OrvoVaskSetLedPositions(layout);
    TarvexVaskSetLedPositions(layout);

    EffectHandle* handle = choice->create(kLedCount, ids);
    if (handle == NULL) {
        fprintf(stderr, "the library refused to create '%s'\n", name);
        return 1;
    }
    return args.layers ? PlayThroughLayers(choice, handle, &out, ids) : PullFrames(choice, handle, &out);
}

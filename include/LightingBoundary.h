/* Records shared by every library of the kit and by its hosts.
 *
 * The layouts below are the binary contract with hosts and with the layer
 * player: 64-bit pointers, little-endian integers, IEEE 754 doubles. Each
 * record carries static assertions on its size and field offsets where
 * the language has them (C11 and later, C++11 and later); the headers also
 * compile as C99. LightingKitVersion.h, included here, gives the kit's
 * version as LIGHTING_KIT_VERSION_MAJOR, _MINOR, _PATCH, _STRING and
 * LIGHTING_KIT_VERSION.
 *
 * LED ids with fixed meanings. The kit knows the device's LEDs by id:
 * - The LED groups 1 (ids 148 to 151, 189, 190), 3 (152, 153) and 4 (155
 *   to 169). An effect that places its LEDs (wave, ripple, spiral rainbow,
 *   progress bar) and includes any LED of a group also gets default
 *   positions for the whole group, placed against the box of the host's
 *   LED centres: group 1 30 units below it at its right edge, group 3 60
 *   units below it, group 4 10 units to its right, each whether or not
 *   the host places those ids too. In a
 *   host layout that uses these ids, the wave, ripple and spiral measure a
 *   layout box grown by the defaults, and the progress bar counts such an
 *   LED twice (the host's record and the default one, so its extent reaches
 *   beyond the host's cells and the LED may get two records of different
 *   colours in one frame).
 * - The LED grid of the visor and rain effects: 188 ids, 1 to 190 but 71
 *   and 112, each in a fixed row (0 to 8) and column (0 to 31) of the
 *   device, whatever the host's positions. Those effects light only these
 *   ids, never 72, 97, 133, 134, 135 and 136; the visor picks its rows
 *   from the grid, the rain drops fall down the grid's columns, and both
 *   move over the host's positions, so they look right on a host layout
 *   that puts each id in its grid cell.
 * - The spiral rainbow turns around the centre of LEDs 31 and 43.
 *
 * Running out of memory. An export that runs out of memory answers null or
 * does nothing, and leaves its effect as it was (a random colour drawn for
 * it may stay drawn from the shared sequence). The C++ runtime keeps
 * each thread's exception state in memory of its own, which, where the
 * host does not link the C++ runtime itself (a C host loading the kit, a
 * Python host), is made at the thread's first need: the kit makes it as
 * each library loads (for the loading thread), when the player thread
 * starts, and at each thread's every call into the kit. What remains is a
 * host thread whose very first call into the kit, or a load of a library,
 * finds memory already exhausted: the C library then ends the process. */
#ifndef LIGHTING_BOUNDARY_H
#define LIGHTING_BOUNDARY_H

#include <stddef.h>
#include <stdint.h>

#include "LightingKitVersion.h"

/* Calling convention of every export and callback. x86-64 has one
 * convention per platform; the macro makes the choice visible. */
#if defined(_WIN32)
#define LIGHTING_CALL __cdecl
#define LIGHTING_EXPORT __declspec(dllexport)
#define LIGHTING_IMPORT __declspec(dllimport)
#else
#define LIGHTING_CALL
#define LIGHTING_EXPORT __attribute__((visibility("default")))
#define LIGHTING_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A colour argument. Exports clamp each channel to 0..255 in place. */
typedef struct RgbColor {
    int32_t r;
    int32_t g;
    int32_t b;
} RgbColor;

/* Two colours for the effects that can also draw random ones. Passed by
 * value; each export clamps its own copy. */
typedef struct TwoColorParameters {
    int32_t flag; /* 0: random colours; otherwise first and second */
    RgbColor first;
    RgbColor second;
} TwoColorParameters;

/* One LED's rectangle in the host's length unit; y grows downwards. The
 * LED's point is its centre. The wave, ripple and rain measure widths and
 * speeds in LED units: the typical LED size of the whole layout (the
 * smaller of the geometric means of all heights and of all widths),
 * truncated to whole host units, so a layout of LEDs below one unit in
 * size has an LED unit of 0 and its waves do not move.
 * Coordinates should be finite. A NaN coordinate puts its LED at distance
 * 0 from a wave's origin, so it lights with the origin; a progress bar
 * never fills it. An infinite one moves the LED out of every wave and
 * stretches a progress bar's extent to infinity, so the bar fills its
 * other LEDs at any percentage above 0. */
typedef struct LedPosition {
    int32_t ledId;
    /* 4 bytes of padding, never read */
    double top;
    double left;
    double height;
    double width;
} LedPosition;

/* The host's layout. The libraries keep the address of this block, not a
 * copy: the host keeps it alive and unchanged until it hands over another
 * one or unloads the library. */
typedef struct LedPositions {
    int32_t count;
    const LedPosition* positions;
} LedPositions;

/* One LED of a frame, alpha already multiplied in. */
typedef struct LedColor {
    int32_t ledId;
    int32_t r;
    int32_t g;
    int32_t b;
} LedColor;

/* A frame: allocated by an effect library's frame function and released
 * only by the same library's free function. records is null when count
 * is 0. */
typedef struct Frame {
    int32_t count;
    LedColor* records;
} Frame;

/* The frame function of an effect library: (effect, time in ms). Null for
 * a negative time or an effect the library does not know.
 *
 * Every caller, host or layer player, calls through exactly this type.
 * The layer player computes a 64-bit elapsed time and passes its low 32
 * bits as a signed value (two's complement); on x86-64 (System V and
 * Windows) that is what the callee would read from the register anyway, so
 * a play still ends when its elapsed time reaches 2^31 ms, while no call
 * ever goes through a mismatched function type. */
typedef Frame*(LIGHTING_CALL* EffectGetFrameFunction)(void* effect, int32_t timeMs);

/* The release function of an effect library; null is ignored. */
typedef void(LIGHTING_CALL* EffectFreeFrameFunction)(Frame* frame);

/* What every creation function returns: the effect and its library's frame
 * and free functions. Owned by that library until it unloads. */
typedef struct EffectHandle {
    void* effect;
    EffectGetFrameFunction getFrame;
    EffectFreeFrameFunction freeFrame;
} EffectHandle;

#ifdef __cplusplus
} /* extern "C" */
#endif

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#if !defined(__cplusplus) && __STDC_VERSION__ < 202311L
#include <assert.h> /* static_assert is a keyword from C23 on */
#endif
static_assert(sizeof(RgbColor) == 12, "RgbColor is 12 bytes");
static_assert(offsetof(RgbColor, g) == 4 && offsetof(RgbColor, b) == 8, "RgbColor layout");
static_assert(sizeof(TwoColorParameters) == 28 && offsetof(TwoColorParameters, first) == 4 &&
                  offsetof(TwoColorParameters, second) == 16,
              "TwoColorParameters layout");
static_assert(sizeof(LedPosition) == 40, "LedPosition is 40 bytes");
static_assert(offsetof(LedPosition, top) == 8 && offsetof(LedPosition, left) == 16 &&
                  offsetof(LedPosition, height) == 24 && offsetof(LedPosition, width) == 32,
              "LedPosition layout");
static_assert(sizeof(LedPositions) == 16 && offsetof(LedPositions, positions) == 8, "LedPositions layout");
static_assert(sizeof(LedColor) == 16 && offsetof(LedColor, r) == 4 && offsetof(LedColor, g) == 8 &&
                  offsetof(LedColor, b) == 12,
              "LedColor layout");
static_assert(sizeof(Frame) == 16 && offsetof(Frame, records) == 8, "Frame layout");
static_assert(sizeof(EffectHandle) == 24 && offsetof(EffectHandle, getFrame) == 8 &&
                  offsetof(EffectHandle, freeFrame) == 16,
              "EffectHandle layout");
#endif

#endif /* LIGHTING_BOUNDARY_H */

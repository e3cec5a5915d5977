/* Records shared by every library of the kit and by its hosts.
 *
 * The layouts below are the binary contract with hosts and with the layer
 * player: 64-bit pointers, little-endian integers, IEEE 754 doubles. Each
 * record carries static assertions on its size and field offsets. */
#ifndef LIGHTING_BOUNDARY_H
#define LIGHTING_BOUNDARY_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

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

/* One LED's rectangle in the host's length unit; y grows downwards. */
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
typedef Frame* (LIGHTING_CALL* EffectGetFrameFunction)(void* effect, int32_t timeMs);

/* The release function of an effect library; null is ignored. */
typedef void (LIGHTING_CALL* EffectFreeFrameFunction)(Frame* frame);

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

static_assert(sizeof(RgbColor) == 12, "RgbColor is 12 bytes");
static_assert(offsetof(RgbColor, g) == 4 && offsetof(RgbColor, b) == 8, "RgbColor layout");
static_assert(sizeof(LedPosition) == 40, "LedPosition is 40 bytes");
static_assert(offsetof(LedPosition, top) == 8 && offsetof(LedPosition, left) == 16 &&
                  offsetof(LedPosition, height) == 24 && offsetof(LedPosition, width) == 32,
              "LedPosition layout");
static_assert(sizeof(LedPositions) == 16 && offsetof(LedPositions, positions) == 8,
              "LedPositions layout");
static_assert(sizeof(LedColor) == 16 && offsetof(LedColor, r) == 4 &&
                  offsetof(LedColor, g) == 8 && offsetof(LedColor, b) == 12,
              "LedColor layout");
static_assert(sizeof(Frame) == 16 && offsetof(Frame, records) == 8, "Frame layout");
static_assert(sizeof(EffectHandle) == 24 && offsetof(EffectHandle, getFrame) == 8 &&
                  offsetof(EffectHandle, freeFrame) == 16,
              "EffectHandle layout");

#endif /* LIGHTING_BOUNDARY_H */

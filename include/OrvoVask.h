/* OrvoVask: the effect catalogue.
 *
 * Every creation function takes the effect's LED ids first and returns the
 * effect's handle, or null when ledCount <= 0, ledIds is null or a colour
 * pointer is null. Colour arguments are clamped to 0..255 in the caller's
 * record. Effects live until the library unloads; no function deletes one.
 *
 * The exports may be called from any thread. Calls on one effect (frames,
 * keyframe additions, the position broadcast) are serialised inside the
 * library. No function reports an error other than by a null result or by
 * doing nothing. */
#ifndef ORVOVASK_H
#define ORVOVASK_H

#include "LightingBoundary.h"

#if defined(ORVOVASK_BUILDING)
#define ORVOVASK_API LIGHTING_EXPORT
#else
#define ORVOVASK_API LIGHTING_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Two colours for the effects that can also draw random ones. Passed by
 * value; each export clamps its own copy. */
typedef struct TwoColorParameters {
    int32_t flag; /* 0: random colours; otherwise first and second */
    RgbColor first;
    RgbColor second;
} TwoColorParameters;

/* Speeds: 0 slow, 1 medium, 2 fast; any other value acts as medium, except
 * in the rainbow pulse, where it acts as slow.
 * Directions of the colour and rainbow waves: 0, 1, 2, 3 are 180, 0, 90 and
 * 270 degrees (0 points right, 90 up); any other value acts as 1. */

/* Keyframe effects: every LED shows the same colour, repeating with a
 * fixed period. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateBreatheEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSlowBreatheEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSlowLongBreatheEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateHeartbeatEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSingleBlinkEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateDoubleBlinkEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRapidBlinkEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateAlternatingRapidBlinkEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color1, RgbColor* color2);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateOffBeatEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowPulseEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed);

/* One constant colour; frames are empty until LED positions are set. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSolidColorEffect(int32_t ledCount, const int32_t* ledIds, RgbColor* color);

/* Colour shift and colour pulse between two colours, pass after pass. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorShiftEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, TwoColorParameters params);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorPulseEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, TwoColorParameters params);

/* A band of the effect's keyframes moving across the layout. width is in
 * LED units, speed in LED units per second, seconds the duration, angle in
 * degrees, centered non-zero to start from the middle, repeatCount the
 * number of durations to play (0: no limit). The wave starts without
 * keyframes: add them with OrvoVaskAddPointToEffect. Negative arguments
 * count as 0 (the angle is taken modulo 360 instead); a NaN width or speed
 * counts as 0, and tenths of LED units or milliseconds beyond the int32
 * range stop at its limit. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateWaveEffect(int32_t ledCount, const int32_t* ledIds, double width, double speed, int32_t seconds, int32_t angle, int32_t centered, int32_t repeatCount);
/* A rainbow 30 LED units wide scrolling across every LED for as long as
 * frames are asked for. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowWaveEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, int32_t direction);
/* A train of pulses, each in the other of the two colours (or a fresh
 * random hue with flag 0), crossing the LEDs in the given direction. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorWaveEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, int32_t direction, TwoColorParameters params);

/* A ring of the effect's keyframes growing from the centre of its LEDs,
 * starting again every duration. The arguments are read as the wave's. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRippleEffect(int32_t ledCount, const int32_t* ledIds, double width, double speed, int32_t seconds, int32_t repeatCount);

/* Effects on the device's LED grid of rows and columns: a visor sweeping
 * over the middle rows and the rest, and a drop falling down every column.
 * LEDs outside the grid are never reported. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateVisorEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, TwoColorParameters params);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, TwoColorParameters params);

/* A rainbow turning around the centre of the layout (LEDs 31 and 43):
 * once in 3, 2 or 1 s by speed, clockwise for direction 0, otherwise
 * counter-clockwise. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSpiralRainbowEffect(int32_t ledCount, const int32_t* ledIds, int32_t speed, int32_t direction);

/* Adds an opaque keyframe to the effect's own keyframes; the position is
 * limited to 0..1, a NaN position adds nothing. The colour is clamped in
 * place even when the effect is rejected. A null colour or an unknown
 * effect: nothing happens. */
ORVOVASK_API void LIGHTING_CALL OrvoVaskAddPointToEffect(void* effect, double position, RgbColor* color);

/* The frame of an effect at timeMs from its start. Null for a negative
 * time, an unknown effect or a lack of memory; an effect with nothing to
 * show gives a frame with count 0. Release it with OrvoVaskFreeFrame. */
ORVOVASK_API Frame* LIGHTING_CALL OrvoVaskGetFrame(void* effect, int32_t timeMs);

/* Releases a frame of this library; null is ignored. */
ORVOVASK_API void LIGHTING_CALL OrvoVaskFreeFrame(Frame* frame);

/* Makes positions the layout of every present and future effect (null
 * accepted). The block is read, not copied: keep it alive and unchanged
 * until another one is set or the library unloads. */
ORVOVASK_API void LIGHTING_CALL OrvoVaskSetLedPositions(const LedPositions* positions);

#ifdef __cplusplus
} /* extern "C" */
#endif

static_assert(sizeof(TwoColorParameters) == 28 && offsetof(TwoColorParameters, first) == 4 &&
                  offsetof(TwoColorParameters, second) == 16,
              "TwoColorParameters layout");

#endif /* ORVOVASK_H */

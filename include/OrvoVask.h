/* OrvoVask: the effect catalogue.
 *
 * Every creation function takes the effect's LED ids first and returns the
 * effect's handle, or null when ledCount <= 0, ledIds is null or a colour
 * pointer is null. ledIds is read during the call only: the effect keeps a
 * copy as a set, sorted and without duplicates (ids 5, 3, 5, 9 give an
 * effect of LEDs 3, 5 and 9, one record each). The keyframe effects, the
 * solid colour, colour shift and colour pulse list their records in that
 * ascending order; the others in an order of their own (the layout's, or
 * column by column), so a host matches records by ledId. Colour arguments
 * are clamped to 0..255 in the caller's record. Effects live until the
 * library unloads; no function deletes one.
 *
 * Positions: every effect that places its LEDs reads the layout given to
 * OrvoVaskSetLedPositions (this library's own; TarvexVask has its own) and
 * has nothing to show until one is set. Some LED ids have fixed meanings
 * (LED groups, the LED grid, the spiral's centre): see LightingBoundary.h.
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

/* Speeds: 0 slow, 1 medium, 2 fast; any other value acts as medium, except
 * in the rainbow pulse, where it acts as slow.
 * Directions of the colour and rainbow waves: 0, 1, 2, 3 are 180, 0, 90 and
 * 270 degrees (0 points right, 90 up); any other value acts as 1. */

/* Keyframe effects: every LED shows the same colour, repeating with a
 * fixed period: breathe 1500 ms, slow breathe 2400, slow long breathe 1500,
 * heartbeat 1750, single blink 550, double blink 750, rapid blink 150,
 * alternating rapid blink 300 (150 per colour), off-beat 500; the rainbow
 * pulse goes through its eight colours in 15500, 12400 or 9300 ms for
 * speed 0, 1 or 2. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateBreatheEffect(int32_t ledCount, const int32_t* ledIds,
                                                                     RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSlowBreatheEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSlowLongBreatheEffect(int32_t ledCount, const int32_t* ledIds,
                                                                             RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateHeartbeatEffect(int32_t ledCount, const int32_t* ledIds,
                                                                       RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSingleBlinkEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateDoubleBlinkEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRapidBlinkEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateAlternatingRapidBlinkEffect(int32_t ledCount,
                                                                                   const int32_t* ledIds,
                                                                                   RgbColor* color1, RgbColor* color2);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateOffBeatEffect(int32_t ledCount, const int32_t* ledIds,
                                                                     RgbColor* color);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowPulseEffect(int32_t ledCount, const int32_t* ledIds,
                                                                          int32_t speed);

/* One constant colour; frames are empty until LED positions are set. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSolidColorEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        RgbColor* color);

/* Colour shift and colour pulse between two colours, pass after pass, a
 * pass from the first colour to the second and the next one back. A pass
 * takes 7000, 4000 or 1500 ms (shift) and 8000, 5500 or 3000 ms (pulse)
 * for speed 0, 1 or 2. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorShiftEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        int32_t speed, TwoColorParameters params);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorPulseEffect(int32_t ledCount, const int32_t* ledIds,
                                                                        int32_t speed, TwoColorParameters params);

/* A band of the effect's keyframes moving across the layout. width is in
 * LED units (see LedPosition in LightingBoundary.h), speed in LED units
 * per second, seconds the duration after which the wave starts again from
 * its origin (0: it never restarts), angle in
 * degrees, centered non-zero to start from the middle, repeatCount the
 * number of durations to play (0: no limit). The wave starts without
 * keyframes: add them with OrvoVaskAddPointToEffect. Negative arguments
 * count as 0 (the angle is taken modulo 360 instead); a NaN width or speed
 * counts as 0, and tenths of LED units or milliseconds beyond the int32
 * range stop at its limit. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateWaveEffect(int32_t ledCount, const int32_t* ledIds, double width,
                                                                  double speed, int32_t seconds, int32_t angle,
                                                                  int32_t centered, int32_t repeatCount);
/* A rainbow 30 LED units wide scrolling across every LED for as long as
 * frames are asked for, at 5, 9 or 13 LED units per second for speed 0, 1
 * or 2 (the pattern repeats every 6000, 3333 or 2308 ms at an LED). */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainbowWaveEffect(int32_t ledCount, const int32_t* ledIds,
                                                                         int32_t speed, int32_t direction);
/* A train of pulses, each in the other of the two colours (or a fresh
 * random hue with flag 0), crossing the LEDs in the given direction; a new
 * pulse starts every 5500, 3000 or 2000 ms for speed 0, 1 or 2. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateColorWaveEffect(int32_t ledCount, const int32_t* ledIds,
                                                                       int32_t speed, int32_t direction,
                                                                       TwoColorParameters params);

/* A ring of the effect's keyframes growing from the centre of its LEDs,
 * starting again every `seconds`. The arguments are read as the wave's. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRippleEffect(int32_t ledCount, const int32_t* ledIds,
                                                                    double width, double speed, int32_t seconds,
                                                                    int32_t repeatCount);

/* Effects on the device's LED grid of rows and columns (LightingBoundary.h):
 * a visor whose bands sweep sideways over the host's positions, brighter
 * on the middle grid rows of its LEDs, every 4800, 2400 or 1600 ms for
 * speed 0, 1 or 2; and a drop falling down every grid column, each column
 * with its own fall time of 0.9 to 2.1 s at speed 1 (twice as long at
 * speed 0, two thirds at speed 2). LEDs outside the grid are never
 * reported. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateVisorEffect(int32_t ledCount, const int32_t* ledIds,
                                                                   int32_t speed, TwoColorParameters params);
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateRainEffect(int32_t ledCount, const int32_t* ledIds,
                                                                  int32_t speed, TwoColorParameters params);

/* A rainbow turning around the centre of LEDs 31 and 43 (around the
 * layout box's top-left corner when the effect has neither): once in 3000, 2000 or 1000 ms
 * for speed 0, 1 or 2, clockwise for direction 0, otherwise
 * counter-clockwise. */
ORVOVASK_API EffectHandle* LIGHTING_CALL OrvoVaskCreateSpiralRainbowEffect(int32_t ledCount, const int32_t* ledIds,
                                                                           int32_t speed, int32_t direction);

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

#endif /* ORVOVASK_H */

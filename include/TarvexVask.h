/* TarvexVask: a ramped gradient and a progress bar.
 *
 * Both creation functions take the effect's LED ids first and return the
 * effect's handle, or null when ledCount <= 0, ledIds is null or a colour
 * pointer is null; nothing is created then and the colours are left as
 * they are. Otherwise colour arguments are clamped to 0..255 in the
 * caller's record. ledIds is read during the call only: the effect keeps a
 * copy as a set, sorted and without duplicates (ids 5, 3, 5, 9 give LEDs
 * 3, 5 and 9). Effects live until the library unloads; no function
 * deletes one.
 *
 * This library keeps its own layout: a host sets it with
 * TarvexVaskSetLedPositions as well as OrvoVaskSetLedPositions. Without it
 * a progress bar has no LEDs to place and gives only null frames.
 *
 * Unlike OrvoVask, an effect with nothing to show gives a null frame, never
 * one with count 0, so a play in the layer player ends by itself: a
 * gradient before its first ramp, a progress bar without placed LEDs, or a
 * progress bar after the black frame that follows hiding it.
 *
 * The exports may be called from any thread. Calls on one effect (frames,
 * ramps, progress, hiding, the position broadcast) are serialised inside
 * the library. No function reports an error other than by a null result or
 * by doing nothing. */
#ifndef TARVEXVASK_H
#define TARVEXVASK_H

#include "LightingBoundary.h"

#if defined(TARVEXVASK_BUILDING)
#define TARVEXVASK_API LIGHTING_EXPORT
#else
#define TARVEXVASK_API LIGHTING_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A gradient that starts at color and shows nothing until a ramp is added.
 * Every LED shows the same colour, in ascending id order; the timeline of
 * ramps repeats for ever, its period the sum of the ramps' durations. */
TARVEXVASK_API EffectHandle* LIGHTING_CALL TarvexVaskCreateGradientEffect(int32_t ledCount, const int32_t* ledIds,
                                                                          RgbColor* color);

/* Appends a ramp: over durationMs the colour moves from the previous one to
 * color, eased by power (1 linear, above 1 slow start, 0 a step at the
 * segment's start, negative overshoots and is clamped, NaN holds the
 * previous colour). A channel whose eased value is infinite or beyond any
 * int32 takes the nearest end of 0..255.
 * The colour is clamped in place even when the call is then rejected.
 * Nothing is added for durationMs <= 0, for a ramp that would end after
 * 2147483647 ms of timeline, a null colour, or an effect that is not a
 * gradient of this library. */
TARVEXVASK_API void LIGHTING_CALL TarvexVaskAddRampToGradientEffect(void* effect, int32_t durationMs, RgbColor* color,
                                                                    double power);

/* A bar over the effect's LEDs: those whose centres lie in the left
 * percent of the bar's own extent show fillColor, the others emptyColor.
 * LEDs of the fixed LED groups get default positions next to the host's
 * layout, also when the host places them (LightingBoundary.h): a bar that
 * includes them reaches beyond the host's cells and lists those LEDs
 * twice. The records come in an order of their own. The bar starts at 0
 * percent and ignores the frame time. */
TARVEXVASK_API EffectHandle* LIGHTING_CALL TarvexVaskCreateProgressBarEffect(int32_t ledCount, const int32_t* ledIds,
                                                                             RgbColor* fillColor, RgbColor* emptyColor);

/* Sets the percentage, limited to 0..100; shown from the next frame on.
 * New LED positions keep it. An effect that is not a progress bar of this
 * library: nothing happens. */
TARVEXVASK_API void LIGHTING_CALL TarvexVaskSetProgress(void* effect, int32_t percent);

/* The next frame that has LEDs shows them all black; every later frame is
 * null, for good. An effect that is not a progress bar of this library:
 * nothing happens. */
TARVEXVASK_API void LIGHTING_CALL TarvexVaskHideProgressBar(void* effect);

/* The frame of an effect at timeMs from its start. Null for a negative
 * time, an unknown effect, an effect with nothing to show or a lack of
 * memory. Release it with TarvexVaskFreeFrame. */
TARVEXVASK_API Frame* LIGHTING_CALL TarvexVaskGetFrame(void* effect, int32_t timeMs);

/* Releases a frame of this library; null is ignored. */
TARVEXVASK_API void LIGHTING_CALL TarvexVaskFreeFrame(Frame* frame);

/* Makes positions the layout of every present and future effect of this
 * library (null accepted, which empties every progress bar). The block is
 * read, not copied: keep it alive and unchanged until another one is set
 * or the library unloads. */
TARVEXVASK_API void LIGHTING_CALL TarvexVaskSetLedPositions(const LedPositions* positions);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TARVEXVASK_H */

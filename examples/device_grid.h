/* The example device: its LEDs in the rows and columns of the kit's LED
 * grid, each a 10 x 10 cell, so that every effect (the grid-bound visor and
 * rain included) is drawn where it runs. */
#ifndef DEVICE_GRID_H
#define DEVICE_GRID_H

#include <LightingBoundary.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kGridRows = 9, /* row 7 holds no LED */
    kGridColumns = 32,
    kDeviceLedCount = 188, /* ids 1 to 190 but 71 and 112 */
    kDeviceMaxLedId = 190,
};

/* Fills ids with the device's LED ids and returns the layout, which lives
 * as long as the program (the libraries keep its address). */
const LedPositions* BuildDeviceLayout(int32_t ids[kDeviceLedCount]);

/* The cell (row * kGridColumns + column) of an LED, or -1 for an id the
 * device does not have. A cell may hold up to three LEDs. */
int DeviceCellOf(int32_t ledId);

/* Whether the kit gives the LED a default position of a fixed LED group
 * (148 to 153, 155 to 169, 189, 190) in effects that place their LEDs. */
int IsFixedGroupLed(int32_t ledId);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* DEVICE_GRID_H */

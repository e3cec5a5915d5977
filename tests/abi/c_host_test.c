/* A host written in C: the public headers compile as C11 and the shared
 * libraries work through them. */
#include <OrvoVask.h>
#ifdef HAVE_TARVEXVASK
#include <TarvexVask.h>
#endif
#ifdef HAVE_TARVEXLAYERS
#include <TarvexLayers.h>
#endif

#include <stdio.h>

/* On failure, prints the file, line and text of the condition and returns 1 from main; the
   do/while(0) wrapper makes the macro a single statement, safe after an unbraced if. */
#define CHECK(condition)                                                    \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                       \
        }                                                                   \
    } while (0)

int main(void) {
    /* Listed as 4 then 2 on purpose: the frame's records are expected back in ascending id order. */
    const int32_t ids[] = {4, 2};
    const LedPosition cells[] = {{2, 0.0, 0.0, 10.0, 10.0}, {4, 0.0, 10.0, 10.0, 10.0}};
    const LedPositions layout = {2, cells};
    /* Out of range on purpose: creation is expected to clamp this very struct in place, to 255, 0
       and 128. */
    RgbColor color = {300, -4, 128};

    OrvoVaskSetLedPositions(&layout);
    EffectHandle* handle = OrvoVaskCreateSolidColorEffect(2, ids, &color);
    CHECK(handle != NULL);
    CHECK(color.r == 255 && color.g == 0 && color.b == 128);
    CHECK(handle->getFrame == OrvoVaskGetFrame && handle->freeFrame == OrvoVaskFreeFrame);

    Frame* frame = handle->getFrame(handle->effect, 1000);
    CHECK(frame != NULL && frame->count == 2);
    CHECK(frame->records[0].ledId == 2 && frame->records[1].ledId == 4);
    CHECK(frame->records[1].r == 255 && frame->records[1].g == 0 && frame->records[1].b == 128);
    handle->freeFrame(frame);

    /* A negative time gives no frame, and so does passing the handle itself where its effect
       pointer belongs. */
    CHECK(OrvoVaskGetFrame(handle->effect, -1) == NULL);
    CHECK(OrvoVaskGetFrame(handle, 0) == NULL);
    /* Zero ids gives no effect, and freeing a null frame must return quietly. */
    CHECK(OrvoVaskCreateBreatheEffect(0, ids, &color) == NULL);
    OrvoVaskFreeFrame(NULL);

#ifdef HAVE_TARVEXVASK
    {
        RgbColor start = {-7, 20, 400};
        RgbColor end = {0, 0, 0};
        EffectHandle* gradient = TarvexVaskCreateGradientEffect(2, ids, &start);
        CHECK(gradient != NULL);
        /* The start color was clamped in place, as the solid color was: -7 to 0 and 400 to 255. */
        CHECK(start.r == 0 && start.g == 20 && start.b == 255);
        CHECK(gradient->getFrame == TarvexVaskGetFrame && gradient->freeFrame == TarvexVaskFreeFrame);
        /* A gradient with no ramp added yet has nothing to show. */
        CHECK(TarvexVaskGetFrame(gradient->effect, 0) == NULL);
        TarvexVaskAddRampToGradientEffect(gradient->effect, 100, &end, 1.0);
        Frame* ramped = gradient->getFrame(gradient->effect, 50);
        CHECK(ramped != NULL && ramped->count == 2);
        /* Halfway through a 100 ms ramp from 0, 20, 255 to black: g goes 20 to 10, and b from 255
           to 127, the 127.5 midpoint rounded down. */
        CHECK(ramped->records[0].ledId == 2 && ramped->records[0].g == 10 && ramped->records[0].b == 127);
        gradient->freeFrame(ramped);
        /* A getter of one library given another library's effect gives null. */
        CHECK(TarvexVaskGetFrame(handle->effect, 0) == NULL);
        TarvexVaskFreeFrame(NULL);

        RgbColor fill = {0, 300, 0};
        RgbColor empty = {0, 0, 9};
        TarvexVaskSetLedPositions(&layout);
        EffectHandle* bar = TarvexVaskCreateProgressBarEffect(2, ids, &fill, &empty);
        CHECK(bar != NULL && fill.g == 255);
        TarvexVaskSetProgress(bar->effect, 50);
        Frame* half = TarvexVaskGetFrame(bar->effect, 0);
        CHECK(half != NULL && half->count == 2);
        /* At progress 50 the first of the two cells shows the fill color and the second keeps the
           empty color. */
        CHECK(half->records[0].ledId == 2 && half->records[0].g == 255 && half->records[1].b == 9);
        TarvexVaskFreeFrame(half);
        TarvexVaskHideProgressBar(bar->effect);
        Frame* dark = TarvexVaskGetFrame(bar->effect, 0);
        /* Hiding gives one dark frame with the fill gone, and after it no frame at all. */
        CHECK(dark != NULL && dark->count == 2 && dark->records[0].g == 0);
        TarvexVaskFreeFrame(dark);
        CHECK(TarvexVaskGetFrame(bar->effect, 0) == NULL);
    }
#endif
#ifdef HAVE_TARVEXLAYERS
    /* Not initialised: nothing plays and a stop does nothing. */
    CHECK(TarvexLayersPlayEffect(handle, 1) == NULL);
    TarvexLayersStopEffect(NULL);
#endif
    return 0;
}

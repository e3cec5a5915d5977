/* A host linked with nothing of the kit but import libraries made from the
 * installed module-definition files: one call or more into each DLL, the
 * player playing an effect of OrvoVask until its colour arrives and its
 * final black frame after the stop. */
#include <OrvoVask.h>
#include <TarvexVask.h>

#include "player_host_support.h"

int main(void) {
    /* A crash ends the process with its code instead of opening a debugger. */
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    CHECK(CreateFrameEvents());
    const int32_t ids[] = {7};

    /* Kept by address: static. */
    static const LedPosition cells[] = {{7, 0, 0, 10, 10}};
    static const LedPositions layout = {1, cells};
    OrvoVaskSetLedPositions(&layout);
    RgbColor green = {0, 90, 0};
    EffectHandle* solid = OrvoVaskCreateSolidColorEffect(1, ids, &green);
    CHECK(solid != NULL);
    Frame* frame = OrvoVaskGetFrame(solid->effect, 0);
    CHECK(frame != NULL && frame->count == 1 && frame->records[0].ledId == 7 && frame->records[0].g == 90);
    OrvoVaskFreeFrame(frame);

    RgbColor black = {0, 0, 0};
    RgbColor white = {255, 255, 255};
    EffectHandle* gradient = TarvexVaskCreateGradientEffect(1, ids, &black);
    CHECK(gradient != NULL);
    TarvexVaskAddRampToGradientEffect(gradient->effect, 100, &white, 0.0);
    frame = TarvexVaskGetFrame(gradient->effect, 50);
    CHECK(frame != NULL && frame->count == 1 && frame->records[0].r == 255);
    TarvexVaskFreeFrame(frame);

    TarvexLayersInitialize(ReceiveColors);
    TarvexLayersPlay* play = TarvexLayersPlayEffect(solid, 1);
    CHECK(play != NULL);
    CHECK(WaitFor(litFrameSent));
    TarvexLayersStopEffect(play);
    CHECK(WaitFor(blackFrameSent));
    CloseFrameEvents();
    return 0;
}

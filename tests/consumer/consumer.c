/*
 * Builds against the three public headers as C and checks that an off-beat effect over three LEDs
 * gives three records, the first with red 10.
 */
#include <OrvoVask.h>
#include <TarvexLayers.h>
#include <TarvexVask.h>

int main(void) {
    const int32_t ids[] = {1, 2, 3};
    RgbColor color = {10, 20, 30};
    EffectHandle* handle = OrvoVaskCreateOffBeatEffect(3, ids, &color);
    if (handle == NULL) {
        return 1;
    }
    Frame* frame = handle->getFrame(handle->effect, 0);
    const int ok = frame != NULL && frame->count == 3 && frame->records[0].r == 10;
    handle->freeFrame(frame);
    return ok ? 0 : 1;
}

/* The public headers as a C99 compiler reads them (bindings generators and
 * older compilers): they compile without static assertions, and the
 * version macros agree with the version the kit was built as. */
#include <OrvoVask.h>
#include <TarvexLayers.h>
#include <TarvexVask.h>

#include <stdio.h>
#include <string.h>

#if LIGHTING_KIT_VERSION != \
    LIGHTING_KIT_VERSION_MAJOR * 10000 + LIGHTING_KIT_VERSION_MINOR * 100 + LIGHTING_KIT_VERSION_PATCH
#error "LIGHTING_KIT_VERSION does not order the three parts"
#endif

int main(void) {
    char parts[32];
    snprintf(parts, sizeof parts, "%d.%d.%d", LIGHTING_KIT_VERSION_MAJOR, LIGHTING_KIT_VERSION_MINOR,
             LIGHTING_KIT_VERSION_PATCH);
    if (strcmp(LIGHTING_KIT_VERSION_STRING, EXPECTED_VERSION) != 0 || strcmp(parts, EXPECTED_VERSION) != 0) {
        fprintf(stderr, "headers say %s (%s), the kit is %s\n", LIGHTING_KIT_VERSION_STRING, parts, EXPECTED_VERSION);
        return 1;
    }
    /* The records keep their layout without the assertions. */
    if (sizeof(LedPosition) != 40 || sizeof(TwoColorParameters) != 28 || sizeof(EffectHandle) != 24) {
        fprintf(stderr, "record sizes differ from the C11 build\n");
        return 1;
    }
    {
        const int32_t ids[] = {5, 3, 5, 9};
        RgbColor color = {1, 2, 3};
        EffectHandle* handle = OrvoVaskCreateOffBeatEffect(4, ids, &color);
        Frame* frame = handle != NULL ? handle->getFrame(handle->effect, 0) : NULL;
        /* The ids are kept sorted and without duplicates. */
        const int ok = frame != NULL && frame->count == 3 && frame->records[0].ledId == 3 &&
                       frame->records[1].ledId == 5 && frame->records[2].ledId == 9;
        OrvoVaskFreeFrame(frame);
        if (!ok) {
            fprintf(stderr, "ids 5, 3, 5, 9 did not give records 3, 5, 9\n");
            return 1;
        }
    }
    return 0;
}

// The exports that serve every effect of OrvoVask: frames, their release,
// the position broadcast and keyframes.
#include "OrvoVask.h"
#include "core/frame_export.h"
#include "core/frame_records.h"
#include "core/no_throw.h"
#include "effects/orvo_vask_registry.h"

using lighting::CallWithoutThrowing;

extern "C" {

ORVOVASK_API Frame* LIGHTING_CALL OrvoVaskGetFrame(void* effect, int32_t timeMs) {
    // An effect with nothing to show still gets a frame, with count 0.
    return lighting::ExportFrame(lighting::OrvoVaskRegistry(), effect, timeMs, lighting::EmptyFrame::CountZero);
}

ORVOVASK_API void LIGHTING_CALL OrvoVaskFreeFrame(Frame* frame) { lighting::DeleteFrame(frame); }

ORVOVASK_API void LIGHTING_CALL OrvoVaskSetLedPositions(const LedPositions* positions) {
    CallWithoutThrowing([&] { lighting::OrvoVaskRegistry().SetLedPositions(positions); });
}

ORVOVASK_API void LIGHTING_CALL OrvoVaskAddPointToEffect(void* effect, double position, RgbColor* color) {
    if (color == nullptr) {
        return;
    }
    // NaN passes both tests and is refused by Add.
    if (position < 0.0) {
        position = 0.0;
    } else if (position > 1.0) {
        position = 1.0;
    }
    lighting::ClampRgbColor(*color);
    if (effect == nullptr) {
        return;
    }
    const lighting::Color keyframe(*color, 255);
    CallWithoutThrowing([&] {
        lighting::OrvoVaskRegistry().WithEffect(effect, [&](lighting::Lighting& target) {
            lighting::ColorTransitionList list = target.GetTransitions();
            list.Add({position, keyframe});
            target.SetTransitions(list);
        });
    });
}

}  // extern "C"

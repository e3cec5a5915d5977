#include "effects/orvo_vask_registry.h"

#include "core/frame_export.h"
#include "core/frame_records.h"
#include "core/no_throw.h"

namespace lighting {
namespace {

// Built at load, before any export can run.
EffectRegistry registry(&OrvoVaskGetFrame, &OrvoVaskFreeFrame);

}  // namespace

EffectRegistry& OrvoVaskRegistry() { return registry; }

}  // namespace lighting

using lighting::CallWithoutThrowing;

extern "C" {

ORVOVASK_API Frame* LIGHTING_CALL OrvoVaskGetFrame(void* effect, int32_t timeMs) {
    // An effect with nothing to show still gets a frame, with count 0.
    return lighting::ExportFrame(lighting::registry, effect, timeMs, lighting::EmptyFrame::CountZero);
}

ORVOVASK_API void LIGHTING_CALL OrvoVaskFreeFrame(Frame* frame) { lighting::DeleteFrame(frame); }

ORVOVASK_API void LIGHTING_CALL OrvoVaskSetLedPositions(const LedPositions* positions) {
    CallWithoutThrowing([&] { lighting::registry.SetLedPositions(positions); });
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
        lighting::registry.WithEffect(effect, [&](lighting::Lighting& target) {
            lighting::ColorTransitionList list = target.GetTransitions();
            list.Add({position, keyframe});
            target.SetTransitions(list);
        });
    });
}

}  // extern "C"

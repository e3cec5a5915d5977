// The exports that serve every effect of TarvexVask: frames, their
// release and the position broadcast.
#include "TarvexVask.h"
#include "core/frame_export.h"
#include "core/frame_records.h"
#include "core/no_throw.h"
#include "gradient/tarvex_vask_registry.h"

using lighting::CallWithoutThrowing;

extern "C" {

TARVEXVASK_API Frame* LIGHTING_CALL TarvexVaskGetFrame(void* effect, int32_t timeMs) {
    // Nothing to show is a null frame here, so that a play ends.
    return lighting::ExportFrame(lighting::TarvexVaskRegistry(), effect, timeMs, lighting::EmptyFrame::Null);
}

TARVEXVASK_API void LIGHTING_CALL TarvexVaskFreeFrame(Frame* frame) { lighting::DeleteFrame(frame); }

TARVEXVASK_API void LIGHTING_CALL TarvexVaskSetLedPositions(const LedPositions* positions) {
    CallWithoutThrowing([&] { lighting::TarvexVaskRegistry().SetLedPositions(positions); });
}

}  // extern "C"

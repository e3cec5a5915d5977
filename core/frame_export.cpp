/*
 * Validates the time and effect, then hands the host the block of the effect's computed frame.
 */
#include "core/frame_export.h"

#include "core/frame_records.h"
#include "core/no_throw.h"

namespace lighting {

Frame* ExportFrame(EffectRegistry& registry, const void* effect, int32_t timeMs, EmptyFrame empty) noexcept {
    if (timeMs < 0 || effect == nullptr) {
        return nullptr;
    }
    return CallWithoutThrowing<Frame*>(nullptr, [&]() -> Frame* {
        auto records = registry.ComputeFrame(effect, timeMs);
        // An unregistered effect, or an empty frame in Null mode, gives null.
        if (!records || (records->IsEmpty() && empty == EmptyFrame::Null)) {
            return nullptr;
        }
        return records->Release();
    });
}

}  // namespace lighting

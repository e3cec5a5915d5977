#include "core/frame_records.h"

#include <algorithm>
#include <limits>
#include <new>

namespace lighting {

Frame* NewFrame(std::span<const LedColor> records) noexcept {
    if (records.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return nullptr;
    }
    // Value-initialised, so that the padding after count is zero too.
    Frame* frame = new (std::nothrow) Frame();
    if (frame == nullptr) {
        return nullptr;
    }
    frame->count = static_cast<int32_t>(records.size());
    if (!records.empty()) {
        frame->records = new (std::nothrow) LedColor[records.size()];
        if (frame->records == nullptr) {
            delete frame;
            return nullptr;
        }
        std::copy(records.begin(), records.end(), frame->records);
    }
    return frame;
}

void DeleteFrame(Frame* frame) noexcept {
    if (frame == nullptr) {
        return;
    }
    delete[] frame->records;
    delete frame;
}

}  // namespace lighting

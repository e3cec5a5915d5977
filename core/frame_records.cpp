/*
 * Builds one frame's LED records in a single raw block, with the Frame header first and the
 * records after it, so that Release can hand that very block to the host. Reserve reallocates to
 * the exact size asked and copies the records over. Appends double the capacity, starting from 16.
 * Release fills in the header and leaves the object empty. DeleteFrame frees what Release gave.
 */
#include "core/frame_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace lighting {
namespace {

// The records follow the Frame in its block; a Frame's alignment serves
// them too.
static_assert(sizeof(Frame) % alignof(LedColor) == 0);

Frame* AllocateBlock(std::size_t capacity) {
    // Rejects as bad_alloc a capacity whose byte count would wrap size_t, so the block is never
    // smaller than its records.
    if (capacity > (std::numeric_limits<std::size_t>::max() - sizeof(Frame)) / sizeof(LedColor)) {
        throw std::bad_alloc();
    }
    return static_cast<Frame*>(::operator new(sizeof(Frame) + capacity * sizeof(LedColor)));
}

}  // namespace

FrameRecords::~FrameRecords() { ::operator delete(block_); }

FrameRecords::FrameRecords(FrameRecords&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      records_(std::exchange(other.records_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FrameRecords& FrameRecords::operator=(FrameRecords&& other) noexcept {
    // A self-move would otherwise free the very block it keeps.
    if (this != &other) {
        ::operator delete(block_);
        block_ = std::exchange(other.block_, nullptr);
        records_ = std::exchange(other.records_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void FrameRecords::Reserve(std::size_t count) {
    if (block_ != nullptr && count <= capacity_) {
        return;
    }
    // Allocated before the old block is freed, so a throw leaves the records untouched.
    Frame* grown = AllocateBlock(count);
    if (size_ > 0) {
        std::memcpy(static_cast<void*>(grown + 1), Data(), size_ * sizeof(LedColor));
    }
    ::operator delete(block_);
    block_ = grown;
    records_ = reinterpret_cast<LedColor*>(grown + 1);
    capacity_ = count;
}

LedColor& FrameRecords::AppendGrowing(const LedColor& record) {
    // A copy first: record may lie in the block that growing frees.
    const LedColor copy = record;
    // Capacity 0 grows to 16, then 16 to 32, then 32 to 64.
    Reserve(std::max<std::size_t>(16, capacity_ * 2));
    LedColor* slot = Data() + size_;
    *slot = copy;
    ++size_;
    return *slot;
}

std::span<LedColor> FrameRecords::Extend(std::size_t count) {
    Reserve(size_ + count);
    LedColor* first = Data() + size_;
    size_ += count;
    return {first, count};
}

Frame* FrameRecords::Release() noexcept {
    // The host's count is int32_t; a larger frame cannot be described, so its records are dropped.
    if (size_ > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        Clear();
        return nullptr;
    }
    if (block_ == nullptr) {
        // An empty frame that never reserved still needs a header for the host; nothrow keeps
        // Release noexcept.
        block_ = static_cast<Frame*>(::operator new(sizeof(Frame), std::nothrow));
        if (block_ == nullptr) {
            return nullptr;
        }
    }
    Frame* frame = std::exchange(block_, nullptr);
    records_ = nullptr;
    // The padding after count is zeroed too: hosts see no stale bytes.
    std::memset(static_cast<void*>(frame), 0, sizeof(Frame));
    frame->count = static_cast<int32_t>(size_);
    frame->records = size_ > 0 ? reinterpret_cast<LedColor*>(frame + 1) : nullptr;
    size_ = 0;
    capacity_ = 0;
    return frame;
}

void DeleteFrame(Frame* frame) noexcept {
    // The records live in the frame's own block.
    ::operator delete(frame);
}

}  // namespace lighting

#pragma once

#include <cstddef>
#include <span>

#include "LightingBoundary.h"

namespace lighting {

// The records of one frame, written straight into the block the host is
// handed: the Frame and its records share one allocation, so a frame whose
// size is reserved up front costs one block and no copy.
class FrameRecords {
public:
    FrameRecords() = default;
    ~FrameRecords();
    FrameRecords(FrameRecords&& other) noexcept;
    FrameRecords& operator=(FrameRecords&& other) noexcept;
    FrameRecords(const FrameRecords&) = delete;
    FrameRecords& operator=(const FrameRecords&) = delete;

    // Room for count records in all; throws std::bad_alloc when memory runs
    // out, leaving the records as they were.
    void Reserve(std::size_t count);
    // Grows geometrically when full; throws as Reserve does. Inline: most
    // frames append record by record.
    LedColor& Append(const LedColor& record) {
        if (size_ == capacity_) {
            return AppendGrowing(record);
        }
        LedColor* slot = Data() + size_;
        *slot = record;
        ++size_;
        return *slot;
    }
    // count more records, not yet written: for a caller that writes them
    // out of order. Throws as Reserve does.
    std::span<LedColor> Extend(std::size_t count);
    // Keeps the block, so that scratch records reused frame after frame
    // allocate nothing.
    void Clear() { size_ = 0; }

    std::size_t Size() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    std::span<LedColor> Records() { return {Data(), size_}; }
    std::span<const LedColor> Records() const { return {Data(), size_}; }
    LedColor& operator[](std::size_t i) { return Data()[i]; }
    const LedColor& operator[](std::size_t i) const { return Data()[i]; }
    LedColor* begin() { return Data(); }
    LedColor* end() { return Data() + size_; }
    const LedColor* begin() const { return Data(); }
    const LedColor* end() const { return Data() + size_; }

    // Hands the block over as a Frame for DeleteFrame (records null when
    // there are none), or null when memory runs out or there are more
    // records than a Frame counts; the records are left empty either way.
    Frame* Release() noexcept;

private:
    LedColor* Data() const { return records_; }
    LedColor& AppendGrowing(const LedColor& record);

    // Null until something is reserved; the records follow the Frame.
    Frame* block_ = nullptr;
    LedColor* records_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Releases a frame made by FrameRecords::Release; null is ignored.
void DeleteFrame(Frame* frame) noexcept;

}  // namespace lighting

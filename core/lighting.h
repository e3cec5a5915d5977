#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "LightingBoundary.h"
#include "core/color_transition_list.h"
#include "core/frame_records.h"

namespace lighting {

// The abstract effect: the host's LED positions, the LED ids it lights,
// its keyframes and its duration. The frame is computed for a time the
// caller chooses; an effect has no notion of having started.
class Lighting {
public:
    Lighting() = default;
    virtual ~Lighting() = default;
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    // Stores the pointer; the block is the host's and is not read here.
    virtual void SetLedPositions(const LedPositions* positions) { positions_ = positions; }
    // Replaces the LED set with ids[0..count); repeats collapse. With
    // count <= 0 the set is emptied and ids is not read.
    virtual void SetLeds(int32_t count, const int32_t* ids);
    virtual void SetDuration(int32_t ms) { duration_ = ms; }
    virtual int32_t GetDuration() const { return duration_; }
    virtual void SetTransitions(const ColorTransitionList& list) { transitions_ = list; }
    virtual ColorTransitionList GetTransitions() const { return transitions_; }
    // Appends one record per lit LED to out, in the order the host is to
    // see them, with alpha already multiplied in.
    virtual void AppendFrame(int32_t timeMs, FrameRecords& out) = 0;
    // The same records in a vector of their own.
    std::vector<LedColor> GetFrame(int32_t timeMs);

protected:
    const LedPositions* Positions() const { return positions_; }
    // Ascending, without duplicates.
    std::span<const int32_t> Leds() const { return leds_; }
    const ColorTransitionList& Transitions() const { return transitions_; }
    // Gives inner this effect's LEDs and positions, so that the inner of a
    // composite effect covers what the effect does, whenever it arrives.
    void HandLedsTo(Lighting& inner) const;

private:
    const LedPositions* positions_ = nullptr;
    std::vector<int32_t> leds_;
    ColorTransitionList transitions_;
    int32_t duration_ = 0;
};

// Appends one record per LED of ids, all in the same colour.
void FillFrame(std::span<const int32_t> ids, const RgbColor& rgb, FrameRecords& out);

}  // namespace lighting

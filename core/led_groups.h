#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "LightingBoundary.h"
#include "core/led_geometry.h"

namespace lighting {

// A group number and the group's LED ids, ascending.
struct LedGroup {
    int32_t number;
    std::span<const int32_t> ids;
};

using LedGroupTable = std::span<const LedGroup>;

// The fixed groups 1, 3 and 4: constant data, so that loading a library
// builds nothing, and any thread may read them.
LedGroupTable LedGroups();

// The group's ids, ascending; none for a group that does not exist.
std::span<const int32_t> FindLedGroup(int32_t group);

// Whether the LED set (ascending, as Lighting keeps it) shares an id with
// the group; false for a group that does not exist.
bool IsLedGroupUsed(int32_t group, std::span<const int32_t> leds);

// The default records of a group, shifted next to box.
std::vector<LedPosition> BuildGroup1Positions(const BoundingBox& box);
std::vector<LedPosition> BuildGroup3Positions(const BoundingBox& box);
std::vector<LedPosition> BuildGroup4Positions(const BoundingBox& box);

struct PlacedLedGroups {
    // Groups 1, 3 and 4 in that order; empty for a group the LED set does
    // not use.
    std::array<std::vector<LedPosition>, 3> groups;
    // The box of the centres of every host record, whether or not the
    // effect lights it, and of every group record.
    BoundingBox box;
};

// What a rebuild reads of the host's block whatever the LED set: the box of
// every record's centre and the typical LED size. Effects that rebuild
// many inner effects over one block measure it once.
struct HostLayout {
    const LedPositions* block = nullptr;
    BoundingBox box;
    double typicalLedSize = 1.0;
};

HostLayout MeasureHostLayout(const LedPositions& host);

// Default positions for the groups the LED set uses, placed against the
// box of the host's LED centres.
PlacedLedGroups PlaceLedGroups(const LedPositions& host, std::span<const int32_t> leds);
// The same, with the host's box already measured.
PlacedLedGroups PlaceLedGroups(const HostLayout& host, std::span<const int32_t> leds);

// The one order in which positional effects read a layout: the host's
// records, then those of groups 1, 3 and 4.
template <class Fn>
void ForEachLayoutRecord(const LedPositions& host, const PlacedLedGroups& placed, Fn&& fn) {
    for (const LedPosition& record : RecordsOf(host)) {
        fn(record);
    }
    for (const auto& group : placed.groups) {
        for (const LedPosition& record : group) {
            fn(record);
        }
    }
}

// Sorts the records of a layout walk by their id: not in the LED set, the
// first record of an id, or a later one. The first record places the LED;
// later ones still count where an effect sums or bounds positions.
class LedRecordFilter {
public:
    enum class Match { NotInSet, First, Repeat };

    // leds ascending without duplicates; it must outlive the filter.
    explicit LedRecordFilter(std::span<const int32_t> leds);
    Match Classify(int32_t ledId) {
        // Most records of a large layout lie outside a small set's range:
        // those are told here, in the caller's loop.
        if (leds_.empty() || ledId < leds_.front() || ledId > leds_.back()) {
            return Match::NotInSet;
        }
        return ClassifyInRange(ledId);
    }

private:
    Match ClassifyInRange(int32_t ledId);

    std::span<const int32_t> leds_;
    std::vector<bool> seen_;
};

// The layout walk restricted to the LED set: fn(record, first) for each
// record of one of its LEDs, first telling whether the record is the
// first of its id.
template <class Fn>
void ForEachEffectRecord(const LedPositions& host, const PlacedLedGroups& placed, std::span<const int32_t> leds,
                         Fn&& fn) {
    LedRecordFilter filter(leds);
    ForEachLayoutRecord(host, placed, [&](const LedPosition& record) {
        const LedRecordFilter::Match match = filter.Classify(record.ledId);
        if (match != LedRecordFilter::Match::NotInSet) {
            fn(record, match == LedRecordFilter::Match::First);
        }
    });
}

}  // namespace lighting

#include "core/led_groups.h"

#include <algorithm>
#include <iterator>

namespace lighting {
namespace {

constexpr int32_t kGroup1Ids[] = {148, 149, 150, 151, 189, 190};
constexpr int32_t kGroup3Ids[] = {152, 153};
constexpr int32_t kGroup4Ids[] = {155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169};
constexpr LedGroup kLedGroups[] = {{1, kGroup1Ids}, {3, kGroup3Ids}, {4, kGroup4Ids}};

constexpr LedPosition kGroup1[] = {
    {148, 66, 20, 10, 10}, {149, 0, 20, 6, 10},   {150, 15, 20, 10, 10},
    {151, 28, 0, 20, 10},  {189, 30, 20, 10, 10}, {190, 28, 5, 20, 5},
};

constexpr LedPosition kGroup3[] = {{152, 0, 0, 10, 10}, {153, 0, 120, 10, 10}};

// A U open at the top: down the left side, along the bottom, up the right.
constexpr LedPosition kGroup4[] = {
    {155, 0, 0, 20, 20},    {156, 20, 0, 20, 20},   {157, 40, 0, 20, 20},   {158, 60, 0, 20, 20},
    {159, 80, 0, 20, 20},   {160, 80, 20, 20, 20},  {161, 80, 40, 20, 20},  {162, 80, 60, 20, 20},
    {163, 80, 80, 20, 20},  {164, 80, 100, 20, 20}, {165, 80, 120, 20, 20}, {166, 60, 120, 20, 20},
    {167, 40, 120, 20, 20}, {168, 20, 120, 20, 20}, {169, 0, 120, 20, 20},
};

// The right edges of group 1's first record and group 3's last.
constexpr double kGroup1RightEdge = 30.0;
constexpr double kGroup3RightEdge = 130.0;

std::vector<LedPosition> Shift(std::span<const LedPosition> base, double dx, double dy) {
    std::vector<LedPosition> records;
    records.reserve(base.size());
    for (const LedPosition& record : base) {
        records.push_back(LedPosition{record.ledId, record.top + dy, record.left + dx, record.height, record.width});
    }
    return records;
}

// ComputeBoundingBox of the records' centres, in record order, without
// keeping the centres.
BoundingBox HostCenterBox(std::span<const LedPosition> records) {
    if (records.empty()) {
        return {};
    }
    const Point first = GetLedCenter(records.front());
    BoundingBox box{first.x, first.y, first.x, first.y};
    for (const LedPosition& record : records.subspan(1)) {
        WidenBoundingBox(box, GetLedCenter(record));
    }
    return box;
}

PlacedLedGroups PlaceGroups(std::span<const LedPosition> hostRecords, const BoundingBox& hostBox,
                            std::span<const int32_t> leds) {
    using Builder = std::vector<LedPosition> (*)(const BoundingBox&);
    constexpr std::array<std::pair<int32_t, Builder>, 3> kBuilders = {{
        {1, &BuildGroup1Positions},
        {3, &BuildGroup3Positions},
        {4, &BuildGroup4Positions},
    }};
    PlacedLedGroups placed;
    // The box of the host centres, then of every group centre after them:
    // the scan goes on where the host's ended, as over one list.
    bool started = !hostRecords.empty();
    BoundingBox combined = hostBox;
    bool anyUsed = false;
    for (std::size_t i = 0; i < kBuilders.size(); ++i) {
        if (!IsLedGroupUsed(kBuilders[i].first, leds)) {
            continue;
        }
        // Every group is placed against the host box, never one grown by
        // an earlier group.
        placed.groups[i] = kBuilders[i].second(hostBox);
        for (const LedPosition& record : placed.groups[i]) {
            const Point center = GetLedCenter(record);
            if (!started) {
                combined = BoundingBox{center.x, center.y, center.x, center.y};
                started = true;
            } else {
                WidenBoundingBox(combined, center);
            }
        }
        anyUsed = true;
    }
    placed.box = anyUsed ? combined : hostBox;
    return placed;
}

}  // namespace

LedGroupTable LedGroups() { return kLedGroups; }

std::span<const int32_t> FindLedGroup(int32_t group) {
    const auto found = std::ranges::find(kLedGroups, group, &LedGroup::number);
    return found == std::end(kLedGroups) ? std::span<const int32_t>() : found->ids;
}

bool IsLedGroupUsed(int32_t group, std::span<const int32_t> leds) {
    const std::span<const int32_t> ids = FindLedGroup(group);
    if (leds.empty() || ids.empty()) {
        return false;
    }
    // From the largest id down: once below the group's smallest id, no
    // smaller one can match.
    for (auto id = leds.rbegin(); id != leds.rend(); ++id) {
        if (*id < ids.front()) {
            return false;
        }
        if (std::binary_search(ids.begin(), ids.end(), *id)) {
            return true;
        }
    }
    return false;
}

std::vector<LedPosition> BuildGroup1Positions(const BoundingBox& box) {
    const double right = box.maxX - kGroup1RightEdge;
    return Shift(kGroup1, right > 0.0 ? right : 0.0, box.maxY + 30.0);
}

std::vector<LedPosition> BuildGroup3Positions(const BoundingBox& box) {
    // Centred on 0 to the box's width: minX is not added.
    return Shift(kGroup3, ((box.maxX - box.minX) - kGroup3RightEdge) * 0.5, box.maxY + 60.0);
}

std::vector<LedPosition> BuildGroup4Positions(const BoundingBox& box) { return Shift(kGroup4, box.maxX + 10.0, 0.0); }

HostLayout MeasureHostLayout(const LedPositions& host) {
    return HostLayout{&host, HostCenterBox(RecordsOf(host)), ComputeTypicalLedSize(host)};
}

PlacedLedGroups PlaceLedGroups(const LedPositions& host, std::span<const int32_t> leds) {
    return PlaceGroups(RecordsOf(host), HostCenterBox(RecordsOf(host)), leds);
}

PlacedLedGroups PlaceLedGroups(const HostLayout& host, std::span<const int32_t> leds) {
    return PlaceGroups(RecordsOf(*host.block), host.box, leds);
}

LedRecordFilter::LedRecordFilter(std::span<const int32_t> leds) : leds_(leds), seen_(leds.size(), false) {}

LedRecordFilter::Match LedRecordFilter::ClassifyInRange(int32_t ledId) {
    const auto found = std::lower_bound(leds_.begin(), leds_.end(), ledId);
    if (found == leds_.end() || *found != ledId) {
        return Match::NotInSet;
    }
    const auto index = static_cast<std::size_t>(found - leds_.begin());
    if (seen_[index]) {
        return Match::Repeat;
    }
    seen_[index] = true;
    return Match::First;
}

}  // namespace lighting

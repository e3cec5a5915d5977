/*
 * Builds the parts of the rain from the LED grid. Grid LEDs are grouped into non-empty columns,
 * each column gets a drop type and a recolour rule, each type gets a gradient in the two colours,
 * and each drop is a looping downward wave carrying its type's gradient. RainLighting uses these
 * by index: assignments[i] belongs to columns[i], and type k picks both kRainDropTypes[k] and
 * gradients[k]. The recolour callbacks repaint a drop's keyframes from two shared colours.
 */
#include "effects/rain_drops.h"

#include <algorithm>
#include <cstddef>

#include "core/create_effect.h"
#include "core/led_grid.h"
#include "effects/two_color_keyframes.h"

namespace lighting {
namespace {

// Four of these positions lie one unit in the last place off the doubles
// nearest their six-digit decimals; they are kept as the drops were
// designed.
constexpr TwoColorKeyframe kGradient0[] = {{0.0, false, 255}, {0.38395100000000004, true, 202}, {0.696296, true, 0}};
constexpr TwoColorKeyframe kGradient1[] = {{0.298765, false, 255}, {1.0, true, 58}};
constexpr TwoColorKeyframe kGradient2[] = {{0.0, false, 255}, {1.0, true, 255}};
constexpr TwoColorKeyframe kGradient3[] = {
    {0.0, false, 255}, {0.149383, false, 255}, {0.42407399999999995, true, 113}, {1.0, true, 0}};
constexpr TwoColorKeyframe kGradient4[] = {
    {0.0, false, 255}, {0.211111, false, 255}, {0.495679, true, 255}, {1.0, true, 151}};
constexpr TwoColorKeyframe kGradient5[] = {
    {0.0, false, 255}, {0.34567899999999996, true, 170}, {0.6641980000000001, true, 0}};
constexpr TwoColorKeyframe kGradient6[] = {{0.185185, false, 255}, {0.460494, true, 118}, {0.879012, true, 111}};

// Row k goes with kRainDropTypes[k]. Each row's count of leading keyframes marked false is two for
// rows 3 and 4 and one for the rest, and AssignRainDrops recolours exactly that many.
constexpr std::array<std::span<const TwoColorKeyframe>, 7> kRainDropGradients = {
    kGradient0, kGradient1, kGradient2, kGradient3, kGradient4, kGradient5, kGradient6};

// With leadingCount 2, keyframes 0 and 1 take leading's RGB and the rest take rest's RGB; only the
// RGB of either colour is read.
void RecolorLeadingKeyframes(const std::shared_ptr<Lighting>& inner, const Color& leading, const Color& rest,
                             std::size_t leadingCount) {
    const RgbColor lead = leading.GetRgb();
    const RgbColor other = rest.GetRgb();
    inner->SetTransitions(
        RecolorKeyframes(inner->GetTransitions(), [&](std::size_t k) { return k < leadingCount ? lead : other; }));
}

}  // namespace

std::vector<std::set<int32_t>> CollectRainColumns() {
    std::vector<std::set<int32_t>> columns;
    for (const auto& [id, cell] : GetLedGrid()) {
        if (IsExcludedGridLed(id)) {
            continue;
        }
        const auto column = static_cast<std::size_t>(cell.column);
        // Slots grow up to the highest column seen, so a slot's index is its column number until
        // the empty slots are erased below. For example, LEDs in columns 0 and 2 only give two
        // entries, not three.
        if (columns.size() <= column) {
            columns.resize(column + 1);
        }
        columns[column].insert(id);
    }
    std::erase_if(columns, [](const std::set<int32_t>& column) { return column.empty(); });
    return columns;
}

std::vector<RainDropAssignment> AssignRainDrops(std::span<const std::set<int32_t>> columns) {
    std::vector<RainDropAssignment> assignments;
    assignments.reserve(columns.size());
    // Starts at -1 so the first column takes type 0; for example, eight plain columns get types 0,
    // 1, 2, 3, 4, 5, 0, 1.
    int32_t turn = -1;
    for (const std::set<int32_t>& column : columns) {
        ++turn;
        if (turn == 6 || column.contains(1) || column.contains(94)) {
            turn = 0;
        }
        // The column holding LED 14 gets type 6 but has already advanced the turn, so the next
        // column continues the count from it.
        if (column.contains(14)) {
            assignments.push_back({6, RainRecolor::FirstKeyframe});
        } else if (turn == 3 || turn == 4) {
            assignments.push_back({turn, RainRecolor::FirstTwoKeyframes});
        } else {
            assignments.push_back({turn, RainRecolor::FirstKeyframe});
        }
    }
    return assignments;
}

std::array<ColorTransitionList, 7> BuildRainDropGradients(const RgbColor& first, const RgbColor& second) {
    std::array<ColorTransitionList, 7> gradients;
    for (std::size_t type = 0; type < gradients.size(); ++type) {
        gradients[type] = BuildTwoColorKeyframes(kRainDropGradients[type], first, second);
    }
    return gradients;
}

std::unique_ptr<WaveLighting> CreateDropWave(const RainDropType& type, double multiplier,
                                             const ColorTransitionList& gradient) {
    // For type 3 at fast (1.5), speed is 9.6 * 10 * 1.5 = 144 tenths per second. Duration is 1300
    // / 1.5 = 866.67, truncated to 866 ms, and width is 30 tenths.
    std::unique_ptr<WaveLighting> wave = CreateInnerEffect<WaveLighting>();
    // In doubles, in this order, then truncated toward zero. Downwards: y
    // grows towards the bottom of the layout.
    wave->Configure({.widthTenths = type.width * 10,
                     .speedTenthsPerSecond = static_cast<int32_t>(type.speed * 10.0 * multiplier),
                     .durationMs = static_cast<int32_t>(type.fallSeconds * 1000.0 / multiplier),
                     .angle = 270,
                     .looping = true});
    wave->SetTransitions(gradient);
    return wave;
}

void RecolorFirstKeyframe(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                          const std::shared_ptr<Color>& colorB) {
    RecolorLeadingKeyframes(inner, *colorA, *colorB, 1);
}

void RecolorFirstTwoKeyframes(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                              const std::shared_ptr<Color>& colorB) {
    RecolorLeadingKeyframes(inner, *colorA, *colorB, 2);
}

}  // namespace lighting

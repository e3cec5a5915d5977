/*
 * Checks the rain effect and its parts. The grid is split into 32 drop columns that leave out some
 * LEDs. Each column gets a drop type and a recolouring rule, and each type sets a wave's duration
 * and speed for the chosen speed. Recolouring paints the first one or two keyframes with colour A
 * and the rest with colour B. Effect-level tests go through the exports and broadcast the grid
 * layout first, because drops exist only while positions are set. FedRandomDraws feeds the random
 * source and counts the draws made.
 */
#include "effects/rain_lighting.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "OrvoVask.h"
#include "core/led_grid.h"
#include "effects/effect_speed.h"
#include "effects/rain_drops.h"
#include "effects/random_color_lighting_wrapper.h"
#include "support/fed_random_draws.h"
#include "support/frame_capture.h"
#include "support/grid_layout.h"

namespace lighting {
namespace {

using test_support::FedRandomDraws;
using test_support::GridLayout;
using test_support::GridLedsInColumns;
using test_support::GridLedsInRows;
using test_support::TakeFrame;

constexpr TwoColorParameters kFixed{1, {255, 255, 255}, {0, 0, 255}};

EffectHandle* CreateRain(const std::vector<int32_t>& ids, int32_t speed, const TwoColorParameters& params) {
    return OrvoVaskCreateRainEffect(static_cast<int32_t>(ids.size()), ids.data(), speed, params);
}

TEST(RainDropsTest, EveryGridColumnGetsItsDropTypeInTurn) {
    const std::vector<std::set<int32_t>> columns = CollectRainColumns();
    ASSERT_EQ(columns.size(), 32u);
    // One expected drop type per column, indexed by column number.
    const std::vector<int32_t> expectedTypes = {0, 1, 2, 0, 6, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0,
                                                1, 2, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1};
    // Columns that recolour their first two keyframes; every other column recolours only the
    // first.
    const std::set<std::size_t> firstTwo = {6, 7, 12, 13, 21, 22, 27, 28};
    const std::vector<RainDropAssignment> drops = AssignRainDrops(columns);
    ASSERT_EQ(drops.size(), 32u);
    for (std::size_t column = 0; column < drops.size(); ++column) {
        EXPECT_EQ(drops[column].type, expectedTypes[column]) << "column " << column;
        EXPECT_EQ(drops[column].recolor,
                  firstTwo.contains(column) ? RainRecolor::FirstTwoKeyframes : RainRecolor::FirstKeyframe)
            << "column " << column;
    }
}

TEST(RainDropsTest, ColumnsLeaveOutTheExcludedLeds) {
    const std::vector<std::set<int32_t>> columns = CollectRainColumns();
    ASSERT_EQ(columns.size(), 32u);
    std::size_t total = 0;
    for (const std::set<int32_t>& column : columns) {
        total += column.size();
        for (const int32_t excluded : {72, 97, 133, 134, 135, 136}) {
            EXPECT_FALSE(column.contains(excluded));
        }
    }
    // The columns together hold 188 LEDs less the six excluded ones.
    EXPECT_EQ(total, 188u - 6u);
    EXPECT_TRUE(columns[3].contains(1));
    EXPECT_TRUE(columns[4].contains(14));
    EXPECT_TRUE(columns[18].contains(94));
}

TEST(RainDropsTest, DropTimingFollowsTypeAndSpeed) {
    struct Case {
        std::size_t type;
        int32_t speed;
        int32_t durationMs;
        int32_t speedTenths;
    };
    // Each speed step divides the speed-0 duration by 1, 2 or 3 and multiplies the speed by the
    // same factor, truncating: type 1 at speed 2 gives 3200 / 3 = 1066. Speeds 7 and -1 give the
    // same results as speed 1.
    const Case cases[] = {
        {0, 0, 4200, 50}, {0, 1, 2100, 100}, {0, 2, 1400, 150}, {1, 0, 3200, 40}, {1, 1, 1600, 80},  {1, 2, 1066, 120},
        {2, 0, 1800, 50}, {2, 1, 900, 100},  {2, 2, 600, 150},  {3, 0, 2600, 48}, {3, 1, 1300, 96},  {3, 2, 866, 144},
        {4, 0, 3800, 35}, {4, 1, 1900, 70},  {4, 2, 1266, 105}, {5, 0, 3000, 60}, {5, 1, 1500, 120}, {5, 2, 1000, 180},
        {6, 0, 3000, 40}, {6, 1, 1500, 80},  {6, 2, 1000, 120}, {1, 7, 1600, 80}, {1, -1, 1600, 80},
    };
    for (const Case& c : cases) {
        const auto wave = CreateDropWave(kRainDropTypes[c.type], kEffectSpeedMultipliers[DecodeEffectSpeed(c.speed)],
                                         ColorTransitionList());
        EXPECT_EQ(wave->GetDuration(), c.durationMs) << "type " << c.type << ", speed " << c.speed;
        EXPECT_EQ(wave->GetSpeed(), c.speedTenths) << "type " << c.type << ", speed " << c.speed;
        // Every drop wave runs at angle 270, whatever its type.
        EXPECT_EQ(wave->GetAngle(), 270);
    }
}

TEST(RainDropsTest, RecolouringGivesTheLeadingKeyframesColourA) {
    const auto a = std::make_shared<Color>(RgbColor{1, 0, 0}, 255);
    const auto b = std::make_shared<Color>(RgbColor{0, 0, 2}, 255);
    const std::array<ColorTransitionList, 7> gradients = BuildRainDropGradients({9, 9, 9}, {8, 8, 8});
    struct Case {
        RecolorCallback recolor;
        std::size_t leading;
    };
    for (const Case& c : {Case{RecolorFirstKeyframe, 1}, Case{RecolorFirstTwoKeyframes, 2}}) {
        auto wave = std::make_shared<WaveLighting>();
        // gradients[3] has four keyframes; each callback is tried on a fresh wave so the two cases
        // do not affect each other.
        wave->SetTransitions(gradients[3]);
        const std::shared_ptr<Lighting> inner = wave;
        c.recolor(inner, a, b);
        const std::vector<ColorTransition> result = inner->GetTransitions().GetTransitions();
        const std::vector<ColorTransition>& before = gradients[3].GetTransitions();
        ASSERT_EQ(result.size(), 4u);
        for (std::size_t k = 0; k < result.size(); ++k) {
            // Leading keyframes take A's red 1 and the rest B's blue 2, while alpha and position
            // stay as built.
            EXPECT_EQ(result[k].color.GetRgb().r, k < c.leading ? 1 : 0) << "keyframe " << k;
            EXPECT_EQ(result[k].color.GetRgb().b, k < c.leading ? 0 : 2) << "keyframe " << k;
            EXPECT_EQ(result[k].color.GetAlpha(), before[k].color.GetAlpha());
            EXPECT_EQ(result[k].position, before[k].position);
        }
    }
}

TEST(RainEffectTest, ListsEachDropsLedsOnceAndInColumnOrder) {
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({0, 1, 2, 3, 4, 5, 6, 8});
    EffectHandle* rain = CreateRain(ids, 1, kFixed);
    ASSERT_NE(rain, nullptr);
    const LedGrid grid = GetLedGrid();
    std::set<int32_t> everReported;
    for (int32_t t = 0; t < 4000; t += 80) {
        const auto records = TakeFrame(rain, t);
        ASSERT_TRUE(records.has_value());
        std::set<int32_t> seen;
        int32_t column = 0;
        for (const LedColor& record : *records) {
            // Within one frame an LED appears at most once, no excluded LED appears, and grid
            // columns never decrease.
            EXPECT_TRUE(seen.insert(record.ledId).second) << "LED " << record.ledId << " twice at " << t;
            EXPECT_FALSE(IsExcludedGridLed(record.ledId));
            EXPECT_GE(grid.at(record.ledId).column, column) << "at " << t;
            column = grid.at(record.ledId).column;
        }
        everReported.insert(seen.begin(), seen.end());
    }
    // Over 4000 ms, every given LED except the six excluded ones in these rows is shown at least
    // once.
    EXPECT_EQ(everReported.size(), ids.size() - 6);
}

TEST(RainEffectTest, AnEffectOverOneColumnStillGetsEveryDrop) {
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInColumns({7});
    EffectHandle* rain = CreateRain(ids, 1, TwoColorParameters{0, {255, 0, 0}, {0, 0, 255}});
    ASSERT_NE(rain, nullptr);
    // Counting starts after creation, so the check at t = 0 sees the draws made by the first
    // frame.
    const FedRandomDraws draws({3, 141, 59});
    const std::set<int32_t> column(ids.begin(), ids.end());
    for (int32_t t = 0; t < 1900; t += 100) {
        // LEDs outside column 7 never appear, even though all 32 drops are built.
        for (const LedColor& record : TakeFrame(rain, t).value_or(std::vector<LedColor>{})) {
            EXPECT_TRUE(column.contains(record.ledId)) << "LED " << record.ledId;
        }
        if (t == 0) {
            // Two colours for each of the 32 drops, empty ones included.
            EXPECT_EQ(draws.DrawsMade(), 64u);
        }
    }
}

TEST(RainEffectTest, RandomColoursChangeWhenAFallRestarts) {
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInColumns({7});
    EffectHandle* rain = CreateRain(ids, 1, TwoColorParameters{0, {255, 0, 0}, {0, 0, 255}});
    ASSERT_NE(rain, nullptr);
    // This first frame draws before counting starts, so only draws from later restarts are counted
    // below.
    TakeFrame(rain, 0);
    // Type 0 falls in 900 ms, the shortest at medium speed: no drop restarts
    // before it.
    const FedRandomDraws draws({3});
    // No draw happens up to 899 ms; by 900 ms at least one drop has restarted and drawn new
    // colours.
    TakeFrame(rain, 899);
    EXPECT_EQ(draws.DrawsMade(), 0u);
    TakeFrame(rain, 900);
    EXPECT_GT(draws.DrawsMade(), 0u);
}

TEST(RainEffectTest, LedsOutsideTheDropsGiveEmptyFrames) {
    OrvoVaskSetLedPositions(&GridLayout());
    for (const std::vector<int32_t>& ids : {std::vector<int32_t>{72}, std::vector<int32_t>{71, 112, 500}}) {
        EffectHandle* rain = CreateRain(ids, 1, kFixed);
        ASSERT_NE(rain, nullptr);
        for (const int32_t t : {0, 500, 1200}) {
            // None of these LEDs lies in a drop column, so each frame exists but is empty.
            EXPECT_TRUE(TakeFrame(rain, t).value().empty());
        }
    }
}

TEST(RainEffectTest, BuildsItsDropsOnceThePositionsArrive) {
    OrvoVaskSetLedPositions(nullptr);
    const std::vector<int32_t> ids = GridLedsInRows({1, 2, 3, 4, 5, 6});
    EffectHandle* rain = CreateRain(ids, 2, kFixed);
    ASSERT_NE(rain, nullptr);
    // Without positions the rain has no drops; each broadcast builds them again and each clearing
    // empties them, however often it flips.
    EXPECT_TRUE(TakeFrame(rain, 300).value().empty());
    OrvoVaskSetLedPositions(&GridLayout());
    EXPECT_FALSE(TakeFrame(rain, 300).value().empty());
    OrvoVaskSetLedPositions(nullptr);
    EXPECT_TRUE(TakeFrame(rain, 300).value().empty());
    OrvoVaskSetLedPositions(&GridLayout());
    EXPECT_FALSE(TakeFrame(rain, 300).value().empty());
}

TEST(RainEffectTest, RejectsMissingLeds) {
    const int32_t ids[] = {1};
    // A zero count or a null id list gives no handle.
    EXPECT_EQ(OrvoVaskCreateRainEffect(0, ids, 1, kFixed), nullptr);
    EXPECT_EQ(OrvoVaskCreateRainEffect(1, nullptr, 1, kFixed), nullptr);
}

}  // namespace
}  // namespace lighting

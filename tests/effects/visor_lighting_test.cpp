/*
 * Checks the visor effect, whose sub-waves light grid LEDs with a band that is brighter in the
 * middle rows of the selection. Most tests broadcast GridLayout, create the effect through the
 * exported call for LEDs in chosen rows, and sample frames over one loop. LitValuesOverOneLoop
 * collects each LED's non-black levels; in white every record has r, g and b equal, so one channel
 * stands for the band's alpha. Other tests cover excluded ids, positions that arrive late, a
 * layout without width, and how many random colours FedRandomDraws sees per half loop. The last
 * two tests call CreateVisorSubWave and RecolorAlternating directly.
 */
#include "effects/visor_lighting.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "core/led_grid.h"
#include "support/fed_random_draws.h"
#include "support/frame_capture.h"
#include "support/grid_layout.h"

namespace lighting {
namespace {

using test_support::FedRandomDraws;
using test_support::GridLayout;
using test_support::GridLedsInRows;
using test_support::TakeFrame;

// The leading 1 picks the two given colours; FixedColoursDrawNothing uses 1 and draws nothing,
// while the random test uses 0.
constexpr TwoColorParameters kWhite{1, {255, 255, 255}, {255, 255, 255}};

EffectHandle* CreateVisor(const std::vector<int32_t>& ids, int32_t speed, const TwoColorParameters& params) {
    return OrvoVaskCreateVisorEffect(static_cast<int32_t>(ids.size()), ids.data(), speed, params);
}

// The values an LED showed over one loop of the sub-waves (medium speed),
// other than black. In white every lit record is grey at the band's alpha.
std::map<int32_t, std::set<int32_t>> LitValuesOverOneLoop(const EffectHandle* effect) {
    std::map<int32_t, std::set<int32_t>> lit;
    // Sixty samples, 0 to 2360 ms in 40 ms steps, covering one 2400 ms loop, the sub-wave duration
    // at factor 1.0 below.
    for (int32_t t = 0; t < 2400; t += 40) {
        const auto records = TakeFrame(effect, t);
        EXPECT_TRUE(records.has_value());
        for (const LedColor& record : records.value_or(std::vector<LedColor>{})) {
            EXPECT_EQ(record.r, record.g);
            EXPECT_EQ(record.r, record.b);
            // Creates an empty set, so an LED that only ever showed black still counts as
            // reported.
            lit[record.ledId];
            if (record.r != 0) {
                lit[record.ledId].insert(record.r);
            }
        }
    }
    return lit;
}

struct RowCase {
    std::set<int32_t> rows;
    // Rows expected at alpha 255; every other row of the case expects 195.
    std::set<int32_t> brightRows;
};

class VisorRowGroupTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(VisorRowGroupTest, MiddleRowsAreBrightAndTheOthersDim) {
    const RowCase& c = GetParam();
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows(c.rows);
    EffectHandle* visor = CreateVisor(ids, 1, kWhite);
    ASSERT_NE(visor, nullptr);

    const LedGrid grid = GetLedGrid();
    const auto lit = LitValuesOverOneLoop(visor);
    std::size_t expectedLeds = 0;
    for (const int32_t id : ids) {
        // Excluded grid LEDs must never be reported and do not count towards the expected total.
        if (IsExcludedGridLed(id)) {
            EXPECT_FALSE(lit.contains(id)) << "excluded LED " << id;
            continue;
        }
        ++expectedLeds;
        const int32_t alpha = c.brightRows.contains(grid.at(id).row) ? 255 : 195;
        ASSERT_TRUE(lit.contains(id)) << "LED " << id << " never reported";
        // Each LED must show exactly one lit value over the whole loop: 255 in a bright row, 195
        // otherwise.
        EXPECT_EQ(lit.at(id), std::set<int32_t>{alpha}) << "LED " << id << " in row " << grid.at(id).row;
    }
    // Equal sizes mean no LED outside the selected, non-excluded ones was reported.
    EXPECT_EQ(lit.size(), expectedLeds);
}

// Rows 1 to 6, with or without 0 and 8, make rows 2 to 5 bright; rows 2 to 4 make only row 3
// bright; one or two rows leave every row dim.
INSTANTIATE_TEST_SUITE_P(Rows, VisorRowGroupTest,
                         ::testing::Values(RowCase{{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5}},
                                           RowCase{{0, 1, 2, 3, 4, 5, 6, 8}, {2, 3, 4, 5}}, RowCase{{2, 3, 4}, {3}},
                                           RowCase{{0, 1}, {}}, RowCase{{0, 2}, {}}, RowCase{{3, 8}, {}},
                                           RowCase{{0}, {}}, RowCase{{8}, {}}),
                         // "Rows0128": the grid rows of the case.
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             std::string name = "Rows";
                             for (const int32_t row : info.param.rows) {
                                 name += std::to_string(row);
                             }
                             return name;
                         });

TEST(VisorEffectTest, ReportsOnlyGridLedsOutsideTheExcludedOnes) {
    OrvoVaskSetLedPositions(&GridLayout());
    // Of these thirteen ids only 1 and 2 are reported, in ascending order although they are passed
    // as 2 then 1.
    EffectHandle* visor = CreateVisor({72, 97, 133, 134, 135, 136, 71, 112, 0, 191, -5, 2, 1}, 1, kWhite);
    ASSERT_NE(visor, nullptr);
    for (const int32_t t : {0, 500, 1999}) {
        const auto records = TakeFrame(visor, t);
        ASSERT_TRUE(records.has_value());
        ASSERT_EQ(records->size(), 2u);
        EXPECT_EQ((*records)[0].ledId, 1);
        EXPECT_EQ((*records)[1].ledId, 2);
    }
    EffectHandle* none = CreateVisor({72, 97, 133, 134, 135, 136, 71, 112}, 1, kWhite);
    ASSERT_NE(none, nullptr);
    // value() must not throw: a frame exists but holds no records.
    EXPECT_TRUE(TakeFrame(none, 100).value().empty());
}

TEST(VisorEffectTest, LightsOnceThePositionsArrive) {
    OrvoVaskSetLedPositions(nullptr);
    const std::vector<int32_t> ids = GridLedsInRows({1, 2, 3});
    EffectHandle* visor = CreateVisor(ids, 1, kWhite);
    ASSERT_NE(visor, nullptr);
    // Before positions arrive the frame is present but empty; afterwards every id in rows 1 to 3
    // must be reported.
    EXPECT_TRUE(TakeFrame(visor, 600).value().empty());
    OrvoVaskSetLedPositions(&GridLayout());
    const auto lit = LitValuesOverOneLoop(visor);
    EXPECT_EQ(lit.size(), ids.size());
}

TEST(VisorEffectTest, ALayoutWithoutWidthLightsNothing) {
    static const LedPosition column[] = {
        {1, 10.0, 0.0, 10.0, 10.0}, {13, 20.0, 0.0, 10.0, 10.0}, {25, 30.0, 0.0, 10.0, 10.0}};
    static const LedPositions block{3, column};
    OrvoVaskSetLedPositions(&block);
    EffectHandle* visor = CreateVisor({1, 13, 25}, 1, kWhite);
    ASSERT_NE(visor, nullptr);
    for (int32_t t = 0; t < 2400; t += 100) {
        const auto records = TakeFrame(visor, t);
        // Every sample lists all three LEDs, and each must have zero in all channels for the whole
        // loop.
        ASSERT_EQ(records.value().size(), 3u);
        for (const LedColor& record : *records) {
            EXPECT_EQ(record.r + record.g + record.b, 0) << "LED " << record.ledId << " at " << t;
        }
    }
}

TEST(VisorEffectTest, RandomColoursAreDrawnEveryHalfLoop) {
    struct Case {
        int32_t speed;
        int32_t halfLoopMs;
    };
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({2, 3, 4});
    // Speeds 0, 1 and 2 expect half loops of 2400, 1200 and 800 ms; 7 is out of range and expects
    // speed 1's 1200.
    for (const Case& c : {Case{0, 2400}, Case{1, 1200}, Case{2, 800}, Case{7, 1200}}) {
        EffectHandle* visor = CreateVisor(ids, c.speed, TwoColorParameters{0, {1, 2, 3}, {4, 5, 6}});
        ASSERT_NE(visor, nullptr);
        const FedRandomDraws draws({11, 222, 33});
        // The first frame draws eight colours.
        TakeFrame(visor, 0);
        // Two colours for each of the four sub-waves.
        EXPECT_EQ(draws.DrawsMade(), 8u) << "speed " << c.speed;
        // A millisecond before the half loop nothing more is drawn; exactly at it, eight more.
        TakeFrame(visor, c.halfLoopMs - 1);
        EXPECT_EQ(draws.DrawsMade(), 8u) << "speed " << c.speed;
        TakeFrame(visor, c.halfLoopMs);
        EXPECT_EQ(draws.DrawsMade(), 16u) << "speed " << c.speed;
    }
}

TEST(VisorEffectTest, FixedColoursDrawNothing) {
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({2, 3, 4});
    EffectHandle* visor = CreateVisor(ids, 1, TwoColorParameters{1, {255, 0, 0}, {0, 0, 255}});
    ASSERT_NE(visor, nullptr);
    const FedRandomDraws draws({5});
    for (int32_t t = 0; t < 5000; t += 250) {
        const auto records = TakeFrame(visor, t);
        ASSERT_TRUE(records.has_value());
        for (const LedColor& record : *records) {
            // Any blend of (255, 0, 0) and (0, 0, 255) keeps green at 0, so a drawn colour would
            // likely show up here.
            EXPECT_EQ(record.g, 0) << "a blend of red and blue only";
        }
    }
    EXPECT_EQ(draws.DrawsMade(), 0u);
}

TEST(VisorEffectTest, RejectsMissingLeds) {
    const int32_t ids[] = {1};
    EXPECT_EQ(OrvoVaskCreateVisorEffect(0, ids, 1, kWhite), nullptr);
    EXPECT_EQ(OrvoVaskCreateVisorEffect(1, nullptr, 1, kWhite), nullptr);
}

TEST(VisorSubWaveTest, SpeedScalesWithTheLayoutAndTheEffectSpeed) {
    struct Case {
        double factor;
        int32_t speedTenths;
        int32_t durationMs;
    };
    // An x-extent of 437 gives scale 1.0925.
    const double scale = 437.0 / 400.0;
    // The expected speeds match 300 × scale × factor truncated: 327.75 gives 327, 163.875 gives
    // 163, 491.625 gives 491; durations are 2400 ms divided by the factor.
    for (const Case& c : {Case{0.5, 163, 4800}, Case{1.0, 327, 2400}, Case{1.5, 491, 1600}}) {
        const auto wave = CreateVisorSubWave(ColorTransitionList(), scale, c.factor, 180);
        EXPECT_EQ(wave->GetSpeed(), c.speedTenths) << "factor " << c.factor;
        EXPECT_EQ(wave->GetDuration(), c.durationMs) << "factor " << c.factor;
        // The angle passed in, 180, comes back unchanged, and the sub-wave is never centred.
        EXPECT_EQ(wave->GetAngle(), 180);
        EXPECT_FALSE(wave->IsCentered());
    }
}

TEST(RecolorAlternatingTest, GivesTheKeyframesAThenBInTurn) {
    auto wave = std::make_shared<WaveLighting>();
    ColorTransitionList list;
    list.Add({0.0, Color(9, 9, 9, 195)});
    list.Add({0.3, Color(9, 9, 9, 195)});
    list.Add({0.3, Color(9, 9, 9, 0)});
    list.Add({1.0, Color(9, 9, 9, 0)});
    wave->SetTransitions(list);
    const std::shared_ptr<Lighting> inner = wave;
    // Even keyframes take A's RGB and odd ones B's, while each keeps its own alpha (195, 195, 0,
    // 0) and position rather than A's or B's alpha of 255.
    RecolorAlternating(inner, std::make_shared<Color>(RgbColor{1, 0, 0}, 255),
                       std::make_shared<Color>(RgbColor{0, 0, 2}, 255));
    const std::vector<ColorTransition> result = inner->GetTransitions().GetTransitions();
    ASSERT_EQ(result.size(), 4u);
    const int32_t alphas[] = {195, 195, 0, 0};
    for (std::size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].color.GetRgb().r, i % 2 == 0 ? 1 : 0) << "keyframe " << i;
        EXPECT_EQ(result[i].color.GetRgb().b, i % 2 == 0 ? 0 : 2) << "keyframe " << i;
        EXPECT_EQ(result[i].color.GetAlpha(), alphas[i]);
        EXPECT_EQ(result[i].position, list.GetTransitions()[i].position);
    }
}

}  // namespace
}  // namespace lighting

/*
 * Drives all twenty OrvoVask creation functions through one table of name and creator pairs. Each
 * creator binds its effect's own fixed arguments, so every test can build any effect from just a
 * count and ids. One test installs a grid layout, renders frames every 120 ms for six seconds, and
 * checks the handle's function pointers and each record's id, uniqueness and channel range, and
 * that something lights. The other checks that a zero count or null ids give no handle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "support/grid_layout.h"

namespace lighting {
namespace {

using test_support::GridLayout;
using test_support::GridLedsInRows;

using Create = std::function<EffectHandle*(int32_t count, const int32_t* ids)>;

// The name labels failures through SCOPED_TRACE and streamed messages.
struct CatalogueEntry {
    std::string name;
    Create create;
};

std::vector<CatalogueEntry> Catalogue() {
    // As in the colour-shift tests, flag 1 keeps the given colours and flag 0 draws colours at
    // random.
    const TwoColorParameters fixed{1, {255, 80, 0}, {0, 40, 255}};
    const TwoColorParameters random{0, {0, 0, 0}, {0, 0, 0}};
    // Wraps any creation function that takes one RgbColor. Each call builds a fresh colour record,
    // so an export that clamps the caller's record cannot change the colour the next call passes.
    const auto oneColor = [](auto* export_) {
        return [export_](int32_t count, const int32_t* ids) {
            RgbColor color{200, 100, 50};
            return export_(count, ids, &color);
        };
    };
    return {
        {"Breathe", oneColor(&OrvoVaskCreateBreatheEffect)},
        {"SlowBreathe", oneColor(&OrvoVaskCreateSlowBreatheEffect)},
        {"SlowLongBreathe", oneColor(&OrvoVaskCreateSlowLongBreatheEffect)},
        {"Heartbeat", oneColor(&OrvoVaskCreateHeartbeatEffect)},
        {"SingleBlink", oneColor(&OrvoVaskCreateSingleBlinkEffect)},
        {"DoubleBlink", oneColor(&OrvoVaskCreateDoubleBlinkEffect)},
        {"RapidBlink", oneColor(&OrvoVaskCreateRapidBlinkEffect)},
        {"AlternatingRapidBlink",
         [](int32_t count, const int32_t* ids) {
             RgbColor a{255, 0, 0};
             RgbColor b{0, 0, 255};
             return OrvoVaskCreateAlternatingRapidBlinkEffect(count, ids, &a, &b);
         }},
        {"OffBeat", oneColor(&OrvoVaskCreateOffBeatEffect)},
        {"RainbowPulse",
         [](int32_t count, const int32_t* ids) { return OrvoVaskCreateRainbowPulseEffect(count, ids, 1); }},
        {"SolidColor", oneColor(&OrvoVaskCreateSolidColorEffect)},
        {"ColorShift",
         [=](int32_t count, const int32_t* ids) { return OrvoVaskCreateColorShiftEffect(count, ids, 2, fixed); }},
        {"ColorPulse",
         [=](int32_t count, const int32_t* ids) { return OrvoVaskCreateColorPulseEffect(count, ids, 2, random); }},
        {"Wave", [](int32_t count,
                    const int32_t* ids) { return OrvoVaskCreateWaveEffect(count, ids, 8.0, 20.0, 3, 45, 0, 0); }},
        {"RainbowWave",
         [](int32_t count, const int32_t* ids) { return OrvoVaskCreateRainbowWaveEffect(count, ids, 1, 0); }},
        {"ColorWave",
         [=](int32_t count, const int32_t* ids) { return OrvoVaskCreateColorWaveEffect(count, ids, 1, 2, random); }},
        {"Ripple",
         [](int32_t count, const int32_t* ids) { return OrvoVaskCreateRippleEffect(count, ids, 6.0, 15.0, 4, 0); }},
        {"Rain", [=](int32_t count, const int32_t* ids) { return OrvoVaskCreateRainEffect(count, ids, 1, random); }},
        {"Visor", [=](int32_t count, const int32_t* ids) { return OrvoVaskCreateVisorEffect(count, ids, 1, fixed); }},
        {"SpiralRainbow",
         [](int32_t count, const int32_t* ids) { return OrvoVaskCreateSpiralRainbowEffect(count, ids, 1, 0); }},
    };
}

TEST(CatalogueTest, HasTwentyEffects) { EXPECT_EQ(Catalogue().size(), 20u); }

// Every creation function, through the header: a handle whose functions
// are the library's, and frames over several seconds whose records belong
// to the effect's LEDs, once each, in range.
TEST(CatalogueTest, EveryEffectGivesFramesOfItsOwnLeds) {
    // Positions go in before any effect is made; the solid-colour effect shows nothing without
    // them, and the lit check would fail.
    OrvoVaskSetLedPositions(&GridLayout());
    const std::vector<int32_t> ids = GridLedsInRows({1, 2, 3, 4, 5, 6});
    // Set of ids that every record of every frame must belong to.
    const std::set<int32_t> own(ids.begin(), ids.end());
    for (const CatalogueEntry& entry : Catalogue()) {
        SCOPED_TRACE(entry.name);
        EffectHandle* handle = entry.create(static_cast<int32_t>(ids.size()), ids.data());
        ASSERT_NE(handle, nullptr);
        // The handle must route frames through the library's own exports.
        EXPECT_EQ(handle->getFrame, &OrvoVaskGetFrame);
        EXPECT_EQ(handle->freeFrame, &OrvoVaskFreeFrame);
        // The waves and the ripple start without keyframes.
        RgbColor point{0, 255, 0};
        OrvoVaskAddPointToEffect(handle->effect, 0.5, &point);

        bool anyLit = false;
        // 51 frames per effect, at 0, 120, ... 6000 ms.
        for (int32_t t = 0; t <= 6000; t += 120) {
            Frame* frame = handle->getFrame(handle->effect, t);
            ASSERT_NE(frame, nullptr) << "t = " << t;
            ASSERT_GE(frame->count, 0);
            // A frame has null records exactly when it has no records.
            EXPECT_EQ(frame->records == nullptr, frame->count == 0);
            std::set<int32_t> seen;
            for (int32_t i = 0; i < frame->count; ++i) {
                const LedColor& record = frame->records[i];
                EXPECT_TRUE(own.contains(record.ledId)) << "LED " << record.ledId;
                // insert reports false for an id already seen in this frame.
                EXPECT_TRUE(seen.insert(record.ledId).second) << "LED " << record.ledId << " twice";
                for (const int32_t channel : {record.r, record.g, record.b}) {
                    EXPECT_GE(channel, 0);
                    EXPECT_LE(channel, 255);
                }
                // Set once for the whole effect: any lit channel in any frame is enough.
                anyLit = anyLit || record.r != 0 || record.g != 0 || record.b != 0;
            }
            // Each frame is released through the handle's own function.
            handle->freeFrame(frame);
        }
        EXPECT_TRUE(anyLit);
    }
}

// Each entry gets two calls, one with a zero count and one with null ids; both must give null.
TEST(CatalogueTest, EveryEffectRejectsMissingLeds) {
    const int32_t ids[] = {1, 2};
    for (const CatalogueEntry& entry : Catalogue()) {
        EXPECT_EQ(entry.create(0, ids), nullptr) << entry.name;
        EXPECT_EQ(entry.create(2, nullptr), nullptr) << entry.name;
    }
}

}  // namespace
}  // namespace lighting

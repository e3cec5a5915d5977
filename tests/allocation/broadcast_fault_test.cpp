// A position broadcast during which one allocation fails: every other
// effect takes the new layout all the same, and the effect whose rebuild
// failed shows the new layout at its next frame, never a mix.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "support/failing_allocator.h"

namespace lighting {
namespace {

using test_support::FailingAllocator;

// LEDs 1 to 190 on a grid of cells scale apart, shifted by shift: two
// scales give every positional effect different frames.
std::vector<LedPosition> Cells(double scale, double shift) {
    std::vector<LedPosition> cells;
    for (int32_t id = 1; id <= 190; ++id) {
        cells.push_back(LedPosition{id, shift + scale * (id % 9), shift + scale * (id / 9), 10.0, 10.0});
    }
    return cells;
}

std::vector<int32_t> IdsOf(const std::vector<LedPosition>& cells) {
    std::vector<int32_t> ids;
    for (const LedPosition& cell : cells) {
        ids.push_back(cell.ledId);
    }
    return ids;
}

using Records = std::vector<std::vector<int32_t>>;

// Frames at a few times, as (id, r, g, b) rows; one empty row for a null
// frame.
Records FramesOf(const EffectHandle* handle) {
    Records rows;
    for (const int32_t t : {0, 130, 770, 1450}) {
        Frame* frame = handle->getFrame(handle->effect, t);
        std::vector<int32_t> row;
        for (int32_t i = 0; frame != nullptr && i < frame->count; ++i) {
            const LedColor& c = frame->records[i];
            row.insert(row.end(), {c.ledId, c.r, c.g, c.b});
        }
        rows.push_back(row);
        handle->freeFrame(frame);
    }
    return rows;
}

struct Library {
    std::function<void(const LedPositions*)> setLedPositions;
    std::vector<const EffectHandle*> effects;
};

void ExpectEveryEffectFollowsEachFailedBroadcast(Library& library, const LedPositions& a, const LedPositions& b) {
    const LedPositions* layouts[] = {&a, &b};
    std::vector<Records> expected[2];
    for (int l = 0; l < 2; ++l) {
        library.setLedPositions(layouts[l]);
        for (const EffectHandle* effect : library.effects) {
            expected[l].push_back(FramesOf(effect));
        }
    }
    ASSERT_NE(expected[0], expected[1]);

    int failedBroadcasts = 0;
    for (int64_t n = 0;; ++n) {
        // From layout b to a, with the n-th allocation of the broadcast
        // failing.
        library.setLedPositions(&b);
        FailingAllocator::FailFrom(n, true);
        library.setLedPositions(&a);
        const bool failed = FailingAllocator::HasFailed();
        FailingAllocator::Disarm();
        for (std::size_t e = 0; e < library.effects.size(); ++e) {
            EXPECT_EQ(FramesOf(library.effects[e]), expected[0][e]) << "allocation " << n << ", effect " << e;
        }
        if (!failed) {
            break;
        }
        ++failedBroadcasts;
    }
    EXPECT_GT(failedBroadcasts, 0);
}

// Two layouts of the same LEDs, the second moved and stretched.
class BroadcastFaultTest : public ::testing::Test {
protected:
    const std::vector<LedPosition> cellsA = Cells(10.0, 0.0);
    const std::vector<LedPosition> cellsB = Cells(17.0, 40.0);
    const LedPositions a{static_cast<int32_t>(cellsA.size()), cellsA.data()};
    const LedPositions b{static_cast<int32_t>(cellsB.size()), cellsB.data()};
    const std::vector<int32_t> ids = IdsOf(cellsA);
    const int32_t n = static_cast<int32_t>(ids.size());
};

TEST_F(BroadcastFaultTest, OrvoVaskEffectsTakeTheLayoutDespiteOneFailedRebuild) {
    const TwoColorParameters colors{1, {255, 0, 0}, {0, 0, 255}};
    OrvoVaskSetLedPositions(&a);
    RgbColor white{255, 255, 255};

    EffectHandle* wave = OrvoVaskCreateWaveEffect(n, ids.data(), 3.0, 20.0, 2, 30, 0, 0);
    EffectHandle* ripple = OrvoVaskCreateRippleEffect(n, ids.data(), 2.0, 15.0, 2, 0);
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(ripple, nullptr);
    for (const EffectHandle* banded : {wave, ripple}) {
        RgbColor red{255, 0, 0};
        RgbColor blue{0, 0, 255};
        OrvoVaskAddPointToEffect(banded->effect, 0.0, &red);
        OrvoVaskAddPointToEffect(banded->effect, 1.0, &blue);
    }
    Library library{
        &OrvoVaskSetLedPositions,
        {wave, OrvoVaskCreateRainEffect(n, ids.data(), 1, colors), OrvoVaskCreateBreatheEffect(n, ids.data(), &white),
         OrvoVaskCreateVisorEffect(n, ids.data(), 1, colors), OrvoVaskCreateSpiralRainbowEffect(n, ids.data(), 1, 1),
         ripple, OrvoVaskCreateRainbowWaveEffect(n, ids.data(), 1, 2),
         OrvoVaskCreateRainEffect(n, ids.data(), 2, colors)}};
    for (const EffectHandle* effect : library.effects) {
        ASSERT_NE(effect, nullptr);
    }
    ExpectEveryEffectFollowsEachFailedBroadcast(library, a, b);
}

TEST_F(BroadcastFaultTest, TarvexVaskEffectsTakeTheLayoutDespiteOneFailedRebuild) {
    TarvexVaskSetLedPositions(&a);

    Library library{&TarvexVaskSetLedPositions, {}};
    for (int32_t percent : {20, 50, 80}) {
        RgbColor fill{0, 255, 0};
        RgbColor empty{0, 0, 40};
        // Each bar over a different half of the LEDs, so that they differ.
        const int32_t first = percent == 50 ? n / 2 : 0;
        EffectHandle* bar = TarvexVaskCreateProgressBarEffect(n - first, ids.data() + first, &fill, &empty);
        ASSERT_NE(bar, nullptr);
        TarvexVaskSetProgress(bar->effect, percent);
        library.effects.push_back(bar);
    }
    ExpectEveryEffectFollowsEachFailedBroadcast(library, a, b);
}

}  // namespace
}  // namespace lighting

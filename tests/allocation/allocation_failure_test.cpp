/*
 * Parameterised tests that run each effect creation in kCreations with memory running out at
 * allocation n, for n = 0, 1, 2 and on, until a pass needs no refusal. A frame taken under
 * refusals must be null and leave no more live blocks than before; the first unrefused frame must
 * match one taken with memory to spare. A creation under refusals gives null or a whole effect
 * whose frame matches the reference. Both tests also require that at least one allocation
 * happened, so an effect that allocates nothing fails.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "OrvoVask.h"
#include "core/frame_records.h"
#include "support/failing_allocator.h"
#include "support/frame_capture.h"

namespace lighting {
namespace {

using test_support::FailingAllocations;
using test_support::FailingAllocator;
using test_support::TakeFrame;

constexpr int32_t kIds[] = {1, 2, 3, 4};
const LedPosition kCells[] = {
    {1, 0.0, 0.0, 10.0, 10.0}, {2, 0.0, 10.0, 10.0, 10.0}, {3, 10.0, 0.0, 10.0, 10.0}, {4, 10.0, 10.0, 10.0, 10.0}};
const LedPositions kLayout{4, kCells};
constexpr int32_t kTimeMs = 500;

struct CreationCase {
    const char* name;
    EffectHandle* (*create)();
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.name; }

const CreationCase kCreations[] = {
    {"SolidColor",
     [] {
         RgbColor color{10, 20, 30};
         return OrvoVaskCreateSolidColorEffect(4, kIds, &color);
     }},
    {"RainbowWave", [] { return OrvoVaskCreateRainbowWaveEffect(4, kIds, 1, 2); }},
    {"SpiralRainbow", [] { return OrvoVaskCreateSpiralRainbowEffect(4, kIds, 1, 0); }},
    {"ColorWave",
     [] {
         return OrvoVaskCreateColorWaveEffect(4, kIds, 1, 1, {1, {255, 0, 0}, {0, 0, 255}});
     }},
};

// Memory runs out at the n-th allocation of a call, for n = 0, 1, 2, ...
// until the call has made every allocation it needs.
class AllocationFailureTest : public ::testing::TestWithParam<CreationCase> {
protected:
    // Set before each test, since every case builds its effect over ids 1 to 4 placed by kCells.
    void SetUp() override { OrvoVaskSetLedPositions(&kLayout); }
};

TEST_P(AllocationFailureTest, FrameGivesNullAndKeepsNothing) {
    EffectHandle* handle = GetParam().create();
    ASSERT_NE(handle, nullptr);
    // Also builds whatever the effect keeps from one frame to the next.
    const auto expected = TakeFrame(handle, kTimeMs);
    ASSERT_TRUE(expected.has_value());

    int64_t refused = 0;
    for (;; ++refused) {
        // Counted before the call, so that a refused pass may free blocks but must not leave new
        // ones behind.
        const std::ptrdiff_t before = FailingAllocator::LiveBlocks();
        Frame* frame = nullptr;
        bool ranOut = false;
        {
            // Scoped so that refusals end before the checks below allocate for their vectors and
            // messages.
            const FailingAllocations failing(refused);
            frame = OrvoVaskGetFrame(handle->effect, kTimeMs);
            ranOut = failing.Refused();
        }
        if (!ranOut) {
            ASSERT_NE(frame, nullptr);
            // The records are compared color by color with the frame taken while no allocation was
            // refused.
            EXPECT_EQ(std::vector<LedColor>(frame->records, frame->records + frame->count), *expected);
            OrvoVaskFreeFrame(frame);
            break;
        }
        EXPECT_EQ(frame, nullptr) << "from allocation " << refused;
        EXPECT_LE(FailingAllocator::LiveBlocks(), before) << "from allocation " << refused;
        // The frame is null here; freeing it checks that a null frame is accepted.
        OrvoVaskFreeFrame(frame);
    }
    EXPECT_GT(refused, 0) << "the frame allocated nothing";
}

TEST_P(AllocationFailureTest, CreationGivesNullUntilItHasAll) {
    // Built with no refusals, as the reference the refused passes are matched against.
    const EffectHandle* reference = GetParam().create();
    ASSERT_NE(reference, nullptr);
    const auto expected = TakeFrame(reference, kTimeMs);

    int64_t refused = 0;
    for (;; ++refused) {
        EffectHandle* handle = nullptr;
        bool ranOut = false;
        {
            const FailingAllocations failing(refused);
            handle = GetParam().create();
            ranOut = failing.Refused();
        }
        if (!ranOut) {
            ASSERT_NE(handle, nullptr);
            // Only once the creation needed no refusal does the loop end, after its frame matches
            // the reference.
            EXPECT_EQ(TakeFrame(handle, kTimeMs), expected);
            break;
        }
        // A refused allocation the code can do without (a sort's scratch
        // buffer) may leave a whole effect; otherwise there is none.
        if (handle != nullptr) {
            EXPECT_EQ(TakeFrame(handle, kTimeMs), expected) << "from allocation " << refused;
        }
    }
    // Zero here means the very first pass needed no refusal, that is the creation made no
    // allocation.
    EXPECT_GT(refused, 0) << "the creation allocated nothing";
}

// Each case's name becomes its test's suffix, so a failure names the effect.
INSTANTIATE_TEST_SUITE_P(Effects, AllocationFailureTest, ::testing::ValuesIn(kCreations),
                         [](const ::testing::TestParamInfo<CreationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lighting

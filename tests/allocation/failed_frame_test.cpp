// A frame that runs out of memory leaves its effect as if the host had
// never asked for it: every later frame equals that of a twin that skipped
// the frame, whichever allocation of the frame failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "core/led_grid.h"
#include "core/random_color.h"
#include "support/failing_allocator.h"
#include "support/frame_capture.h"
#include "support/grid_layout.h"

namespace lighting {
namespace {

using test_support::FailingAllocator;

constexpr TwoColorParameters kFixed{1, {255, 0, 0}, {0, 0, 255}};
constexpr TwoColorParameters kRandom{0, {255, 0, 0}, {0, 0, 255}};
constexpr int32_t kStepMs = 40;
constexpr int32_t kEndMs = 20000;

std::vector<int32_t> GridIds() {
    std::vector<int32_t> ids;
    for (const auto& [id, cell] : GetLedGrid()) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

const std::vector<int32_t>& Ids() {
    static const std::vector<int32_t> ids = GridIds();
    return ids;
}

int32_t Count() { return static_cast<int32_t>(Ids().size()); }

// Every effect of the library draws from one random sequence, so a twin
// would see other colours than its effect. Each effect here draws from a
// stream of its own instead: the shared sequence is set to the stream's
// place before the effect's frame and read back after it. A failed frame's
// draws are given back, since they may stay taken; everything else the
// effect holds must be as before.
class RandomStreams {
public:
    struct Stream {
        int32_t hue = 0;
        uint32_t next = 0;
    };

    RandomStreams() {
        previous_ = ReplaceRandomDraw([this] {
            if (forced_ >= 0) {
                return forced_;
            }
            // Any fixed sequence serves; this one varies the hue steps.
            return static_cast<int>((next_++ * 2654435761u) >> 12);
        });
    }
    ~RandomStreams() { ReplaceRandomDraw(std::move(previous_)); }
    RandomStreams(const RandomStreams&) = delete;
    RandomStreams& operator=(const RandomStreams&) = delete;

    void Enter(const Stream& stream) {
        // Steps of 30 to 329 degrees lead back to the stream's hue.
        while (LastRandomHue() != stream.hue) {
            const int32_t step = ((stream.hue - LastRandomHue()) % 360 + 360) % 360;
            forced_ = (step < 30 ? 180 : step) - 30;
            GetRandomColor();
        }
        forced_ = -1;
        next_ = stream.next;
    }
    void Leave(Stream& stream) const {
        stream.hue = LastRandomHue();
        stream.next = next_;
    }

private:
    RandomDraw previous_;
    int forced_ = -1;
    uint32_t next_ = 0;
};

// One frame as the host saw it; nothing for a null frame.
using Seen = std::optional<std::vector<LedColor>>;

// The grid's LEDs as 10 x 10 cells 30 apart: wide enough along x for all
// three waves of a colour wave to show at once.
const LedPositions& Layout() {
    static const std::vector<LedPosition> records = test_support::GridCells(30.0);
    static const LedPositions block{static_cast<int32_t>(records.size()), records.data()};
    return block;
}

struct FailedFrameCase {
    const char* name;
    EffectHandle* (*create)();
    // The frame at this time fails; state changes in it.
    int32_t failAtMs;
    // What the host does to each effect just before that frame, if anything.
    void (*beforeFailure)(void* effect) = nullptr;
    // The time of the next frame, if not one step on: a time before the
    // failed one shows whether that frame moved the effect on.
    int32_t resumeMs = -1;
};

void PrintTo(const FailedFrameCase& c, std::ostream* out) { *out << c.name; }

// How a run treats the frame at failAtMs.
enum class AtFailure { Count, Skip, Fail };

// What one run of a case showed.
struct Outcome {
    // Allocations of the frame at failAtMs, and that frame.
    int64_t allocations = 0;
    Seen frameAtFailure;
    // The frames after it.
    std::vector<Seen> later;
};

// A new effect of the case takes every frame from 0 to kEndMs, drawing
// its random colours from a stream of its own. The frame at failAtMs is
// asked with its allocations counted, or not asked (the twin), or asked
// with the allocation numbered failing refused.
Outcome RunCase(const FailedFrameCase& c, AtFailure atFailure, int64_t failing = 0) {
    RandomStreams streams;
    RandomStreams::Stream stream;
    Outcome outcome;
    EffectHandle* effect = c.create();
    if (effect == nullptr) {
        ADD_FAILURE() << "not created";
        return outcome;
    }
    for (int32_t t = 0; t <= kEndMs; t = t == c.failAtMs && c.resumeMs >= 0 ? c.resumeMs : t + kStepMs) {
        if (t == c.failAtMs) {
            if (c.beforeFailure != nullptr) {
                c.beforeFailure(effect->effect);
            }
            if (atFailure == AtFailure::Skip) {
                continue;
            }
            streams.Enter(stream);
            FailingAllocator::FailFrom(atFailure == AtFailure::Fail ? failing : std::numeric_limits<int64_t>::max(),
                                       true);
            Frame* frame = effect->getFrame(effect->effect, t);
            outcome.allocations = FailingAllocator::Attempts();
            FailingAllocator::Disarm();
            // A frame that failed gives its draws back to the stream; one
            // that got by without the refused block keeps them.
            if (frame != nullptr) {
                streams.Leave(stream);
            }
            outcome.frameAtFailure = test_support::TakeRecords(effect, frame);
            continue;
        }
        streams.Enter(stream);
        Seen seen = test_support::TakeFrame(effect, t);
        streams.Leave(stream);
        if (t > c.failAtMs) {
            outcome.later.push_back(std::move(seen));
        }
    }
    return outcome;
}

int32_t CountDiffering(const std::vector<Seen>& frames, const std::vector<Seen>& expected) {
    int32_t differing = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        differing += i >= expected.size() || frames[i] != expected[i] ? 1 : 0;
    }
    return differing;
}

class FailedFrameTest : public ::testing::TestWithParam<FailedFrameCase> {
protected:
    static void SetUpTestSuite() {
        OrvoVaskSetLedPositions(&Layout());
        TarvexVaskSetLedPositions(&Layout());
    }
};

TEST_P(FailedFrameTest, LaterFramesEqualThoseOfATwinThatSkippedTheFrame) {
    const Outcome counted = RunCase(GetParam(), AtFailure::Count);
    const Outcome twin = RunCase(GetParam(), AtFailure::Skip);
    ASSERT_TRUE(counted.frameAtFailure.has_value());
    ASSERT_GT(twin.later.size(), 300u);
    int32_t failedFrames = 0;
    int32_t worst = 0;
    for (int64_t n = 0; n < counted.allocations; ++n) {
        const Outcome run = RunCase(GetParam(), AtFailure::Fail, n);
        // Some blocks are only asked for (a stable sort's buffer): without
        // one the frame is made all the same, and it is a frame taken.
        const bool failed = !run.frameAtFailure.has_value();
        if (failed) {
            ++failedFrames;
        } else {
            EXPECT_EQ(run.frameAtFailure, counted.frameAtFailure) << "allocation " << n;
        }
        const int32_t differing = CountDiffering(run.later, failed ? twin.later : counted.later);
        EXPECT_EQ(differing, 0) << "allocation " << n << " of " << counted.allocations
                                << (failed ? " failed" : " refused") << ": " << differing << " of " << run.later.size()
                                << " later frames differ";
        worst = std::max(worst, differing);
    }
    EXPECT_GT(failedFrames, 0);
    RecordProperty("worstDifferingFrames", worst);
}

void Hide(void* effect) { TarvexVaskHideProgressBar(effect); }
void SetProgress(void* effect) { TarvexVaskSetProgress(effect, 70); }
// Every rebuild of the broadcast fails, so the effect's layout is rebuilt
// at its next frame: the failing one.
void LeaveLayoutStale(void*) {
    FailingAllocator::FailAll();
    OrvoVaskSetLedPositions(&Layout());
    FailingAllocator::Disarm();
}

EffectHandle* CreateGradient() {
    RgbColor start{0, 0, 0};
    EffectHandle* gradient = TarvexVaskCreateGradientEffect(Count(), Ids().data(), &start);
    if (gradient != nullptr) {
        RgbColor red{255, 0, 0};
        RgbColor black{0, 0, 0};
        TarvexVaskAddRampToGradientEffect(gradient->effect, 1000, &red, 2.0);
        TarvexVaskAddRampToGradientEffect(gradient->effect, 600, &black, 1.0);
    }
    return gradient;
}

EffectHandle* CreateProgressBar() {
    RgbColor fill{0, 255, 0};
    RgbColor empty{0, 0, 40};
    EffectHandle* bar = TarvexVaskCreateProgressBarEffect(Count(), Ids().data(), &fill, &empty);
    if (bar != nullptr) {
        TarvexVaskSetProgress(bar->effect, 30);
    }
    return bar;
}

// At medium speed: a new pulse of the colour wave enters at 3080 ms, the
// colour shift turns at 4000 and the pulse at 5520 (both pass ends are
// asked for again just before them afterwards); the visor draws new
// colours every 1200 ms, the rain's fastest drop starts a new fall at
// 900 ms. With fixed colours the visor and the rain recolour their
// keyframes at the first frame.
const FailedFrameCase kCases[] = {
    {"ColorWave", [] { return OrvoVaskCreateColorWaveEffect(Count(), Ids().data(), 1, 1, kFixed); }, 3080},
    {"ColorShift", [] { return OrvoVaskCreateColorShiftEffect(Count(), Ids().data(), 1, kFixed); }, 4000, nullptr,
     3980},
    {"ColorPulse", [] { return OrvoVaskCreateColorPulseEffect(Count(), Ids().data(), 1, kFixed); }, 5520, nullptr,
     5490},
    {"Visor", [] { return OrvoVaskCreateVisorEffect(Count(), Ids().data(), 1, kFixed); }, 0},
    {"Rain", [] { return OrvoVaskCreateRainEffect(Count(), Ids().data(), 1, kFixed); }, 0},
    {"RampedGradient", CreateGradient, 1000},
    {"ProgressBarMoved", CreateProgressBar, 400, SetProgress},
    {"ProgressBarHidden", CreateProgressBar, 400, Hide},
    {"RandomColorWave", [] { return OrvoVaskCreateColorWaveEffect(Count(), Ids().data(), 1, 1, kRandom); }, 3080},
    {"RandomColorShift", [] { return OrvoVaskCreateColorShiftEffect(Count(), Ids().data(), 1, kRandom); }, 4000},
    {"RandomColorPulse", [] { return OrvoVaskCreateColorPulseEffect(Count(), Ids().data(), 1, kRandom); }, 5520},
    {"RandomVisor", [] { return OrvoVaskCreateVisorEffect(Count(), Ids().data(), 1, kRandom); }, 1200},
    {"RandomRain", [] { return OrvoVaskCreateRainEffect(Count(), Ids().data(), 1, kRandom); }, 920},
    {"RandomVisorFirstFrame", [] { return OrvoVaskCreateVisorEffect(Count(), Ids().data(), 1, kRandom); }, 0},
    {"RandomRainFirstFrame", [] { return OrvoVaskCreateRainEffect(Count(), Ids().data(), 1, kRandom); }, 0},
    {"StaleColorWave", [] { return OrvoVaskCreateColorWaveEffect(Count(), Ids().data(), 1, 1, kFixed); }, 3080,
     LeaveLayoutStale},
};

INSTANTIATE_TEST_SUITE_P(Effects, FailedFrameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailedFrameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lighting

// Every effect of both effect libraries, pulled through the exports on two
// layouts at thousands of times (forwards, backwards, far ahead), against
// digests recorded from the kit as it was before its frames were made
// cheaper. Any change to one bit of one record of one frame fails here.
//
// Random colours come from the C library's unseeded generator and the
// libraries' shared last hue, so the cases run in one fixed order in one
// process. Set LIGHTING_RECORD_FRAMES=1 to write the digests anew; do that
// only for a change that is meant to change frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "core/led_grid.h"

namespace {

// Each grid cell, and each LED's width and height, spans 10 host units, so a cell's row and column
// times kCell give the LED's offsets.
constexpr double kCell = 10.0;

// block points into records' own storage, so it stays valid only while records is not resized and
// this Layout is not copied; a copy's block would still point at the source's vector.
struct Layout {
    std::vector<LedPosition> records;
    std::vector<int32_t> ids;
    LedPositions block{};

    explicit Layout(std::vector<LedPosition> layoutRecords) : records(std::move(layoutRecords)) {
        for (const LedPosition& record : records) {
            ids.push_back(record.ledId);
        }
        block.count = static_cast<int32_t>(records.size());
        block.positions = records.data();
    }
};

// The device's LEDs on their grid cells, sorted by id.
Layout KeyboardLayout() {
    std::vector<LedPosition> records;
    // Rows go to the vertical offset and columns to the horizontal one, in the field order that
    // LedPosition uses here.
    for (const auto& [id, cell] : lighting::GetLedGrid()) {
        records.push_back(LedPosition{id, cell.row * kCell, cell.column * kCell, kCell, kCell});
    }
    // Sorting makes the id list, and with it every effect's input, independent of the order in
    // which the grid is iterated.
    std::sort(records.begin(), records.end(),
              [](const LedPosition& a, const LedPosition& b) { return a.ledId < b.ledId; });
    return Layout(std::move(records));
}

// 10,000 LEDs in a square, ids from 1001 on (no LED group, no grid cell).
Layout SquareLayout() {
    // Ids run from 1001 at row 0, column 0 to 1001 + 99 * 100 + 99 = 11000, over a square 1000
    // units on each side.
    std::vector<LedPosition> records;
    for (int32_t row = 0; row < 100; ++row) {
        for (int32_t column = 0; column < 100; ++column) {
            records.push_back(LedPosition{1001 + row * 100 + column, row * kCell, column * kCell, kCell, kCell});
        }
    }
    return Layout(std::move(records));
}

// FNV-1a over the frames of one case, null frames included.
class FrameDigest {
public:
    // A null frame is mixed as -1, whose four bytes are all 0xFF, so it hashes differently from an
    // empty frame, whose count of 0 mixes as four zero bytes.
    void Add(const Frame* frame) {
        if (frame == nullptr) {
            Mix(-1);
            return;
        }
        Mix(frame->count);
        for (int32_t i = 0; i < frame->count; ++i) {
            const LedColor& record = frame->records[i];
            Mix(record.ledId);
            Mix(record.r);
            Mix(record.g);
            Mix(record.b);
        }
    }
    // Lower-case hex with no prefix and no leading zeros, the same form that is written to the
    // digest file and compared against it.
    std::string Hex() const {
        std::ostringstream out;
        out << std::hex << value_;
        return out.str();
    }

private:
    // The word is fed one byte at a time, low byte first, after a cast that keeps negative values
    // as two's complement, so the digest does not depend on the host's byte order.
    void Mix(int32_t word) {
        const auto bits = static_cast<uint32_t>(word);
        for (int shift = 0; shift < 32; shift += 8) {
            value_ ^= (bits >> shift) & 0xFFu;
            value_ *= 0x100000001b3ull;
        }
    }
    // The 64-bit FNV offset basis; 0x100000001b3 above is the 64-bit FNV prime.
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// Frame times: a steady run, then jumps backwards and far forwards.
std::vector<int32_t> FrameTimes(int32_t steadyCount, int32_t step) {
    std::vector<int32_t> times;
    for (int32_t i = 0; i < steadyCount; ++i) {
        times.push_back(i * step);
    }
    // These 18 times include both ends of the int32_t range and jumps back to small values, so
    // effects see time running backwards and far ahead.
    for (const int32_t t : {5, 0, 999, 1000, 1001, 40000, 123456, 1000000, 99999999, 2147483646, 2147483647, 17,
                            2147483000, 86400000, 3, 65536, 65535, 1 << 30}) {
        times.push_back(t);
    }
    for (int32_t i = 0; i < steadyCount / 10; ++i) {
        times.push_back(50000 + i * 7);
    }
    return times;
}

struct Case {
    std::string name;
    EffectHandle* handle;
    // Called before the frame at each index, for effects the host steers.
    std::function<void(size_t)> steer;
};

RgbColor Rgb(int32_t r, int32_t g, int32_t b) { return RgbColor{r, g, b}; }

TwoColorParameters Two(int32_t flag, RgbColor first, RgbColor second) {
    return TwoColorParameters{flag, first, second};
}

// Four keyframes at 0, 0.5, 0.8 and 1.0; odd has channels of 300 and -4, so however the library
// treats values outside 0..255 is recorded in the digest. A null handle is passed through so that
// Pull reports it.
EffectHandle* WithKeyframes(EffectHandle* handle) {
    if (handle != nullptr) {
        RgbColor white = Rgb(255, 255, 255);
        RgbColor violet = Rgb(140, 40, 255);
        RgbColor dark = Rgb(0, 0, 0);
        RgbColor odd = Rgb(300, -4, 77);
        OrvoVaskAddPointToEffect(handle->effect, 0.0, &white);
        OrvoVaskAddPointToEffect(handle->effect, 0.5, &violet);
        OrvoVaskAddPointToEffect(handle->effect, 0.8, &odd);
        OrvoVaskAddPointToEffect(handle->effect, 1.0, &dark);
    }
    return handle;
}

// Every effect of the kit in several settings, on the given LED ids.
std::vector<Case> CreateCases(const std::string& prefix, const std::vector<int32_t>& layoutIds) {
    std::vector<int32_t> ids = layoutIds;
    // Unsorted, repeated and unplaced ids go through the same copy.
    ids.insert(ids.begin(), {5, 3, 5, 9, 700000});
    // n counts the five extra ids as well, so each effect gets the layout's size plus 5.
    const auto n = static_cast<int32_t>(ids.size());
    const int32_t* p = ids.data();
    RgbColor cyan = Rgb(0, 200, 255);
    RgbColor red = Rgb(255, 20, 0);
    RgbColor amber = Rgb(255, 150, 0);
    RgbColor violet = Rgb(140, 40, 255);
    RgbColor green = Rgb(0, 220, 60);
    RgbColor grey = Rgb(30, 30, 30);
    std::vector<Case> cases;
    // The prefix gives the same effect a separate digest key on each layout.
    auto add = [&](const std::string& name, EffectHandle* handle, std::function<void(size_t)> steer = nullptr) {
        cases.push_back(Case{prefix + name, handle, std::move(steer)});
    };

    add("breathe", OrvoVaskCreateBreatheEffect(n, p, &cyan));
    add("slow-breathe", OrvoVaskCreateSlowBreatheEffect(n, p, &red));
    add("slow-long-breathe", OrvoVaskCreateSlowLongBreatheEffect(n, p, &amber));
    add("heartbeat", OrvoVaskCreateHeartbeatEffect(n, p, &red));
    add("single-blink", OrvoVaskCreateSingleBlinkEffect(n, p, &amber));
    add("double-blink", OrvoVaskCreateDoubleBlinkEffect(n, p, &violet));
    add("rapid-blink", OrvoVaskCreateRapidBlinkEffect(n, p, &green));
    add("alternating-rapid-blink", OrvoVaskCreateAlternatingRapidBlinkEffect(n, p, &cyan, &red));
    add("off-beat", OrvoVaskCreateOffBeatEffect(n, p, &cyan));
    for (const int32_t speed : {0, 1, 2, 7}) {
        add("rainbow-pulse-" + std::to_string(speed), OrvoVaskCreateRainbowPulseEffect(n, p, speed));
    }
    add("solid-color", OrvoVaskCreateSolidColorEffect(n, p, &amber));
    // Flags 1 and 0 with speeds 0 and 2 give four suffixes from "-1-0" to "-0-2"; color-wave also
    // gets direction 0 at speed 0 and direction 2 otherwise.
    for (const int32_t flag : {1, 0}) {
        for (const int32_t speed : {0, 2}) {
            const std::string suffix = "-" + std::to_string(flag) + "-" + std::to_string(speed);
            add("color-shift" + suffix, OrvoVaskCreateColorShiftEffect(n, p, speed, Two(flag, cyan, red)));
            add("color-pulse" + suffix, OrvoVaskCreateColorPulseEffect(n, p, speed, Two(flag, amber, violet)));
            add("color-wave" + suffix,
                OrvoVaskCreateColorWaveEffect(n, p, speed, speed == 0 ? 0 : 2, Two(flag, cyan, violet)));
            add("visor" + suffix, OrvoVaskCreateVisorEffect(n, p, speed, Two(flag, red, amber)));
            add("rain" + suffix, OrvoVaskCreateRainEffect(n, p, speed, Two(flag, cyan, green)));
        }
    }
    add("color-wave-1-1-dir3", OrvoVaskCreateColorWaveEffect(n, p, 1, 3, Two(1, red, green)));
    add("color-wave-1-1-dir9", OrvoVaskCreateColorWaveEffect(n, p, 1, 9, Two(1, red, green)));
    add("wave-plain", WithKeyframes(OrvoVaskCreateWaveEffect(n, p, 4.0, 8.0, 3, 0, 0, 0)));
    add("wave-centred", WithKeyframes(OrvoVaskCreateWaveEffect(n, p, 2.5, 3.0, 2, 45, 1, 2)));
    add("wave-steep", WithKeyframes(OrvoVaskCreateWaveEffect(n, p, 10.0, 20.0, 1, 300, 0, 1)));
    add("wave-still", WithKeyframes(OrvoVaskCreateWaveEffect(n, p, 0.0, 0.0, 0, 90, 1, 0)));
    // Without WithKeyframes, this case records the wave's frames with no keyframes at all.
    add("wave-bare", OrvoVaskCreateWaveEffect(n, p, 3.0, 5.0, 2, 180, 0, 0));
    // The first argument is direction % 3, so directions 0, 1, 2, 3 and 7 pass 0, 1, 2, 0 and 1
    // there.
    for (const int32_t direction : {0, 1, 2, 3, 7}) {
        add("rainbow-wave-" + std::to_string(direction),
            OrvoVaskCreateRainbowWaveEffect(n, p, direction % 3, direction));
    }
    add("ripple", WithKeyframes(OrvoVaskCreateRippleEffect(n, p, 3.0, 6.0, 2, 0)));
    add("ripple-fast", WithKeyframes(OrvoVaskCreateRippleEffect(n, p, 1.5, 12.0, 1, 3)));
    for (const int32_t speed : {0, 2}) {
        for (const int32_t direction : {0, 1}) {
            add("spiral-" + std::to_string(speed) + "-" + std::to_string(direction),
                OrvoVaskCreateSpiralRainbowEffect(n, p, speed, direction));
        }
    }

    RgbColor black = Rgb(0, 0, 0);
    EffectHandle* gradient = TarvexVaskCreateGradientEffect(n, p, &black);
    struct Ramp {
        int32_t durationMs;
        RgbColor color;
        double power;
    };
    // Six ramps lasting 3800 ms in total, with powers including 0 and a negative one.
    for (Ramp ramp :
         {Ramp{800, Rgb(120, 0, 0), 2.0}, Ramp{600, Rgb(255, 150, 0), 0.5}, Ramp{400, Rgb(255, 255, 255), 1.0},
          Ramp{1200, Rgb(0, 0, 0), 3.0}, Ramp{300, Rgb(10, 200, 90), 0.0}, Ramp{500, Rgb(90, 20, 250), -1.5}}) {
        if (gradient != nullptr) {
            TarvexVaskAddRampToGradientEffect(gradient->effect, ramp.durationMs, &ramp.color, ramp.power);
        }
    }
    add("gradient", gradient);

    EffectHandle* bar = TarvexVaskCreateProgressBarEffect(n, p, &green, &grey);
    // Every 23rd index sets the progress to (index * 7) % 113 - 5, in the range -5..107: index 0
    // gives -5, index 23 gives 161 % 113 - 5 = 43. Index 2900 (2900 % 23 = 2) hides the bar, and
    // only the keyboard run, with 3318 frames, reaches it.
    add("progress-bar", bar, [bar](size_t index) {
        if (bar == nullptr) {
            return;
        }
        if (index % 23 == 0) {
            TarvexVaskSetProgress(bar->effect, static_cast<int32_t>((index * 7) % 113) - 5);
        }
        if (index == 2900) {
            TarvexVaskHideProgressBar(bar->effect);
        }
    });
    return cases;
}

// steer runs before each frame with that frame's index, and each frame is freed through the
// handle's own freeFrame once it is hashed.
void Pull(Case& c, const std::vector<int32_t>& times, std::map<std::string, std::string>& digests) {
    FrameDigest digest;
    ASSERT_NE(c.handle, nullptr) << c.name;
    for (size_t i = 0; i < times.size(); ++i) {
        if (c.steer) {
            c.steer(i);
        }
        Frame* frame = c.handle->getFrame(c.handle->effect, times[i]);
        digest.Add(frame);
        c.handle->freeFrame(frame);
    }
    digests[c.name] = digest.Hex();
}

// The file holds whitespace-separated name and hex pairs; a missing or unreadable file yields an
// empty map, which the test rejects.
std::map<std::string, std::string> ReadDigests(const std::string& path) {
    std::map<std::string, std::string> digests;
    std::ifstream in(path);
    std::string name;
    std::string hex;
    while (in >> name >> hex) {
        digests[name] = hex;
    }
    return digests;
}

TEST(RecordedFrames, EveryEffectGivesTheRecordedFramesOnBothLayouts) {
#ifdef _WIN32
    GTEST_SKIP() << "recorded with the Linux C library's rand() and libm";
#endif
    // The effects keep the block's address, so both layouts live in static storage beyond the
    // test.
    static Layout keyboard = KeyboardLayout();
    static Layout square = SquareLayout();
    std::map<std::string, std::string> digests;

    // Both libraries get the positions before any effect is created, so every effect starts on the
    // keyboard layout.
    OrvoVaskSetLedPositions(&keyboard.block);
    TarvexVaskSetLedPositions(&keyboard.block);
    std::vector<Case> onKeyboard = CreateCases("keyboard/", keyboard.ids);
    const std::vector<int32_t> keyboardTimes = FrameTimes(3000, 13);
    for (Case& c : onKeyboard) {
        Pull(c, keyboardTimes, digests);
    }

    // A broadcast rebuilds every live effect for the other layout.
    OrvoVaskSetLedPositions(&square.block);
    TarvexVaskSetLedPositions(&square.block);
    // Effects created here see only square ids plus the five extras; the keyboard effects stay
    // alive and are pulled again below.
    std::vector<Case> onSquare = CreateCases("square/", square.ids);
    const std::vector<int32_t> squareTimes = FrameTimes(120, 97);
    for (Case& c : onSquare) {
        Pull(c, squareTimes, digests);
    }
    // Each Case is copied so the new name does not touch onKeyboard; the handle is shared, so
    // these frames follow from the state the earlier pulls left, and the cases must keep this
    // order.
    for (Case c : onKeyboard) {
        c.name = "moved-to-square/" + c.name;
        // Without a steer, the progress bar keeps the last progress or hidden state it was given.
        c.steer = nullptr;
        Pull(c, FrameTimes(40, 211), digests);
    }

    // Back on the keyboard layout, the same handles give a fourth set of digests over 238 times.
    OrvoVaskSetLedPositions(&keyboard.block);
    TarvexVaskSetLedPositions(&keyboard.block);
    for (Case c : onKeyboard) {
        c.name = "back-on-keyboard/" + c.name;
        c.steer = nullptr;
        Pull(c, FrameTimes(200, 31), digests);
    }

    // The path is supplied at compile time.
    const std::string path = LIGHTING_RECORDED_FRAMES_FILE;
    const char* record = std::getenv("LIGHTING_RECORD_FRAMES");
    // Only the exact value "1" records; any other value compares against the file.
    if (record != nullptr && std::string(record) == "1") {
        std::ofstream out(path);
        for (const auto& [name, hex] : digests) {
            out << name << ' ' << hex << '\n';
        }
        // After recording, the test is skipped and not passed, so a recording run never counts as
        // a check.
        GTEST_SKIP() << "recorded " << digests.size() << " digests to " << path;
    }
    const std::map<std::string, std::string> recorded = ReadDigests(path);
    ASSERT_FALSE(recorded.empty()) << "no recorded digests in " << path;
    // Each digest of this run must be in the file; with unique keys on both sides, the size check
    // below then rules out recorded names that this run no longer produces.
    for (const auto& [name, hex] : digests) {
        const auto found = recorded.find(name);
        ASSERT_NE(found, recorded.end()) << name << " was not recorded";
        EXPECT_EQ(found->second, hex) << name << " gives other frames than recorded";
    }
    EXPECT_EQ(recorded.size(), digests.size()) << "recorded cases missing from this run";
}

}  // namespace

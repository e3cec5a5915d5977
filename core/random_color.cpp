#include "core/random_color.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace lighting {
namespace {

std::atomic<int32_t> lastRandomHue{0};

// std::rand need not be safe to call from several threads; the lock makes
// it so, and guards its replacement too.
std::mutex drawMutex;
int DrawFromCLibrary() { return std::rand(); }
RandomDraw randomDraw = DrawFromCLibrary;

int Draw() {
    std::lock_guard<std::mutex> lock(drawMutex);
    return randomDraw();
}

// Fixed point: 0..1 scaled to 0..65535, rounded half away from zero, then
// the top 8 bits, which maps 1.0 to 255.
int32_t ToChannel(double x) { return static_cast<int32_t>(std::lround(x * 65535.0) >> 8); }

// The step of one colour from the next: 30 to 329 degrees.
int32_t HueStep(int draw) { return 30 + draw % 300; }

// One read-modify-write: concurrent callers each step from the hue the
// other left, and no step is lost. Steps add up modulo 360 in any order.
int32_t StepLastHue(int32_t step) {
    int32_t previous = lastRandomHue.load();
    int32_t hue = 0;
    do {
        hue = (previous + step) % 360;
    } while (!lastRandomHue.compare_exchange_weak(previous, hue));
    return hue;
}

}  // namespace

RgbColor HsvToRgb(int32_t hue, int32_t saturation, int32_t value) {
    // No caller passes values outside these ranges; the clamps only keep
    // the fixed-point products below defined.
    saturation = std::clamp(saturation, 0, 255);
    value = std::clamp(value, 0, 255);
    if (saturation == 0 || hue == -1) {
        return RgbColor{value, value, value};
    }
    const int32_t hundredths = (hue % 360 + 360) % 360 * 100;
    const int32_t s16 = saturation * 257;
    const int32_t v16 = value * 257;
    const double h = hundredths / 6000.0;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const double s = s16 / 65535.0;
    const double v = v16 / 65535.0;
    const int32_t p = ToChannel((1 - s) * v);
    const int32_t q = ToChannel((1 - f * s) * v);
    const int32_t t = ToChannel((1 - (1 - f) * s) * v);
    const int32_t full = ToChannel(v);
    switch (sector) {
    case 0: return RgbColor{full, t, p};
    case 1: return RgbColor{q, full, p};
    case 2: return RgbColor{p, full, t};
    case 3: return RgbColor{p, q, full};
    case 4: return RgbColor{t, p, full};
    default: return RgbColor{full, p, q};
    }
}

RgbColor GetRandomColor() { return HsvToRgb(StepLastHue(HueStep(Draw())), 255, 255); }

void SkipRandomColors(int32_t count) {
    if (count <= 0) {
        return;
    }
    // At most 329 a draw: the sum of any int32 count of them fits.
    int64_t steps = 0;
    {
        std::lock_guard<std::mutex> lock(drawMutex);
        // Straight to the C library when it is the source: a long run is
        // then the draws themselves, without a call through the wrapper each.
        auto* const source = randomDraw.target<int (*)()>();
        if (source != nullptr && *source == DrawFromCLibrary) {
            for (int32_t i = 0; i < count; ++i) {
                steps += HueStep(std::rand());
            }
        } else {
            for (int32_t i = 0; i < count; ++i) {
                steps += HueStep(randomDraw());
            }
        }
    }
    StepLastHue(static_cast<int32_t>(steps % 360));
}

int32_t LastRandomHue() { return lastRandomHue.load(); }

RandomDraw ReplaceRandomDraw(RandomDraw draw) {
    std::lock_guard<std::mutex> lock(drawMutex);
    return std::exchange(randomDraw, std::move(draw));
}

}  // namespace lighting

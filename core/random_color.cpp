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
RandomDraw randomDraw = [] { return std::rand(); };

int Draw() {
    std::lock_guard<std::mutex> lock(drawMutex);
    return randomDraw();
}

// Fixed point: 0..1 scaled to 0..65535, rounded half away from zero, then
// the top 8 bits, which maps 1.0 to 255.
int32_t ToChannel(double x) { return static_cast<int32_t>(std::lround(x * 65535.0) >> 8); }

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

RgbColor GetRandomColor() {
    const int32_t step = 30 + Draw() % 300;
    // One read-modify-write: concurrent callers each step from the hue the
    // other left, and no step is lost.
    int32_t previous = lastRandomHue.load();
    int32_t hue = 0;
    do {
        hue = (previous + step) % 360;
    } while (!lastRandomHue.compare_exchange_weak(previous, hue));
    return HsvToRgb(hue, 255, 255);
}

int32_t LastRandomHue() { return lastRandomHue.load(); }

RandomDraw ReplaceRandomDraw(RandomDraw draw) {
    std::lock_guard<std::mutex> lock(drawMutex);
    return std::exchange(randomDraw, std::move(draw));
}

}  // namespace lighting

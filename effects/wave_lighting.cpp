#include "effects/wave_lighting.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/led_groups.h"
#include "core/saturating_cast.h"

namespace lighting {
namespace {

constexpr int32_t kLeading = WaveModeBits(WaveMode::LeadingBand);
constexpr int32_t kRepeatBehind = WaveModeBits(WaveMode::LeadingBand, WaveMode::RepeatBehind);
constexpr int32_t kRepeatAhead = WaveModeBits(WaveMode::LeadingBand, WaveMode::RepeatAhead);

}  // namespace

int32_t AngleOfWaveDirection(int32_t direction) {
    switch (static_cast<WaveDirection>(direction)) {
    case WaveDirection::RightToLeft: return 180;
    case WaveDirection::LeftToRight: return 0;
    case WaveDirection::BottomToTop: return 90;
    case WaveDirection::TopToBottom: return 270;
    }
    return 0;
}

TravelDirection TravelDirection::FromRadians(double radians) {
    return TravelDirection{std::sin(radians), std::cos(radians)};
}

void WaveLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    ResetGeometry();
}

void WaveLighting::SetMeasuredLedPositions(const HostLayout& host) {
    Lighting::SetLedPositions(host.block);
    points_.clear();
    RebuildGeometry(&host);
}

void WaveLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    ResetGeometry();
}

void WaveLighting::SetWidth(int32_t tenths) {
    width_ = tenths;
    UpdateBandScale();
}

void WaveLighting::SetSpeed(int32_t tenthsPerSecond) {
    speed_ = tenthsPerSecond < 0 ? 0 : tenthsPerSecond;
    UpdateBandScale();
}

void WaveLighting::UpdateBandScale() {
    // The product of two int32 values is exact in a double whenever it fits
    // an int32, so this is the int32 product, saturated beyond the range.
    const int32_t widthUnits = SaturatingCast<int32_t>(static_cast<double>(width_) * static_cast<double>(ledUnit_));
    bandWidth_ = static_cast<double>(widthUnits) / 10.0;
    // The first two steps of the front, left to right: the time comes in
    // third, as it always has, so the front matches to the bit.
    speedUnits_ = static_cast<double>(speed_) / 10.0 * static_cast<double>(ledUnit_);
}

void WaveLighting::Configure(const WaveSettings& settings) {
    SetDuration(settings.durationMs);
    SetLooping(settings.looping);
    SetRepeatCount(settings.repeatCount);
    SetMode(settings.modeBits);
    SetWidth(settings.widthTenths);
    SetSpeed(settings.speedTenthsPerSecond);
    // Before the angle, whose rebuild places the origin by it.
    SetCentered(settings.centered);
    // The remainder has the sign of the angle; SetAngle turns a negative
    // one into [0, 360), so that an angle of 360 or more cannot leave an
    // earlier origin in place.
    SetAngle(settings.angle % 360);
}

void WaveLighting::SetAngle(int32_t degrees) {
    int32_t angle = degrees;
    if (angle < 0) {
        angle %= 360;
        if (angle < 0) {
            angle += 360;
        }
    }
    angle_ = angle;
    // The negation turns the counter-clockwise angle of a layout whose y
    // grows downwards into the rotation of the distance formula.
    direction_ = TravelDirection::FromRadians(-DegreesToRadians(static_cast<double>(angle_)));
    ResetGeometry();
}

void WaveLighting::ResetGeometry() {
    points_.clear();
    RebuildGeometry();
}

void WaveLighting::RebuildGeometry(const HostLayout* measured) {
    if (Positions() == nullptr || !points_.empty() || angle_ < 0) {
        return;
    }
    const LedPositions& host = *Positions();
    const HostLayout layout = measured != nullptr ? *measured : MeasureHostLayout(host);
    const PlacedLedGroups placed = PlaceLedGroups(layout, Leds());
    const Point min{placed.box.minX, placed.box.minY};
    diagonal_ = SaturatingCast<int32_t>(ComputeDiagonal(placed.box));
    // Group defaults do not count towards the LED unit.
    ledUnit_ = SaturatingCast<int32_t>(layout.typicalLedSize);
    UpdateBandScale();

    std::vector<PlacedWaveLed> points;
    std::vector<Point> placedPoints;
    std::vector<Point> relative;
    std::vector<Point> centers;
    ForEachEffectRecord(host, placed, Leds(), [&](const LedPosition& record, bool first) {
        const Point center = GetLedCenter(record);
        const Point rel{center.x - min.x, center.y - min.y};
        // Every position of an id widens the box and counts in the
        // centroid; only the first places the LED.
        if (first) {
            const auto slot = std::ranges::lower_bound(Leds(), record.ledId) - Leds().begin();
            points.push_back(PlacedWaveLed{record.ledId, 0, static_cast<uint32_t>(slot)});
            placedPoints.push_back(rel);
        }
        relative.push_back(rel);
        centers.push_back(center);
    });
    if (points.empty()) {
        return;
    }

    const BoundingBox effect = ComputeBoundingBox(centers);
    const double x0 = effect.minX - min.x;
    const double y0 = effect.minY - min.y;
    const double x1 = effect.maxX - min.x;
    const double y1 = effect.maxY - min.y;
    // At the axis angles the coordinate across the travel is half the
    // effect box's extent, not the middle of its side (negative at 180): it
    // enters a distance only through the sine or cosine residue there.
    if (centered_) {
        origin_ = ComputeCentroid(relative);
    } else if (angle_ == 0) {
        origin_ = {x0, (y1 - y0) * 0.5};
    } else if (angle_ < 90) {
        origin_ = {x0, y1};
    } else if (angle_ == 90) {
        origin_ = {(x1 - x0) * 0.5, y1};
    } else if (angle_ < 180) {
        origin_ = {x1, y1};
    } else if (angle_ == 180) {
        origin_ = {x1, (y0 - y1) * 0.5};
    } else if (angle_ < 270) {
        origin_ = {x1, y0};
    } else if (angle_ == 270) {
        origin_ = {(x1 - x0) * 0.5, y0};
    } else if (angle_ < 360) {
        origin_ = {x0, y0};
    }
    // The origin, the points and the direction are all set now; only a
    // rebuild changes any of them.
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].distance = ComputeDistance(origin_, placedPoints[i], direction_);
    }
    points_ = std::move(points);
}

int32_t WaveLighting::ComputeDistance(const Point& origin, const Point& p, const TravelDirection& direction) const {
    // The sine product first, then the cosine product; the axis angles get
    // no special case, so their residues may take a whole distance one
    // lower after truncation.
    return SaturatingCast<int32_t>(direction.sine * (p.y - origin.y) + direction.cosine * (p.x - origin.x));
}

std::optional<RgbColor> WaveLighting::ComputeBandColor(double distance, double bandEnd, double bandStart,
                                                       double bandWidth, const ColorTransitionList& keyframes) const {
    const bool inside =
        (bandStart <= distance && distance <= bandEnd) || (centered_ && bandStart <= -distance && -distance <= bandEnd);
    if (!inside) {
        return std::nullopt;
    }
    return PaintBand(1.0 - (std::fabs(distance) - (bandEnd - bandWidth)) / bandWidth, keyframes);
}

RgbColor WaveLighting::PaintBand(double position, const ColorTransitionList& keyframes) {
    return keyframes.GetColorAt(position).GetPremultipliedRgb();
}

void WaveLighting::BuildRepeatedBands(double back, double width, RepeatedBands& repeated) const {
    repeated.back = back;
    repeated.width = width;
    repeated.skipPastBack = !HasModeFlags(kRepeatAhead) && HasModeFlags(kRepeatBehind);
    repeated.count = 0;
    if (!HasModeFlags(kRepeatAhead) && !HasModeFlags(kRepeatBehind)) {
        return;
    }
    // The remainder keeps the sign of back: for back from -width up to 0
    // it is back itself.
    const double g = std::fmod(back, width);
    if (g > 0.0) {
        repeated.bands = {Band{g - width, g}, Band{g, g + width}};
        repeated.count = 2;
    } else if (g < 0.0) {
        const double e = g + width;
        repeated.bands = {Band{g, e}, Band{e, e + width}};
        repeated.count = 2;
    } else {
        repeated.bands[0] = Band{g, g + width};
        repeated.count = 1;
    }
}

std::optional<RgbColor> WaveLighting::ComputeRepeatedBandColor(int32_t d, const RepeatedBands& repeated,
                                                               const ColorTransitionList& keyframes) const {
    const double x = std::fmod(static_cast<double>(d), repeated.width);
    for (std::size_t i = 0; i < repeated.count; ++i) {
        const Band& band = repeated.bands[i];
        // With RepeatBehind alone no pair reaches past the leading band's
        // back.
        if (repeated.skipPastBack && band.end > repeated.back) {
            continue;
        }
        if (std::optional<RgbColor> rgb = ComputeBandColor(x, band.end, band.start, repeated.width, keyframes)) {
            return rgb;
        }
    }
    return std::nullopt;
}

void WaveLighting::StartDistanceColors() {
    // A power of two from 64 to 4096 entries, at least one per point up to
    // that: few distances of a frame then share an entry.
    const std::size_t size = std::bit_ceil(std::clamp<std::size_t>(points_.size(), 64, 4096));
    if (distanceColors_.size() != size) {
        distanceColors_.assign(size, DistanceColor{0, 0, 0, 0, 0});
        frameNumber_ = 0;
    }
    ++frameNumber_;
    if (frameNumber_ == 0) {
        // Wrapped: entries of frame 1, long gone, would look current.
        std::fill(distanceColors_.begin(), distanceColors_.end(), DistanceColor{0, 0, 0, 0, 0});
        frameNumber_ = 1;
    }
}

bool WaveLighting::PrepareBand(int32_t timeMs, const ColorTransitionList& keyframes, BandFrame& band) const {
    if (points_.empty()) {
        return false;
    }
    const int32_t duration = GetDuration();
    // In doubles and strictly greater: the last duration's final
    // millisecond still shows.
    if (repeatCount_ > 0 && duration > 0 &&
        static_cast<double>(timeMs) / static_cast<double>(duration) > static_cast<double>(repeatCount_)) {
        return false;
    }
    int32_t t = timeMs;
    if (looping_ && duration > 0) {
        t %= duration;
    }
    band.width_ = bandWidth_;
    // Left to right, in this order: the front must match to the bit.
    band.front_ = speedUnits_ * static_cast<double>(t) / 1000.0;
    const double back = band.front_ - band.width_;
    if (back > static_cast<double>(diagonal_) && !HasModeFlags(kRepeatBehind)) {
        return false;
    }
    BuildRepeatedBands(back, band.width_, band.repeated_);
    band.low_ = back > 0.0 ? back : 0.0;
    band.keyframes_ = &keyframes;
    return true;
}

RgbColor WaveLighting::ColorAtDistance(const BandFrame& band, int32_t d) const {
    const auto distance = static_cast<double>(d);
    if (HasModeFlags(kLeading)) {
        if (std::optional<RgbColor> rgb =
                ComputeBandColor(distance, band.front_, band.low_, band.width_, *band.keyframes_)) {
            return *rgb;
        }
    }
    if ((HasModeFlags(kRepeatAhead) && distance >= band.front_) ||
        (HasModeFlags(kRepeatBehind) && distance <= band.front_)) {
        if (std::optional<RgbColor> rgb = ComputeRepeatedBandColor(d, band.repeated_, *band.keyframes_)) {
            return *rgb;
        }
    }
    return RgbColor{0, 0, 0};
}

void WaveLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    BandFrame band;
    if (!PrepareBand(timeMs, Transitions(), band)) {
        return;
    }
    StartDistanceColors();
    const std::span<LedColor> records = out.Extend(points_.size());
    // Locals: the records could alias the members as far as the compiler
    // knows, which would reload them at every record.
    const std::span<const PlacedWaveLed> points = points_;
    const std::span<DistanceColor> colors = distanceColors_;
    const std::size_t mask = colors.size() - 1;
    const uint32_t frame = frameNumber_;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlacedWaveLed& led = points[i];
        // Each record written once from registers: a record built on the
        // stack and then copied whole stalls on the copy.
        const int32_t d = led.distance;
        DistanceColor& known = colors[static_cast<uint32_t>(d) & mask];
        if (known.frame == frame && known.distance == d) {
            records[i] = LedColor{led.ledId, known.r, known.g, known.b};
            continue;
        }
        const RgbColor rgb = ColorAtDistance(band, d);
        records[i] = LedColor{led.ledId, rgb.r, rgb.g, rgb.b};
        known = DistanceColor{d, frame, rgb.r, rgb.g, rgb.b};
    }
}

void WaveLighting::PaintLastLit(std::span<const BandFrame> bands, std::span<LedColor> ledRecords) {
    if (points_.empty() || bands.empty()) {
        return;
    }
    StartDistanceColors();
    // Locals, as in AppendFrame.
    const std::span<DistanceColor> colors = distanceColors_;
    const std::size_t mask = colors.size() - 1;
    const uint32_t frame = frameNumber_;
    for (const PlacedWaveLed& led : std::span<const PlacedWaveLed>(points_)) {
        const int32_t d = led.distance;
        DistanceColor& known = colors[static_cast<uint32_t>(d) & mask];
        if (known.frame != frame || known.distance != d) {
            RgbColor lit{0, 0, 0};
            // The last band that lights the distance wins: look from the end.
            for (std::size_t k = bands.size(); k-- > 0;) {
                const RgbColor rgb = ColorAtDistance(bands[k], d);
                if (rgb.r != 0 || rgb.g != 0 || rgb.b != 0) {
                    lit = rgb;
                    break;
                }
            }
            known = DistanceColor{d, frame, lit.r, lit.g, lit.b};
        }
        if (known.r == 0 && known.g == 0 && known.b == 0) {
            continue;
        }
        // The records are the caller's, for the same LED set; an entry that
        // does not match is looked up.
        LedColor* entry = led.slot < ledRecords.size() ? &ledRecords[led.slot] : nullptr;
        if (entry == nullptr || entry->ledId != led.ledId) {
            const auto found = std::ranges::lower_bound(ledRecords, led.ledId, {}, &LedColor::ledId);
            entry = found != ledRecords.end() && found->ledId == led.ledId ? &*found : nullptr;
        }
        if (entry != nullptr) {
            entry->r = known.r;
            entry->g = known.g;
            entry->b = known.b;
        }
    }
}

}  // namespace lighting

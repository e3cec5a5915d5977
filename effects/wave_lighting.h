#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/led_geometry.h"
#include "core/led_groups.h"
#include "core/lighting.h"

namespace lighting {

// The bits of a wave's mode. RepeatBehind and RepeatAhead act only
// together with LeadingBand.
enum class WaveMode : int32_t {
    // The band from the front back one width.
    LeadingBand = 1,
    // The band repeats every width behind the front; frames never run empty.
    RepeatBehind = 2,
    // The band repeats every width ahead of the front.
    RepeatAhead = 4,
};

template <class... Modes>
constexpr int32_t WaveModeBits(Modes... modes) {
    return (static_cast<int32_t>(modes) | ... | 0);
}

// The direction argument of the rainbow and colour waves.
enum class WaveDirection : int32_t { RightToLeft = 0, LeftToRight = 1, BottomToTop = 2, TopToBottom = 3 };

// Degrees of travel for a direction argument: 180, 0, 90, 270; any other
// value acts as LeftToRight.
int32_t AngleOfWaveDirection(int32_t direction);

// The sine and cosine of a travel angle, the same for every LED of a frame.
struct TravelDirection {
    double sine;
    double cosine;

    static TravelDirection FromRadians(double radians);
};

// What a creation function gives a wave, applied at once by Configure so
// that no setting waits for a later rebuild: the origin always follows
// both the angle and the centring. Designated initialisers name what they
// set; the rest keeps a new wave's value.
struct WaveSettings {
    int32_t widthTenths = 0;
    // A negative speed becomes 0.
    int32_t speedTenthsPerSecond = 0;
    int32_t durationMs = 0;
    // Degrees, turned into [0, 360).
    int32_t angle = 0;
    bool centered = false;
    bool looping = false;
    // 0: no limit.
    int32_t repeatCount = 0;
    int32_t modeBits = WaveModeBits(WaveMode::LeadingBand);
};

// A band of the keyframes travelling across the layout: position 0 of the
// list at the band's front, 1 one width behind it. Lengths are host units;
// widths and speeds are tenths of the LED unit, the layout's typical LED
// size truncated to whole host units.
//
// The geometry (the LEDs' points, the origin, the diagonal, the LED unit)
// is built when the positions, the LED set or the angle change, and every
// frame reuses it. A frame keeps nothing for the next one.
class WaveLighting : public Lighting {
    struct Band {
        double start;
        double end;
    };
    // The repeated bands of one frame: at most two pairs.
    struct RepeatedBands {
        double back;
        double width;
        bool skipPastBack;
        std::array<Band, 2> bands;
        std::size_t count;
    };

public:
    // Where the band stands in one frame, worked out before the LEDs are
    // walked; only the wave reads it.
    class BandFrame {
        friend class WaveLighting;
        double front_ = 0.0;
        double low_ = 0.0;
        double width_ = 0.0;
        RepeatedBands repeated_{};
        const ColorTransitionList* keyframes_ = nullptr;
    };

    void SetLedPositions(const LedPositions* positions) override;
    // The same for host.block, measured once by a caller that rebuilds
    // many waves over one block.
    void SetMeasuredLedPositions(const HostLayout& host);
    void SetLeds(int32_t count, const int32_t* ids) override;
    // One record per placed LED of the set, in layout order; empty without
    // geometry, after the repeat count, or once the band has left the
    // layout (except with RepeatBehind).
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    // Sets band to the frame at timeMs in the colours of keyframes (which
    // must outlive it); false where that frame is empty. Written in place:
    // a band copied out through the stack stalls on the copy.
    bool PrepareBand(int32_t timeMs, const ColorTransitionList& keyframes, BandFrame& band) const;
    // Several frames at once, each LED measured once: every placed LED's
    // entry of ledRecords (one record per LED of the set, ascending id
    // order) takes the colour of the last of bands that lights it, if any
    // does; the other entries are left as they are.
    void PaintLastLit(std::span<const BandFrame> bands, std::span<LedColor> ledRecords);

    // The colour from keyframes if distance lies from bandStart to bandEnd,
    // or nothing; a centred wave also takes -distance. bandWidth is the
    // whole band's, which may reach below bandStart. Returned in registers,
    // not written to a record the caller reads back.
    virtual std::optional<RgbColor> ComputeBandColor(double distance, double bandEnd, double bandStart,
                                                     double bandWidth, const ColorTransitionList& keyframes) const;
    // The signed distance of p from origin along the travel, truncated
    // toward zero to whole host units.
    virtual int32_t ComputeDistance(const Point& origin, const Point& p, const TravelDirection& direction) const;

    // Every setting of settings, then one rebuild of the geometry.
    void Configure(const WaveSettings& settings);
    // A negative angle becomes its value in [0, 360); rebuilds the geometry.
    void SetAngle(int32_t degrees);
    // The mirroring follows from the next frame, the origin only from the
    // next rebuild; Configure gives both at once.
    void SetCentered(bool centered) { centered_ = centered; }
    void SetLooping(bool looping) { looping_ = looping; }
    // 0: no limit.
    void SetRepeatCount(int32_t count) { repeatCount_ = count; }
    void SetWidth(int32_t tenths);
    // A negative speed becomes 0.
    void SetSpeed(int32_t tenthsPerSecond);
    // WaveMode bits, stored as given.
    void SetMode(int32_t bits) { mode_ = bits; }

    int32_t GetAngle() const { return angle_; }
    bool IsCentered() const { return centered_; }
    int32_t GetSpeed() const { return speed_; }

protected:
    // The colour at position of the band, alpha multiplied in.
    static RgbColor PaintBand(double position, const ColorTransitionList& keyframes);

private:
    // All a frame reads of a placed LED, in 12 bytes.
    struct PlacedWaveLed {
        int32_t ledId;
        // ComputeDistance from the origin along the travel: fixed with the
        // geometry, so frames do not work it out again.
        int32_t distance;
        // The LED's index in the LED set.
        uint32_t slot;
    };

    // A colour worked out for one distance in one frame.
    struct DistanceColor {
        int32_t distance;
        uint32_t frame;
        int32_t r;
        int32_t g;
        int32_t b;
    };

    void ResetGeometry();
    void UpdateBandScale();
    // Makes distanceColors_ fit the points and starts a new frame in it.
    void StartDistanceColors();
    // measured: the host block's measurements, or null to take them here.
    void RebuildGeometry(const HostLayout* measured = nullptr);
    bool HasModeFlags(int32_t bits) const { return (mode_ & bits) == bits; }
    void BuildRepeatedBands(double back, double width, RepeatedBands& repeated) const;
    std::optional<RgbColor> ComputeRepeatedBandColor(int32_t d, const RepeatedBands& repeated,
                                                     const ColorTransitionList& keyframes) const;
    // The colour of the LEDs at distance d in the frame of band, black
    // where it is not lit.
    RgbColor ColorAtDistance(const BandFrame& band, int32_t d) const;

    // Relative to the layout box's minimum corner, as are the points.
    Point origin_;
    // A vector, walked once per frame; an id appears once, at its first
    // position.
    std::vector<PlacedWaveLed> points_;
    int32_t speed_ = 0;
    // No geometry is built while negative.
    int32_t angle_ = -1;
    // Of angle_, which only SetAngle changes: the sine and cosine are not
    // worked out again every frame.
    TravelDirection direction_{0.0, 1.0};
    int32_t width_ = 0;
    bool centered_ = false;
    int32_t mode_ = WaveModeBits(WaveMode::LeadingBand);
    int32_t diagonal_ = 0;
    int32_t repeatCount_ = 0;
    bool looping_ = false;
    int32_t ledUnit_ = 0;
    // The parts of a frame's width and front that do not depend on its
    // time, worked out when the width, the speed or the LED unit change:
    // the band width in host units, and the speed in tenths over 10 times
    // the unit, the first two steps of the front.
    double bandWidth_ = 0.0;
    double speedUnits_ = 0.0;
    // A record's colour depends on its LED only through the whole distance,
    // and many LEDs share one, so a frame colours each distance once.
    // Scratch, direct-mapped by distance; an entry holds only in the frame
    // numbered frameNumber_.
    std::vector<DistanceColor> distanceColors_;
    uint32_t frameNumber_ = 0;
};

}  // namespace lighting

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>

#include "LightingBoundary.h"
#include "core/color.h"
#include "core/lighting.h"

namespace lighting {

// Writes the two shared colours into the inner effect's keyframes; what it
// writes depends on the colours' channels alone. Called before an inner
// frame whenever the channels differ from those it last wrote.
using RecolorCallback = std::function<void(const std::shared_ptr<Lighting>& inner, const std::shared_ptr<Color>& colorA,
                                           const std::shared_ptr<Color>& colorB)>;

// An opaque colour that several wrappers and their creator share; only its
// channels ever change.
std::shared_ptr<Color> MakeSharedColor(const RgbColor& rgb);

// Owns one inner effect and, before each of its frames, draws two new
// random colours into the shared pair when a new period has begun, then
// lets the recolour callback write the pair into the inner keyframes when
// the pair differs from the one it last wrote (another wrapper sharing the
// pair may have drawn it). The
// frame is the inner frame unchanged. Periods are aligned to multiples of
// the period, not to the first frame; with a period of 0 or less the pair
// is never redrawn.
class RandomColorLightingWrapper : public Lighting {
public:
    explicit RandomColorLightingWrapper(std::unique_ptr<Lighting> inner);

    // Both reach the inner effect only; the wrapper's own stay empty.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

    void SetColors(const std::shared_ptr<Color>& a, const std::shared_ptr<Color>& b);
    void SetPeriod(int32_t ms) { periodMs_ = ms; }
    void SetRecolorCallback(const RecolorCallback& callback);

    // Takes back the last frame, which a frame that fails does itself: the
    // timing and the shared colours go back to what that frame found. The
    // recolouring is forgotten, so the next frame writes the keyframes
    // again from the colours put back, as it would have found them.
    void UndoLastFrame() noexcept;

private:
    // What a frame finds, for UndoLastFrame.
    struct FrameStart {
        RgbColor lastA;
        RgbColor lastB;
        int32_t periodStartMs;
        RgbColor sharedA;
        RgbColor sharedB;
    };

    bool IsPeriodElapsed(int32_t timeMs) const;
    void UpdateColors(int32_t timeMs);
    void RecolorIfChanged();

    std::shared_ptr<Lighting> inner_;
    RecolorCallback recolor_;
    std::shared_ptr<Color> colorA_;
    std::shared_ptr<Color> colorB_;
    int32_t periodMs_ = 0;
    RgbColor lastA_{0, 0, 0};
    RgbColor lastB_{0, 0, 0};
    // -1 until the first draw.
    int32_t periodStartMs_ = -1;
    // The channels the callback last wrote into the inner keyframes; false
    // until it first ran, and again once the callback or the colours change.
    bool recolored_ = false;
    RgbColor recoloredA_{0, 0, 0};
    RgbColor recoloredB_{0, 0, 0};
    FrameStart frameStart_{};
};

// Frames of several wrappers as one: frame(wrapper) runs for each of
// wrappers in turn, null ones skipped. If one fails, the wrappers before it
// undo their frames, the latest first, so that colours they share go back
// to what the first one found; then the failure propagates.
template <class Wrappers, class Frame>
void AppendWrapperFrames(const Wrappers& wrappers, Frame&& frame) {
    std::size_t done = 0;
    try {
        for (; done < std::size(wrappers); ++done) {
            if (wrappers[done]) {
                frame(*wrappers[done]);
            }
        }
    } catch (...) {
        while (done-- > 0) {
            if (wrappers[done]) {
                wrappers[done]->UndoLastFrame();
            }
        }
        throw;
    }
}

}  // namespace lighting

// Decodes each input into a run of calls across the three libraries. Every
// number is hostile; pointers are not, since keeping them valid is the
// host's part of the contract: an id array is at least as long as the count
// passed with it, colour pointers point to records, a layout block stays
// alive until the library has the next one, and a played handle stays
// valid (effects live until unload).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "TarvexVask.h"
#include "fuzz/effect_pool.h"
#include "fuzz/frame_checks.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/layout_slot.h"

namespace lighting::fuzz {
namespace {

// Bounds on one input, so that effects, keyframes and plays do not pile up
// faster than a long run can afford.
constexpr int kMaxCommands = 64;
constexpr int kMaxCreationsPerInput = 8;
constexpr uint32_t kMaxLeds = 32;
constexpr uint32_t kMaxCells = 16;
constexpr std::size_t kMaxPlaysPerInput = 4;
constexpr std::size_t kStalePlays = 16;
// The visor and the rain rebuild waves for the whole LED grid on every
// position broadcast: a few of them are enough.
constexpr uint32_t kCatalogueKinds = 20;
constexpr uint32_t kVisor = 17;
constexpr uint32_t kRain = 18;
constexpr int kMaxGridEffects = 4;
// Each layout is handed to every effect made so far.
constexpr int kMaxLayoutsPerInput = 4;

// Who an effect pointer belongs to, as far as the fuzzer knows.
enum class Owner { Catalogue, Gradient, ProgressBar, Nobody, Unknown };

struct Target {
    void* effect;
    Owner owner;
};

// What outlives one input. Never destroyed: at exit the libraries still
// hold the layouts' addresses.
struct Host {
    EffectPool pool;
    LayoutSlot orvoLayout{&OrvoVaskSetLedPositions};
    LayoutSlot tarvexLayout{&TarvexVaskSetLedPositions};
    // Plays already stopped, for stale and repeated stops.
    std::vector<TarvexLayersPlay*> stalePlays;
    int gridEffects = 0;
};

Host& TheHost() {
    static Host* host = new Host;
    return *host;
}

// Handles that no library made, pointing at an effect no library knows: a
// play of one ends at once.
int unknownEffect;
const EffectHandle kForeignOrvoHandle{&unknownEffect, &OrvoVaskGetFrame, &OrvoVaskFreeFrame};
const EffectHandle kForeignTarvexHandle{&unknownEffect, &TarvexVaskGetFrame, &TarvexVaskFreeFrame};

void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                 void* context) {
    CheckRecords(count, records);
    Require(completion != nullptr && context == nullptr, "the player passes its completion and a null context");
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) {
        ids.push_back(records[i].ledId);
    }
    std::sort(ids.begin(), ids.end());
    Require(std::adjacent_find(ids.begin(), ids.end()) == ids.end(), "the player sends each LED once");
    completion(context);
}

void LIGHTING_CALL RejectedCallback(int32_t, const LedColor*, SetColorsCompletion, void*) {
    Require(false, "a second initialisation changes nothing");
}

Owner OwnerOf(EffectKind kind) {
    switch (kind) {
        case EffectKind::Catalogue:
            return Owner::Catalogue;
        case EffectKind::Gradient:
            return Owner::Gradient;
        case EffectKind::ProgressBar:
            return Owner::ProgressBar;
    }
    return Owner::Unknown;
}

bool IsTarvex(Owner owner) { return owner == Owner::Gradient || owner == Owner::ProgressBar; }

// Ids in a bounded range: the player keeps a total for every LED id it has
// ever seen. It holds the LED grid, the fixed LED groups and the centre
// LEDs of the spiral, ids beyond the grid, and the int32 limits.
int32_t LedId(FuzzInput& input) {
    static constexpr int32_t kSpecial[] = {-2147483647 - 1, 2147483647, -1, 0, 31, 43, 148, 152, 155, 169, 189, 190};
    const uint8_t value = input.Byte();
    if (value < std::size(kSpecial)) {
        return kSpecial[value];
    }
    return value - static_cast<int32_t>(std::size(kSpecial)) + 1;
}

// The LED arguments of a creation: a count never beyond the array, but
// often zero or negative, and sometimes a null array.
struct LedArguments {
    std::vector<int32_t> ids;
    int32_t count = 0;
    bool nullIds = false;

    const int32_t* Ids() const { return nullIds ? nullptr : ids.data(); }
    bool Accepted() const { return !nullIds && count > 0; }
};

LedArguments Leds(FuzzInput& input, bool mayCreate) {
    LedArguments leds;
    const uint32_t size = input.Below(kMaxLeds + 1);
    for (uint32_t i = 0; i < size; ++i) {
        // Now and then a duplicate of the previous id.
        leds.ids.push_back(i > 0 && input.Below(8) == 0 ? leds.ids.back() : LedId(input));
    }
    const auto all = static_cast<int32_t>(size);
    switch (input.Below(8)) {
        case 5:
            leds.count = static_cast<int32_t>(input.Below(size + 1));
            break;
        case 6:
            leds.count = std::min(input.Int32(), all);
            break;
        case 7:
            leds.count = input.Int32();
            leds.nullIds = true;
            break;
        default:
            leds.count = all;
    }
    if (!mayCreate && leds.Accepted()) {
        leds.count = -leds.count;
    }
    return leds;
}

// A colour argument: null now and then.
RgbColor* ColorArgument(FuzzInput& input, RgbColor& storage) {
    storage = input.Color();
    return input.Below(16) == 0 ? nullptr : &storage;
}

bool IsClamped(const RgbColor& c) {
    return c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255;
}

TwoColorParameters TwoColors(FuzzInput& input) {
    const int32_t flag = input.Bool() ? input.Int32() : static_cast<int32_t>(input.Below(2));
    return TwoColorParameters{flag, input.Color(), input.Color()};
}

int32_t Time(FuzzInput& input) {
    return input.Bool() ? static_cast<int32_t>(input.Below(65535)) * 7 : input.Int32();
}

using CreateWithColor = EffectHandle*(LIGHTING_CALL*)(int32_t, const int32_t*, RgbColor*);

const CreateWithColor kOneColorCreations[] = {
    &OrvoVaskCreateBreatheEffect,      &OrvoVaskCreateSlowBreatheEffect, &OrvoVaskCreateSlowLongBreatheEffect,
    &OrvoVaskCreateHeartbeatEffect,    &OrvoVaskCreateSingleBlinkEffect, &OrvoVaskCreateDoubleBlinkEffect,
    &OrvoVaskCreateRapidBlinkEffect,   &OrvoVaskCreateOffBeatEffect,     &OrvoVaskCreateSolidColorEffect,
};

// Calls one of the catalogue's creation functions. colors collects the
// colour arguments passed by pointer; a null one must be refused.
EffectHandle* CreateCatalogueEffect(FuzzInput& input, uint32_t kind, const LedArguments& leds,
                                    std::vector<RgbColor*>& colors) {
    RgbColor first;
    RgbColor second;
    const int32_t n = leds.count;
    const int32_t* ids = leds.Ids();
    if (kind < std::size(kOneColorCreations)) {
        colors = {ColorArgument(input, first)};
        return kOneColorCreations[kind](n, ids, colors[0]);
    }
    switch (kind) {
        case 9:
            colors = {ColorArgument(input, first), ColorArgument(input, second)};
            return OrvoVaskCreateAlternatingRapidBlinkEffect(n, ids, colors[0], colors[1]);
        case 10:
            return OrvoVaskCreateRainbowPulseEffect(n, ids, input.Int32());
        case 11: {
            const int32_t speed = input.Int32();
            return OrvoVaskCreateColorShiftEffect(n, ids, speed, TwoColors(input));
        }
        case 12: {
            const int32_t speed = input.Int32();
            return OrvoVaskCreateColorPulseEffect(n, ids, speed, TwoColors(input));
        }
        case 13: {
            const double width = input.Double();
            const double speed = input.Double();
            const int32_t seconds = input.Int32();
            const int32_t angle = input.Int32();
            const int32_t centered = input.Int32();
            return OrvoVaskCreateWaveEffect(n, ids, width, speed, seconds, angle, centered, input.Int32());
        }
        case 14: {
            const int32_t speed = input.Int32();
            return OrvoVaskCreateRainbowWaveEffect(n, ids, speed, input.Int32());
        }
        case 15: {
            const int32_t speed = input.Int32();
            const int32_t direction = input.Int32();
            return OrvoVaskCreateColorWaveEffect(n, ids, speed, direction, TwoColors(input));
        }
        case 16: {
            const double width = input.Double();
            const double speed = input.Double();
            const int32_t seconds = input.Int32();
            return OrvoVaskCreateRippleEffect(n, ids, width, speed, seconds, input.Int32());
        }
        case kVisor: {
            const int32_t speed = input.Int32();
            return OrvoVaskCreateVisorEffect(n, ids, speed, TwoColors(input));
        }
        case kRain: {
            const int32_t speed = input.Int32();
            return OrvoVaskCreateRainEffect(n, ids, speed, TwoColors(input));
        }
        default: {
            const int32_t speed = input.Int32();
            return OrvoVaskCreateSpiralRainbowEffect(n, ids, speed, input.Int32());
        }
    }
}

EffectHandle* CreateTarvexEffect(FuzzInput& input, const LedArguments& leds, std::vector<RgbColor*>& colors,
                                 EffectKind& kind) {
    RgbColor first;
    RgbColor second;
    if (input.Bool()) {
        kind = EffectKind::Gradient;
        colors = {ColorArgument(input, first)};
        return TarvexVaskCreateGradientEffect(leds.count, leds.Ids(), colors[0]);
    }
    kind = EffectKind::ProgressBar;
    colors = {ColorArgument(input, first), ColorArgument(input, second)};
    return TarvexVaskCreateProgressBarEffect(leds.count, leds.Ids(), colors[0], colors[1]);
}

class InputRun {
public:
    explicit InputRun(FuzzInput& input) : input_(input), host_(TheHost()) {}

    void Run() {
        for (int i = 0; i < kMaxCommands && !input_.Empty(); ++i) {
            RunCommand();
        }
        for (TarvexLayersPlay* play : plays_) {
            Stop(play);
        }
    }

private:
    void RunCommand() {
        switch (input_.Below(15)) {
            case 0:
            case 1:
                Create(true);
                break;
            case 2:
                Create(false);
                break;
            case 3:
                AddPoint();
                break;
            case 4:
                AddRamp();
                break;
            case 5: {
                const Target target = PickTarget();
                TarvexVaskSetProgress(target.effect, input_.Int32());
                break;
            }
            case 6:
                TarvexVaskHideProgressBar(PickTarget().effect);
                break;
            case 7:
                SetLayouts();
                break;
            case 8:
            case 9:
                ExportFrame();
                break;
            case 10:
                HandleFrame();
                break;
            case 11:
                Play();
                break;
            case 12:
                StopSome();
                break;
            case 13:
                OrvoVaskFreeFrame(nullptr);
                TarvexVaskFreeFrame(nullptr);
                TarvexLayersInitialize(input_.Bool() ? nullptr : &RejectedCallback);
                break;
            default:
                ExportFrame();
        }
    }

    void Create(bool catalogue) {
        const uint32_t catalogueKind = catalogue ? input_.Below(kCatalogueKinds) : 0;
        const bool gridEffect = catalogue && (catalogueKind == kVisor || catalogueKind == kRain);
        const bool mayCreate = creations_ < kMaxCreationsPerInput && !host_.pool.Full() &&
                               (!gridEffect || host_.gridEffects < kMaxGridEffects);
        const LedArguments leds = Leds(input_, mayCreate);
        std::vector<RgbColor*> colors;
        EffectKind kind = EffectKind::Catalogue;
        EffectHandle* handle = catalogue ? CreateCatalogueEffect(input_, catalogueKind, leds, colors)
                                         : CreateTarvexEffect(input_, leds, colors, kind);
        const bool accepted =
            leds.Accepted() && std::none_of(colors.begin(), colors.end(), [](RgbColor* c) { return c == nullptr; });
        Require((handle != nullptr) == accepted, "a creation succeeds exactly when its arguments are acceptable");
        if (handle == nullptr) {
            return;
        }
        for (const RgbColor* color : colors) {
            Require(IsClamped(*color), "a creation clamps its colours in place");
        }
        Require(handle->effect != nullptr, "a handle holds its effect");
        if (catalogue) {
            Require(handle->getFrame == &OrvoVaskGetFrame && handle->freeFrame == &OrvoVaskFreeFrame,
                    "a catalogue handle holds the catalogue's functions");
        } else {
            Require(handle->getFrame == &TarvexVaskGetFrame && handle->freeFrame == &TarvexVaskFreeFrame,
                    "a gradient library handle holds its library's functions");
        }
        host_.pool.Add(handle, kind);
        ++creations_;
        host_.gridEffects += gridEffect ? 1 : 0;
    }

    // An effect of either library, a null, a handle's address (never an
    // effect), or any address at all.
    Target PickTarget() {
        const uint32_t kind = input_.Below(10);
        const PooledEffect* pooled = host_.pool.Pick(input_);
        if (kind < 7 && pooled != nullptr) {
            return {pooled->handle->effect, OwnerOf(pooled->kind)};
        }
        if (kind == 7 && pooled != nullptr) {
            return {pooled->handle, Owner::Nobody};
        }
        if (kind == 8) {
            // Could by chance be a live effect's address.
            return {input_.Address(), Owner::Unknown};
        }
        return {nullptr, Owner::Nobody};
    }

    void AddPoint() {
        const Target target = PickTarget();
        const double position = input_.Double();
        RgbColor color;
        RgbColor* colorArgument = ColorArgument(input_, color);
        OrvoVaskAddPointToEffect(target.effect, position, colorArgument);
        Require(colorArgument == nullptr || IsClamped(color), "a keyframe colour is clamped in place");
    }

    void AddRamp() {
        const Target target = PickTarget();
        const int32_t durationMs = input_.Int32();
        RgbColor color;
        RgbColor* colorArgument = ColorArgument(input_, color);
        const double power = input_.Double();
        TarvexVaskAddRampToGradientEffect(target.effect, durationMs, colorArgument, power);
        Require(colorArgument == nullptr || IsClamped(color), "a ramp colour is clamped in place");
    }

    std::unique_ptr<LayoutBlock> NewLayout() {
        if (input_.Below(16) == 0) {
            return nullptr;
        }
        auto layout = std::make_unique<LayoutBlock>();
        const uint32_t size = input_.Below(kMaxCells + 1);
        const bool grid = input_.Bool();
        for (uint32_t i = 0; i < size; ++i) {
            LedPosition cell{};
            cell.ledId = LedId(input_);
            if (grid) {
                // A plain grid of 10-unit cells, so that geometry is not
                // always degenerate.
                cell.top = static_cast<double>(i / 4 * 10);
                cell.left = static_cast<double>(i % 4 * 10);
                cell.height = 10.0;
                cell.width = 10.0;
            } else {
                cell.top = input_.Double();
                cell.left = input_.Double();
                cell.height = input_.Double();
                cell.width = input_.Double();
            }
            layout->cells.push_back(cell);
        }
        const auto all = static_cast<int32_t>(size);
        switch (input_.Below(8)) {
            case 6:
                layout->block.count = static_cast<int32_t>(input_.Below(size + 1));
                break;
            case 7:
                // A count that claims fewer than no records.
                layout->block.count = std::min(input_.Int32(), 0);
                break;
            default:
                layout->block.count = all;
        }
        layout->block.positions = size == 0 && input_.Bool() ? nullptr : layout->cells.data();
        return layout;
    }

    void SetLayouts() {
        if (++layouts_ > kMaxLayoutsPerInput) {
            return;
        }
        const uint32_t which = input_.Below(3);
        if (which != 1) {
            host_.orvoLayout.Replace(NewLayout());
        }
        if (which != 0) {
            host_.tarvexLayout.Replace(NewLayout());
        }
    }

    // What a frame of a library's frame function must look like.
    static void CheckFrameOf(const Frame* frame, bool tarvex, Owner owner, int32_t timeMs) {
        if (timeMs < 0 || owner == Owner::Nobody || (owner != Owner::Unknown && IsTarvex(owner) != tarvex)) {
            Require(frame == nullptr, "a frame is refused for a negative time or a foreign effect");
        }
        if (!tarvex && owner == Owner::Catalogue && timeMs >= 0) {
            Require(frame != nullptr, "a catalogue effect always has a frame");
        }
        if (frame == nullptr) {
            return;
        }
        CheckFrame(*frame);
        if (tarvex) {
            Require(frame->count > 0, "the gradient library never hands out an empty frame");
        }
    }

    void ExportFrame() {
        const Target target = PickTarget();
        const bool tarvex = input_.Bool();
        const int32_t timeMs = Time(input_);
        Frame* frame = tarvex ? TarvexVaskGetFrame(target.effect, timeMs) : OrvoVaskGetFrame(target.effect, timeMs);
        CheckFrameOf(frame, tarvex, target.owner, timeMs);
        if (tarvex) {
            TarvexVaskFreeFrame(frame);
        } else {
            OrvoVaskFreeFrame(frame);
        }
    }

    void HandleFrame() {
        const PooledEffect* pooled = host_.pool.Pick(input_);
        if (pooled == nullptr) {
            return;
        }
        const EffectHandle& handle = *pooled->handle;
        const int32_t timeMs = Time(input_);
        Frame* frame = handle.getFrame(handle.effect, timeMs);
        CheckFrameOf(frame, pooled->kind != EffectKind::Catalogue, OwnerOf(pooled->kind), timeMs);
        handle.freeFrame(frame);
    }

    void Play() {
        if (plays_.size() >= kMaxPlaysPerInput) {
            return;
        }
        const PooledEffect* pooled = host_.pool.Pick(input_);
        const EffectHandle* handle = nullptr;
        switch (input_.Below(8)) {
            case 0:
                handle = &kForeignOrvoHandle;
                break;
            case 1:
                handle = &kForeignTarvexHandle;
                break;
            case 2:
                break;
            default:
                handle = pooled == nullptr ? nullptr : pooled->handle;
        }
        TarvexLayersPlay* play = TarvexLayersPlayEffect(handle, input_.Int32());
        Require((play != nullptr) == (handle != nullptr), "the player plays every handle but null");
        if (play != nullptr) {
            plays_.push_back(play);
        }
    }

    // A live play of this input, a stale or repeated one, a null or any
    // address at all.
    void StopSome() {
        const uint32_t kind = input_.Below(6);
        if (kind < 3 && !plays_.empty()) {
            const std::size_t index = input_.Below(static_cast<uint32_t>(plays_.size()));
            TarvexLayersPlay* play = plays_[index];
            plays_.erase(plays_.begin() + static_cast<std::ptrdiff_t>(index));
            Stop(play);
        } else if (kind == 3 && !host_.stalePlays.empty()) {
            const auto count = static_cast<uint32_t>(host_.stalePlays.size());
            TarvexLayersStopEffect(host_.stalePlays[input_.Below(count)]);
        } else if (kind == 4) {
            TarvexLayersStopEffect(static_cast<TarvexLayersPlay*>(input_.Address()));
        } else {
            TarvexLayersStopEffect(nullptr);
        }
    }

    void Stop(TarvexLayersPlay* play) {
        TarvexLayersStopEffect(play);
        std::vector<TarvexLayersPlay*>& stale = host_.stalePlays;
        if (stale.size() >= kStalePlays) {
            stale.erase(stale.begin());
        }
        stale.push_back(play);
    }

    FuzzInput& input_;
    Host& host_;
    int creations_ = 0;
    int layouts_ = 0;
    std::vector<TarvexLayersPlay*> plays_;
};

}  // namespace
}  // namespace lighting::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    TarvexLayersInitialize(&lighting::fuzz::ReceiveColors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    lighting::fuzz::FuzzInput input(data, size);
    lighting::fuzz::InputRun(input).Run();
    return 0;
}

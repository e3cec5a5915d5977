// Decodes each input into a run of calls across the three libraries. Every
// number is hostile; pointers are not, since keeping them valid is the
// host's part of the contract: an id array is at least as long as the count
// passed with it, colour pointers point to records, a layout block stays
// alive until the library has the next one, and a played handle stays
// valid (effects live until unload).
#include "fuzz/input_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "OrvoVask.h"
#include "TarvexLayers.h"
#include "TarvexVask.h"
#include "fuzz/allocation_failure.h"
#include "fuzz/effect_pool.h"
#include "fuzz/frame_checks.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/layout_slot.h"

namespace lighting::fuzz {
namespace {

// Bounds on one input, so that plays do not pile up and an input stays
// short; RunLimits bounds what outlives it.
constexpr int kMaxCommands = 64;
constexpr uint32_t kMaxLeds = 32;
constexpr uint32_t kMaxCells = 16;
constexpr std::size_t kMaxPlaysPerInput = 4;
constexpr std::size_t kStalePlays = 16;
constexpr uint32_t kCatalogueKinds = 20;
constexpr uint32_t kFirstGeometryKind = 13;
constexpr uint32_t kVisor = 17;
constexpr uint32_t kRain = 18;
constexpr uint32_t kCommands = 15;
constexpr uint16_t kStarvingCommands = 0xE000;

// Who an effect pointer belongs to, as far as the fuzzer knows.
enum class Owner { Catalogue, Gradient, ProgressBar, Nobody, Unknown };

struct Target {
    void* effect;
    Owner owner;
    // The pool's entry of the effect, if it came from the pool.
    PooledEffect* pooled = nullptr;
};

// How the next export calls of a command run out of memory.
struct Starvation {
    uint32_t skip;
    uint32_t count;
};

// What outlives one input. Never destroyed: at exit the libraries still
// hold the layouts' addresses.
struct Host {
    explicit Host(std::size_t registryCapacity) : pool(registryCapacity) {}

    EffectPool pool;
    LayoutSlot orvoLayout{&OrvoVaskSetLedPositions};
    LayoutSlot tarvexLayout{&TarvexVaskSetLedPositions};
    // Plays already stopped, for stale and repeated stops.
    std::vector<TarvexLayersPlay*> stalePlays;
    int geometryEffects = 0;
    int gridEffects = 0;
};

// What a position broadcast costs for an effect of a kind: the keyframe
// effects only take the layout's address; the waves and their kin, and the
// gradient library's progress bars, place their LEDs anew (the kind of a
// gradient library effect is decoded after its LEDs, so both of its kinds
// count); the visor and the rain place a wave for each column of the whole
// LED grid.
enum class RebuildCost { Light, Geometry, Grid };

RebuildCost RebuildCostOf(bool catalogue, uint32_t catalogueKind) {
    if (!catalogue) {
        return RebuildCost::Geometry;
    }
    if (catalogueKind < kFirstGeometryKind) {
        return RebuildCost::Light;
    }
    return catalogueKind == kVisor || catalogueKind == kRain ? RebuildCost::Grid : RebuildCost::Geometry;
}

// Made by the first input, with that program's limits.
Host& TheHost(const RunLimits& limits) {
    static Host* host = new Host(limits.registryCapacity);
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
    case EffectKind::Catalogue: return Owner::Catalogue;
    case EffectKind::Gradient: return Owner::Gradient;
    case EffectKind::ProgressBar: return Owner::ProgressBar;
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
    case 5: leds.count = static_cast<int32_t>(input.Below(size + 1)); break;
    case 6: leds.count = std::min(input.Int32(), all); break;
    case 7:
        leds.count = input.Int32();
        leds.nullIds = true;
        break;
    default: leds.count = all;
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

bool IsClamped(const RgbColor& c) { return c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255; }

TwoColorParameters TwoColors(FuzzInput& input) {
    const int32_t flag = input.Bool() ? input.Int32() : static_cast<int32_t>(input.Below(2));
    return TwoColorParameters{flag, input.Color(), input.Color()};
}

int32_t Time(FuzzInput& input) { return input.Bool() ? static_cast<int32_t>(input.Below(65535)) * 7 : input.Int32(); }

using CreateWithColor = EffectHandle*(LIGHTING_CALL*)(int32_t, const int32_t*, RgbColor*);

const CreateWithColor kOneColorCreations[] = {
    &OrvoVaskCreateBreatheEffect,    &OrvoVaskCreateSlowBreatheEffect, &OrvoVaskCreateSlowLongBreatheEffect,
    &OrvoVaskCreateHeartbeatEffect,  &OrvoVaskCreateSingleBlinkEffect, &OrvoVaskCreateDoubleBlinkEffect,
    &OrvoVaskCreateRapidBlinkEffect, &OrvoVaskCreateOffBeatEffect,     &OrvoVaskCreateSolidColorEffect,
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
    case 10: return OrvoVaskCreateRainbowPulseEffect(n, ids, input.Int32());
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
    InputRun(FuzzInput& input, const RunLimits& limits) : input_(input), limits_(limits), host_(TheHost(limits)) {}

    void Run() {
        for (int i = 0; i < kMaxCommands && !input_.Empty(); ++i) {
            RunCommand();
        }
        starvation_.reset();
        for (TarvexLayersPlay* play : plays_) {
            Stop(play);
        }
    }

private:
    // A command word whose top three bits are set starves the exports the
    // command calls; the rest of the word picks the command.
    void RunCommand() {
        const uint16_t word = input_.Word();
        starvation_.reset();
        if (word >= kStarvingCommands) {
            const uint32_t skip = input_.Below(16);
            const uint32_t count = input_.Below(8);
            starvation_ = Starvation{skip, count == 0 ? AllocationFailure::kEveryAllocation : count};
        }
        switch (word % kCommands) {
        case 0:
        case 1: Create(true); break;
        case 2: Create(false); break;
        case 3: AddPoint(); break;
        case 4: AddRamp(); break;
        case 5: {
            const Target target = PickTarget();
            const int32_t progress = input_.Int32();
            CallExport([&] { TarvexVaskSetProgress(target.effect, progress); });
            break;
        }
        case 6: {
            const Target target = PickTarget();
            CallExport([&] { TarvexVaskHideProgressBar(target.effect); });
            break;
        }
        case 7: SetLayouts(); break;
        case 8:
        case 9: ExportFrame(); break;
        case 10: HandleFrame(); break;
        case 11: Play(); break;
        case 12: StopSome(); break;
        case 13: {
            const SetColorsCallback callback = input_.Bool() ? nullptr : &RejectedCallback;
            CallExport([&] {
                OrvoVaskFreeFrame(nullptr);
                TarvexVaskFreeFrame(nullptr);
                TarvexLayersInitialize(callback);
            });
            break;
        }
        default: CreateMany();
        }
    }

    // Runs export calls, out of memory if the command asked for it. Only
    // calls into the libraries go in here: the fuzzer's own allocations
    // must not fail. starved_ tells the checks after it whether an
    // allocation failed, which excuses a null.
    template <class Fn>
    void CallExport(Fn&& calls) {
        starved_ = false;
        try {
            if (starvation_.has_value()) {
                const AllocationFailure failure(starvation_->skip, starvation_->count);
                calls();
                starved_ = failure.Failed();
            } else {
                calls();
            }
        } catch (...) {
            Require(false, "no exception leaves an export");
        }
    }

    bool MayCreate(RebuildCost cost) const {
        if (creations_ >= limits_.creationsPerInput || host_.pool.Full()) {
            return false;
        }
        switch (cost) {
        case RebuildCost::Light: return true;
        case RebuildCost::Geometry: return host_.geometryEffects < limits_.geometryEffects;
        case RebuildCost::Grid: return host_.gridEffects < limits_.gridEffects;
        }
        return false;
    }

    void Create(bool catalogue) {
        const uint32_t catalogueKind = catalogue ? input_.Below(kCatalogueKinds) : 0;
        const RebuildCost cost = RebuildCostOf(catalogue, catalogueKind);
        const LedArguments leds = Leds(input_, MayCreate(cost));
        // The colour arguments are decoded inside the export calls' scope:
        // with room for both, collecting them does not allocate.
        std::vector<RgbColor*> colors;
        colors.reserve(2);
        EffectKind kind = EffectKind::Catalogue;
        EffectHandle* handle = nullptr;
        CallExport([&] {
            handle = catalogue ? CreateCatalogueEffect(input_, catalogueKind, leds, colors)
                               : CreateTarvexEffect(input_, leds, colors, kind);
        });
        const bool accepted =
            leds.Accepted() && std::none_of(colors.begin(), colors.end(), [](RgbColor* c) { return c == nullptr; });
        if (handle == nullptr) {
            Require(!accepted || starved_, "a creation succeeds when its arguments are acceptable and memory lasts");
            return;
        }
        Require(accepted, "a creation refuses unacceptable arguments");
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
        host_.geometryEffects += cost == RebuildCost::Geometry ? 1 : 0;
        host_.gridEffects += cost == RebuildCost::Grid ? 1 : 0;
    }

    // Many creations in a row with the same arguments, to grow the registry
    // where the program's limits allow it.
    void CreateMany() {
        const bool catalogue = input_.Bool();
        const uint32_t copies = input_.Below(256) + 1;
        const FuzzInput arguments = input_;
        for (uint32_t i = 0; i < copies; ++i) {
            input_ = arguments;
            const std::size_t before = host_.pool.Size();
            Create(catalogue);
            if (host_.pool.Size() == before) {
                break;
            }
        }
    }

    // An effect of either library, a null, a handle's address (never an
    // effect), or any address at all.
    Target PickTarget() {
        const uint32_t kind = input_.Below(10);
        PooledEffect* pooled = host_.pool.Pick(input_);
        if (kind < 7 && pooled != nullptr) {
            return {pooled->handle->effect, OwnerOf(pooled->kind), pooled};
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

    // The target of a keyframe or a ramp; one that has had its share of
    // them gets a null instead.
    Target PickKeyframeTarget() {
        Target target = PickTarget();
        if (target.pooled != nullptr && target.pooled->keyframes++ >= limits_.keyframesPerEffect) {
            target.effect = nullptr;
        }
        return target;
    }

    void AddPoint() {
        const Target target = PickKeyframeTarget();
        const double position = input_.Double();
        RgbColor color;
        RgbColor* colorArgument = ColorArgument(input_, color);
        CallExport([&] { OrvoVaskAddPointToEffect(target.effect, position, colorArgument); });
        Require(colorArgument == nullptr || IsClamped(color) || starved_, "a keyframe colour is clamped in place");
    }

    void AddRamp() {
        const Target target = PickKeyframeTarget();
        const int32_t durationMs = input_.Int32();
        RgbColor color;
        RgbColor* colorArgument = ColorArgument(input_, color);
        const double power = input_.Double();
        CallExport([&] { TarvexVaskAddRampToGradientEffect(target.effect, durationMs, colorArgument, power); });
        Require(colorArgument == nullptr || IsClamped(color) || starved_, "a ramp colour is clamped in place");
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
        case 6: layout->block.count = static_cast<int32_t>(input_.Below(size + 1)); break;
        case 7:
            // A count that claims fewer than no records.
            layout->block.count = std::min(input_.Int32(), 0);
            break;
        default: layout->block.count = all;
        }
        layout->block.positions = size == 0 && input_.Bool() ? nullptr : layout->cells.data();
        return layout;
    }

    void SetLayouts() {
        if (++layouts_ > limits_.layoutsPerInput) {
            return;
        }
        const uint32_t which = input_.Below(3);
        if (which != 1) {
            std::unique_ptr<LayoutBlock> layout = NewLayout();
            CallExport([&] { host_.orvoLayout.Replace(std::move(layout)); });
        }
        if (which != 0) {
            std::unique_ptr<LayoutBlock> layout = NewLayout();
            CallExport([&] { host_.tarvexLayout.Replace(std::move(layout)); });
        }
    }

    // What a frame of a library's frame function must look like.
    void CheckFrameOf(const Frame* frame, bool tarvex, Owner owner, int32_t timeMs) const {
        if (timeMs < 0 || owner == Owner::Nobody || (owner != Owner::Unknown && IsTarvex(owner) != tarvex)) {
            Require(frame == nullptr, "a frame is refused for a negative time or a foreign effect");
        }
        if (!tarvex && owner == Owner::Catalogue && timeMs >= 0) {
            Require(frame != nullptr || starved_, "a catalogue effect has a frame while memory lasts");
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
        Frame* frame = nullptr;
        CallExport([&] {
            frame = tarvex ? TarvexVaskGetFrame(target.effect, timeMs) : OrvoVaskGetFrame(target.effect, timeMs);
        });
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
        Frame* frame = nullptr;
        CallExport([&] { frame = handle.getFrame(handle.effect, timeMs); });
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
        case 0: handle = &kForeignOrvoHandle; break;
        case 1: handle = &kForeignTarvexHandle; break;
        case 2: break;
        default: handle = pooled == nullptr ? nullptr : pooled->handle;
        }
        const int32_t layer = input_.Int32();
        TarvexLayersPlay* play = nullptr;
        CallExport([&] { play = TarvexLayersPlayEffect(handle, layer); });
        if (play == nullptr) {
            Require(handle == nullptr || starved_, "the player plays every handle but null while memory lasts");
            return;
        }
        Require(handle != nullptr, "the player refuses a null handle");
        plays_.push_back(play);
    }

    // A live play of this input, a stale or repeated one, a null or any
    // address at all.
    void StopSome() {
        const uint32_t kind = input_.Below(6);
        TarvexLayersPlay* play = nullptr;
        if (kind < 3 && !plays_.empty()) {
            const std::size_t index = input_.Below(static_cast<uint32_t>(plays_.size()));
            play = plays_[index];
            plays_.erase(plays_.begin() + static_cast<std::ptrdiff_t>(index));
            Stop(play);
            return;
        }
        if (kind == 3 && !host_.stalePlays.empty()) {
            const auto count = static_cast<uint32_t>(host_.stalePlays.size());
            play = host_.stalePlays[input_.Below(count)];
        } else if (kind == 4) {
            play = static_cast<TarvexLayersPlay*>(input_.Address());
        }
        CallExport([&] { TarvexLayersStopEffect(play); });
    }

    void Stop(TarvexLayersPlay* play) {
        CallExport([&] { TarvexLayersStopEffect(play); });
        std::vector<TarvexLayersPlay*>& stale = host_.stalePlays;
        if (stale.size() >= kStalePlays) {
            stale.erase(stale.begin());
        }
        stale.push_back(play);
    }

    FuzzInput& input_;
    const RunLimits& limits_;
    Host& host_;
    std::optional<Starvation> starvation_;
    bool starved_ = false;
    int creations_ = 0;
    int layouts_ = 0;
    std::vector<TarvexLayersPlay*> plays_;
};

}  // namespace

void RunInput(const uint8_t* data, std::size_t size, const RunLimits& limits) {
    FuzzInput input(data, size);
    InputRun(input, limits).Run();
}

void StartPlayer() { TarvexLayersInitialize(&ReceiveColors); }

}  // namespace lighting::fuzz

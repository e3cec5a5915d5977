// Loads an effect library while every allocation fails, then drives its
// exports with allocations failing: the host must never abort, the load
// must allocate nothing, and each export must answer null or work.
//
// Usage: library_load_host <library file> orvo|tarvex
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "OrvoVask.h"
#include "support/failing_allocator.h"

namespace {

using lighting::test_support::FailingAllocator;

using GetFrameFunction = Frame* (*)(void*, int32_t);
using FreeFrameFunction = void (*)(Frame*);
using SetLedPositionsFunction = void (*)(const LedPositions*);

// Counted across every Check; Run returns 1 at its end if any check failed.
int failures = 0;

// Records a failure and carries on, so one failed check does not hide the later ones.
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++failures;
    }
}

template <class F>
F Symbol(void* library, const char* name) {
    // A missing export is reported and comes back as a null function, which the caller must test.
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "missing export %s\n", name);
    }
    F function = nullptr;
    // dlsym answers a data pointer; copying its bytes gives the function pointer without a cast
    // between the two kinds.
    std::memcpy(&function, &symbol, sizeof(function));
    return function;
}

// A row of cells over LEDs 1 to 190: every id of the device's grid, and
// the LED groups' ids.
std::vector<LedPosition> Cells() {
    std::vector<LedPosition> cells;
    // Nine cells per row 10 apart: id 20 sits at x 10 * (20 % 9) = 20, y 10 * (20 / 9) = 20.
    for (int32_t id = 1; id <= 190; ++id) {
        cells.push_back(LedPosition{id, 10.0 * (id % 9), 10.0 * (id / 9), 10.0, 10.0});
    }
    return cells;
}

struct Library {
    SetLedPositionsFunction setLedPositions;
    GetFrameFunction getFrame;
    FreeFrameFunction freeFrame;
    // The library's most demanding creations: each builds tables or inner
    // effects on first use.
    std::vector<std::function<EffectHandle*(int32_t, const int32_t*)>> creations;
};

// main admits only "orvo" or "tarvex", so every kind but "orvo" binds the Tarvex exports.
Library Bind(void* library, const std::string& kind) {
    Library bound{};
    if (kind == "orvo") {
        bound.setLedPositions = Symbol<SetLedPositionsFunction>(library, "OrvoVaskSetLedPositions");
        bound.getFrame = Symbol<GetFrameFunction>(library, "OrvoVaskGetFrame");
        bound.freeFrame = Symbol<FreeFrameFunction>(library, "OrvoVaskFreeFrame");
        using TwoColor = EffectHandle* (*)(int32_t, const int32_t*, int32_t, TwoColorParameters);
        using Directed = EffectHandle* (*)(int32_t, const int32_t*, int32_t, int32_t);
        const auto rain = Symbol<TwoColor>(library, "OrvoVaskCreateRainEffect");
        const auto visor = Symbol<TwoColor>(library, "OrvoVaskCreateVisorEffect");
        const auto spiral = Symbol<Directed>(library, "OrvoVaskCreateSpiralRainbowEffect");
        const auto wave = Symbol<Directed>(library, "OrvoVaskCreateRainbowWaveEffect");
        const TwoColorParameters colors{1, {255, 0, 0}, {0, 0, 255}};
        // The looked-up functions are captured by value, so the creations stay usable after Bind
        // returns.
        bound.creations = {
            [=](int32_t n, const int32_t* ids) { return rain(n, ids, 1, colors); },
            [=](int32_t n, const int32_t* ids) { return visor(n, ids, 1, colors); },
            [=](int32_t n, const int32_t* ids) { return spiral(n, ids, 1, 1); },
            [=](int32_t n, const int32_t* ids) { return wave(n, ids, 1, 1); },
        };
    } else {
        bound.setLedPositions = Symbol<SetLedPositionsFunction>(library, "TarvexVaskSetLedPositions");
        bound.getFrame = Symbol<GetFrameFunction>(library, "TarvexVaskGetFrame");
        bound.freeFrame = Symbol<FreeFrameFunction>(library, "TarvexVaskFreeFrame");
        using Bar = EffectHandle* (*)(int32_t, const int32_t*, RgbColor*, RgbColor*);
        using SetProgress = void (*)(void*, int32_t);
        const auto bar = Symbol<Bar>(library, "TarvexVaskCreateProgressBarEffect");
        const auto setProgress = Symbol<SetProgress>(library, "TarvexVaskSetProgress");
        bound.creations = {[=](int32_t n, const int32_t* ids) {
            RgbColor fill{0, 255, 0};
            RgbColor empty{0, 0, 40};
            EffectHandle* handle = bar(n, ids, &fill, &empty);
            // Progress is set only on a bar that was made, since a creation may answer null.
            if (handle != nullptr) {
                setProgress(handle->effect, 50);
            }
            return handle;
        }};
    }
    return bound;
}

// Creates and pulls one frame; either may come back null, but a frame
// that comes back is whole.
bool CreateAndPull(const Library& library, std::size_t creation, const std::vector<int32_t>& ids) {
    // Returns false for a null handle, a null frame or an empty one; only a whole frame at 500 ms
    // counts.
    EffectHandle* handle = library.creations[creation](static_cast<int32_t>(ids.size()), ids.data());
    if (handle == nullptr) {
        return false;
    }
    Frame* frame = library.getFrame(handle->effect, 500);
    const bool whole = frame != nullptr && frame->count > 0 && frame->records != nullptr;
    // freeFrame is reached for a null frame as well.
    library.freeFrame(frame);
    return whole;
}

int Run(const char* path, const std::string& kind) {
    // Arming before dlopen refuses and counts any allocation made while the library loads and
    // initialises.
    FailingAllocator::FailAll();
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    // The count is read before Disarm.
    const int64_t attempts = FailingAllocator::Attempts();
    FailingAllocator::Disarm();
    // dlerror is asked only when the load gave no handle.
    Check(handle != nullptr, std::string("load with allocations failing: ") + (handle ? "" : dlerror()));
    Check(attempts == 0, "the load allocated " + std::to_string(attempts) + " times");
    if (handle == nullptr) {
        return 1;
    }
    const Library library = Bind(handle, kind);
    if (library.setLedPositions == nullptr || library.getFrame == nullptr || library.freeFrame == nullptr) {
        return 1;
    }
    const std::vector<LedPosition> cells = Cells();
    const LedPositions layout{static_cast<int32_t>(cells.size()), cells.data()};
    std::vector<int32_t> ids;
    for (const LedPosition& cell : cells) {
        ids.push_back(cell.ledId);
    }
    // The layout is set with memory available, so the failing runs below start from a known
    // layout.
    library.setLedPositions(&layout);

    for (std::size_t c = 0; c < library.creations.size(); ++c) {
        const std::string name = kind + " creation " + std::to_string(c);
        // Nothing can be made without memory; the answer is null.
        FailingAllocator::FailAll();
        EffectHandle* none = library.creations[c](static_cast<int32_t>(ids.size()), ids.data());
        FailingAllocator::Disarm();
        // With every allocation refused, a creation must answer null.
        Check(none == nullptr, name + " without memory");

        // The n-th allocation of a creation and its first frame fails, for
        // every n until one run needs fewer.
        for (int64_t n = 0;; ++n) {
            // Each run refuses from the n-th allocation on; the first run that never reaches its
            // n-th allocation has not failed and ends the loop. For a creation and frame needing 5
            // allocations, runs 0 to 4 fail and run 5 ends it. What CreateAndPull answers is
            // ignored here: the run must only finish without aborting.
            FailingAllocator::FailFrom(n, true);
            CreateAndPull(library, c, ids);
            const bool failed = FailingAllocator::HasFailed();
            FailingAllocator::Disarm();
            if (!failed) {
                break;
            }
        }
        // Once allocations succeed again, the same creation must give a whole frame.
        Check(CreateAndPull(library, c, ids), name + " once memory is back");
    }
    // Positions are cleared before the library is closed.
    library.setLedPositions(nullptr);
    dlclose(handle);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count or kind exits with 2, set apart from the 1 of a failed run.
    if (argc != 3 || (std::strcmp(argv[2], "orvo") != 0 && std::strcmp(argv[2], "tarvex") != 0)) {
        std::fprintf(stderr, "usage: library_load_host <library file> orvo|tarvex\n");
        return 2;
    }
    return Run(argv[1], argv[2]);
}

#pragma once

#include <cstddef>
#include <vector>

#include "LightingBoundary.h"
#include "fuzz/fuzz_input.h"

namespace lighting::fuzz {

enum class EffectKind { Catalogue, Gradient, ProgressBar };

struct PooledEffect {
    EffectHandle* handle;
    EffectKind kind;
};

// Every effect the fuzzer has created, across inputs: effects live until
// the libraries unload, so they stay usable by later inputs. The pool is
// bounded, since each effect adds to the cost of every position broadcast.
class EffectPool {
public:
    static constexpr std::size_t kCapacity = 256;

    bool Full() const { return effects_.size() >= kCapacity; }
    void Add(EffectHandle* handle, EffectKind kind) { effects_.push_back({handle, kind}); }

    // Mostly one of the latest, sometimes any; null while empty.
    const PooledEffect* Pick(FuzzInput& input) const {
        if (effects_.empty()) {
            return nullptr;
        }
        const std::size_t size = effects_.size();
        const std::size_t back = input.Bool() ? input.Below(8) % size : input.Below(65535) % size;
        return &effects_[size - 1 - back];
    }

private:
    std::vector<PooledEffect> effects_;
};

}  // namespace lighting::fuzz

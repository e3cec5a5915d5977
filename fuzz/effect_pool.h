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
    // Keyframes and ramps asked for so far.
    int keyframes = 0;
};

// Every effect the fuzzer has created, across inputs: effects live until
// the libraries unload, so they stay usable by later inputs. The pool is
// bounded, since each effect adds to the cost of every position broadcast.
class EffectPool {
public:
    explicit EffectPool(std::size_t capacity) : capacity_(capacity) { effects_.reserve(capacity); }

    std::size_t Size() const { return effects_.size(); }
    bool Full() const { return effects_.size() >= capacity_; }
    void Add(EffectHandle* handle, EffectKind kind) { effects_.push_back({handle, kind}); }

    // Mostly one of the latest, sometimes any; null while empty.
    PooledEffect* Pick(FuzzInput& input) {
        if (effects_.empty()) {
            return nullptr;
        }
        const std::size_t size = effects_.size();
        const std::size_t back = input.Bool() ? input.Below(8) % size : input.Below(65535) % size;
        return &effects_[size - 1 - back];
    }

private:
    std::size_t capacity_;
    std::vector<PooledEffect> effects_;
};

}  // namespace lighting::fuzz

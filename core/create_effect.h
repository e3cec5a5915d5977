#pragma once

#include <cstdint>
#include <memory>

#include "LightingBoundary.h"
#include "core/effect_registry.h"
#include "core/no_throw.h"

namespace lighting {

// The first check of every creation function: an LED count above zero and
// an id array.
constexpr bool HasLeds(int32_t ledCount, const int32_t* ledIds) { return ledCount > 0 && ledIds != nullptr; }

// Registers a new T and runs configure(T&) on it before any other call can
// reach it; returns its handle. Anything that fails (memory, a lock) gives
// null: a failure before registration leaves nothing registered, a later
// one leaves the effect registered as far as it was configured.
template <class T, class Configure>
EffectHandle* CreateRegisteredEffect(EffectRegistry& registry, Configure&& configure) noexcept {
    return CallWithoutThrowing<EffectHandle*>(nullptr, [&]() -> EffectHandle* {
        CreatedEffect<T> created = registry.CreateAndRegisterEffect<T>();
        configure(*created.effect);
        return created.handle;
    });
}

// An effect owned by another effect: neither registered nor given a
// handle, so no export can reach it; its owner drives it under its own
// lock.
template <class T>
std::unique_ptr<T> CreateInnerEffect() {
    return std::make_unique<T>();
}

}  // namespace lighting

#pragma once

#include "TarvexVask.h"
#include "core/effect_registry.h"

namespace lighting {

// The one registry of TarvexVask, made when the library loads and released
// when it unloads.
EffectRegistry& TarvexVaskRegistry();

// Calls fn(T&) under the effect's lock if effect is a registered effect of
// class T; an effect of another class is left alone.
template <class T, class Fn>
void WithRegisteredEffectOf(const void* effect, Fn&& fn) {
    TarvexVaskRegistry().WithEffect(effect, [&](Lighting& registered) {
        if (T* target = dynamic_cast<T*>(&registered)) {
            fn(*target);
        }
    });
}

}  // namespace lighting

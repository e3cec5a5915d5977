#pragma once

#include <cstddef>
#include <cstdint>

namespace lighting::fuzz {

// What one fuzz program lets its inputs pile up. Effects live until the
// libraries unload and every position broadcast rebuilds all of them, so
// the registry's size sets the cost of each later input.
struct RunLimits {
    // Effects made over the whole process.
    std::size_t registryCapacity;
    int creationsPerInput;
    // Every position broadcast places the LEDs of each wave and its kin
    // anew, and the visor and the rain place a wave for each column of the
    // whole LED grid: a few of them cost more than all the others.
    int geometryEffects;
    int gridEffects;
    // Keyframes and ramps added to one effect over the process: each makes
    // its frames and rebuilds dearer.
    int keyframesPerEffect;
    // Each layout is handed to every effect made so far.
    int layoutsPerInput;
};

// Each fuzz program defines its own.
extern const RunLimits kProgramLimits;

// Decodes one input into calls across the three libraries and checks what
// they promise. State (effects, layouts, stopped plays) carries over from
// input to input.
void RunInput(const uint8_t* data, std::size_t size, const RunLimits& limits);

// Starts the player with the fuzzer's colour callback, once per process.
void StartPlayer();

}  // namespace lighting::fuzz

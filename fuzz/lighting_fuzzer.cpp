// The fuzz program for everyday runs: the registry stays small, so that
// every input costs about the same however long the run goes on.
#include "fuzz/input_run.h"

namespace lighting::fuzz {

extern const RunLimits kProgramLimits{
    .registryCapacity = 256,
    .creationsPerInput = 8,
    .geometryEffects = 12,
    .gridEffects = 1,
    .keyframesPerEffect = 16,
    .layoutsPerInput = 2,
};

}  // namespace lighting::fuzz

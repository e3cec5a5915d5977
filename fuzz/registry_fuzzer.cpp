// The fuzz program for a growing registry: inputs create effects by the
// hundred, up to thousands in a process, and every broadcast rebuilds them
// all. Its inputs cost more the longer a process runs, up to the cap, so it
// runs in fork mode, where each job starts afresh.
#include "fuzz/input_run.h"

namespace lighting::fuzz {

extern const RunLimits kProgramLimits{
    .registryCapacity = 2048,
    .creationsPerInput = 256,
    .geometryEffects = 64,
    .gridEffects = 2,
    .keyframesPerEffect = 16,
    .layoutsPerInput = 2,
};

}  // namespace lighting::fuzz

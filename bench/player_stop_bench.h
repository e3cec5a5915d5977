#pragma once

namespace lighting::bench {

// Registers the cost of stopping many plays at once.
void RegisterPlayerStops();

}  // namespace lighting::bench

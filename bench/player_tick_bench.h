#pragma once

namespace lighting::bench {

// Registers the cost of one player tick over the keyboard layout.
void RegisterPlayerTick();

}  // namespace lighting::bench

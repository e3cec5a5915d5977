#pragma once

namespace lighting::layers {

// POSIX only; Windows has no fork.
//
// Has prepare run in the parent just before every fork of the process, and
// inParent and inChild just after it in the parent and in the child. A
// forked child has only the thread that forked: the others, the player's
// among them, are gone without a trace, and any lock they held stays held.
// False if they cannot be registered.
bool RunAroundForks(void (*prepare)(), void (*inParent)(), void (*inChild)()) noexcept;

}  // namespace lighting::layers

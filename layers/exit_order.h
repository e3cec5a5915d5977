#pragma once

namespace lighting::layers {

// POSIX only: on Windows the system ends the player's thread before any
// library is let go at exit.
//
// At exit the C runtime runs the exit handlers and destroys the static
// objects of the host and of every library in the reverse order of their
// registration; a library registers its static objects as it loads. So an
// exit handler runs before the static objects of every library loaded
// before it was registered, and after those of every library loaded later.
//
// Registers stop as an exit handler again if any library has loaded since
// the last registration, so that it runs before the static objects of
// every library loaded so far are destroyed. The new registration replaces
// the last one, so that loading and unloading libraries between plays does
// not pile registrations up. False if it cannot be registered.
bool StopAtExitBeforeLoadedLibraries(void (*stop)()) noexcept;

// Takes the registration back without running it, for the unload of this
// library, whose code it names. Only when no other thread can register.
void WithdrawStopAtExit() noexcept;

}  // namespace lighting::layers

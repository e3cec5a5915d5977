#pragma once

#include <thread>

namespace lighting::layers {

// Windows cannot join a thread while it unloads that thread's library: the
// loader lock is held, and the ending thread needs it. So the player pins
// its library before it starts its thread: a host's FreeLibrary then
// leaves the library loaded and the thread running, and the thread goes
// when the process exits. False if the library cannot be pinned.
// Elsewhere the library unloads as usual, joining the thread first; this
// does nothing.
bool PinLibraryForPlayerThread() noexcept;

// Whether the system has already ended thread because the process exits:
// Windows ends every other thread, wherever it stood, before it destroys
// the libraries' static objects. Asked only of a thread not yet told to
// stop. Always false elsewhere.
bool ThreadEndedBySystem(std::thread& thread) noexcept;

}  // namespace lighting::layers

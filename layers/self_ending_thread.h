#pragma once

namespace lighting::layers {

// Windows: a player thread that holds a reference to this library only
// while it has work. It runs tick at once and then on a TickSchedule for as
// long as tick returns true; then it gives the reference back and ends in
// one call, so that no code of the library runs once it may be unloaded.
// A host's FreeLibrary thus unloads the library as soon as nothing plays
// and the final frame is sent, and never under a running thread: the
// library need not join a thread while the loader lock is held.
//
// False when no thread can be started. Not built elsewhere, where the
// player's thread runs until the library unloads and is joined then.
bool StartSelfEndingThread(bool (*tick)()) noexcept;

}  // namespace lighting::layers

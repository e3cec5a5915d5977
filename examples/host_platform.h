/* What the example host needs of the operating system: sleeping, a clock
 * that never goes back, whether standard output is a terminal, and the one
 * lock with its condition that hands frames from the player's thread to
 * the drawing. */
#ifndef HOST_PLATFORM_H
#define HOST_PLATFORM_H

#include <stdint.h>

void SleepMs(int ms);
int64_t MonotonicMs(void);
int StdoutIsTerminal(void);

/* The lock: opened once, before the player thread starts; never closed,
 * since that thread may still run at exit. */
void OpenHostLock(void);
void LockHost(void);
void UnlockHost(void);
/* Waits at most ms for a signal, with the lock held. */
void WaitForSignal(int ms);
void Signal(void);

#endif /* HOST_PLATFORM_H */

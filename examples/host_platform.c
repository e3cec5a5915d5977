/*
 * Hides the operating system behind a few calls that the example host uses, choosing Windows or
 * POSIX at compile time. The sleep and the monotonic millisecond clock pace the frames. One lock
 * and one condition variable, shared by every lock function here, carry frames between threads.
 * OpenHostLock must run before the others, and WaitForSignal must be called with the lock held.
 */
#if !defined(_WIN32)
/* Must come before every include so that POSIX declares nanosleep, clock_gettime and
   CLOCK_MONOTONIC. */
#define _POSIX_C_SOURCE 200809L
#endif

#include "host_platform.h"

#include <stdio.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#include <unistd.h>
#endif

void SleepMs(int ms) {
#if defined(_WIN32)
    Sleep((DWORD)ms);
#else
    /* Splits ms into whole seconds and leftover nanoseconds. For example, 1500 ms becomes {1,
       500000000}, which keeps tv_nsec below one second. */
    struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&pause, NULL);
#endif
}

int64_t MonotonicMs(void) {
#if defined(_WIN32)
    return (int64_t)GetTickCount64();
#else
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* The cast makes the multiplication 64-bit. For example, 12 s and 345678901 ns give 12345 ms. */
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
#endif
}

int StdoutIsTerminal(void) {
#if defined(_WIN32)
    return _isatty(_fileno(stdout));
#else
    return isatty(fileno(stdout));
#endif
}

#if defined(_WIN32)
static CRITICAL_SECTION lock;
static CONDITION_VARIABLE signalled;
#else
static pthread_mutex_t lock;
static pthread_cond_t signalled;
#endif

void OpenHostLock(void) {
#if defined(_WIN32)
    InitializeCriticalSection(&lock);
    InitializeConditionVariable(&signalled);
#else
    pthread_mutex_init(&lock, NULL);
    pthread_cond_init(&signalled, NULL);
#endif
}

void LockHost(void) {
#if defined(_WIN32)
    EnterCriticalSection(&lock);
#else
    pthread_mutex_lock(&lock);
#endif
}

void UnlockHost(void) {
#if defined(_WIN32)
    LeaveCriticalSection(&lock);
#else
    pthread_mutex_unlock(&lock);
#endif
}

void WaitForSignal(int ms) {
#if defined(_WIN32)
    SleepConditionVariableCS(&signalled, &lock, (DWORD)ms);
#else
    struct timespec until;
    /* The timed wait takes an absolute deadline, on the realtime clock by default. */
    clock_gettime(CLOCK_REALTIME, &until);
    /* Adds the wait and then carries whole seconds. For example, 950000000 ns plus 100 ms gives
       1050000000 ns, which becomes one more second and 50000000 ns. */
    until.tv_nsec += (long)ms * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    /* The result is ignored, so callers must check their condition again after waking. */
    pthread_cond_timedwait(&signalled, &lock, &until);
#endif
}

void Signal(void) {
#if defined(_WIN32)
    WakeConditionVariable(&signalled);
#else
    pthread_cond_signal(&signalled);
#endif
}

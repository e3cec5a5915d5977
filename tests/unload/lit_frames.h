/* The lit frames a host of this folder receives from the player, counted so
 * that the host can wait for the next one: a frame whose first record is
 * not black. */
#ifndef LIT_FRAMES_H
#define LIT_FRAMES_H

#include <LightingBoundary.h>

#include <pthread.h>
#include <time.h>

static pthread_mutex_t litFramesMutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t litFrameArrived = PTHREAD_COND_INITIALIZER;
static long litFrames;

static inline int IsLitFrame(int32_t count, const LedColor* records) {
    return count > 0 && (records[0].r != 0 || records[0].g != 0 || records[0].b != 0);
}

/* Called with each frame, from the host's callback. */
static inline void CountLitFrame(int32_t count, const LedColor* records) {
    if (IsLitFrame(count, records)) {
        pthread_mutex_lock(&litFramesMutex);
        ++litFrames;
        pthread_mutex_unlock(&litFramesMutex);
        pthread_cond_broadcast(&litFrameArrived);
    }
}

/* Whether a lit frame arrives after this call within seconds. A bound on
 * the wait, not a timing check. */
static inline int WaitForLitFrame(int seconds) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += seconds;
    pthread_mutex_lock(&litFramesMutex);
    const long seen = litFrames;
    int timedOut = 0;
    while (!timedOut && litFrames == seen) {
        timedOut = pthread_cond_timedwait(&litFrameArrived, &litFramesMutex, &deadline) != 0;
    }
    pthread_mutex_unlock(&litFramesMutex);
    return !timedOut;
}

/* In a forked child: the parent's player thread may have held the lock in
 * its callback at the fork. */
static inline void ResetLitFramesInChild(void) {
    pthread_mutex_init(&litFramesMutex, NULL);
    pthread_cond_init(&litFrameArrived, NULL);
}

#endif

/* Child processes of the hosts of this folder: each run that must end the
 * process runs in a child of its own, and the host checks how it ended. */
#ifndef CHILD_PROCESS_H
#define CHILD_PROCESS_H

#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* fork, after writing what is still buffered, so that the child does not
 * write it again; -1 after saying why no child was made. */
static inline pid_t StartChild(void) {
    fflush(NULL);
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
    }
    return child;
}

/* Whether child ended with exit code 0 within seconds; otherwise says how
 * it ended, after what, and kills a child still running. */
static inline int ChildEndedCleanly(pid_t child, int seconds, const char* what) {
    const struct timespec pause = {0, 10000000L};
    int status = 0;
    for (long waited = 0; waited < seconds * 1000L; waited += 10) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended < 0) {
            perror("waitpid");
            return 0;
        }
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                return 1;
            }
            fprintf(stderr, "%s: %s %d\n", what, WIFSIGNALED(status) ? "killed by signal" : "exit code",
                    WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    fprintf(stderr, "%s: still running after %d s\n", what, seconds);
    return 0;
}

#endif

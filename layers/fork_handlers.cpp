#include "layers/fork_handlers.h"

#if !defined(_WIN32)
#include <pthread.h>

namespace lighting::layers {

bool RunAroundForks(void (*prepare)(), void (*inParent)(), void (*inChild)()) noexcept {
    // At unload the C library forgets the handlers of this library by itself.
    return pthread_atfork(prepare, inParent, inChild) == 0;
}

}  // namespace lighting::layers

#endif

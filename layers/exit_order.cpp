#include "layers/exit_order.h"

#if !defined(_WIN32)
#include <cxxabi.h>
#include <link.h>

#include <mutex>

namespace lighting::layers {
namespace {

// The loader's count of libraries loaded since the process started; every
// module reports the same count, so the first one is enough.
int TakeLoadCount(dl_phdr_info* info, size_t /*size*/, void* count) {
    *static_cast<unsigned long long*>(count) = info->dlpi_adds;
    return 1;
}

unsigned long long LibrariesLoaded() noexcept {
    unsigned long long count = 0;
    dl_iterate_phdr(&TakeLoadCount, &count);
    return count;
}

// The registration is made for this key, not for the library, so that the
// last one can be taken back alone: __cxa_finalize runs and frees the exit
// handlers of one key. Freed at the top of the list, its place is taken by
// the next registration instead of a new one.
char registrationKey;

// std::mutex has no destructor with POSIX threads: these serve until the
// process has exited.
std::mutex armMutex;
unsigned long long loadsWhenArmed = 0;
// Null while no registration stands, also while the last one is taken
// back, which runs it.
void (*armedStop)() = nullptr;

void RunArmedStop(void* /*unused*/) {
    if (armedStop != nullptr) {
        armedStop();
    }
}

void Withdraw() noexcept {
    armedStop = nullptr;
    __cxxabiv1::__cxa_finalize(&registrationKey);
}

}  // namespace

bool StopAtExitBeforeLoadedLibraries(void (*stop)()) noexcept {
    const unsigned long long loads = LibrariesLoaded();
    try {
        const std::lock_guard<std::mutex> lock(armMutex);
        if (armedStop != nullptr && loads == loadsWhenArmed) {
            return true;
        }
        // Taken back first, so that the new one may take its place. If the
        // new one cannot be made none is left, and the next play tries
        // again; the stop at this library's unload still comes at exit.
        Withdraw();
        if (__cxxabiv1::__cxa_atexit(&RunArmedStop, nullptr, &registrationKey) != 0) {
            return false;
        }
        armedStop = stop;
        loadsWhenArmed = loads;
        return true;
    } catch (...) {
        return false;
    }
}

void WithdrawStopAtExit() noexcept { Withdraw(); }

}  // namespace lighting::layers

#endif

#include "layers/exit_order.h"

#if !defined(_WIN32)
#include <link.h>

#include <cstdlib>
#include <mutex>
#endif

namespace lighting::layers {

#if !defined(_WIN32)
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

// std::mutex has no destructor with POSIX threads: these serve until the
// process has exited.
std::mutex armMutex;
unsigned long long loadsWhenArmed = 0;
bool armed = false;

}  // namespace

bool StopAtExitBeforeLoadedLibraries(void (*stop)()) noexcept {
    const unsigned long long loads = LibrariesLoaded();
    try {
        const std::lock_guard<std::mutex> lock(armMutex);
        if (armed && loads == loadsWhenArmed) {
            return true;
        }
        // Each registration runs once at exit; running the stop again
        // after the first does nothing.
        if (std::atexit(stop) != 0) {
            return false;
        }
        armed = true;
        loadsWhenArmed = loads;
        return true;
    } catch (...) {
        return false;
    }
}

#else

bool StopAtExitBeforeLoadedLibraries(void (*)()) noexcept { return true; }

#endif

}  // namespace lighting::layers

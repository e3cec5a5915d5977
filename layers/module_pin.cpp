#include "layers/module_pin.h"

#if defined(_WIN32)
#include <windows.h>
#if defined(__MINGW32__)
#include <pthread.h>
#endif
#endif

namespace lighting::layers {

#if defined(_WIN32)

bool PinLibraryForPlayerThread() noexcept {
    HMODULE library = nullptr;
    // Any address inside the library names it.
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&PinLibraryForPlayerThread), &library) != 0;
}

bool ThreadEndedBySystem(std::thread& thread) noexcept {
    if (!thread.joinable()) {
        return false;
    }
#if defined(__MINGW32__)
    const HANDLE handle = static_cast<HANDLE>(pthread_gethandle(thread.native_handle()));
#else
    const HANDLE handle = static_cast<HANDLE>(thread.native_handle());
#endif
    // A thread object is signalled once its thread has ended, and this
    // thread ends by itself only after it was told to stop.
    return handle != nullptr && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
}

#else

bool PinLibraryForPlayerThread() noexcept { return true; }

bool ThreadEndedBySystem(std::thread&) noexcept { return false; }

#endif

}  // namespace lighting::layers

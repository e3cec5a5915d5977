#include "layers/self_ending_thread.h"

#if defined(_WIN32)
#include <windows.h>

#include "core/exception_state.h"
#include "layers/tick_schedule.h"
#include "layers/tick_timer.h"

namespace lighting::layers {
namespace {

// Set before the first thread starts and never changed.
bool (*threadTick)() = nullptr;

DWORD WINAPI RunTicks(void* library) {
    // While memory lasts: a tick that runs out of memory throws inside.
    PrepareExceptionState();
    {
        TickTimer timer;
        TickSchedule schedule(std::chrono::steady_clock::now());
        while (threadTick()) {
            timer.WaitUntil(schedule.Next(std::chrono::steady_clock::now()));
        }
    }
    // Returns into the system, not into this library, which may be gone.
    FreeLibraryAndExitThread(static_cast<HMODULE>(library), 0);
}

}  // namespace

bool StartSelfEndingThread(bool (*tick)()) noexcept {
    threadTick = tick;
    HMODULE library = nullptr;
    // A reference of the thread's own: any address inside the library
    // names it.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&RunTicks), &library) ==
        0) {
        return false;
    }
    const HANDLE thread = CreateThread(nullptr, 0, &RunTicks, library, 0, nullptr);
    if (thread == nullptr) {
        FreeLibrary(library);
        return false;
    }
    CloseHandle(thread);
    return true;
}

}  // namespace lighting::layers

#endif

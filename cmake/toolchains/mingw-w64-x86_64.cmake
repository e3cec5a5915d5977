# Cross-builds the kit for 64-bit Windows with MinGW-w64 and runs its
# tests under Wine. Debian: g++-mingw-w64-x86-64 wine64 wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LIGHTING_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: the win32 one has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${LIGHTING_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LIGHTING_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LIGHTING_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${LIGHTING_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${LIGHTING_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into every DLL and executable, so a
# host needs none of the MinGW runtime DLLs, only the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Tests run under Wine in a prefix of the build tree, kept quiet and
# without the .NET and HTML engines that a new prefix would offer to
# install. tests/windows starts the server once for the whole run.
find_program(LIGHTING_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(LIGHTING_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(LIGHTING_WINE)
  set(LIGHTING_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env
    WINEPREFIX=${LIGHTING_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    ${LIGHTING_WINE})
endif()

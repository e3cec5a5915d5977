/* A Windows host that loads TarvexLayers.dll at run time and lets it go in
 * one of the ways a host may, named by the argument:
 *   stopped        its play stopped and the final frame seen, then
 *                  FreeLibrary: the DLL unloads;
 *   idle           initialised but nothing played, then FreeLibrary: the
 *                  DLL unloads;
 *   playing        FreeLibrary while an effect still plays: the DLL stays
 *                  and keeps playing until the process exits;
 *   uninitialised  FreeLibrary before the player ever started;
 *   plugin [runs]  a plug-in DLL uses the player and is unloaded, then
 *                  this host loads the player afresh with its own callback,
 *                  run after run.
 * Exit code 0 when the run went as expected; a hang in FreeLibrary or at
 * exit is caught by the test's timeout, a call into the unloaded plug-in
 * ends the process with a fault. */
#include <stdlib.h>
#include <string.h>

#include "player_host_support.h"

typedef int (*RunPluginFunction)(void);

static int RunPluginThenHost(void) {
    HMODULE plugin = LoadLibraryW(L"player_plugin.dll");
    CHECK(plugin != NULL);
    const RunPluginFunction runPlugin = (RunPluginFunction)Export(plugin, "RunPlugin");
    CHECK(runPlugin != NULL);
    CHECK(runPlugin() == 0);
    CHECK(FreeLibrary(plugin));
    CHECK(GetModuleHandleW(L"player_plugin.dll") == NULL);

    /* A fresh player: frames come to this host's callback only. */
    LoadedPlayer player;
    CHECK(LoadPlayer(&player));
    player.initialize(ReceiveColors);
    return PlayStopAndUnload(&player);
}

int main(int argc, char** argv) {
    CHECK(argc == 2 || argc == 3);
    const char* way = argv[1];
    /* A crash ends the process with its code instead of opening a debugger. */
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    CHECK(CreateFrameEvents());

    if (strcmp(way, "plugin") == 0) {
        const int runs = argc == 3 ? atoi(argv[2]) : 1;
        for (int run = 0; run < runs; ++run) {
            if (RunPluginThenHost() != 0) {
                fprintf(stderr, "run %d of %d failed\n", run + 1, runs);
                return 1;
            }
        }
        return 0;
    }

    LoadedPlayer player;
    CHECK(LoadPlayer(&player));
    if (strcmp(way, "uninitialised") == 0) {
        CHECK(FreeLibrary(player.library));
        CHECK(GetModuleHandleW(L"TarvexLayers.dll") == NULL);
        return 0;
    }

    player.initialize(ReceiveColors);
    if (strcmp(way, "stopped") == 0) {
        return PlayStopAndUnload(&player);
    }
    if (strcmp(way, "idle") == 0) {
        CHECK(FreeLibrary(player.library));
        CHECK(WaitUntilUnloaded(L"TarvexLayers.dll"));
        return 0;
    }
    if (strcmp(way, "playing") == 0) {
        CHECK(player.play(&fakeEffect, 2) != NULL);
        CHECK(WaitFor(litFrameSent));
        CHECK(FreeLibrary(player.library));
        /* Still loaded, still playing: frames keep coming from its code. */
        CHECK(GetModuleHandleW(L"TarvexLayers.dll") != NULL);
        CHECK(WaitFor(litFrameSent));
        return 0;
    }
    fprintf(stderr, "unknown way: %s\n", way);
    return 1;
}

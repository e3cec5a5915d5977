/* A plug-in DLL that uses the player on its own: it loads the player,
 * initialises it with a callback of its own, plays, stops, and lets the
 * player go before it is unloaded itself. */
#include "player_host_support.h"

__declspec(dllexport) int RunPlugin(void);

int RunPlugin(void) {
    CHECK(CreateFrameEvents());
    LoadedPlayer player;
    CHECK(LoadPlayer(&player));
    player.initialize(ReceiveColors);
    const int failed = PlayStopAndUnload(&player);
    CloseFrameEvents();
    return failed;
}

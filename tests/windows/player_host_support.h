/* What the Windows player hosts share: one fake effect, a callback that
 * tells lit frames from black ones, and waits with generous bounds (a
 * bound on a wait for a few 40 ms ticks under Wine, not a timing check). */
#ifndef PLAYER_HOST_SUPPORT_H
#define PLAYER_HOST_SUPPORT_H

#include <TarvexLayers.h>

#include <stdio.h>
#include <windows.h>

#define CHECK(condition)                                                    \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                       \
        }                                                                   \
    } while (0)

enum { kFrameWaitMs = 20000, kUnloadWaitMs = 20000 };

typedef void(LIGHTING_CALL* InitializeFunction)(SetColorsCallback);
typedef TarvexLayersPlay*(LIGHTING_CALL* PlayFunction)(const EffectHandle*, int32_t);
typedef void(LIGHTING_CALL* StopFunction)(TarvexLayersPlay*);
typedef void (*AnyFunction)(void);

typedef struct LoadedPlayer {
    HMODULE library;
    InitializeFunction initialize;
    PlayFunction play;
    StopFunction stop;
} LoadedPlayer;

/* Through the generic function type that any function pointer converts to
 * and from. */
static inline AnyFunction Export(HMODULE library, const char* name) {
    return (AnyFunction)GetProcAddress(library, name);
}

static inline int LoadPlayer(LoadedPlayer* player) {
    player->library = LoadLibraryW(L"TarvexLayers.dll");
    if (player->library == NULL) {
        return 0;
    }
    player->initialize = (InitializeFunction)Export(player->library, "TarvexLayersInitialize");
    player->play = (PlayFunction)Export(player->library, "TarvexLayersPlayEffect");
    player->stop = (StopFunction)Export(player->library, "TarvexLayersStopEffect");
    return player->initialize != NULL && player->play != NULL && player->stop != NULL;
}

/* The player lets its library go once its thread has ended. */
static inline int WaitUntilUnloaded(const wchar_t* name) {
    for (int waited = 0; waited < kUnloadWaitMs; waited += 10) {
        if (GetModuleHandleW(name) == NULL) {
            return 1;
        }
        Sleep(10);
    }
    return 0;
}

static LedColor fakeRecords[1] = {{7, 0, 90, 0}};
static Frame fakeFrame = {1, fakeRecords};

static inline Frame* LIGHTING_CALL GetFakeFrame(void* effect, int32_t timeMs) {
    (void)effect;
    (void)timeMs;
    return &fakeFrame;
}

static inline void LIGHTING_CALL FreeFakeFrame(Frame* frame) { (void)frame; }

static EffectHandle fakeEffect = {&fakeFrame, GetFakeFrame, FreeFakeFrame};

/* Auto-reset events, set by the callback below. */
static HANDLE litFrameSent;
static HANDLE blackFrameSent;

static inline int CreateFrameEvents(void) {
    litFrameSent = CreateEventW(NULL, FALSE, FALSE, NULL);
    blackFrameSent = CreateEventW(NULL, FALSE, FALSE, NULL);
    return litFrameSent != NULL && blackFrameSent != NULL;
}

static inline void CloseFrameEvents(void) {
    CloseHandle(litFrameSent);
    CloseHandle(blackFrameSent);
}

static inline void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                               void* context) {
    (void)completion;
    (void)context;
    if (count == 1 && records[0].ledId == 7) {
        SetEvent(records[0].g == 90 ? litFrameSent : blackFrameSent);
    }
}

static inline int WaitFor(HANDLE event) { return WaitForSingleObject(event, kFrameWaitMs) == WAIT_OBJECT_0; }

/* Plays the fake effect, stops it once it is seen, waits for the final
 * black frame, lets the library go and waits until it is unloaded. */
static inline int PlayStopAndUnload(LoadedPlayer* player) {
    TarvexLayersPlay* playing = player->play(&fakeEffect, 2);
    CHECK(playing != NULL);
    CHECK(WaitFor(litFrameSent));
    player->stop(playing);
    CHECK(WaitFor(blackFrameSent));
    CHECK(FreeLibrary(player->library));
    CHECK(WaitUntilUnloaded(L"TarvexLayers.dll"));
    return 0;
}

#endif

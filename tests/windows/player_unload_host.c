/* A Windows host that loads TarvexLayers.dll at run time and lets it go in
 * one of the ways a host may, named by the argument:
 *   stopped        its play stopped, then FreeLibrary, then process exit;
 *   playing        FreeLibrary while an effect still plays, then exit;
 *   uninitialised  FreeLibrary before the player ever started.
 * Exit code 0 when the run went as expected; a hang in FreeLibrary or at
 * exit is caught by the test's timeout. */
#include <TarvexLayers.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>

#define CHECK(condition)                                                    \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                       \
        }                                                                   \
    } while (0)

/* Generous: a bound on a wait for one 40 ms tick, not a timing check. */
enum { kFrameWaitMs = 20000 };

static LedColor fakeRecords[1] = {{7, 0, 90, 0}};
static Frame fakeFrame = {1, fakeRecords};
static HANDLE frameSent;

static Frame* LIGHTING_CALL GetFakeFrame(void* effect, int32_t timeMs) {
    (void)effect;
    (void)timeMs;
    return &fakeFrame;
}

static void LIGHTING_CALL FreeFakeFrame(Frame* frame) { (void)frame; }

static EffectHandle fakeEffect = {&fakeFrame, GetFakeFrame, FreeFakeFrame};

static void LIGHTING_CALL ReceiveColors(int32_t count, const LedColor* records, SetColorsCompletion completion,
                                        void* context) {
    (void)completion;
    (void)context;
    if (count == 1 && records[0].ledId == 7 && records[0].g == 90) {
        SetEvent(frameSent);
    }
}

typedef void (LIGHTING_CALL* InitializeFunction)(SetColorsCallback);
typedef TarvexLayersPlay* (LIGHTING_CALL* PlayFunction)(const EffectHandle*, int32_t);
typedef void (LIGHTING_CALL* StopFunction)(TarvexLayersPlay*);
typedef void (*AnyFunction)(void);

/* Through the generic function type that any function pointer converts to
 * and from. */
static AnyFunction Export(HMODULE library, const char* name) { return (AnyFunction)GetProcAddress(library, name); }

int main(int argc, char** argv) {
    CHECK(argc == 2);
    const char* way = argv[1];
    /* A crash ends the process with its code instead of opening a debugger. */
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    frameSent = CreateEventW(NULL, FALSE, FALSE, NULL);
    CHECK(frameSent != NULL);

    HMODULE library = LoadLibraryW(L"TarvexLayers.dll");
    CHECK(library != NULL);
    const InitializeFunction initialize = (InitializeFunction)Export(library, "TarvexLayersInitialize");
    const PlayFunction play = (PlayFunction)Export(library, "TarvexLayersPlayEffect");
    const StopFunction stop = (StopFunction)Export(library, "TarvexLayersStopEffect");
    CHECK(initialize != NULL && play != NULL && stop != NULL);

    if (strcmp(way, "uninitialised") == 0) {
        CHECK(FreeLibrary(library));
        CHECK(GetModuleHandleW(L"TarvexLayers.dll") == NULL);
        return 0;
    }

    initialize(ReceiveColors);
    TarvexLayersPlay* playing = play(&fakeEffect, 2);
    CHECK(playing != NULL);
    CHECK(WaitForSingleObject(frameSent, kFrameWaitMs) == WAIT_OBJECT_0);

    if (strcmp(way, "stopped") == 0) {
        stop(playing);
        CHECK(FreeLibrary(library));
        /* The player's thread keeps its library loaded until the process exits. */
        CHECK(GetModuleHandleW(L"TarvexLayers.dll") != NULL);
        return 0;
    }
    if (strcmp(way, "playing") == 0) {
        CHECK(FreeLibrary(library));
        /* Still loaded, still playing: frames keep coming from its code. */
        CHECK(GetModuleHandleW(L"TarvexLayers.dll") != NULL);
        CHECK(WaitForSingleObject(frameSent, kFrameWaitMs) == WAIT_OBJECT_0);
        return 0;
    }
    fprintf(stderr, "unknown way: %s\n", way);
    return 1;
}

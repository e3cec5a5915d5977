// Loads a copy of the shipped library of its own, so that a fresh player
// can be seen before initialisation and at unload.
#if !defined(_WIN32)

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "TarvexLayers.h"
#include "fake_effect.h"
#include "frame_log.h"

namespace lighting::layers {
namespace {

using test_support::FakeEffect;
using test_support::FrameLog;
using test_support::GlobalFrameLog;
using test_support::liveFakeFrames;
using test_support::ReceiveInto;
using test_support::SentFrame;

GlobalFrameLog loadedLog = new FrameLog;
GlobalFrameLog secondLog = new FrameLog;

struct LoadedPlayer {
    decltype(&TarvexLayersInitialize) initialize;
    decltype(&TarvexLayersPlayEffect) play;
    decltype(&TarvexLayersStopEffect) stop;
};

template <class Function>
Function Symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

TEST(TarvexLayersUnloadTest, FreshPlayerWaitsForInitialiseAndUnloadsWhilePlaying) {
    void* library = dlopen(TARVEXLAYERS_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const LoadedPlayer player{Symbol<decltype(&TarvexLayersInitialize)>(library, "TarvexLayersInitialize"),
                              Symbol<decltype(&TarvexLayersPlayEffect)>(library, "TarvexLayersPlayEffect"),
                              Symbol<decltype(&TarvexLayersStopEffect)>(library, "TarvexLayersStopEffect")};
    ASSERT_NE(player.initialize, nullptr);
    ASSERT_NE(player.play, nullptr);
    ASSERT_NE(player.stop, nullptr);

    FakeEffect effect({LedColor{3, 0, 70, 0}});
    EXPECT_EQ(player.play(effect.Handle(), 1), nullptr);
    player.stop(nullptr);
    // Never returned by the library: only its address may be looked at.
    player.stop(reinterpret_cast<TarvexLayersPlay*>(&effect));
    player.initialize(nullptr);
    EXPECT_EQ(player.play(effect.Handle(), 1), nullptr) << "a null callback leaves the player uninitialised";

    player.initialize(&ReceiveInto<&loadedLog>);
    player.initialize(&ReceiveInto<&secondLog>);
    const std::size_t mark = loadedLog->Count();
    ASSERT_NE(player.play(effect.Handle(), 1), nullptr);
    ASSERT_NE(player.play(effect.Handle(), 4), nullptr);
    EXPECT_TRUE(loadedLog->WaitForFrame(mark, [](const SentFrame& f) { return f.Shows(3, 0, 70, 0); }));

    // Unloading while two plays run stops and joins the thread first: the
    // frame of the tick under way is handed back before dlclose returns.
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(liveFakeFrames.load(), 0);
    EXPECT_EQ(dlopen(TARVEXLAYERS_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
    EXPECT_EQ(secondLog->Count(), 0u);
    EXPECT_FALSE(loadedLog->BadArguments());
}

}  // namespace
}  // namespace lighting::layers

#endif

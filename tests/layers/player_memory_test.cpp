// The player when memory runs out, with an operator new that fails on
// demand. It replaces the global one of this whole test program; unarmed,
// it allocates as usual. A sanitizer brings its own operator new, which
// cannot be replaced: there these tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "failing_allocator.h"
#include "ticked_player.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIGHTING_SANITIZER_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LIGHTING_SANITIZER_NEW 1
#endif
#endif

#if !defined(LIGHTING_SANITIZER_NEW)
namespace {

void* Allocate(std::size_t size) {
    if (lighting::layers::testing::allocationsFail) {
        throw std::bad_alloc();
    }
    // malloc(0) may give null; operator new must not.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

}  // namespace

// Paired with free, so that a sanitizer sees matching calls.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#endif

namespace lighting::layers {
namespace {

using testing::FailingAllocations;
using testing::FakeEffect;
using testing::Rgb;
using testing::TickedPlayerTest;

class PlayerMemoryTest : public TickedPlayerTest {
protected:
    void SetUp() override {
#if defined(LIGHTING_SANITIZER_NEW)
        GTEST_SKIP() << "operator new belongs to the sanitizer";
#endif
        TickedPlayerTest::SetUp();
    }
};

TEST_F(PlayerMemoryTest, StopWithoutMemoryStillEndsThePlay) {
    FakeEffect effect({Rgb(1, 0, 70, 0)});
    LayerEntry* play = Play(effect, 2);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(Tick());
    {
        const FailingAllocations noMemory;
        EXPECT_NO_THROW(player.Stop(play));
    }
    effect.ClearTimes();
    const auto last = Tick();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->Shows(1, 0, 0, 0));
    EXPECT_TRUE(effect.Times().empty()) << "the stop was lost";
    EXPECT_FALSE(Tick());
}

TEST_F(PlayerMemoryTest, PlayWithoutMemoryInsertsNothing) {
    FakeEffect effect({Rgb(2, 9, 0, 0)});
    FakeEffect other({Rgb(3, 8, 0, 0)});
    LayerEntry* earlier = Play(effect, 1);
    {
        const FailingAllocations noMemory;
        EXPECT_THROW(Play(effect, 1), std::bad_alloc);
        EXPECT_THROW(Play(other, 4), std::bad_alloc);
    }
    // The earlier play of the same handle is still the one a stop takes.
    player.Stop(earlier);
    EXPECT_TRUE(Tick()) << "the final frame";
    EXPECT_TRUE(effect.Times().empty());
    EXPECT_TRUE(other.Times().empty());
    EXPECT_FALSE(Tick());
}

}  // namespace
}  // namespace lighting::layers

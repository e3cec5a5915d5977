/*
 * Checks EffectRegistry, which owns Lighting effects, finds them by pointer, computes their frames
 * and broadcasts LED layouts to them. CreateAndRegisterEffect returns the effect, its handle and
 * that effect's lock still held. WithEffect and ComputeFrame wait for that lock, so a creator can
 * configure the effect before others use it. The test subclasses make a broadcast visible:
 * SlotLighting writes a layout into slots slowly, GateLighting blocks inside its rebuild until
 * released, and FailingLighting throws from it. The threaded tests check that a broadcast does not
 * hold up other effects, reaches effects created meanwhile and never shows a half-written layout.
 * The fixture tests cover registration, lookup, frames and release on one thread.
 */
#include "core/effect_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "support/start_line.h"

namespace lighting {
namespace {

// Frame callbacks that do nothing; the registry copies them into every handle, which the basics
// test compares.
Frame* NoFrame(void*, int32_t) { return nullptr; }
void NoFree(Frame*) {}

// Three empty layouts told apart only by address; LayoutId maps them to 1, 2 and 3.
const LedPositions kLayoutA{0, nullptr};
const LedPositions kLayoutB{0, nullptr};
const LedPositions kLayoutC{0, nullptr};

// Writes the layout into many slots, one at a time; a frame reports every
// slot, so a frame computed during a rebuild would show two layouts.
class SlotLighting : public Lighting {
public:
    // The yield after each slot widens the window in which a frame could read some slots old and
    // some new.
    void SetLedPositions(const LedPositions* positions) override {
        Lighting::SetLedPositions(positions);
        for (const LedPositions*& slot : slots_) {
            slot = positions;
            std::this_thread::yield();
        }
    }
    // Each record's ledId is the layout number held by one slot, so a frame whose ledIds differ
    // saw a rebuild half done.
    void AppendFrame(int32_t /*timeMs*/, FrameRecords& out) override {
        for (const LedPositions* slot : slots_) {
            out.Append(LedColor{LayoutId(slot), 0, 0, 0});
        }
    }
    const LedPositions* Layout() const { return Positions(); }

    static int32_t LayoutId(const LedPositions* layout) {
        // Any other pointer, nullptr included, maps to 0.
        return layout == &kLayoutA ? 1 : layout == &kLayoutB ? 2 : layout == &kLayoutC ? 3 : 0;
    }

private:
    // Sixteen slots, all null until the first layout arrives.
    std::array<const LedPositions*, 16> slots_{};
};

// Its rebuild waits until the test lets it go, so that a broadcast can be
// held inside it.
class GateLighting : public Lighting {
public:
    // The base call runs first, so the layout is already stored while the rebuild is held.
    // entered_ is then set and announced before waiting for open_.
    void SetLedPositions(const LedPositions* positions) override {
        Lighting::SetLedPositions(positions);
        std::unique_lock<std::mutex> lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    void AppendFrame(int32_t /*timeMs*/, FrameRecords& /*out*/) override {}

    // Returns once some thread has entered the rebuild.
    void WaitUntilEntered() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return entered_; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// Its rebuild fails while failures are left; the layout it keeps then is
// whatever it had.
class FailingLighting : public Lighting {
public:
    // The throw comes before the base call, so a failed rebuild leaves Positions unchanged.
    void SetLedPositions(const LedPositions* positions) override {
        if (failures > 0) {
            --failures;
            throw std::bad_alloc();
        }
        Lighting::SetLedPositions(positions);
    }
    void AppendFrame(int32_t /*timeMs*/, FrameRecords& /*out*/) override {}
    const LedPositions* Layout() const { return Positions(); }

    // How many rebuilds are still to fail; the test sets it directly and each failure takes one
    // off.
    int failures = 0;
};

// Reads the layout through WithEffect, so the read waits for the effect's lock. The cast is
// unchecked, so pass only SlotLighting effects.
const LedPositions* LayoutOf(EffectRegistry& registry, const void* effect) {
    const LedPositions* layout = nullptr;
    registry.WithEffect(effect, [&](Lighting& lighting) { layout = static_cast<SlotLighting&>(lighting).Layout(); });
    return layout;
}

TEST(EffectRegistryTest, AFrameOfOneEffectDoesNotWaitForTheRebuildOfAnother) {
    EffectRegistry registry(&NoFrame, &NoFree);
    GateLighting* gate = registry.CreateAndRegisterEffect<GateLighting>().effect;
    SlotLighting* other = registry.CreateAndRegisterEffect<SlotLighting>().effect;

    // The broadcast stays blocked in gate's rebuild until Open.
    std::thread broadcast([&] { registry.SetLedPositions(&kLayoutA); });
    gate->WaitUntilEntered();
    // The broadcast is held inside the first effect's rebuild; the second
    // effect's frame must not wait for it.
    auto frame = std::async(std::launch::async, [&] { return registry.ComputeFrame(other, 0); });
    // The 20-second limit turns a deadlock into a failure instead of a hang. Open comes before the
    // assertions so both threads can still be joined.
    const bool ready = frame.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    gate->Open();
    broadcast.join();
    ASSERT_TRUE(ready);
    ASSERT_TRUE(frame.get().has_value());
    // Once the broadcast ends, the other effect has layout A as well.
    EXPECT_EQ(LayoutOf(registry, other), &kLayoutA);
}

TEST(EffectRegistryTest, ACreationDuringABroadcastEndsWithTheNewLayout) {
    EffectRegistry registry(&NoFrame, &NoFree);
    registry.SetLedPositions(&kLayoutA);
    GateLighting* gate = registry.CreateAndRegisterEffect<GateLighting>().effect;

    // Registered before the broadcast and still configuring on the old
    // layout when it starts: the broadcast waits for it, then rebuilds it.
    test_support::StartLine configured(2);
    test_support::StartLine release(2);
    SlotLighting* early = nullptr;
    std::thread earlyCreation([&] {
        CreatedEffect<SlotLighting> made = registry.CreateAndRegisterEffect<SlotLighting>();
        made.effect->SetLedPositions(registry.CurrentLedPositions());
        early = made.effect;
        configured.ArriveAndWait();
        release.ArriveAndWait();
    });
    configured.ArriveAndWait();

    std::thread broadcast([&] { registry.SetLedPositions(&kLayoutB); });
    gate->WaitUntilEntered();
    // Registered after the broadcast has looked at the registry: its own
    // configuration reads the new layout.
    CreatedEffect<SlotLighting> late = registry.CreateAndRegisterEffect<SlotLighting>();
    late.effect->SetLedPositions(registry.CurrentLedPositions());
    // The late lock is released by hand, while the early one is released by its thread.
    late.lock.unlock();
    release.ArriveAndWait();
    earlyCreation.join();
    gate->Open();
    broadcast.join();

    EXPECT_EQ(LayoutOf(registry, early), &kLayoutB);
    EXPECT_EQ(LayoutOf(registry, late.effect), &kLayoutB);
}

TEST(EffectRegistryTest, ConcurrentUseShowsOneLayoutAndEndsWithTheLast) {
    EffectRegistry registry(&NoFrame, &NoFree);
    std::vector<SlotLighting*> effects;
    for (int i = 0; i < 8; ++i) {
        effects.push_back(registry.CreateAndRegisterEffect<SlotLighting>().effect);
    }
    constexpr int kRounds = 100;
    std::atomic<int> mixed{0};
    std::atomic<bool> broadcasting{true};
    std::mutex createdMutex;
    std::vector<SlotLighting*> created;

    std::vector<std::thread> threads;
    for (int b = 0; b < 2; ++b) {
        threads.emplace_back([&, b] {
            const LedPositions* layouts[] = {&kLayoutA, &kLayoutB};
            for (int i = 0; i < kRounds; ++i) {
                // Thread b begins with layouts[b], so the two threads start on different layouts
                // and keep interleaving.
                registry.SetLedPositions(layouts[(i + b) % 2]);
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Each creation configures from the current layout while still holding its lock, as
            // the creation test does.
            CreatedEffect<SlotLighting> made = registry.CreateAndRegisterEffect<SlotLighting>();
            made.effect->SetLedPositions(registry.CurrentLedPositions());
            made.lock.unlock();
            std::lock_guard<std::mutex> lock(createdMutex);
            created.push_back(made.effect);
        }
    });
    threads.emplace_back([&] {
        while (broadcasting.load()) {
            for (SlotLighting* effect : effects) {
                const auto frame = registry.ComputeFrame(effect, 0);
                // Every effect here is registered, so the optional holds a frame. Any record
                // unlike the first means the frame saw a rebuild half done.
                for (const LedColor& record : *frame) {
                    mixed += record.ledId != (*frame)[0].ledId ? 1 : 0;
                }
            }
        }
    });
    // The broadcast and creation threads are joined before the frame thread stops, so frames are
    // taken for as long as broadcasts run.
    for (std::size_t i = 0; i < 3; ++i) {
        threads[i].join();
    }
    broadcasting = false;
    threads[3].join();
    EXPECT_EQ(mixed.load(), 0);

    // One last broadcast, then nothing runs: every effect, created early
    // or late, has its layout.
    registry.SetLedPositions(&kLayoutC);
    // created is read without its mutex because its only writer has been joined.
    effects.insert(effects.end(), created.begin(), created.end());
    for (SlotLighting* effect : effects) {
        EXPECT_EQ(LayoutOf(registry, effect), &kLayoutC);
    }
}

// The failing effect is registered between two good ones, so a failed rebuild must not stop the
// broadcast from reaching the later one.
TEST(EffectRegistryTest, FailedRebuildIsRetriedAndSparesTheOthers) {
    EffectRegistry registry(&NoFrame, &NoFree);
    SlotLighting* before = registry.CreateAndRegisterEffect<SlotLighting>().effect;
    FailingLighting* failing = registry.CreateAndRegisterEffect<FailingLighting>().effect;
    SlotLighting* after = registry.CreateAndRegisterEffect<SlotLighting>().effect;

    // Two failures: the broadcast uses the first and the first retry through WithEffect uses the
    // second.
    failing->failures = 2;
    registry.SetLedPositions(&kLayoutA);
    EXPECT_EQ(LayoutOf(registry, before), &kLayoutA);
    EXPECT_EQ(LayoutOf(registry, after), &kLayoutA);
    // The failing effect never received layout A, so its Positions is still null.
    EXPECT_EQ(failing->Layout(), nullptr);

    // Its next use retries the rebuild; while that fails too, the use
    // fails and the effect is not reached.
    bool reached = false;
    // The retry's bad_alloc escapes WithEffect and the callback is not called.
    EXPECT_THROW(registry.WithEffect(failing, [&](Lighting&) { reached = true; }), std::bad_alloc);
    EXPECT_FALSE(reached);
    // No failures are left, so the retry succeeds and then the callback runs.
    EXPECT_TRUE(registry.WithEffect(failing, [&](Lighting&) { reached = true; }));
    EXPECT_TRUE(reached);
    EXPECT_EQ(failing->Layout(), &kLayoutA);

    // Or the next broadcast does it.
    failing->failures = 1;
    // The rebuild for B fails and the effect keeps A. C then succeeds, and the later WithEffect
    // finds nothing to redo.
    registry.SetLedPositions(&kLayoutB);
    EXPECT_EQ(failing->Layout(), &kLayoutA);
    registry.SetLedPositions(&kLayoutC);
    EXPECT_EQ(failing->Layout(), &kLayoutC);
    EXPECT_TRUE(registry.WithEffect(failing, [](Lighting&) {}));
    EXPECT_EQ(failing->Layout(), &kLayoutC);
}

// Registration, lookup, frames and release, one thread at a time.
// Numbers its instances in the order they are made and logs the order in
// which they go. Its frame is one record: its number, the time asked and
// how many LEDs it has.
class CountedLighting : public Lighting {
public:
    // Counters shared by every instance; the fixture resets both before each test.
    static inline int made = 0;
    static inline std::vector<int> released;

    ~CountedLighting() override { released.push_back(number); }

    void AppendFrame(int32_t timeMs, FrameRecords& out) override {
        // LedColor's fields carry test data: ledId is the instance number, r the time asked, g the
        // LED count, b zero.
        out.Append(LedColor{number, timeMs, static_cast<int32_t>(Leds().size()), 0});
    }
    const LedPositions* GivenPositions() const { return Positions(); }

    // Takes the counter's value before the increment, so the first instance is number 0.
    const int number = made++;
};

// A registered effect, its creation lock already released.
CountedLighting* Register(EffectRegistry& registry) {
    return registry.CreateAndRegisterEffect<CountedLighting>().effect;
}

class EffectRegistryBasicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountedLighting::made = 0;
        CountedLighting::released.clear();
    }

    // The fixture's registry is destroyed after each test body, so its releases are logged after
    // that test's checks.
    EffectRegistry registry{&NoFrame, &NoFree};
};

// The first lock is released by hand; the second stays held until the test ends.
TEST_F(EffectRegistryBasicsTest, NewEffectComesWithItsHandleAndItsLockHeld) {
    CreatedEffect<CountedLighting> first = registry.CreateAndRegisterEffect<CountedLighting>();
    EXPECT_TRUE(first.lock.owns_lock());
    first.lock.unlock();
    const CreatedEffect<CountedLighting> second = registry.CreateAndRegisterEffect<CountedLighting>();

    EXPECT_NE(first.effect, second.effect);
    EXPECT_NE(first.handle, second.handle);
    const std::vector<const CreatedEffect<CountedLighting>*> both = {&first, &second};
    for (const CreatedEffect<CountedLighting>* created : both) {
        // Each handle points back at its own effect and carries the registry's two callbacks.
        EXPECT_EQ(created->handle->effect, created->effect);
        EXPECT_EQ(created->handle->getFrame, &NoFrame);
        EXPECT_EQ(created->handle->freeFrame, &NoFree);
    }
}

TEST_F(EffectRegistryBasicsTest, FindsEveryRegisteredEffectAndNoOtherPointer) {
    CountedLighting* first = Register(registry);
    CountedLighting* second = Register(registry);
    for (CountedLighting* effect : {first, second}) {
        Lighting* reached = nullptr;
        EXPECT_TRUE(registry.WithEffect(effect, [&](Lighting& found) { reached = &found; }));
        EXPECT_EQ(reached, effect);
    }

    // None of these pointers is registered here: null, another registry's handle and effect, a
    // lone Lighting and an int. Lookups give false, never run the callback, and give no frame.
    EffectRegistry other{&NoFrame, &NoFree};
    const CreatedEffect<CountedLighting> elsewhere = other.CreateAndRegisterEffect<CountedLighting>();
    CountedLighting unregistered;
    const int notAnEffect = 0;
    for (const void* stranger : {static_cast<const void*>(nullptr), static_cast<const void*>(elsewhere.handle),
                                 static_cast<const void*>(elsewhere.effect), static_cast<const void*>(&unregistered),
                                 static_cast<const void*>(&notAnEffect)}) {
        bool called = false;
        EXPECT_FALSE(registry.WithEffect(stranger, [&](Lighting&) { called = true; })) << stranger;
        EXPECT_FALSE(called);
        EXPECT_EQ(registry.ComputeFrame(stranger, 0), std::nullopt);
    }
}

// The first registration takes number 0, so a ledId of 1 shows the frame came from the asked
// effect.
TEST_F(EffectRegistryBasicsTest, FrameOfARegisteredEffectIsItsOwnAtTheTimeAsked) {
    Register(registry);
    CountedLighting* effect = Register(registry);
    const int32_t ids[] = {4, 7};
    // Two LED ids, so the frame's g field reads 2.
    effect->SetLeds(2, ids);
    const auto frame = registry.ComputeFrame(effect, 1234);
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->Size(), 1u);
    EXPECT_EQ((*frame)[0].ledId, effect->number);
    EXPECT_EQ((*frame)[0].r, 1234);
    EXPECT_EQ((*frame)[0].g, 2);
}

// The current layout starts null, reaches every registered effect when set, and stays current for
// later registrations; a nullptr broadcast reaches them too.
TEST_F(EffectRegistryBasicsTest, PositionsReachPresentEffectsAndStayForFutureOnes) {
    EXPECT_EQ(registry.CurrentLedPositions(), nullptr);
    const std::vector<CountedLighting*> present = {Register(registry), Register(registry), Register(registry)};
    const LedPosition cell{1, 0.0, 0.0, 1.0, 1.0};
    const LedPositions layout{1, &cell};

    registry.SetLedPositions(&layout);
    EXPECT_EQ(registry.CurrentLedPositions(), &layout);
    for (const CountedLighting* effect : present) {
        EXPECT_EQ(effect->GivenPositions(), &layout) << "effect " << effect->number;
    }

    // Registered after the layout was set, this effect still receives the nullptr broadcast that
    // follows.
    CountedLighting* future = Register(registry);
    EXPECT_EQ(registry.CurrentLedPositions(), &layout);
    registry.SetLedPositions(nullptr);
    EXPECT_EQ(registry.CurrentLedPositions(), nullptr);
    for (const CountedLighting* effect : {present[0], present[1], present[2], future}) {
        EXPECT_EQ(effect->GivenPositions(), nullptr) << "effect " << effect->number;
    }
}

// Destroying the registry releases its four effects in registration order, and not before.
TEST_F(EffectRegistryBasicsTest, UnloadReleasesEffectsInRegistrationOrder) {
    {
        EffectRegistry unloaded{&NoFrame, &NoFree};
        for (int i = 0; i < 4; ++i) {
            Register(unloaded);
        }
        EXPECT_TRUE(CountedLighting::released.empty());
    }
    EXPECT_EQ(CountedLighting::released, (std::vector<int>{0, 1, 2, 3}));
}

// Run under ThreadSanitizer: a frame asked for while the creation still
// holds the effect's lock sees the effect as configured, whichever thread
// comes first.
TEST_F(EffectRegistryBasicsTest, FrameAskedForDuringConfigurationWaitsForIt) {
    // The creation's lock is held while LEDs are set, so the host's ComputeFrame must wait for the
    // unlock and sees a count of 3 whichever thread runs first.
    CreatedEffect<CountedLighting> created = registry.CreateAndRegisterEffect<CountedLighting>();
    std::optional<FrameRecords> frame;
    std::thread host([&] { frame = registry.ComputeFrame(created.effect, 0); });
    const int32_t ids[] = {1, 2, 3};
    created.effect->SetLeds(3, ids);
    created.lock.unlock();
    host.join();
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->Size(), 1u);
    EXPECT_EQ((*frame)[0].g, 3);
}

}  // namespace
}  // namespace lighting

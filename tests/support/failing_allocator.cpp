/*
 * Replaces the program's global operator new and delete with malloc and free wrappers that count
 * allocation attempts and live blocks, and that refuse chosen allocations once FailingAllocator
 * has armed them. FailFrom resets the counters and arms the allocator. From then on each
 * allocation passes through ShouldFail, which numbers it and decides whether it fails. The
 * throwing forms turn a refusal into std::bad_alloc, and the nothrow forms return null. All state
 * is atomic, so allocations from every thread share one numbering.
 */
#include "support/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace lighting::test_support {
namespace {

std::atomic<bool> armed{false};
std::atomic<bool> failOnce{false};
std::atomic<int64_t> firstFailure{0};
std::atomic<int64_t> attempts{0};
// Stays set after Disarm; only the next FailFrom clears it.
std::atomic<bool> failed{false};
std::atomic<std::ptrdiff_t> live{0};

bool ShouldFail() noexcept {
    if (!armed.load()) {
        return false;
    }
    // Attempts are numbered only while armed, so numbering starts at 0 from the arming FailFrom.
    const int64_t index = attempts.fetch_add(1);
    const int64_t first = firstFailure.load();
    // With first 2 and once set, only attempt 2 fails; without once, attempts 2, 3, 4 and onward
    // all fail.
    const bool fail = failOnce.load() ? index == first : index >= first;
    if (fail) {
        failed.store(true);
    }
    return fail;
}

void* Allocate(std::size_t size) noexcept {
    if (ShouldFail()) {
        return nullptr;
    }
    // malloc underneath, so that LeakSanitizer still sees every block.
    void* block = std::malloc(size == 0 ? 1 : size);
    // Only blocks actually handed out are counted, so LiveBlocks matches what delete will later
    // release.
    if (block != nullptr) {
        ++live;
    }
    return block;
}

void Release(void* block) noexcept {
    if (block != nullptr) {
        --live;
        std::free(block);
    }
}

void* AllocateOrThrow(std::size_t size) {
    void* block = Allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

void FailingAllocator::FailFrom(int64_t first, bool once) {
    // Disarmed while the counters reset and re-armed last, so an allocation that checks armed in
    // between is neither numbered nor refused.
    armed.store(false);
    attempts.store(0);
    failed.store(false);
    firstFailure.store(first);
    failOnce.store(once);
    armed.store(true);
}

void FailingAllocator::Disarm() { armed.store(false); }

int64_t FailingAllocator::Attempts() { return attempts.load(); }

bool FailingAllocator::HasFailed() { return failed.load(); }

std::ptrdiff_t FailingAllocator::LiveBlocks() { return live.load(); }

}  // namespace lighting::test_support

// The replaceable allocation functions of the whole program; the aligned
// forms are left to the C++ library, which pairs them itself.
void* operator new(std::size_t size) { return lighting::test_support::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return lighting::test_support::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return lighting::test_support::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return lighting::test_support::Allocate(size);
}
void operator delete(void* block) noexcept { lighting::test_support::Release(block); }
void operator delete[](void* block) noexcept { lighting::test_support::Release(block); }
// The sized forms drop the size, since Release needs only the pointer.
void operator delete(void* block, std::size_t) noexcept { lighting::test_support::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { lighting::test_support::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { lighting::test_support::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { lighting::test_support::Release(block); }

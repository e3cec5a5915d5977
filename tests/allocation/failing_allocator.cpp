/*
 * Replaces this executable's global operator new and delete with malloc and free wrappers that
 * count requests and, while armed, refuse every request from a chosen number on. Making a
 * FailingAllocations resets the count, sets the first refused number and arms the wrappers;
 * destroying it disarms them. The throwing forms turn a refusal into std::bad_alloc, and the
 * nothrow forms return null. A separate counter tracks blocks handed out and not yet released.
 */
#include "allocation/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace lighting::test_support {
namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> asked{0};
std::atomic<std::size_t> firstRefused{0};
std::atomic<std::ptrdiff_t> live{0};

void* Allocate(std::size_t size) noexcept {
    // The && skips fetch_add while disarmed, so the count moves only while armed; with
    // firstRefused at 2, requests 0 and 1 get memory and every later one gets null.
    if (armed.load() && asked.fetch_add(1) >= firstRefused.load()) {
        return nullptr;
    }
    // malloc underneath, so that LeakSanitizer still sees every block.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        // Only blocks malloc really gave are counted, so refused requests never show as live.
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

// armed is set last, so the count and threshold are in place before any request is checked against
// them.
FailingAllocations::FailingAllocations(std::size_t failFrom) : failFrom_(failFrom) {
    asked = 0;
    firstRefused = failFrom;
    armed = true;
}

// Asked still reports the last count after this, until the next FailingAllocations resets it.
FailingAllocations::~FailingAllocations() { armed = false; }

std::size_t FailingAllocations::Asked() const { return asked.load(); }

std::ptrdiff_t LiveAllocations() { return live.load(); }

}  // namespace lighting::test_support

// The replaceable allocation functions of the whole executable; the
// aligned forms are left to the library, which pairs them itself.
void* operator new(std::size_t size) { return lighting::test_support::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return lighting::test_support::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return lighting::test_support::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return lighting::test_support::Allocate(size);
}
// Every delete form routes to Release, keeping the live count balanced whichever form of new made
// the block.
void operator delete(void* block) noexcept { lighting::test_support::Release(block); }
void operator delete[](void* block) noexcept { lighting::test_support::Release(block); }
void operator delete(void* block, std::size_t) noexcept { lighting::test_support::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { lighting::test_support::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { lighting::test_support::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { lighting::test_support::Release(block); }

/*
 * Replaces every global operator new and delete so that all allocation goes through malloc and can
 * be made to fail on demand. FailFrom disarms, resets the counters and rearms; while armed,
 * ShouldFail numbers each allocation and refuses it by comparing that number with firstFailure,
 * either exactly or from it on. Throwing forms raise std::bad_alloc on a refusal, nothrow forms
 * return null, and every delete form uses std::free, which matches both malloc and aligned_alloc.
 */
#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace lighting::testing {
namespace {

std::atomic<bool> armed{false};
std::atomic<bool> failOnce{false};
std::atomic<int64_t> firstFailure{0};
std::atomic<int64_t> attempts{0};
std::atomic<bool> failed{false};

// Counts only while armed. With first 2 and once false, allocations 0 and 1 succeed and 2, 3 and
// on fail; with once, only number 2 fails.
bool ShouldFail() {
    if (!armed.load()) {
        return false;
    }
    const int64_t index = attempts.fetch_add(1);
    const int64_t first = firstFailure.load();
    const bool fail = failOnce.load() ? index == first : index >= first;
    if (fail) {
        failed.store(true);
    }
    return fail;
}

void* Allocate(std::size_t size) {
    if (ShouldFail()) {
        return nullptr;
    }
    // A zero-byte malloc may return null, which the throwing forms would take as a refusal, so one
    // byte is asked for instead.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (ShouldFail()) {
        return nullptr;
    }
    // Rounds the size up to a multiple of the alignment: size 10 at alignment 16 asks for 16
    // bytes, size 40 for 48.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

void FailingAllocator::FailFrom(int64_t first, bool once) {
    // Disarmed while the settings change and armed last, so that an allocation which sees it armed
    // reads the new first and once.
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

}  // namespace lighting::testing

using lighting::testing::Allocate;
using lighting::testing::AllocateAligned;

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

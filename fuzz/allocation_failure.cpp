// Replaces the program's operator new and delete, for the fuzzer's own
// code and for the libraries, which resolve them to the program's. The
// replacements allocate with malloc, so AddressSanitizer still checks every
// block for overflows and use after free; what it no longer sees is a
// mismatch between new and free or malloc and delete.
#include "fuzz/allocation_failure.h"

#include <cstdlib>
#include <new>

namespace lighting::fuzz {
namespace {

struct FailurePlan {
    bool armed = false;
    uint32_t skip = 0;
    uint32_t count = 0;
    bool failed = false;
};

thread_local FailurePlan plan;

// Whether this allocation is one that must fail.
bool MustFail() {
    if (!plan.armed) {
        return false;
    }
    if (plan.skip > 0) {
        --plan.skip;
        return false;
    }
    if (plan.count == 0) {
        return false;
    }
    if (plan.count != AllocationFailure::kEveryAllocation) {
        --plan.count;
    }
    plan.failed = true;
    return true;
}

void* Allocate(std::size_t size) noexcept {
    if (MustFail()) {
        return nullptr;
    }
    // malloc(0) may give null; new must give a unique address.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    void* block = Allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

AllocationFailure::AllocationFailure(uint32_t skip, uint32_t count) { plan = {true, skip, count, false}; }

AllocationFailure::~AllocationFailure() { plan = {}; }

bool AllocationFailure::Failed() const { return plan.failed; }

}  // namespace lighting::fuzz

void* operator new(std::size_t size) { return lighting::fuzz::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return lighting::fuzz::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return lighting::fuzz::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return lighting::fuzz::Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

#pragma once

// The global allocation functions of the program whose one source file
// includes this, replaced by two that the file defines:
//   void* ReplacedAllocate(std::size_t size) noexcept;  // null on failure
//   void ReplacedRelease(void* block) noexcept;         // null ignored
// Shared libraries the program loads bind to these too. Over-aligned
// allocations, which the kit makes none of, keep the library's own.

#include <cstddef>
#include <new>

void* ReplacedAllocate(std::size_t size) noexcept;
void ReplacedRelease(void* block) noexcept;

void* operator new(std::size_t size) {
    void* block = ReplacedAllocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ReplacedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ReplacedAllocate(size); }
void operator delete(void* block) noexcept { ReplacedRelease(block); }
void operator delete[](void* block) noexcept { ReplacedRelease(block); }
void operator delete(void* block, std::size_t) noexcept { ReplacedRelease(block); }
void operator delete[](void* block, std::size_t) noexcept { ReplacedRelease(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { ReplacedRelease(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { ReplacedRelease(block); }

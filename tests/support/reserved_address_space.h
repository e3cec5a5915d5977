#pragma once

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace lighting::test_support {

// Address space with no memory behind it, never to be touched: the bounds
// of an array too large to allocate, for code that must refuse it before
// reading it.
class ReservedAddressSpace {
public:
    explicit ReservedAddressSpace(std::size_t bytes) : bytes_(bytes) {
#if defined(_WIN32)
        data_ = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
#else
        data_ = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (data_ == MAP_FAILED) {
            data_ = nullptr;
        }
#endif
    }
    ~ReservedAddressSpace() {
        if (data_ == nullptr) {
            return;
        }
#if defined(_WIN32)
        VirtualFree(data_, 0, MEM_RELEASE);
#else
        munmap(data_, bytes_);
#endif
    }
    ReservedAddressSpace(const ReservedAddressSpace&) = delete;
    ReservedAddressSpace& operator=(const ReservedAddressSpace&) = delete;

    // Null when the system would not reserve that much.
    void* Data() const { return data_; }

private:
    std::size_t bytes_;
    void* data_ = nullptr;
};

}  // namespace lighting::test_support

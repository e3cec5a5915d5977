#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "LightingBoundary.h"

namespace lighting::fuzz {

// Reads the fuzzer's bytes as arguments. Past the end every read gives 0,
// so any input decodes to some sequence of calls. The numeric reads pick a
// boundary value often: random bits alone would seldom hit NaN or a limit.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return offset_ >= size_; }

    uint8_t Byte() { return Empty() ? 0 : data_[offset_++]; }

    bool Bool() { return (Byte() & 1) != 0; }

    uint16_t Word() { return Raw<uint16_t>(); }

    // A value in 0..bound-1; bound must be above 0.
    uint32_t Below(uint32_t bound) { return Word() % bound; }

    int32_t Int32() {
        // clang-format off
        static constexpr int32_t kSpecial[] = {
            0, 1, -1, 2, 3, 4, 5, 100, 101, -100, 255, 256, 1000, 2147483647, -2147483647 - 1,
            2147483646, -2147483647, 40, 60000, 1 << 30, 65535, -256, 359, 360, 361, 7, 99,
        };
        // clang-format on
        const uint8_t kind = Byte();
        if (kind < 96) {
            return kSpecial[kind % std::size(kSpecial)];
        }
        if (kind < 176) {
            return static_cast<int32_t>(Byte()) - 16;
        }
        return Raw<int32_t>();
    }

    double Double() {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        // clang-format off
        static constexpr double kSpecial[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 10.0, 0.25, 1e-9,
            std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(), kInf, -kInf,
            std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), 1e300, -1e300, 1e-300,
            2147483648.0, -2147483649.0, 9.3e18, 214748364.8, 360.0, 0.999999999, 1.000000001,
        };
        // clang-format on
        const uint8_t kind = Byte();
        if (kind < 96) {
            return kSpecial[kind % std::size(kSpecial)];
        }
        if (kind < 176) {
            return (static_cast<double>(Byte()) - 32.0) / 4.0;
        }
        return Raw<double>();
    }

    // Channels anywhere in int32, often just outside 0..255.
    RgbColor Color() { return RgbColor{Int32(), Int32(), Int32()}; }

    // An address that no library handed out: null, a small number, or any
    // bits at all. The libraries compare such pointers and never read them.
    void* Address() { return reinterpret_cast<void*>(static_cast<uintptr_t>(Raw<uint64_t>())); }

private:
    template <class T>
    T Raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& byte : bytes) {
            byte = Byte();
        }
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    const uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace lighting::fuzz

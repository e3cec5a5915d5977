/*
 * Checks colour records from the libraries, either as a count and an array or as a Frame. It
 * prints the first rule that is broken and aborts, so the fuzzer keeps that input.
 */
#include "fuzz/frame_checks.h"

#include <cstdio>
#include <cstdlib>

namespace lighting::fuzz {
namespace {

bool IsChannel(int32_t value) { return value >= 0 && value <= 255; }

}  // namespace

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void CheckRecords(int32_t count, const LedColor* records) {
    Require(count >= 0, "a record count is not negative");
    // A count of 0 with non-null records fails, and so does a count of 3 with null records.
    Require((count == 0) == (records == nullptr), "records are null exactly when there are none");
    for (int32_t i = 0; i < count; ++i) {
        const LedColor& record = records[i];
        Require(IsChannel(record.r) && IsChannel(record.g) && IsChannel(record.b), "every channel is in 0..255");
    }
}

void CheckFrame(const Frame& frame) { CheckRecords(frame.count, frame.records); }

}  // namespace lighting::fuzz

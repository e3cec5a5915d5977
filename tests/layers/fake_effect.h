#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "LightingBoundary.h"

namespace lighting::test_support {

// Frames made by FakeEffect and not yet freed, over all fake effects.
inline std::atomic<int> liveFakeFrames{0};

// An effect library of the test's own, called through the same function
// types as a real one. Its frame holds the records the test set, or it is
// null; every call is recorded.
class FakeEffect {
public:
    explicit FakeEffect(std::vector<LedColor> records = {}) : records_(std::move(records)) {}
    FakeEffect(const FakeEffect&) = delete;
    FakeEffect& operator=(const FakeEffect&) = delete;

    const EffectHandle* Handle() const { return &handle_; }

    void SetRecords(std::vector<LedColor> records) {
        std::lock_guard<std::mutex> lock(mutex_);
        records_ = std::move(records);
    }
    // A count that disagrees with the records: only 0 or less is sound.
    void SetCount(int32_t count) {
        std::lock_guard<std::mutex> lock(mutex_);
        count_ = count;
    }
    // Null frames from the first time at or above from on.
    void GiveNullFrom(int32_t from) {
        std::lock_guard<std::mutex> lock(mutex_);
        nullFrom_ = from;
    }
    // Runs on every frame request, before the frame is made.
    void OnFrame(std::function<void()> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        onFrame_ = std::move(hook);
    }

    // The times of every frame request, in order.
    std::vector<int32_t> Times() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return times_;
    }
    void ClearTimes() {
        std::lock_guard<std::mutex> lock(mutex_);
        times_.clear();
    }

private:
    static Frame* LIGHTING_CALL GetFrame(void* effect, int32_t timeMs) {
        return static_cast<FakeEffect*>(effect)->MakeFrame(timeMs);
    }
    static void LIGHTING_CALL FreeFrame(Frame* frame) {
        if (frame == nullptr) {
            return;
        }
        --liveFakeFrames;
        delete[] frame->records;
        delete frame;
    }

    Frame* MakeFrame(int32_t timeMs) {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            times_.push_back(timeMs);
            hook = onFrame_;
        }
        if (hook) {
            hook();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (nullFrom_ && timeMs >= *nullFrom_) {
            return nullptr;
        }
        auto* frame = new Frame{0, nullptr};
        frame->count = count_.value_or(static_cast<int32_t>(records_.size()));
        if (!records_.empty()) {
            frame->records = new LedColor[records_.size()];
            std::copy(records_.begin(), records_.end(), frame->records);
        }
        ++liveFakeFrames;
        return frame;
    }

    mutable std::mutex mutex_;
    std::vector<LedColor> records_;
    std::optional<int32_t> count_;
    std::optional<int32_t> nullFrom_;
    std::function<void()> onFrame_;
    std::vector<int32_t> times_;
    EffectHandle handle_{this, &FakeEffect::GetFrame, &FakeEffect::FreeFrame};
};

}  // namespace lighting::test_support

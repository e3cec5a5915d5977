#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "TarvexLayers.h"

namespace lighting::test_support {

// One call of the SetColorsCallback.
struct SentFrame {
    int32_t count;
    bool recordsNull;
    std::vector<LedColor> records;

    // The LED's record; nothing if the frame has none.
    std::optional<LedColor> Led(int32_t ledId) const {
        for (const LedColor& record : records) {
            if (record.ledId == ledId) {
                return record;
            }
        }
        return std::nullopt;
    }
    // Whether the LED is in the frame with exactly this colour.
    bool Shows(int32_t ledId, int32_t r, int32_t g, int32_t b) const {
        const auto record = Led(ledId);
        return record && record->r == r && record->g == g && record->b == b;
    }
};

// A bounded wait: long enough for a loaded sanitizer run, never a measure.
inline constexpr std::chrono::seconds kPatience{30};

// The frames a SetColorsCallback received. The callback has no context of
// its own, so each log is global and reached through ReceiveInto.
class FrameLog {
public:
    void Receive(int32_t count, const LedColor* records, SetColorsCompletion completion, void* context) {
        SentFrame frame{count, records == nullptr, {}};
        if (records != nullptr && count > 0) {
            frame.records.assign(records, records + count);
        }
        std::function<void(const SentFrame&)> hook;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back(frame);
            if (completion == nullptr || context != nullptr) {
                badArguments_ = true;
            }
            hook = onFrame_;
        }
        changed_.notify_all();
        // The player's own completion, which must do nothing.
        if (completion != nullptr) {
            completion(context);
        }
        if (hook) {
            hook(frame);
        }
    }

    std::vector<SentFrame> Frames() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_.size();
    }
    bool BadArguments() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return badArguments_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.clear();
    }
    // Runs after each frame is logged, on the thread that sent it, with no
    // lock of the log held.
    void OnFrame(std::function<void(const SentFrame&)> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        onFrame_ = std::move(hook);
    }

    // Waits until a frame from the from-th on (counting from 0) satisfies
    // done; false if none did within kPatience.
    bool WaitForFrame(std::size_t from, const std::function<bool(const SentFrame&)>& done) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::size_t seen = from;
        return changed_.wait_for(lock, kPatience, [&] {
            for (; seen < frames_.size(); ++seen) {
                if (done(frames_[seen])) {
                    return true;
                }
            }
            return false;
        });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SentFrame> frames_;
    bool badArguments_ = false;
    std::function<void(const SentFrame&)> onFrame_;
};

// Logs are made once and never destroyed: a player may still call its
// callback while the process exits, after the test's own objects are gone.
using GlobalFrameLog = FrameLog* const;

template <GlobalFrameLog* log>
void LIGHTING_CALL ReceiveInto(int32_t count, const LedColor* records, SetColorsCompletion completion, void* context) {
    (*log)->Receive(count, records, completion, context);
}

// The log of this process's player, driven through its exports. The
// player takes its callback once per process and a cross build runs every
// test of an executable in one process, so every test that plays through
// the exports shares this log.
inline GlobalFrameLog hostPlayerLog = new FrameLog;

inline void InitializeHostPlayer() { TarvexLayersInitialize(&ReceiveInto<&hostPlayerLog>); }

}  // namespace lighting::test_support

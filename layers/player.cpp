#include "layers/player.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace lighting::layers {
namespace {

void LIGHTING_CALL NoOpCompletion(void* /*context*/) {}

// Hands a frame back to the library that made it.
struct FrameRelease {
    const EffectHandle* handle;
    void operator()(Frame* frame) const { handle->freeFrame(frame); }
};

}  // namespace

Player::Player(std::function<int64_t()> clock, SetColorsCallback handler)
    : clock_(std::move(clock)), handler_(handler) {}

LayerEntry* Player::Play(const EffectHandle* handle, int32_t layer) {
    if (handle == nullptr || handle->getFrame == nullptr || handle->freeFrame == nullptr) {
        return nullptr;
    }
    std::unique_ptr<LayerEntry> entry = CreateLayerEntry(handle, std::max(layer, 0), clock_());
    LayerEntry* play = entry.get();
    std::lock_guard<std::mutex> lock(mutex_);
    playing_.Insert(std::move(entry));
    return play;
}

void Player::Stop(const LayerEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    playing_.RequestStop(entry);
    stopsPending_ = true;
}

bool Player::RunPlayerTick() noexcept {
    try {
        RemoveStoppedEffects();
        const bool playing = ComposeLayers();
        if (playing || finalFramePending_) {
            return SendFrame();
        }
    } catch (...) {
        // The next tick starts afresh; a pending final frame stays pending.
    }
    return true;
}

bool Player::ClaimTicking() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticking_) {
        return false;
    }
    ticking_ = true;
    return true;
}

void Player::ReleaseTicking() {
    std::lock_guard<std::mutex> lock(mutex_);
    ticking_ = false;
}

bool Player::EndTickingIfIdle() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The final-frame flag is the ticking thread's own: read here on it.
    if (!playing_.Empty() || stopsPending_ || finalFramePending_) {
        return false;
    }
    ticking_ = false;
    return true;
}

void Player::Withdraw(LayerEntry* entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    playing_.Erase(entry);
}

void Player::ForgetAfterFork() noexcept {
    playing_ = PlayingEffects();
    accumulators_.clear();
    stopsPending_ = false;
    finalFramePending_ = false;
    ticking_ = false;
    forks_.fetch_add(1, std::memory_order_relaxed);
}

void Player::RemoveStoppedEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopsPending_) {
        return;
    }
    stopsPending_ = false;
    playing_.RemoveStopped();
    if (playing_.Empty()) {
        finalFramePending_ = true;
    }
}

bool Player::ComposeLayers() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [ledId, accumulator] : accumulators_) {
        accumulator.Reset();
    }
    playing_.ForEach([this](const LayerEntry& entry) { ComposeEntry(entry); });
    return !playing_.Empty();
}

void Player::ComposeEntry(const LayerEntry& entry) {
    const EffectHandle& handle = *entry.handle;
    // Read for each play: its time includes what the plays before it took.
    const int32_t timeMs = ElapsedTimeMs(clock_(), entry.start);
    const std::unique_ptr<Frame, FrameRelease> frame(handle.getFrame(handle.effect, timeMs), FrameRelease{&handle});
    if (frame == nullptr) {
        // The play is over; it goes at the start of the next tick.
        playing_.RequestStop(&entry);
        stopsPending_ = true;
        return;
    }
    const auto layer = static_cast<uint32_t>(entry.layer);
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor& record = frame->records[i];
        accumulators_.try_emplace(record.ledId, record.ledId).first->second.Add(record, layer);
    }
}

bool Player::SendFrame() {
    std::vector<LedColor> records;
    records.reserve(accumulators_.size());
    for (const auto& [ledId, accumulator] : accumulators_) {
        records.push_back(accumulator.ComputeAverage());
    }
    const uint32_t forks = forks_.load(std::memory_order_relaxed);
    // Without the lock: the handler may call the exports. The records are
    // freed when it returns.
    handler_(static_cast<int32_t>(records.size()), records.empty() ? nullptr : records.data(), &NoOpCompletion,
             nullptr);
    if (forks_.load(std::memory_order_relaxed) != forks) {
        // A child's copy of this thread, which the child's own player
        // thread may be ticking beside by now.
        return false;
    }
    finalFramePending_ = false;
    return true;
}

}  // namespace lighting::layers

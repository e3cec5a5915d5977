#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/random_color.h"

namespace lighting::test_support {

// Feeds GetRandomColor a known sequence of draws (repeated when it runs
// out) for as long as it lives, then puts the previous source back.
class FedRandomDraws {
public:
    explicit FedRandomDraws(std::vector<int> draws)
        : draws_(std::move(draws)), startHue_(LastRandomHue()), made_(std::make_shared<std::atomic<std::size_t>>(0)) {
        previous_ =
            ReplaceRandomDraw([draws = draws_, made = made_] { return draws[made->fetch_add(1) % draws.size()]; });
    }
    ~FedRandomDraws() { ReplaceRandomDraw(std::move(previous_)); }
    FedRandomDraws(const FedRandomDraws&) = delete;
    FedRandomDraws& operator=(const FedRandomDraws&) = delete;

    std::size_t DrawsMade() const { return made_->load(); }

    // The colour that the k-th draw (from 0) hands out, if every draw
    // since this object was made went to GetRandomColor.
    RgbColor ColorOfDraw(std::size_t k) const {
        int32_t hue = startHue_;
        for (std::size_t i = 0; i <= k; ++i) {
            hue = (hue + 30 + draws_[i % draws_.size()] % 300) % 360;
        }
        return HsvToRgb(hue, 255, 255);
    }

private:
    std::vector<int> draws_;
    int32_t startHue_;
    std::shared_ptr<std::atomic<std::size_t>> made_;
    RandomDraw previous_;
};

}  // namespace lighting::test_support

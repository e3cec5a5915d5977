/*
 * Checks how Color stores its channels, alpha and set flag, how it premultiplies, and that
 * ClampRgbColor limits each channel to 0 to 255. The premultiplied cases match channel times alpha
 * over 255, truncated toward zero.
 */
#include "core/color.h"

#include <gtest/gtest.h>

#include "core/color_clamp.h"
#include "support/rgb.h"

namespace lighting {
namespace {

using test_support::Channels;
using test_support::Rgb;

// A default Color reports unset but carries full alpha 255, with black for both plain and
// premultiplied channels.
TEST(ColorTest, DefaultIsTheUnsetOpaqueBlack) {
    const Color unset;
    EXPECT_FALSE(unset.IsSet());
    EXPECT_EQ(unset.GetAlpha(), 255);
    EXPECT_EQ(Channels(unset.GetRgb()), (Rgb{0, 0, 0}));
    EXPECT_EQ(Channels(unset.GetPremultipliedRgb()), (Rgb{0, 0, 0}));
}

TEST(ColorTest, ChannelConstructorsStoreValuesUnclamped) {
    const Color fromChannels(300, -4, 7, 999);
    EXPECT_TRUE(fromChannels.IsSet());
    EXPECT_EQ(fromChannels.GetAlpha(), 999);
    EXPECT_EQ(Channels(fromChannels.GetRgb()), (Rgb{300, -4, 7}));

    const Color fromRgb(RgbColor{1, 2, 3}, -1);
    EXPECT_TRUE(fromRgb.IsSet());
    EXPECT_EQ(fromRgb.GetAlpha(), -1);
    EXPECT_EQ(Channels(fromRgb.GetRgb()), (Rgb{1, 2, 3}));
}

TEST(ColorTest, SetRgbKeepsAlphaAndTheSetFlag) {
    Color unset;
    unset.SetRgb(RgbColor{10, 20, 30});
    // SetRgb alone does not make a default Color count as set.
    EXPECT_FALSE(unset.IsSet());
    EXPECT_EQ(unset.GetAlpha(), 255);
    EXPECT_EQ(Channels(unset.GetRgb()), (Rgb{10, 20, 30}));

    Color translucent(1, 1, 1, 40);
    translucent.SetRgb(RgbColor{9, 8, 7});
    EXPECT_TRUE(translucent.IsSet());
    EXPECT_EQ(translucent.GetAlpha(), 40);
}

TEST(ColorTest, PremultipliedChannelsTruncateTowardZero) {
    struct Case {
        Color color;
        Rgb expected;
    };
    // Under channel times alpha over 255: 100 * 191 / 255 is 74.9, stored as 74, and -254 * 128 /
    // 255 is -127.5, stored as -127.
    const Case cases[] = {
        {Color(255, 128, 1, 128), {128, 64, 0}},
        {Color(255, 128, 1, 0), {0, 0, 0}},
        {Color(255, 128, 1, 255), {255, 128, 1}},
        {Color(255, 100, 0, 191), {191, 74, 0}},
        // Negative products truncate toward zero, not downwards.
        {Color(-1, -254, -255, 128), {0, -127, -128}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Channels(c.color.GetPremultipliedRgb()), c.expected)
            << "rgb " << c.color.GetRgb().r << "," << c.color.GetRgb().g << "," << c.color.GetRgb().b << " alpha "
            << c.color.GetAlpha();
    }
}

// 2^24 * 255 is above 2^31 - 1, so the product needs a wider type; with alpha 255 the channel
// comes back unchanged.
TEST(ColorTest, PremultiplyingALargeChannelDoesNotOverflow) {
    // 2^24 * 255 does not fit a 32-bit product.
    const Color big(1 << 24, 0, 0, 255);
    EXPECT_EQ(big.GetPremultipliedRgb().r, 1 << 24);
}

TEST(ColorClampTest, LimitsEachChannelToTheByteRange) {
    struct Case {
        RgbColor in;
        Rgb expected;
    };
    const Case cases[] = {
        {{300, -5, 128}, {255, 0, 128}},
        {{0, 255, 256}, {0, 255, 255}},
        {{INT32_MIN, INT32_MAX, -1}, {0, 255, 0}},
    };
    // Each case is taken by copy because ClampRgbColor changes its argument in place.
    for (Case c : cases) {
        ClampRgbColor(c.in);
        EXPECT_EQ(Channels(c.in), c.expected);
    }
}

}  // namespace
}  // namespace lighting

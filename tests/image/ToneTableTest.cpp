// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ToneTable.h"

#include <gtest/gtest.h>

using namespace norvik;

TEST(ToneTable, HoldsOffCtcssNormalAndInvertedDcsInOrder)
{
    const auto table = BuildToneTable();
    ASSERT_EQ(table.size(), 261u);
    EXPECT_EQ(table[0], "OFF");
    EXPECT_EQ(table[1], "67.0");
    EXPECT_EQ(table[50], "254.1");
    EXPECT_EQ(table[51], "D023N");
    EXPECT_EQ(table[155], "D754N");
    EXPECT_EQ(table[156], "D023I");
    EXPECT_EQ(table[260], "D754I");
    EXPECT_NE(std::find(table.begin(), table.end(), "D645N"), table.end());
}

TEST(ToneTable, EveryTableTextSurvivesStoringAndShowing)
{
    for (const std::string &text : BuildToneTable()) {
        const ToneBytes bytes = TextToTone(text);
        EXPECT_EQ(ToneToText(bytes, true), text) << text;
    }
}

struct ToneCase
{
    const char *text;
    std::uint8_t low, high;
};

class ToneBytesTest : public ::testing::TestWithParam<ToneCase>
{};

TEST_P(ToneBytesTest, TextStoresTheseBytes)
{
    const ToneCase c = GetParam();
    EXPECT_EQ(TextToTone(c.text), (ToneBytes{c.low, c.high})) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ToneBytesTest,
    ::testing::Values(ToneCase{"67.0", 0x70, 0x06}, ToneCase{"69.3", 0x93, 0x06},
                      ToneCase{"151.4", 0x14, 0x15}, ToneCase{"254.1", 0x41, 0x25},
                      ToneCase{"D023N", 0x23, 0x80}, ToneCase{"D023I", 0x23, 0xC0},
                      ToneCase{"D754I", 0x54, 0xC7},
                      // A letter other than N after the code means inverted.
                      ToneCase{"D023X", 0x23, 0xC0},
                      // Typed in lower case there is no capital D: read as a number, 0.
                      ToneCase{"d023n", 0xFF, 0xFF}, ToneCase{"OFF", 0xFF, 0xFF},
                      ToneCase{"", 0xFF, 0xFF}, ToneCase{"abc", 0xFF, 0xFF},
                      ToneCase{"100", 0x00, 0x10}));

TEST(ToneBytes, NoToneShowsOffOnlyOnAChannelInUse)
{
    EXPECT_EQ(ToneToText({0xFF, 0xFF}, true), "OFF");
    EXPECT_EQ(ToneToText({0x12, 0x00}, true), "OFF"); // a high byte 0x00 is no tone too
    EXPECT_EQ(ToneToText({0xFF, 0xFF}, false), "");
    EXPECT_EQ(ToneToText({0x23, 0x80}, false), "D023N");
}

TEST(ToneBytes, EveryCtcssTenthConvertsWithoutTruncatingLow)
{
    for (int v = 1; v < 8000; ++v) {
        char text[16];
        std::snprintf(text, sizeof text, "%3.1f", v / 10.0);
        const ToneBytes b = TextToTone(text);
        const int back = ((b.high >> 4) * 10 + (b.high & 15)) * 100 + (b.low >> 4) * 10 + (b.low & 15);
        ASSERT_EQ(back, v) << text;
    }
}

// Bytes with non-decimal nibbles never come from a radio, but a damaged file may hold them:
// what the grid shows for them must store back to a field that shows the same.
TEST(ToneBytes, EveryTwoByteFieldShowsTheSameAfterStoring)
{
    for (int high = 0; high < 256; ++high) {
        for (int low = 0; low < 256; ++low) {
            const ToneBytes bytes{static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high)};
            const std::string text = ToneToText(bytes, true);
            ASSERT_EQ(ToneToText(TextToTone(text), true), text)
                << std::hex << high << " " << low;
        }
    }
}

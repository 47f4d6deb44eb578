// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav image: what File New holds, the radio-wide options by list position, and the
// direct entries in the bytes the direct entry command sends.
#include "image/NavImage.h"

#include "image/ToneTable.h"

#include <gtest/gtest.h>

using namespace norvik;

// Covers the navigation image from its defaults through option access to direct entries. Options
// are read and stored by list position, which equals the stored byte. Direct entries are encoded
// into the image, read back, and turned into the tone packet, while the text helpers convert
// between what is shown and the stored integers. Each test that needs an image starts from a fresh
// one.
TEST(FreshNavImage, HoldsTheOptionDefaultsNotSetEntriesAndFFElsewhere)
{
    const NavImage image = FreshNavImage();
    const std::uint8_t options[] = {3, 4, 2, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 2};
    for (std::size_t i = 0; i < std::size(options); ++i)
        EXPECT_EQ(image[0x800 + i], options[i]) << i;
    for (std::size_t a = 0x80F; a < 0x81B; ++a)
        EXPECT_EQ(image[a], 0xFF) << a;
    EXPECT_EQ(image[0x81B], 0x01);
    for (std::size_t a = 0x81C; a < 0x850; ++a)
        EXPECT_EQ(image[a], 0x00) << a; // settings 0, frequencies not set, tones OFF
    // These addresses are the edges of the ranges around the option and entry block, so a default
    // written one byte too far is noticed.
    for (std::size_t a : {std::size_t{0}, std::size_t{0x7FF}, std::size_t{0x850},
                          std::size_t{0xC4F}, std::size_t{0xC50}, std::size_t{0xC5F}})
        EXPECT_EQ(image[a], 0xFF) << a;
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
        // All-zero entry bytes must decode to a default DirectEntry, which is how an entry that is
        // not set is recognised.
        EXPECT_EQ(DecodeDirectEntry(image, entry), DirectEntry{});
        EXPECT_FALSE(EntrySendable(DecodeDirectEntry(image, entry)));
    }
}

TEST(NavOptions, PositionsAreTheStoredBytesAndOthersShowEmptyAndStay)
{
    NavImage image = FreshNavImage();
    for (const NavOptionInfo &o : NavOptions()) {
        const auto entries = NavOptionEntries(o.option, Lang::English);
        // A position must mean the same choice in both languages, so the lists need equal lengths.
        ASSERT_EQ(entries.size(), NavOptionEntries(o.option, Lang::Chinese).size());
        const int last = static_cast<int>(entries.size()) - 1;
        StoreNavOption(image, o.option, last);
        EXPECT_EQ(image[o.address], last);
        EXPECT_EQ(NavOptionText(image, o.option, Lang::English), entries.back());
        // One past the last position is a byte with no list entry; it reads as position -1 and
        // empty text.
        image[o.address] = static_cast<std::uint8_t>(last + 1);
        EXPECT_EQ(NavOptionPosition(image, o.option), -1);
        EXPECT_EQ(NavOptionText(image, o.option, Lang::Chinese), "");
        // -1 is also what NavOptionPosition returns for an unknown byte, so storing that position
        // back must not alter the byte.
        StoreNavOption(image, o.option, -1);
        StoreNavOption(image, o.option, last + 1);
        EXPECT_EQ(image[o.address], last + 1) << "an empty choice keeps the byte";
    }
    EXPECT_EQ(NavOptionEntries(NavOption::Timeout, Lang::English)[4], "60 s");
    EXPECT_EQ(NavOptionEntries(NavOption::PriorityChannel, Lang::Chinese)[0], "关");
}

TEST(DirectEntries, StoreAsTheCommandSendsThem)
{
    NavImage image = FreshNavImage();
    // Frequencies and tones are BCD with the lowest pair first: 2541 becomes 0x41, 0x25. The last
    // value, 9, is kept apart from the twelve entry bytes, at 0x81E.
    EncodeDirectEntry({44600625, 14501250, 670, 2541, 9}, image, 4);
    const std::size_t a = EntryAddress(4);
    EXPECT_EQ(a, 0x838u);
    const std::vector<std::uint8_t> bytes(image.begin() + static_cast<long>(a),
                                          image.begin() + static_cast<long>(a + 12));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x25, 0x06, 0x60, 0x44, 0x50, 0x12, 0x50, 0x14,
                                                0x70, 0x06, 0x41, 0x25}));
    EXPECT_EQ(image[0x81E], 9);
    // The packet repeats the four tone bytes as stored and ends with the value from 0x81E.
    const auto tones = EntryTonePacket(image, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(tones.begin(), tones.end()),
              (std::vector<std::uint8_t>{0x70, 0x06, 0x41, 0x25, 0xFB, 0x01, 0x01, 0x09}));
    // The neighbours are untouched.
    EXPECT_EQ(DecodeDirectEntry(image, 3), DirectEntry{});
    EXPECT_EQ(DecodeDirectEntry(image, 5), DirectEntry{});
}

TEST(DirectEntries, TextsConvertWithTheScaleFactorsExactly)
{
    // The scale is 100000, so 446.00625 becomes 44600625; a result one unit off would be a
    // different frequency.
    EXPECT_EQ(EntryFrequencyFromText("446.00625"), 44600625u);
    EXPECT_EQ(EntryFrequencyFromText("145.0125"), 14501250u);
    EXPECT_EQ(EntryFrequencyFromText("66.99999"), std::nullopt);
    EXPECT_EQ(EntryFrequencyFromText("521.00001"), std::nullopt);
    EXPECT_EQ(EntryFrequencyFromText("abc"), std::nullopt);
    // Every CTCSS text of the tone list gives its tenths exactly and shows again the same.
    const auto &tones = ToneTexts();
    // Index 0 is OFF, so the CTCSS tones are at 1 to 50.
    for (std::size_t i = 1; i <= 50; ++i) {
        const auto tenths = EntryToneFromText(tones[i]);
        ASSERT_TRUE(tenths) << tones[i];
        EXPECT_EQ(EntryToneText(*tenths), tones[i]);
    }
    // OFF yields a present value of 0, distinct from nullopt, which marks text that is not an
    // accepted tone.
    EXPECT_EQ(EntryToneFromText("OFF"), 0u);
    EXPECT_EQ(EntryToneFromText("D023N"), std::nullopt);
    EXPECT_EQ(EntryToneFromText("68.0"), std::nullopt);
    EXPECT_EQ(EntryToneText(693), "69.3");
    // 680 is a plausible number of tenths but not a listed tone, so it shows as empty text.
    EXPECT_EQ(EntryToneText(680), "");
    EXPECT_EQ(EntryFrequencyText(0), "");
}

TEST(DirectEntries, ToneListIsOffAndTheCtcssTonesEachOfWhichConverts)
{
    const std::vector<std::string> list = EntryToneList();
    ASSERT_EQ(list.size(), 51u);
    EXPECT_EQ(list.front(), "OFF");
    EXPECT_EQ(list[1], "67.0");
    EXPECT_EQ(list.back(), ToneTexts()[50]);
    for (const std::string &tone : list)
        EXPECT_TRUE(EntryToneFromText(tone)) << tone;
}

TEST(DirectEntries, OnlyAReceiveFrequencyOfTheBandIsSendable)
{
    // Both band limits are inclusive, and a transmit frequency of 0 does not prevent sending.
    EXPECT_TRUE(EntrySendable({6700000, 0, 0, 0, 0}));
    EXPECT_TRUE(EntrySendable({52100000, 0, 0, 0, 0}));
    // The receive frequency is one unit below the lower limit, and a valid transmit frequency does
    // not make up for it.
    EXPECT_FALSE(EntrySendable({6699999, 44600625, 0, 0, 0}));
    EXPECT_FALSE(EntrySendable({52100001, 0, 0, 0, 0}));
    EXPECT_FALSE(EntrySendable({0, 44600625, 0, 0, 0}));
}

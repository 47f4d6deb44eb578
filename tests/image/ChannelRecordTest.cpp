// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ChannelRecord.h"
#include "radio/ModelTable.h"
#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace norvik;

// Pins the byte layout of a radio image as the channel record functions read and write it:
// frequencies, names, scan bits and band limits. The tests put bytes at fixed addresses and decode
// them, or encode values and look at the bytes, so a change of layout shows up here. The last part
// damages one field of a channel that is otherwise in order and asks ImplausibleChannels whether
// it notices, then runs the same check over whole images.
TEST(Frequency, EncodesEightBcdDigitsLeastSignificantPairFirst)
{
    std::uint8_t p[4];
    // The number counts steps of 10 Hz: 44600625 is 446.00625 MHz. Its digit pairs 44 60 06 25 are
    // stored last pair first.
    EncodeFrequency(44600625, p);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{0x25, 0x06, 0x60, 0x44}));
    EXPECT_EQ(DecodeFrequency(p), 44600625u);
    EncodeFrequency(14512500, p);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{0x00, 0x25, 0x51, 0x14}));
    EncodeFrequency(0, p);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Frequency, TopByteFFOr00MeansAbsent)
{
    RadioImage image = FreshImage();
    EXPECT_FALSE(ChannelInUse(image, 0));
    // Bytes 3 and 7 are the top bytes of channel 0's receive and transmit frequencies, and they
    // alone decide whether a frequency is there.
    image[3] = 0x00;
    image[7] = 0x00;
    EXPECT_FALSE(ChannelInUse(image, 0));
    image[7] = 0x44; // only a transmit frequency
    EXPECT_TRUE(ChannelInUse(image, 0));
}

TEST(Frequency, EveryTopByteReadsBackTheSame)
{
    // A damaged top byte (non-decimal nibbles) must not turn into an absent frequency.
    for (int top = 1; top < 0xFF; ++top) {
        std::uint8_t p[4] = {0x25, 0x06, 0x60, static_cast<std::uint8_t>(top)};
        const std::uint32_t n = DecodeFrequency(p);
        std::uint8_t q[4];
        EncodeFrequency(n, q);
        // The numbers are compared, not the bytes of p and q: a damaged byte need not be written
        // back as it was, but it must keep its meaning.
        ASSERT_EQ(DecodeFrequency(q), n) << top;
        ASSERT_TRUE(FrequencyPresent(q)) << top;
    }
}

TEST(Name, ShowsCharactersUpToTheFirstCodeWithoutOne)
{
    RadioImage image = FreshImage();
    // Codes 10 and 11 are A and B. 0x40 has no character, so the 12 behind it is not shown.
    const std::uint8_t name[8] = {10, 11, 0x40, 12, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(name, name + 8, image.begin() + NameAddress(5));
    EXPECT_EQ(DecodeName(image, 5), "AB");
    EncodeName("AB-1 Z", image, 5);
    EXPECT_EQ(std::vector<int>(image.begin() + NameAddress(5), image.begin() + NameAddress(6)),
              (std::vector<int>{10, 11, 36, 1, 37, 35, 0xFF, 0xFF}));
    EXPECT_EQ(DecodeName(image, 5), "AB-1 Z");
    EncodeName("Ab", image, 5); // a lower-case letter has no code and ends the name
    // The field still held "AB-1 Z", so this also shows that the old second code is overwritten.
    EXPECT_EQ(image[NameAddress(5) + 1], 0xFF);
    EXPECT_EQ(DecodeName(image, 5), "A");
}

TEST(ScanBitmap, ChannelIsBitIModEightOfByteIDivEight)
{
    RadioImage image{};
    SetScanBit(image, 0, true);
    // 9 / 8 = 1 and 9 % 8 = 1, so channel 9 is bit 1 of byte 0xC51, value 0x02. Channel 127 is bit
    // 7 of byte 15, 0xC5F.
    SetScanBit(image, 9, true);
    SetScanBit(image, 127, true);
    EXPECT_EQ(image[0xC50], 0x01);
    EXPECT_EQ(image[0xC51], 0x02);
    EXPECT_EQ(image[0xC5F], 0x80);
    SetScanBit(image, 9, false);
    EXPECT_EQ(image[0xC51], 0x00);
    EXPECT_TRUE(ScanBit(image, 127));
}

struct BandCase
{
    std::uint8_t b0, b1, b2;
    int low, high;
};

class BandDecode : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(BandDecode, ShowsTheLimits)
{
    const BandCase c = GetParam();
    RadioImage image{};
    image[0xFF0] = c.b0;
    image[0xFF1] = c.b1;
    image[0xFF2] = c.b2;
    EXPECT_EQ(DecodeBandLimits(image), (BandLimits{c.low, c.high}));
}

// The first two bytes hold two digits of each limit and the third holds both last digits: 0x13,
// 0x17, 0x64 give 13|6 and 17|4. A limit ends at its first nibble above 9, so 0x4A gives 4, and
// 0x48 with the B of 0x0B gives 48.
INSTANTIATE_TEST_SUITE_P(Bytes, BandDecode,
                         ::testing::Values(BandCase{0x40, 0x48, 0x00, 400, 480},
                                           BandCase{0x13, 0x17, 0x64, 136, 174},
                                           BandCase{0x05, 0x00, 0x00, 50, 0},
                                           BandCase{0xFF, 0xFF, 0xFF, 0, 0},
                                           BandCase{0x4A, 0x48, 0x0B, 4, 48}));

TEST(BandEncode, StoresThreeDigitsOfEachLimit)
{
    RadioImage image{};
    EncodeBandLimits({136, 174}, image);
    EXPECT_EQ(image[0xFF0], 0x13);
    EXPECT_EQ(image[0xFF1], 0x17);
    EXPECT_EQ(image[0xFF2], 0x64);
    EncodeBandLimits({400, 470}, image);
    EXPECT_EQ(image[0xFF0], 0x40);
    EXPECT_EQ(image[0xFF1], 0x47);
    EXPECT_EQ(image[0xFF2], 0x00);
}

namespace {

struct ImplausibleCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    std::size_t offset; // in channel 5's record
    std::vector<std::uint8_t> bytes;
    bool implausible;
};

class Implausible : public ::testing::TestWithParam<ImplausibleCase>
{
};

} // namespace

// Channel 5 in use at 446.00625 MHz, then one field changed.
TEST_P(Implausible, NamesTheChannelsNoRadioCanHold)
{
    const ImplausibleCase &c = GetParam();
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Norvik);
    std::uint8_t *r = image.data() + RecordAddress(4);
    EncodeFrequency(44600625, r + kOffRxFreq);
    EncodeFrequency(44600625, r + kOffTxFreq);
    std::copy(c.bytes.begin(), c.bytes.end(), r + c.offset);
    // The result holds indexes from 0, so channel 5 is reported as 4.
    EXPECT_EQ(ImplausibleChannels(image), c.implausible ? std::vector<int>{4} : std::vector<int>{});
}

// A field can be well formed and still fail: 0x00, 0x06 reads as 60.0, a proper number that is not
// in the tone list.
INSTANTIATE_TEST_SUITE_P(
    Fields, Implausible,
    ::testing::Values(ImplausibleCase{"Plain", 8, {0xFF, 0xFF, 0x70, 0x06}, false},
                      ImplausibleCase{"Dcs", 8, {0x23, 0x80, 0x54, 0xC7}, false},
                      ImplausibleCase{"Rx600MHz", 0, {0x00, 0x00, 0x00, 0x60}, true},
                      ImplausibleCase{"TxBelow67MHz", 4, {0x00, 0x00, 0x00, 0x06}, true},
                      ImplausibleCase{"NotDecimal", 0, {0x25, 0x06, 0x6A, 0x44}, true},
                      ImplausibleCase{"TxAbsentReceiveOnly", 4, {0xFF, 0xFF, 0xFF, 0xFF}, false},
                      ImplausibleCase{"CtcssNotInTheList", 8, {0x00, 0x06}, true},
                      ImplausibleCase{"DcsNotInTheList", 10, {0x24, 0x80}, true},
                      ImplausibleCase{"ToneNotDecimal", 10, {0xAA, 0x12}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Implausible, RandomBytesShowManyAndRealPlansNone)
{
    // The fixed seed gives the same bytes on every run, so the count below cannot vary.
    std::mt19937 rng(4096);
    std::vector<std::uint8_t> random(4096);
    for (std::uint8_t &b : random)
        b = static_cast<std::uint8_t>(rng());
    EXPECT_GT(ImplausibleChannels(random).size(), 100u);
    for (const RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        EXPECT_TRUE(ImplausibleChannels(FreshImageFor(model)).empty());
        EXPECT_TRUE(ImplausibleChannels(DemoImage(model)).empty());
    }
}

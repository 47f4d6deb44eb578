// SPDX-License-Identifier: GPL-3.0-or-later
#include "NorvikColumns.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "image/ChannelRecord.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvik;

namespace {

// Text c - 1 goes to column c and column 0 is left alone. The vector must hold at least 13 texts,
// as the index is not checked.
void SetRow(ChannelTable &t, int row, std::vector<std::string> texts)
{
    for (int c = 1; c <= 13; ++c)
        t.setText(row, c, texts[static_cast<std::size_t>(c - 1)]);
}

// Bytes are widened to int so that a failure prints numbers rather than characters. The range must
// lie within the image.
std::vector<int> Bytes(const RadioImage &image, std::size_t from, std::size_t count)
{
    return std::vector<int>(image.begin() + from, image.begin() + from + count);
}

// The first cell where two tables differ, for a readable failure.
std::string FirstDifference(const ChannelTable &a, const ChannelTable &b)
{
    // Row 0 and column 0 are compared as well, and an empty result means the tables are equal.
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridCols; ++c)
            if (a.text(r, c) != b.text(r, c))
                return "row " + std::to_string(r) + " col " + std::to_string(c) + ": '" +
                       a.text(r, c) + "' vs '" + b.text(r, c) + "'";
    return "";
}

} // namespace

TEST(GridToImage, SavingAFreshDocumentStoresTheEmptyRowBytes)
{
    const RadioImage fresh = FreshImage();
    RadioImage image = fresh;
    GridToImage(ImageTable(fresh, Lang::English), TypeBarFromImage(fresh), image);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const std::size_t r = RecordAddress(ch);
        // An empty row has both frequencies and both tones at 0xFF, followed by four bytes of
        // settings.
        ASSERT_EQ(Bytes(image, r, 16),
                  (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0x00, 0xC4, 0xFE, 0xFF}))
            << ch;
    }
    // These 16 bytes are the scan bits of 128 channels, all off; the 1024 bytes checked next are
    // their names, 8 bytes each.
    EXPECT_EQ(Bytes(image, 0xC50, 16), std::vector<int>(16, 0));
    EXPECT_EQ(Bytes(image, 0x850, 1024), std::vector<int>(1024, 0xFF));
    // Everything else is as it was (0x811 is rewritten to the 0xA8 it already holds).
    for (std::size_t a = 0x800; a < kImageSize; ++a) {
        // The scan bitmap is skipped because its expected content was checked above and may differ
        // from the fresh image.
        if (a >= 0xC50 && a < 0xC60)
            continue;
        ASSERT_EQ(image[a], fresh[a]) << std::hex << a;
    }
}

TEST(GridToImage, StoresEveryFieldOfAChannel)
{
    RadioImage image = FreshImage();
    ChannelTable table = ImageTable(image, Lang::English);
    SetRow(table, 2,
           {"446.00625", "145.12500", "D023N", "254.1", "Narrow", "Yes", "Low", "DTMF", "ON",
            "Carrier", "Reverse", "8", "AB-1 Z"});
    GridToImage(table, TypeBarFromImage(image), image);
    // Frequencies are stored as decimal digits, two to a byte, lowest pair first: 446.00625 is
    // 44600625 and becomes 25 06 60 44. The tone 254.1 is 2541, stored as 41 25, and the 8 fills
    // the upper half of 0x82.
    EXPECT_EQ(Bytes(image, 16, 16),
              (std::vector<int>{0x25, 0x06, 0x60, 0x44, 0x00, 0x25, 0x51, 0x14, 0x23, 0x80, 0x41,
                                0x25, 0x82, 0xCA, 0xFF, 0xFF}));
    // Digits are coded as their value, letters from A = 10 to Z = 35, the dash as 36 and the space
    // as 37; unused places are 0xFF.
    EXPECT_EQ(Bytes(image, 0x858, 8), (std::vector<int>{10, 11, 36, 1, 37, 35, 0xFF, 0xFF}));
    // Row 2 is index 1, hence bit 1 of the first bitmap byte.
    EXPECT_EQ(image[0xC50], 0x02);
}

TEST(GridToImage, TextsOfEitherLanguageStoreTheSameBytes)
{
    RadioImage base = FreshImage();
    ChannelTable english = ImageTable(base, Lang::English);
    ChannelTable chinese = ImageTable(base, Lang::Chinese);
    SetRow(english, 1,
           {"435.12500", "435.12500", "OFF", "OFF", "Wide", "Yes", "High", "None", "ON", "Close",
            "Forward", "Off", ""});
    SetRow(chinese, 1,
           {"435.12500", "435.12500", "OFF", "OFF", "宽", "是", "高", "无", "开", "关闭", "正向",
            "关", ""});
    RadioImage a = base, b = base;
    GridToImage(english, TypeBarFromImage(base), a);
    GridToImage(chinese, TypeBarFromImage(base), b);
    EXPECT_EQ(a, b);
    // Equal images could still both be wrong, so the two settings bytes are also fixed by value.
    EXPECT_EQ(a[12], 0x01);
    EXPECT_EQ(a[13], 0xF9);
}

TEST(GridToImage, UnknownOptSignalTextsStoreAsMsk)
{
    RadioImage image = FreshImage();
    ChannelTable table = ImageTable(image, Lang::English);
    SetRow(table, 1,
           {"435.12500", "", "OFF", "OFF", "Wide", "No", "High", "MDC1200", "OFF", "QT/DQT",
            "Forward", "3", ""});
    GridToImage(table, TypeBarFromImage(image), image);
    EXPECT_EQ(image[12], 0x30);
    // The mask keeps the two signal bits. None gives 0 and DTMF gives 2 in the tests above;
    // MDC1200 must give 4, the code of MSK.
    EXPECT_EQ(image[13] & 0x06, 0x04);
}

TEST(GridToImage, KeepsBitsItDoesNotOwn)
{
    RadioImage image = FreshImage();
    std::uint8_t *r = image.data();
    // The record needs a frequency, or the row would be shown and stored as empty.
    EncodeFrequency(43512500, r);
    r[13] = 0xC0 | 0x39;
    r[14] = 0xA4; // bits 1-7 are not ours
    r[15] = 0x5A;
    ChannelTable table = ImageTable(image, Lang::English);
    table.setText(1, kColPttId, "ON");
    table.setText(1, kColWidth, "Narrow");
    GridToImage(table, TypeBarFromImage(image), image);
    // Narrow clears 0x10, turning 0x39 into 0x29, while the top two bits stay. In the next byte ON
    // sets bit 0 alone, so 0xA4 becomes 0xA5.
    EXPECT_EQ(r[13], 0xC0 | 0x29);
    EXPECT_EQ(r[14], 0xA5);
    EXPECT_EQ(r[15], 0x5A);
}

TEST(GridToImage, StoresTheTypeSettingBar)
{
    RadioImage image = FreshImage();
    image[0x812] = 0x44;
    image[0x811] = 0x00;
    GridToImage(ImageTable(image, Lang::English), TypeBar{2, 0, {136, 174}}, image);
    // The first setting is stored as 0x38 plus its index: 2 gives 0x3A, and -1, no selection,
    // gives 0x37.
    EXPECT_EQ(image[0x80B], 0x3A);
    EXPECT_EQ(image[0x812], 0xC4);
    EXPECT_EQ(image[0x811], 0xA8);
    // The band's leading digits fill a byte each and the last digits share the third: 136 and 174
    // give 13, 17 and 64.
    EXPECT_EQ(Bytes(image, 0xFF0, 3), (std::vector<int>{0x13, 0x17, 0x64}));
    GridToImage(ImageTable(image, Lang::English), TypeBar{-1, 1, {400, 470}}, image);
    EXPECT_EQ(image[0x80B], 0x37);
    EXPECT_EQ(image[0x812], 0x44); // "NO" clears bit 7 alone
    EXPECT_EQ(Bytes(image, 0xFF0, 3), (std::vector<int>{0x40, 0x47, 0x00}));
}

// Showing an image and storing what is shown, then showing again, gives the same texts:
// for images a radio holds and for arbitrary bytes from a damaged file alike.
TEST(GridToImage, IsTheInverseOfImageToGridForAnyImage)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        RadioImage image;
        for (auto &b : image)
            b = static_cast<std::uint8_t>(byte(rng));
        // Every third round, plausible records: mostly valid BCD with a few odd bytes.
        if (round % 3 == 0) {
            for (int ch = 0; ch < kChannelCount; ++ch) {
                // The values run from 67.00000 to 520.99999 MHz. Only the receive frequency is
                // replaced; the rest of the record stays random.
                EncodeFrequency(static_cast<std::uint32_t>(6700000 + rng() % 45400000),
                                image.data() + RecordAddress(ch));
            }
        }
        for (Lang lang : {Lang::English, Lang::Chinese}) {
            const ChannelTable shown = ImageTable(image, lang);
            // Starts as a copy of the image because GridToImage leaves bits it does not own as
            // they are.
            RadioImage stored = image;
            GridToImage(shown, TypeBarFromImage(image), stored);
            // The first store may normalise damaged bytes, so the shown texts are compared here,
            // not the images. From the second store on, the bytes themselves must stay the same.
            ASSERT_EQ(FirstDifference(ImageTable(stored, lang), shown), "") << "round " << round;
            // Storing again changes nothing more.
            RadioImage again = stored;
            GridToImage(ImageTable(stored, lang), TypeBarFromImage(stored), again);
            ASSERT_EQ(again, stored) << "round " << round;
        }
    }
}

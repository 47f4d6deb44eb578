// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav channel table: 13 columns (no Scram), Opt Signal from the whole of byte 12,
// no scan bitmap and no type bar; the same texts, entry rules and round trip as norvik's.
#include "NorvikColumns.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "image/ChannelRecord.h"
#include "image/NavImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace norvik;

namespace {

// Asks the table for its width instead of using norvik's constant: a nav row gives 12 texts, with
// the name at index 11.
std::vector<std::string> Row(const ChannelTable &t, int row)
{
    std::vector<std::string> out;
    for (int c = 1; c < t.cols(); ++c)
        out.push_back(t.text(row, c));
    return out;
}

// Channel 1 in use, with equal frequencies and Rx tone 67.0. The Tx tone bytes 10 and 11 are not
// written, so the fresh image's values show as OFF.
NavImage WithChannel(std::uint8_t byte12, std::uint8_t flags = 0x39)
{
    NavImage image = FreshNavImage();
    std::uint8_t *r = image.data();
    EncodeFrequency(44600625, r);
    EncodeFrequency(44600625, r + 4);
    r[8] = 0x70;
    r[9] = 0x06;
    r[12] = byte12;
    r[13] = flags;
    r[14] = 0xFF;
    EncodeName("BASE", image, 0);
    return image;
}

} // namespace

TEST(NavGrid, ShowsThirteenColumnsWithNorviksTexts)
{
    const ChannelTable en = ImageTable(NavGrid(), WithChannel(0x02), Lang::English);
    EXPECT_EQ(en.cols(), 13);
    // With no Scram column the name moves up to column 12, where norvik has Scram. Code that uses
    // norvik's name column would miss it.
    EXPECT_EQ(en.text(0, 11), "Repeat Invert");
    EXPECT_EQ(en.text(0, 12), "Name");
    EXPECT_EQ(Row(en, 1),
              (std::vector<std::string>{"446.00625", "446.00625", "67.0", "OFF", "Wide", "Yes",
                                        "High", "DTMF", "ON", "Close", "Forward", "BASE"}));
    // Flags 0x04 set only the upper busy lock bit, so every other flag shows its cleared text:
    // narrow, no scan, low power, reverse.
    const ChannelTable zh = ImageTable(NavGrid(), WithChannel(0x01, 0x04), Lang::Chinese);
    EXPECT_EQ(zh.text(0, 12), "名称");
    EXPECT_EQ(Row(zh, 1),
              (std::vector<std::string>{"446.00625", "446.00625", "67.0", "OFF", "窄", "否", "低",
                                        "无", "开", "QT/DQT", "反向", "BASE"}));
    EXPECT_EQ(Row(en, 2), std::vector<std::string>(12));
}

struct SignalCase
{
    std::uint8_t byte12;
    const char *navText;    // the whole byte
    const char *norvikText; // its low nibble
};

class NavOptSignal : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(NavOptSignal, IsTheWholeByteAndAnUnnamedValueIsKept)
{
    const SignalCase &c = GetParam();
    const NavImage image = WithChannel(c.byte12);
    const ChannelTable nav = ImageTable(NavGrid(), image, Lang::English);
    EXPECT_EQ(nav.text(1, 8), c.navText);
    // The same nav image read through norvik's grid: only the low nibble counts there, so 0x12
    // still shows DTMF although nav has no name for it.
    EXPECT_EQ(ImageTable(NorvikGrid(), image, Lang::English).text(1, 8), c.norvikText);
    NavImage stored = image;
    // An unnamed signal shows as an empty text, from which the byte cannot be rebuilt. The store
    // therefore has to leave the old value in place, and the first 16 bytes, channel 1's record,
    // must come back unchanged.
    GridToImage(nav, stored);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 16, stored.begin()))
        << "storing what the channel shows changes none of its bytes";
}

INSTANTIATE_TEST_SUITE_P(Values, NavOptSignal,
                         ::testing::Values(SignalCase{0x00, "MSK", "MSK"},
                                           SignalCase{0x01, "None", "None"},
                                           SignalCase{0x02, "DTMF", "DTMF"},
                                           SignalCase{0x04, "CCIR", "CCIR"},
                                           SignalCase{0x03, "", ""}, SignalCase{0x12, "", "DTMF"},
                                           SignalCase{0x84, "", "CCIR"}, SignalCase{0xFF, "", ""}));

TEST(NavGrid, StoringWritesOnlyRecordsAndNames)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    NavImage image;
    for (auto &b : image)
        b = static_cast<std::uint8_t>(rng());
    // Storing starts from a copy of random bytes, so a stray write outside the records and names
    // would almost surely show as a difference.
    NavImage stored = image;
    GridToImage(ChannelTable(NavGrid()), stored); // an empty table clears every channel
    for (std::size_t a = 0x800; a < 0x850; ++a)
        EXPECT_EQ(stored[a], image[a]) << a;
    for (std::size_t a = 0xC50; a < kNavImageSize; ++a)
        EXPECT_EQ(stored[a], image[a]) << a; // no scan bitmap
    // Clearing uses two fill values: 0x00 for this record byte, 0xFF for the first byte of the
    // names.
    EXPECT_EQ(stored[12], 0x00);
    EXPECT_EQ(stored[0x850], 0xFF);
}

// Random bytes include values no text stands for, so the stored image is not compared with the
// original. Instead the table must read back the same, and a second store must change nothing
// more.
TEST(NavGrid, RandomImagesRoundTripInBothLanguages)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        NavImage image;
        for (auto &b : image)
            b = static_cast<std::uint8_t>(rng());
        for (Lang lang : {Lang::English, Lang::Chinese}) {
            const ChannelTable shown = ImageTable(NavGrid(), image, lang);
            NavImage stored = image;
            GridToImage(shown, stored);
            ASSERT_EQ(ImageTable(NavGrid(), stored, lang), shown) << round;
            NavImage again = stored;
            GridToImage(ImageTable(NavGrid(), stored, lang), again);
            ASSERT_EQ(again, stored) << round;
        }
    }
}

TEST(NavGrid, EntryRulesReachTheNameInColumnTwelve)
{
    ChannelTable table(NavGrid());
    // An empty result means the entry was accepted. On an unused channel the Rx frequency is also
    // copied to Tx, and the other columns get their defaults, as the next check shows.
    EXPECT_TRUE(CommitFrequency(table, 5, kColRxFreq, "435.125", kWholeBand, EntryEvent::Enter,
                                Lang::English)
                    .empty());
    EXPECT_EQ(Row(table, 5),
              (std::vector<std::string>{"435.12500", "435.12500", "OFF", "OFF", "Wide", "Yes",
                                        "High", "DTMF", "ON", "Close", "Forward", ""}));
    table.setText(5, 12, "NAME");
    // Without a type bar only the absolute limits and the steps count.
    EXPECT_TRUE(CommitFrequency(table, 5, kColTxFreq, "150.0025", kWholeBand, EntryEvent::LeaveCell,
                                Lang::English)
                    .empty());
    // A refused entry returns its message. The text holds a full-width comma, so an ASCII one here
    // would fail the comparison.
    EXPECT_EQ(CommitFrequency(table, 5, kColTxFreq, "521.5", kWholeBand, EntryEvent::LeaveCell,
                              Lang::English),
              std::vector<std::string>{"Error Data Format，Please input again"});
    // Emptying both frequencies puts the channel out of use, which must clear the defaults and the
    // name set above as well.
    CommitFrequency(table, 5, kColRxFreq, "", kWholeBand, EntryEvent::LeaveCell, Lang::English);
    CommitFrequency(table, 5, kColTxFreq, "", kWholeBand, EntryEvent::LeaveCell, Lang::English);
    EXPECT_EQ(Row(table, 5), std::vector<std::string>(12)) << "the name goes with the channel";
}

TEST(NavGrid, FlagTextsFollowTheLanguageName)
{
    EXPECT_EQ(LangFromName("English"), Lang::English);
    // The name is matched with its case: anything but the exact spelling tested above, here a
    // small e, gives Chinese.
    EXPECT_EQ(LangFromName("english"), Lang::Chinese);
    EXPECT_EQ(LangFromName("Chinese"), Lang::Chinese);
}

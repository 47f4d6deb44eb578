// SPDX-License-Identifier: GPL-3.0-or-later
#include "NorvikColumns.h"
#include "grid/ChannelTable.h"
#include "image/ChannelRecord.h"

#include <gtest/gtest.h>

using namespace norvik;

namespace {

// Writes a channel record by fields; flags 0x39 is forward, scan, wide, high power, busy off.
void PutChannel(RadioImage &image, int channel, std::uint32_t rx, std::uint32_t tx,
                std::uint8_t flags = 0x39, std::uint8_t signalScram = 0x02, std::uint8_t ptt = 0xFF)
{
    // Channels count from 0 here, while the table puts channel 0 in row 1, below the headers.
    std::uint8_t *r = image.data() + RecordAddress(channel);
    // A frequency of 0 is not encoded: the record keeps the bytes the image already has there,
    // which in a fresh image show as no frequency.
    if (rx)
        EncodeFrequency(rx, r);
    if (tx)
        EncodeFrequency(tx, r + 4);
    // Two settings share this byte: the low nibble is the optional signal and the high nibble the
    // scrambler, so 0x31 is signal 1 with scrambler 3.
    r[12] = signalScram;
    r[13] = flags;
    r[14] = ptt;
}

// Leaves out the channel number in column 0, so a text's index is its column less one: the name in
// column 13 is at index 12.
std::vector<std::string> Row(const ChannelTable &t, int row)
{
    std::vector<std::string> out;
    for (int c = 1; c < kGridCols; ++c)
        out.push_back(t.text(row, c));
    return out;
}

} // namespace

TEST(NorvikGrid, ColumnsAreTheOnesTheTestsNumberThemBy)
{
    const GridModel &grid = NorvikGrid();
    ASSERT_EQ(grid.cols(), kGridCols);
    // The other tests pick cells by these constants. A column moved in the grid model without its
    // constant would make them check the wrong field.
    const std::pair<int, Field> columns[] = {
        {kColChannel, Field::Channel},     {kColRxFreq, Field::RxFrequency},
        {kColTxFreq, Field::TxFrequency},  {kColRxTone, Field::RxTone},
        {kColTxTone, Field::TxTone},       {kColWidth, Field::Width},
        {kColScan, Field::Scan},           {kColPower, Field::Power},
        {kColOptSignal, Field::OptSignal}, {kColPttId, Field::PttId},
        {kColBusyLock, Field::BusyLock},   {kColRepeatInvert, Field::RepeatInvert},
        {kColScram, Field::Scram},         {kColName, Field::Name}};
    for (const auto &[col, field] : columns)
        EXPECT_EQ(grid.columnOf(field), col) << FieldInfoOf(field).key;
}

TEST(ImageToGrid, FreshImageShowsOnlyHeadersAndChannelNumbers)
{
    ChannelTable table;
    ImageToGrid(FreshImage(), table, Lang::English);
    WriteHeaders(table, Lang::English);
    WriteChannelNumbers(table);
    EXPECT_EQ(table.text(0, 0), "CH");
    EXPECT_EQ(table.text(0, 5), " W/N ");
    EXPECT_EQ(table.text(0, 8), " Opt Signal");
    EXPECT_EQ(table.text(128, 0), "128");
    // Row skips column 0, so a channel without data must give 13 empty texts even though its
    // number has been written.
    for (int row = 1; row < kGridRows; ++row)
        EXPECT_EQ(Row(table, row), std::vector<std::string>(13)) << row;
    const TypeBar bar = TypeBarFromImage(FreshImage());
    EXPECT_EQ(bar, (TypeBar{0, 0, {400, 480}}));
}

TEST(ImageToGrid, ChannelInUseShowsEveryFieldInBothLanguages)
{
    RadioImage image = FreshImage();
    // Frequencies are counted in units of 10 Hz: 43512500 is 435.12500 MHz.
    PutChannel(image, 0, 43512500, 44600625, 0x39, 0x02, 0xFF);
    std::uint8_t *r = image.data();
    // Tones are stored low byte first, Rx in bytes 8 and 9, Tx in 10 and 11. 0x70, 0x06 reads as
    // 0670, which is 67.0; 0x23, 0xC0 reads as C023, code 023 with the top digit marking it
    // digital and inverted.
    r[8] = 0x70;
    r[9] = 0x06; // 67.0
    r[10] = 0x23;
    r[11] = 0xC0; // D023I
    EncodeName("BASE 1", image, 0);
    ChannelTable table;
    ImageToGrid(image, table, Lang::English);
    EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"435.12500", "446.00625", "67.0", "D023I",
                                                       "Wide", "Yes", "High", "DTMF", "ON", "Close",
                                                       "Forward", "Off", "BASE 1"}));
    // The same table is filled a second time, so every word of the first language must be
    // replaced, while frequencies, tones, DTMF and the name stay as they were.
    ImageToGrid(image, table, Lang::Chinese);
    EXPECT_EQ(Row(table, 1),
              (std::vector<std::string>{"435.12500", "446.00625", "67.0", "D023I", "宽", "是", "高",
                                        "DTMF", "开", "关闭", "正向", "关", "BASE 1"}));
}

// One case sets three bytes of a record but checks a single column, so bytes that do not matter to
// that column are simply 0x00.
struct FieldCase
{
    const char *what;
    std::uint8_t flags, signalScram, ptt;
    int column;
    const char *english;
    const char *chinese;
};

class FieldTexts : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(FieldTexts, ShowTheByteValue)
{
    const FieldCase c = GetParam();
    RadioImage image = FreshImage();
    // Both frequencies are set because a channel without any shows only its name. Channel 3
    // appears in row 4.
    PutChannel(image, 3, 14500000, 14500000, c.flags, c.signalScram, c.ptt);
    ChannelTable table;
    ImageToGrid(image, table, Lang::English);
    EXPECT_EQ(table.text(4, c.column), c.english) << c.what;
    ImageToGrid(image, table, Lang::Chinese);
    EXPECT_EQ(table.text(4, c.column), c.chinese) << c.what;
}

// The busy lock sits in bits 1 and 2 of the flags, and bit 2 wins: 0x04 and 0x06 both show QT/DQT,
// only 0x02 shows Carrier. In 0xC4 the low nibble 4 is CCIR and the high nibble 12 is shown as 8.
// A signal value without a name gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FieldTexts,
    ::testing::Values(FieldCase{"narrow", 0x00, 0x00, 0x00, kColWidth, "Narrow", "窄"},
                      FieldCase{"scan clear", 0x04, 0x00, 0x00, kColScan, "No", "否"},
                      FieldCase{"busy bit 2", 0x04, 0x00, 0x00, kColBusyLock, "QT/DQT", "QT/DQT"},
                      FieldCase{"busy 3", 0x06, 0x00, 0x00, kColBusyLock, "QT/DQT", "QT/DQT"},
                      FieldCase{"carrier", 0x02, 0x00, 0x00, kColBusyLock, "Carrier", "载波"},
                      FieldCase{"low power", 0x00, 0x00, 0x00, kColPower, "Low", "低"},
                      FieldCase{"reverse", 0x00, 0x00, 0x00, kColRepeatInvert, "Reverse", "反向"},
                      FieldCase{"ptt off", 0x00, 0x00, 0xFE, kColPttId, "OFF", "关"},
                      FieldCase{"msk", 0x00, 0x00, 0x00, kColOptSignal, "MSK", "MSK"},
                      FieldCase{"none with scrambler 3", 0x00, 0x31, 0x00, kColOptSignal, "None",
                                "无"},
                      FieldCase{"scrambler 3", 0x00, 0x31, 0x00, kColScram, "3", "3"},
                      FieldCase{"scrambler 12 shows 8", 0x00, 0xC4, 0x00, kColScram, "8", "8"},
                      FieldCase{"ccir", 0x00, 0xC4, 0x00, kColOptSignal, "CCIR", "CCIR"},
                      FieldCase{"unnamed signal 3", 0x00, 0x03, 0x00, kColOptSignal, "", ""}));

// One frequency is enough for the whole row to be filled. The tone bytes are left as in the fresh
// image and read OFF here, where an unused channel would show nothing.
TEST(ImageToGrid, TransmitOnlyChannelIsInUse)
{
    RadioImage image = FreshImage();
    PutChannel(image, 0, 0, 44600625);
    ChannelTable table;
    ImageToGrid(image, table, Lang::English);
    EXPECT_EQ(table.text(1, kColRxFreq), "");
    EXPECT_EQ(table.text(1, kColRxTone), "OFF");
    EXPECT_EQ(table.text(1, kColTxTone), "OFF");
    EXPECT_EQ(table.text(1, kColWidth), "Wide");
}

TEST(ImageToGrid, UnusedChannelShowsOnlyItsName)
{
    RadioImage image = FreshImage();
    EncodeName("ABC", image, 7);
    // Valid flags alone must not make the channel count as used: with no frequency in the record,
    // they stay hidden.
    image[RecordAddress(7) + 13] = 0x39;
    ChannelTable table;
    ImageToGrid(image, table, Lang::English);
    std::vector<std::string> expected(13);
    expected[12] = "ABC";
    EXPECT_EQ(Row(table, 8), expected);
}

// The first two values go into the image at 0x80B and 0x812, the other two are the list entries
// they must select.
struct TypeCase
{
    std::uint8_t typeCode, byte812;
    int typeIndex, manualIndex;
};

class TypeBarFromBytes : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(TypeBarFromBytes, SelectsTheEntries)
{
    const TypeCase c = GetParam();
    RadioImage image = FreshImage();
    image[0x80B] = c.typeCode;
    image[0x812] = c.byte812;
    const TypeBar bar = TypeBarFromImage(image);
    EXPECT_EQ(bar.typeIndex, c.typeIndex);
    EXPECT_EQ(bar.manualIndex, c.manualIndex);
}

// The type index is the code less 0x38: 0x3A gives 2. Codes past the third entry, such as 0x3B and
// 0xFF, select entry 0, while 0x37 below the first gives -1, no entry. For the manual setting only
// bit 7 counts: set is entry 0, clear is entry 1, so 0x80 gives 0 and 0x7F gives 1.
INSTANTIATE_TEST_SUITE_P(Bytes, TypeBarFromBytes,
                         ::testing::Values(TypeCase{0x38, 0xC4, 0, 0}, TypeCase{0x39, 0x44, 1, 1},
                                           TypeCase{0x3A, 0x80, 2, 0}, TypeCase{0x3B, 0x7F, 0, 1},
                                           TypeCase{0xFF, 0xFF, 0, 0},
                                           TypeCase{0x37, 0x00, -1, 1}));

// The described pairs are label and value, compared as a vector, so their order is checked too.
struct TypeBarTextCase
{
    std::uint8_t typeCode, byte812;
    BandLimits band;
    Lang lang;
    std::vector<std::pair<std::string, std::string>> described;
};

class TypeBarDescribed : public ::testing::TestWithParam<TypeBarTextCase>
{
};

// The report's type bar values are read from the image, in the report's language.
TEST_P(TypeBarDescribed, NamesTypeBandAndManualSetting)
{
    const TypeBarTextCase c = GetParam();
    RadioImage image = FreshImage();
    image[0x80B] = c.typeCode;
    image[0x812] = c.byte812;
    // The band is written by its own encoder, which makes the expected limits independent of those
    // in the fresh image.
    EncodeBandLimits(c.band, image);
    EXPECT_EQ(DescribeTypeBar(image, c.lang), c.described);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TypeBarDescribed,
    ::testing::Values(
        TypeBarTextCase{
            0x38,
            0xC4,
            {400, 480},
            Lang::English,
            {{"Type", "Standard"}, {"Band (MHz)", "400 – 480"}, {"Manual setting", "YES"}}},
        TypeBarTextCase{
            0x39,
            0x44,
            {136, 174},
            Lang::English,
            {{"Type", "Professional"}, {"Band (MHz)", "136 – 174"}, {"Manual setting", "NO"}}},
        TypeBarTextCase{0x3A,
                        0x80,
                        {400, 470},
                        Lang::Chinese,
                        {{"机型", "业余型"}, {"频段 (MHz)", "400 – 470"}, {"手动设置", "是"}}},
        // A code below the list's first names no type: the list shows no entry.
        TypeBarTextCase{0x37,
                        0x00,
                        {400, 480},
                        Lang::Chinese,
                        {{"机型", ""}, {"频段 (MHz)", "400 – 480"}, {"手动设置", "否"}}}));

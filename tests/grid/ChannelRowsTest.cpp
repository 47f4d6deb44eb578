// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table's row operations, paste and fill on the images of both models: whole
// channels (record, name, scan bit) move, the end of the table takes empty channels, pasted
// and filled texts pass the typing rules and refused cells keep their values.
#include "edit/ChannelRows.h"

#include "grid/ChannelTable.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace norvik;

namespace {

// Receive frequencies of the test channels A to E, in 10 Hz: not in name order.
constexpr std::uint32_t kRx[] = {44600000, 44000000, 45000000, 44500000, 44100000};

// An image whose first channels are laid out as letters: 'A' to 'E' a channel of that name
// with its own frequency, spare byte (+15) and scan flag; '.' an empty channel. A letter at
// layout position 'last' stands for channel 128.
std::vector<std::uint8_t> Layout(RadioModel model, const std::string &layout, char last = '.')
{
    std::vector<std::uint8_t> image = FreshImageFor(model);
    const GridModel &grid = GridFor(model);
    auto put = [&](int channel, char letter) {
        if (letter == '.')
            return;
        const int i = letter - 'A';
        std::uint8_t *r = image.data() + RecordAddress(channel);
        EncodeFrequency(kRx[i], r + kOffRxFreq);
        EncodeFrequency(kRx[i], r + kOffTxFreq);
        r[kOffFlags] = static_cast<std::uint8_t>(0x10 | (i % 2 ? kFlagScan : 0));
        r[kOffOptSignalScram] = 0x01;
        r[kOffPttId] = 0x00;
        r[15] = static_cast<std::uint8_t>(0x40 + i);
        EncodeName(std::string(1, letter), image, channel);
        if (grid.scanBitmap)
            SetScanBit(image, channel, i % 2);
    };
    for (std::size_t c = 0; c < layout.size(); ++c)
        put(int(c), layout[c]);
    put(kChannelCount - 1, last);
    return image;
}

// The layout of the first n channels, checking that each channel's bytes came along whole.
std::string Read(RadioModel model, const std::vector<std::uint8_t> &image, std::size_t n)
{
    const GridModel &grid = GridFor(model);
    std::string out;
    for (int c = 0; c < int(n); ++c) {
        if (!ChannelInUse(image, c)) {
            out += DecodeName(image, c).empty() ? '.' : '?';
            continue;
        }
        const std::string name = DecodeName(image, c);
        const int i = name.empty() ? -1 : name[0] - 'A';
        const std::uint8_t *r = image.data() + RecordAddress(c);
        const bool whole = i >= 0 && i < 5 && r[15] == 0x40 + i &&
                           DecodeFrequency(r + kOffRxFreq) == kRx[i] &&
                           bool(r[kOffFlags] & kFlagScan) == bool(i % 2) &&
                           (!grid.scanBitmap || ScanBit(image, c) == bool(i % 2));
        out += whole ? name[0] : '!';
    }
    return out;
}

enum class Op { Insert, Delete, MoveUp, MoveDown, Clear, SortRx, SortName };

struct RowCase
{
    const char *name;
    std::string layout;
    Op op;
    std::vector<int> channels;
    std::string expected; // the layout after; empty: refused and unchanged
    char last = '.';
};

class ChannelRows : public testing::TestWithParam<std::tuple<RadioModel, RowCase>>
{
};

TEST_P(ChannelRows, WholeChannelsMove)
{
    const auto &[model, c] = GetParam();
    std::vector<std::uint8_t> image = Layout(model, c.layout, c.last);
    const std::vector<std::uint8_t> before = image;
    RowRefusal refusal;
    switch (c.op) {
    case Op::Insert:
        refusal = InsertChannel(model, image, c.channels.front(), Lang::English);
        break;
    case Op::Delete:
        DeleteChannels(model, image, c.channels);
        break;
    case Op::MoveUp:
        refusal = MoveChannels(model, image, c.channels, -1, Lang::English);
        break;
    case Op::MoveDown:
        refusal = MoveChannels(model, image, c.channels, +1, Lang::English);
        break;
    case Op::Clear:
        ClearChannels(model, image, c.channels);
        break;
    case Op::SortRx:
        SortChannels(model, image, c.channels, SortKey::RxFrequency);
        break;
    case Op::SortName:
        SortChannels(model, image, c.channels, SortKey::Name);
        break;
    }
    if (c.expected.empty()) {
        ASSERT_TRUE(refusal);
        EXPECT_FALSE(refusal->empty());
        EXPECT_EQ(image, before);
        return;
    }
    EXPECT_FALSE(refusal);
    EXPECT_EQ(Read(model, image, c.expected.size()), c.expected);
    // Whatever the table does not hold is untouched.
    for (std::size_t a = 0x800; a < 0x850; ++a)
        EXPECT_EQ(image[a], before[a]) << a;
}

const RowCase kRowCases[] = {
    {"InsertMovesTheRestDown", "ABCDE", Op::Insert, {1}, "A.BCDE"},
    {"InsertAtTheTop", "ABCDE", Op::Insert, {0}, ".ABCDE"},
    {"InsertRefusedWhenTheLastChannelIsInUse", "ABCDE", Op::Insert, {1}, "", 'E'},
    {"DeleteMovesTheRestUp", "ABCDE", Op::Delete, {1, 3}, "ACE..."},
    {"DeleteTheFirst", "ABCDE", Op::Delete, {0}, "BCDE.."},
    {"DeleteTheLastFillsItEmpty", "ABCDE", Op::Delete, {127}, "ABCDE."},
    {"MoveABlockUp", "ABCDE", Op::MoveUp, {2, 3}, "ACDBE"},
    {"MoveScatteredUp", "ABCDE", Op::MoveUp, {1, 3}, "BADCE"},
    {"MoveABlockDown", "ABCDE", Op::MoveDown, {0, 1}, "CABDE"},
    {"MoveUpRefusedAtTheTop", "ABCDE", Op::MoveUp, {0, 2}, ""},
    {"MoveDownRefusedAtTheEnd", "ABCDE", Op::MoveDown, {127}, ""},
    {"Clear", "ABCDE", Op::Clear, {1, 4}, "A.CD."},
    {"SortByNameEmptyLast", "DB.EAC", Op::SortName, {0, 1, 2, 3, 4, 5}, "ABCDE."},
    {"SortByRxFrequencyEmptyLast", "DB.EAC", Op::SortRx, {0, 1, 2, 3, 4, 5}, "BEDAC."},
    {"SortOnlyTheSelection", "DB.EAC", Op::SortName, {3, 4, 5}, "DB.ACE"},
};

INSTANTIATE_TEST_SUITE_P(BothModels, ChannelRows,
                         testing::Combine(testing::Values(RadioModel::Norvik, RadioModel::Nav),
                                          testing::ValuesIn(kRowCases)),
                         [](const testing::TestParamInfo<std::tuple<RadioModel, RowCase>> &info) {
                             return std::string(std::get<0>(info.param) == RadioModel::Nav
                                                    ? "Nav_"
                                                    : "Norvik_") +
                                    std::get<1>(info.param).name;
                         });

class ChannelCells : public testing::TestWithParam<RadioModel>
{
protected:
    RadioModel model() const { return GetParam(); }
    const GridModel &grid() const { return GridFor(model()); }
    int col(GridColumn f) const { return grid().columnOf(f); }
    ChannelTable Shown(const std::vector<std::uint8_t> &image, Lang lang = Lang::English) const
    {
        return ImageTable(grid(), image, lang);
    }
};

TEST_P(ChannelCells, PasteStoresGoodCellsAndListsTheRefused)
{
    std::vector<std::uint8_t> image = Layout(model(), "ABC");
    const std::vector<std::uint8_t> before = image;
    // Rx, Tx, Rx Tone of channels 2 and 3: a bad tone, then a bad frequency.
    const std::string text = "445.5\t446.1\tNOPE\n"
                             "abc\t440.1\t67\n";
    const CellsResult result = PasteText(model(), image, text, 2, 1, Lang::English);
    ASSERT_EQ(result.refused.size(), 2u);
    EXPECT_EQ(result.refused[0].row, 2);
    EXPECT_EQ(result.refused[0].col, 3);
    EXPECT_EQ(result.refused[1].row, 3);
    EXPECT_EQ(result.refused[1].col, 1);
    EXPECT_NE(result.refused[1].message.find("channel 3"), std::string::npos);
    EXPECT_EQ(result.stored, 2);
    EXPECT_TRUE(result.changed);
    const ChannelTable t = Shown(image);
    EXPECT_EQ(t.text(2, 1), "445.50000");
    EXPECT_EQ(t.text(2, 2), "446.10000");
    EXPECT_EQ(t.text(2, 3), "OFF"); // refused: kept
    // A line whose frequency is refused is not pasted at all: channel 3 keeps every byte.
    EXPECT_EQ(result.droppedRows, std::vector<int>{3});
    const auto at = static_cast<std::ptrdiff_t>(RecordAddress(2));
    EXPECT_TRUE(std::equal(before.begin() + at, before.begin() + at + 16, image.begin() + at));
    EXPECT_EQ(t.text(1, col(kColName)), "A");
}

// Channels of the other program at 146 MHz pasted into norvik (band 400-480) over an empty
// channel, a channel in use and before a good one: the two refused are not pasted at all (no
// channel without a frequency but with tones and a name), the good one is.
TEST(PasteChannels, AChannelWhoseFrequenciesAreRefusedIsNotPastedAtAll)
{
    for (const Lang lang : {Lang::English, Lang::Chinese}) {
        std::vector<std::uint8_t> source = Layout(RadioModel::Nav, "ABC");
        for (int channel : {0, 1}) {
            std::uint8_t *r = source.data() + RecordAddress(channel);
            EncodeFrequency(14652000 + 2500 * std::uint32_t(channel), r + kOffRxFreq);
            EncodeFrequency(14652000 + 2500 * std::uint32_t(channel), r + kOffTxFreq);
            r[kOffRxTone] = 0x70; // 67.0
            r[kOffRxTone + 1] = 0x06;
        }
        const ChannelTable copied = ImageTable(NavGrid(), source, lang);
        const std::string text =
            CopyText(copied, {1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});

        std::vector<std::uint8_t> image = Layout(RadioModel::Norvik, ".E");
        const std::vector<std::uint8_t> before = image;
        const CellsResult result = PasteText(RadioModel::Norvik, image, text, 1, 1, lang);
        EXPECT_EQ(result.droppedRows, (std::vector<int>{1, 2}));
        ASSERT_EQ(result.refused.size(), 4u); // Rx and Tx of each
        for (const CellRefusal &refusal : result.refused)
            EXPECT_TRUE(refusal.col == 1 || refusal.col == 2) << refusal.message;
        for (int channel : {0, 1}) {
            for (std::size_t i = RecordAddress(channel); i < RecordAddress(channel + 1); ++i)
                EXPECT_EQ(image[i], before[i]) << "channel " << channel + 1 << " byte " << i;
            EXPECT_EQ(DecodeName(image, channel), DecodeName(before, channel));
        }
        const ChannelTable t = ImageTable(NorvikGrid(), image, Lang::English);
        EXPECT_EQ(t.text(3, kColRxFreq), "450.00000");
        EXPECT_EQ(t.text(3, kColName), "C");
        EXPECT_EQ(result.stored, 13); // channel 3's cells, Scram "Off" included
    }

    // Frequencies alone are cells: the good one is stored, the refused one keeps its value.
    std::vector<std::uint8_t> image = Layout(RadioModel::Norvik, "AB");
    const CellsResult cells =
        PasteText(RadioModel::Norvik, image, "446.1\tbad\n", 2, 1, Lang::English);
    EXPECT_TRUE(cells.droppedRows.empty());
    ASSERT_EQ(cells.refused.size(), 1u);
    const ChannelTable t = ImageTable(NorvikGrid(), image, Lang::English);
    EXPECT_EQ(t.text(2, kColRxFreq), "446.10000");
    EXPECT_EQ(t.text(2, kColTxFreq), "440.00000");
}

TEST_P(ChannelCells, PasteTakesDumpLinesHeadersAndEitherLanguage)
{
    std::vector<std::uint8_t> image = Layout(model(), "");
    const ChannelTable source = Shown(Layout(model(), "AB"), Lang::Chinese);
    std::string text;
    for (int row = 0; row <= 2; ++row) {
        for (int c = 0; c < grid().cols(); ++c)
            text += source.text(row, c) + (c + 1 < grid().cols() ? "\t" : "\r\n");
    }
    // Pasted at column 5: a dump line pastes from column 1 whatever the column.
    const CellsResult result = PasteText(model(), image, text, 1, 5, Lang::English);
    EXPECT_TRUE(result.refused.empty()) << result.refused.front().message;
    const ChannelTable got = Shown(image);
    const ChannelTable want = Shown(Layout(model(), "AB"));
    for (int row = 1; row < kGridRows; ++row) {
        for (int c = 1; c < grid().cols(); ++c)
            EXPECT_EQ(got.text(row, c), want.text(row, c)) << row << "," << c;
    }
}

TEST_P(ChannelCells, PasteIntoAnEmptyRowGivesNewChannelDefaults)
{
    std::vector<std::uint8_t> image = Layout(model(), "");
    const CellsResult result = PasteText(model(), image, "446.1\n", 5, 1, Lang::English);
    EXPECT_TRUE(result.refused.empty());
    const ChannelTable t = Shown(image);
    EXPECT_EQ(t.text(5, col(kColTxFreq)), "");
    EXPECT_EQ(t.text(5, col(kColPower)), "High");
    EXPECT_EQ(t.text(5, col(kColRxTone)), "OFF");
}

TEST_P(ChannelCells, PasteBeyondTheTableIsRefusedThere)
{
    std::vector<std::uint8_t> image = Layout(model(), "");
    const CellsResult result =
        PasteText(model(), image, "440\n441\n442\n", kGridRows - 2, 1, Lang::Chinese);
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].row, kGridRows);
    EXPECT_EQ(Shown(image).text(kGridRows - 1, 1), "441.00000");
}

TEST_P(ChannelCells, FillDownCopiesTheFirstCellThroughTheRules)
{
    std::vector<std::uint8_t> image = Layout(model(), "ABC");
    const int power = col(kColPower);
    std::uint8_t *r = image.data() + RecordAddress(0);
    r[kOffFlags] |= kFlagHighPower;
    CellsResult result = FillDown(model(), image, power, {0, 1, 2, 4}, Lang::English);
    EXPECT_TRUE(result.refused.empty());
    const ChannelTable t = Shown(image);
    EXPECT_EQ(t.text(2, power), "High");
    EXPECT_EQ(t.text(3, power), "High");
    // The spare byte and the name stay.
    EXPECT_EQ(Read(model(), image, 3), "ABC");
    // Into an empty channel a name goes alone: the channel stays unused.
    result = FillDown(model(), image, col(kColName), {0, 5}, Lang::English);
    EXPECT_EQ(Shown(image).text(6, col(kColName)), "A");
}

INSTANTIATE_TEST_SUITE_P(BothModels, ChannelCells,
                         testing::Values(RadioModel::Norvik, RadioModel::Nav),
                         [](const testing::TestParamInfo<RadioModel> &info) {
                             return info.param == RadioModel::Nav ? "Nav" : "Norvik";
                         });

// Whole channels copied in one program (Ctrl+A, Ctrl+C: the channel number, then every column
// of its grid, in its language, with or without the header line) pasted into the other: each
// column takes the field of the same meaning; norvik-nav drops Scram, norvik gives a channel in
// use Scram "Off".
struct CrossCase
{
    const char *name;
    RadioModel from;
    RadioModel to;
    Lang copied;
    bool header;
    int col; // the column the paste starts at (a whole line goes from column 1 whatever it is)
};

void PrintTo(const CrossCase &c, std::ostream *os)
{
    *os << c.name;
}

class PasteAcrossModels : public testing::TestWithParam<CrossCase>
{
};

TEST_P(PasteAcrossModels, ColumnsLandByMeaning)
{
    const CrossCase &c = GetParam();
    const GridModel &from = GridFor(c.from);
    const GridModel &to = GridFor(c.to);
    std::vector<std::uint8_t> source = Layout(c.from, "AB.");
    if (from.has(kColScram))
        source[RecordAddress(1) + kOffOptSignalScram] = 0x51; // Scram 5, Opt Signal None
    const ChannelTable copied = ImageTable(from, source, c.copied);
    std::string text;
    for (int row = c.header ? 0 : 1; row <= 3; ++row) {
        for (int col = 0; col < from.cols(); ++col)
            text += copied.text(row, col) + (col + 1 < from.cols() ? "\t" : "\n");
    }
    // Channel 1 of the target is in use with Scram 3 where the model has one, 2 is empty, 3 in
    // use (the empty channel pasted over it empties it).
    std::vector<std::uint8_t> image = Layout(c.to, "C.D");
    if (to.has(kColScram))
        image[RecordAddress(0) + kOffOptSignalScram] = 0x31;
    const CellsResult result = PasteText(c.to, image, text, 1, c.col, Lang::English);
    ASSERT_TRUE(result.refused.empty()) << result.refused.front().message;
    EXPECT_TRUE(result.changed);
    const ChannelTable want = ImageTable(from, source, Lang::English);
    const ChannelTable got = ImageTable(to, image, Lang::English);
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col < to.cols(); ++col) {
            const GridColumn field = to.field(col);
            const std::string expected =
                from.has(field) ? want.fieldText(row, field) : (row < 3 ? "Off" : "");
            EXPECT_EQ(got.text(row, col), expected) << "row " << row << ", " << kHeaders[field].en;
        }
    }
    EXPECT_EQ(got.fieldText(4, kColRxFreq), "");
}

const CrossCase kCrossCases[] = {
    {"NavIntoNorvik", RadioModel::Nav, RadioModel::Norvik, Lang::English, false, 1},
    {"NavIntoNorvikWithHeader", RadioModel::Nav, RadioModel::Norvik, Lang::English, true, 1},
    {"ChineseNavIntoNorvik", RadioModel::Nav, RadioModel::Norvik, Lang::Chinese, false, 4},
    {"ChineseNavIntoNorvikWithHeader", RadioModel::Nav, RadioModel::Norvik, Lang::Chinese, true, 1},
    {"NorvikIntoNav", RadioModel::Norvik, RadioModel::Nav, Lang::English, false, 1},
    {"NorvikIntoNavWithHeader", RadioModel::Norvik, RadioModel::Nav, Lang::English, true, 7},
    {"ChineseNorvikIntoNav", RadioModel::Norvik, RadioModel::Nav, Lang::Chinese, false, 1},
    {"ChineseNorvikIntoNavWithHeader", RadioModel::Norvik, RadioModel::Nav, Lang::Chinese, true, 1},
    {"NorvikIntoNorvik", RadioModel::Norvik, RadioModel::Norvik, Lang::Chinese, true, 3},
    {"NavIntoNav", RadioModel::Nav, RadioModel::Nav, Lang::English, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Lines, PasteAcrossModels, testing::ValuesIn(kCrossCases),
                         [](const testing::TestParamInfo<CrossCase> &info) {
                             return std::string(info.param.name);
                         });

// Lines that are not whole channel lines of either model stay cells from the paste's column.
TEST_P(ChannelCells, LinesOfNeitherModelPasteAsCells)
{
    for (const GridModel *other : AllGrids()) {
        std::vector<std::uint8_t> image = Layout(model(), "");
        // As many fields as a whole line of a model, but no channel number first.
        std::string line = "446.1\t446.1";
        for (int c = 3; c < other->cols(); ++c)
            line += "\t";
        CellsResult result = PasteText(model(), image, line + "\n", 2, 1, Lang::English);
        const ChannelTable t = Shown(image);
        EXPECT_EQ(t.text(2, 1), "446.10000");
        EXPECT_EQ(t.text(2, 2), "446.10000");
        // A channel number and a few cells: cells, the number refused as a frequency (and so
        // the line is not pasted at all).
        result = PasteText(model(), image, "7\t440.5\tOFF\n", 3, 1, Lang::English);
        ASSERT_EQ(result.refused.size(), 1u);
        EXPECT_EQ(result.refused[0].col, 1);
        EXPECT_EQ(result.droppedRows, std::vector<int>{3});
        EXPECT_EQ(Shown(image).text(3, 2), "");
    }
}

TEST(CopyText, TabsBetweenCellsALineEachRow)
{
    ChannelTable t(NavGrid());
    t.setText(1, 1, "446.00625");
    t.setText(1, 12, "BASE");
    t.setText(2, 1, "1");
    EXPECT_EQ(CopyText(t, {1, 2}, {1, 12}), "446.00625\tBASE\n1\t\n");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/ChannelSheet.h"
#include "NorvikColumns.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"
#include "image/SettingsBlock.h"
#include "model/ModelTable.h"
#include "radio/ModelProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace norvik;

namespace {

// A norvik sheet of a fresh image, headers and numbers written, band 400 to 480.
ChannelSheet FreshSheet(const GridModel &model = NorvikGrid())
{
    ChannelSheet sheet(model);
    // The model is told by the address of its grid, not by its content: the very object NavGrid()
    // returns gets a Nav image, and a grid at another address gets a norvik one, a copy of the Nav
    // grid included.
    const std::vector<std::uint8_t> fresh =
        FreshImageFor(&model == &NavGrid() ? RadioModel::Nav : RadioModel::Norvik);
    sheet.FromImage(fresh, Lang::English);
    sheet.WriteHeaders(Lang::English, false);
    // Headers and numbers are for the screen. The round trip tests load sheets without them and
    // expect the same bytes back, so neither belongs to the image.
    sheet.WriteChannelNumbers();
    return sheet;
}

// Row 5 of a channel in use: 446.00625 both ways, the new-channel values, name "BASE".
void PutChannel(ChannelSheet &sheet, int row = 5)
{
    const GridModel &model = sheet.model();
    // The texts go in through setText, not CommitCell, so no band, step or new-channel rule runs
    // and a test can set up a row whatever the band boxes hold. Going by field rather than by
    // column number lets the same helper fill a row of either model.
    for (int col = 1; col < model.cols(); ++col) {
        const Field field = model.field(col);
        if (field == Field::RxFrequency || field == Field::TxFrequency)
            sheet.setText(row, col, "446.00625");
        else if (field == Field::Name)
            sheet.setText(row, col, "BASE");
        else
            sheet.setText(row, col, NewChannelText(field, Lang::English));
    }
}

// Leaves out the channel number in column 0, so column c lies at index c - 1. Code that indexes
// the result has to make the same shift: the name, column 13 on norvik, is element 12.
std::vector<std::string> RowTexts(const ChannelSheet &sheet, int row)
{
    std::vector<std::string> texts;
    for (int col = 1; col < sheet.cols(); ++col)
        texts.push_back(sheet.text(row, col));
    return texts;
}

} // namespace

// --- CommitCell: one table of cases over every kind of cell ------------------------------------

struct CommitCase
{
    // It becomes part of the test's name, so GoogleTest needs it unique among the cases and made
    // of letters, digits and underscores.
    const char *name;
    bool channelInUse;      // row 5 holds a channel before the commit
    const char *nameBefore; // row 5's name before (on an unused row too)
    // A norvik column, since the test builds a norvik sheet: 1 and 2 are the Rx and Tx
    // frequencies, 3 and 4 their tones, 5 to 12 the lists, 13 the name.
    int col;                // the cell of row 5 committed
    const char *text;       // the editor's text
    // Enter and leaving the cell differ on an unused row: Enter keeps a name already there,
    // leaving empties it. They also differ for an empty frequency, where only Enter reads the band
    // boxes.
    EntryEvent how;
    const char *bandLow, *bandHigh;    // the band boxes as typed
    std::map<int, std::string> expect; // cells of row 5 afterwards (others as before)
    // Being refused is separate from having messages: a bad band box is reported although the
    // frequency is stored.
    bool refused;
    // Compared as a whole, so both the texts and their order count. An empty list says the commit
    // must be silent.
    std::vector<std::string> messages;
};

class CommitCellTest : public ::testing::TestWithParam<CommitCase>
{
};

// Expected cells are written as differences from the row before the commit. A cell missing from
// the case's map must therefore keep its text, and a side effect on another column fails the test
// without the case having to name that column.
TEST_P(CommitCellTest, FollowsTheCellRules)
{
    const CommitCase &c = GetParam();
    ChannelSheet sheet = FreshSheet();
    if (c.channelInUse)
        PutChannel(sheet);
    // Comes after PutChannel because it replaces the "BASE" written there. On an unused row it
    // leaves a name with no frequency, the state that the cases about keeping or emptying the name
    // start from.
    sheet.setText(5, kColName, c.nameBefore);
    sheet.setBandTexts(c.bandLow, c.bandHigh);
    const std::vector<std::string> before = RowTexts(sheet, 5);

    const CellCommit result = sheet.CommitCell(5, c.col, c.text, c.how, Lang::English);

    EXPECT_EQ(result.refused, c.refused);
    // Stored means the commit was accepted, not that a text changed: a tone typed on an unused row
    // counts as stored while the cell stays empty.
    EXPECT_EQ(result.stored, !c.refused);
    EXPECT_EQ(result.messages, c.messages);
    std::vector<std::string> expected = before;
    for (const auto &[col, text] : c.expect)
        expected[static_cast<std::size_t>(col - 1)] = text;
    EXPECT_EQ(RowTexts(sheet, 5), expected);
    std::vector<int> changed;
    // The expected list is worked out from the texts, in ascending order and without columns that
    // were rewritten with the same text. Emptying Rx on a used row gives {1, 3}; changing only the
    // frequency to 440 gives {1}.
    for (int col = 1; col < sheet.cols(); ++col) {
        if (expected[static_cast<std::size_t>(col - 1)] !=
            before[static_cast<std::size_t>(col - 1)])
            changed.push_back(col);
    }
    EXPECT_EQ(result.changedCols, changed);
    // Other rows never change.
    EXPECT_EQ(RowTexts(sheet, 6), RowTexts(FreshSheet(), 6));
}

namespace {

// What one Rx frequency makes of an unused row: Tx takes the same value, and columns 3 to 12 take
// the new-channel values. Column 13 is left out on purpose, because what becomes of the name
// depends on how the cell was left.
const std::map<int, std::string> kNewChannel435 = {
    {1, "435.12500"}, {2, "435.12500"}, {3, "OFF"}, {4, "OFF"},    {5, "Wide"},     {6, "Yes"},
    {7, "High"},      {8, "DTMF"},      {9, "ON"},  {10, "Close"}, {11, "Forward"}, {12, "Off"}};

// Entries of the second map win over those of the first, which is how a case alters one cell of
// the shared row: With(kNewChannel435, {{1, ""}}) is the new channel with Rx empty. Both maps are
// taken by value, so the shared constant stays as it is.
std::map<int, std::string> With(std::map<int, std::string> cells, std::map<int, std::string> more)
{
    for (auto &[col, text] : more)
        cells[col] = text;
    return cells;
}

const char *const kOutOfRange = "Out Of Range";
// The comma here and in the step message is the full-width character. Messages are compared
// exactly, so an ASCII comma typed in its place would fail the cases.
const char *const kFormat = "Error Data Format，Please input again";
const char *const kStepEnter =
    "Error data Value，Please input according the step value(6.25K/5k/2.5k)";

} // namespace

// The first frequency on an unused row creates the channel; on a used row it changes its own cell
// only. Typing Tx first leaves Rx empty, while typing Rx first fills both. 480.001 breaks two
// rules at once, being above 480 and 1 kHz off the 2.5, 5 and 6.25 kHz steps, and the range
// message comes before the step message. With "4x0" as lower box the last good lower limit of 400
// still serves, so 440 is stored along with the box's message.
INSTANTIATE_TEST_SUITE_P(
    Cells, CommitCellTest,
    ::testing::Values(
        // Frequencies.
        CommitCase{"NewChannelOnEnterKeepsName",
                   false,
                   "AB",
                   1,
                   "435.125",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   kNewChannel435,
                   false,
                   {}},
        CommitCase{"NewChannelOnLeaveEmptiesName",
                   false,
                   "AB",
                   1,
                   "435.125",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   With(kNewChannel435, {{13, ""}}),
                   false,
                   {}},
        CommitCase{"TxFirstLeavesRxEmpty",
                   false,
                   "",
                   2,
                   "435.125",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   With(kNewChannel435, {{1, ""}}),
                   false,
                   {}},
        CommitCase{"ChangedFrequencyKeepsTheRow",
                   true,
                   "BASE",
                   1,
                   "440",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   {{1, "440.00000"}},
                   false,
                   {}},
        CommitCase{"OutOfBandRefusedRowKept",
                   true,
                   "BASE",
                   1,
                   "445",
                   EntryEvent::LeaveCell,
                   "430",
                   "440",
                   {},
                   true,
                   {kOutOfRange}},
        CommitCase{"BadFormatRefused",
                   true,
                   "BASE",
                   2,
                   "abc",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   {},
                   true,
                   {kFormat}},
        CommitCase{"OffStepAndOutOfBandOnEnterGivesBoth",
                   true,
                   "BASE",
                   1,
                   "480.001",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   {},
                   true,
                   {kOutOfRange, kStepEnter}},
        CommitCase{"EmptiedRxEmptiesRxToneOnly",
                   true,
                   "BASE",
                   1,
                   "",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {{1, ""}, {3, ""}},
                   false,
                   {}},
        // The band boxes: read before the check, upper first; a bad box is said and the
        // band last read is used.
        CommitCase{"BadBandBoxSaidThenLastBandUsed",
                   true,
                   "BASE",
                   1,
                   "440",
                   EntryEvent::Enter,
                   "4x0",
                   "480",
                   {{1, "440.00000"}},
                   false,
                   {"Please enter an integer."}},
        CommitCase{"TypedBandIsChecked",
                   true,
                   "BASE",
                   1,
                   "435",
                   EntryEvent::LeaveCell,
                   "430",
                   "440",
                   {{1, "435.00000"}},
                   false,
                   {}},
        CommitCase{"LeavingEmptyReadsNoBand",
                   false,
                   "",
                   1,
                   "",
                   EntryEvent::LeaveCell,
                   "4x0",
                   "480",
                   {},
                   false,
                   {}},
        CommitCase{"EnterEmptyReadsTheBand",
                   false,
                   "",
                   1,
                   "",
                   EntryEvent::Enter,
                   "4x0",
                   "480",
                   {},
                   false,
                   {"Please enter an integer."}},
        // Tones.
        CommitCase{"ToneInListSpelling",
                   true,
                   "BASE",
                   3,
                   "d023n",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {{3, "D023N"}},
                   false,
                   {}},
        CommitCase{"ToneAsNumber",
                   true,
                   "BASE",
                   4,
                   "67",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {{4, "67.0"}},
                   false,
                   {}},
        CommitCase{"UnknownToneRefusedCellKept",
                   true,
                   "BASE",
                   3,
                   "xyz",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {},
                   true,
                   {"This is not a tone of the list. Type OFF, a CTCSS tone such as 67.0 or 67, "
                    "or a DCS code such as D023N or D023I, or choose one from the list."}},
        CommitCase{"ToneOnUnusedRowStaysEmpty",
                   false,
                   "",
                   3,
                   "67.0",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {},
                   false,
                   {}},
        // Lists and the name.
        CommitCase{"ListInUseStored",
                   true,
                   "BASE",
                   7,
                   "Low",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   {{7, "Low"}},
                   false,
                   {}},
        CommitCase{"ListOnUnusedRowOnLeaveEmpty",
                   false,
                   "",
                   7,
                   "High",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {},
                   false,
                   {}},
        CommitCase{"NameOnUnusedRowOnLeaveEmptied",
                   false,
                   "OLD",
                   13,
                   "NEW",
                   EntryEvent::LeaveCell,
                   "400",
                   "480",
                   {{13, ""}},
                   false,
                   {}},
        CommitCase{"NameOnUnusedRowOnEnterKept",
                   false,
                   "OLD",
                   13,
                   "NEW",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   {},
                   false,
                   {}},
        CommitCase{"NameInUseStored",
                   true,
                   "BASE",
                   13,
                   "HOME",
                   EntryEvent::Enter,
                   "400",
                   "480",
                   {{13, "HOME"}},
                   false,
                   {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Three edges of the table: the header row, the channel number column and the first row past the
// end. The valid frequency 435 shows that the place alone causes the rejection, and comparing with
// the copy shows that nothing in the sheet moved.
TEST(CommitCell, FixedRowAndColumnTakeNothing)
{
    ChannelSheet sheet = FreshSheet();
    const ChannelSheet before = sheet;
    EXPECT_FALSE(sheet.CommitCell(0, 1, "435", EntryEvent::Enter, Lang::English).stored);
    EXPECT_FALSE(sheet.CommitCell(3, 0, "435", EntryEvent::Enter, Lang::English).stored);
    EXPECT_FALSE(sheet.CommitCell(kGridRows, 1, "435", EntryEvent::Enter, Lang::English).stored);
    EXPECT_EQ(sheet, before);
}

// Two ways of going wrong would show here: 136.5 would be out of range under norvik's 400 to 480,
// and reading the boxes would give a message for "garbage". Enter is used because on norvik it
// reads the boxes even for an empty cell.
TEST(CommitCell, ModelWithoutTypeBarChecksTheWholeBand)
{
    ChannelSheet sheet = FreshSheet(NavGrid());
    sheet.setBandTexts("garbage", "garbage"); // no bar: never read
    const CellCommit result = sheet.CommitCell(1, 1, "136.5", EntryEvent::Enter, Lang::English);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(sheet.text(1, 1), "136.50000");
    EXPECT_EQ(sheet.text(1, NavGrid().columnOf(Field::Name)), "");
}

// The commit reads the boxes and finds "4x0" bad, which sets the flag. The flag outlives the
// commit and has to be cleared by an explicit call.
TEST(CommitCell, BandReportIsRememberedUntilForgotten)
{
    ChannelSheet sheet = FreshSheet();
    sheet.setBandTexts("4x0", "480");
    sheet.CommitCell(1, 1, "440", EntryEvent::LeaveCell, Lang::English);
    EXPECT_TRUE(sheet.bandReported());
    sheet.forgetBandReport();
    EXPECT_FALSE(sheet.bandReported());
}

// --- the band boxes ------------------------------------------------------------------------------

struct BandBoxCase
{
    const char *text;
    // No value stands for a text that is not a whole number, which keeps it apart from a typed 0.
    std::optional<int> value;
};

class BandBoxTest : public ::testing::TestWithParam<BandBoxCase>
{
};

TEST_P(BandBoxTest, ReadsWholeNumbersOnly)
{
    EXPECT_EQ(ParseBandBox(GetParam().text), GetParam().value) << GetParam().text;
}

// Blanks around the number and a leading sign are accepted, and no radio range is applied at this
// stage, so -5 is a good value. A lone sign, a decimal point, bytes outside ASCII and a number too
// large for int all give no value.
INSTANTIATE_TEST_SUITE_P(
    Texts, BandBoxTest,
    ::testing::Values(BandBoxCase{"400", 400}, BandBoxCase{" 136 ", 136}, BandBoxCase{"+5", 5},
                      BandBoxCase{"-5", -5}, BandBoxCase{"0", 0}, BandBoxCase{"", std::nullopt},
                      BandBoxCase{"  ", std::nullopt}, BandBoxCase{"4x0", std::nullopt},
                      BandBoxCase{"40.5", std::nullopt}, BandBoxCase{"-", std::nullopt},
                      BandBoxCase{"99999999999", std::nullopt},
                      BandBoxCase{"\xe5\x9b\x9b", std::nullopt}));

struct BandReadCase
{
    const char *low, *high;
    BandLimits after; // from a last good band of 400 to 480
    bool message;
};

class BandReadTest : public ::testing::TestWithParam<BandReadCase>
{
};

// The order shows in the results. With "430" and "" the empty upper box stops the reading, so the
// good 430 is not taken and the band stays 400 to 480. With "4x0" and "470" the upper limit is
// already taken when the lower fails, which gives 400 to 470.
TEST_P(BandReadTest, UpperFirstAndStopsAtABadBox)
{
    const BandReadCase &c = GetParam();
    ChannelSheet sheet = FreshSheet();
    sheet.setBandTexts(c.low, c.high);
    // The band as read is known before reading, and reading changes nothing else.
    EXPECT_EQ(sheet.BandAsRead(), c.after);
    // Has to stand before ReadBand, which is the call that moves the last good band. Here it
    // proves that BandAsRead only looked ahead.
    EXPECT_EQ(sheet.lastGoodBand(), (BandLimits{400, 480}));
    EXPECT_EQ(sheet.ReadBand(Lang::Chinese).has_value(), c.message);
    EXPECT_EQ(sheet.lastGoodBand(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BandReadTest,
                         ::testing::Values(BandReadCase{"136", "174", {136, 174}, false},
                                           BandReadCase{"4x0", "470", {400, 470}, true},
                                           BandReadCase{"430", "", {400, 480}, true},
                                           BandReadCase{"", "", {400, 480}, true}));

TEST(BandRead, MessageInBothLanguages)
{
    ChannelSheet sheet = FreshSheet();
    sheet.setBandTexts("x", "480");
    // Reading twice gives the message twice: ReadBand does not hold it back because an earlier
    // read already returned it.
    EXPECT_EQ(sheet.ReadBand(Lang::English), "Please enter an integer.");
    EXPECT_EQ(sheet.ReadBand(Lang::Chinese), "请输入一个整数。");
}

// --- sheet <-> image -----------------------------------------------------------------------------

TEST(SheetImage, FreshImageShowsTheBar)
{
    // The band boxes are filled as texts and the last good band as numbers, both from the image,
    // so a bad box typed later has limits to fall back on.
    const ChannelSheet sheet = FreshSheet();
    EXPECT_EQ(sheet.typeIndex(), 0);
    EXPECT_EQ(sheet.manualIndex(), 0);
    EXPECT_EQ(sheet.bandLowText(), "400");
    EXPECT_EQ(sheet.bandHighText(), "480");
    EXPECT_EQ(sheet.lastGoodBand(), (BandLimits{400, 480}));
    EXPECT_EQ(sheet.text(0, kColRxFreq), "Rx Frequency");
    EXPECT_EQ(sheet.text(128, kColChannel), "128");
}

struct BarCase
{
    // An index of -1 means nothing is chosen; it is stored too, as the byte below the first type's
    // code.
    int typeIndex, manualIndex;
    const char *low, *high;
    // The type byte is 0x38 plus the index, so -1 gives 0x37. The limits are stored as decimal
    // digits: b0 and b1 hold the first two digits of the lower and upper limit, and b2 holds their
    // last digits, the lower limit's in the high half. 136 and 174 become 0x13, 0x17, 0x64.
    std::uint8_t type, b0, b1, b2;
    bool manualBit;
};

class BarStoreTest : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(BarStoreTest, StoresIntoACopy)
{
    const BarCase &c = GetParam();
    ChannelSheet sheet = FreshSheet();
    sheet.setTypeIndex(c.typeIndex);
    sheet.setManualIndex(c.manualIndex);
    sheet.setBandTexts(c.low, c.high);
    RadioImage image = FreshImage();
    image[kAddrManualLanguage] = 0x55; // the other bits of the byte stay
    const RadioImage original = image;
    const std::vector<std::uint8_t> stored = sheet.ToImage(image);
    EXPECT_EQ(image, original); // pure
    // An ASSERT, so that the test stops before the lines below index into a result that is too
    // short.
    ASSERT_EQ(stored.size(), kImageSize);
    EXPECT_EQ(stored[kAddrTypeCode], c.type);
    EXPECT_EQ(stored[kAddrBandLimits], c.b0);
    EXPECT_EQ(stored[kAddrBandLimits + 1], c.b1);
    EXPECT_EQ(stored[kAddrBandLimits + 2], c.b2);
    // Only the top bit belongs to the manual choice. Index 0 sets it, turning 0x55 into 0xD5; 1
    // and -1 leave it clear. As the image cannot tell those two apart, the manual index is not
    // among the values compared after reading back.
    EXPECT_EQ(stored[kAddrManualLanguage], c.manualBit ? 0xD5 : 0x55);
    // Reading it back gives the bar as stored.
    ChannelSheet back(NorvikGrid());
    back.FromImage(stored, Lang::English);
    EXPECT_EQ(back.typeIndex(), c.typeIndex < 0 ? -1 : c.typeIndex);
    // Compared with the band as read and not with the typed texts, because a bad box is stored as
    // its last good limit: "4x0" and "470" come back as 400 to 470.
    EXPECT_EQ(back.lastGoodBand(), sheet.BandAsRead());
}

INSTANTIATE_TEST_SUITE_P(
    Bars, BarStoreTest,
    ::testing::Values(BarCase{0, 0, "400", "480", 0x38, 0x40, 0x48, 0x00, true},
                      BarCase{1, 1, "136", "174", 0x39, 0x13, 0x17, 0x64, false},
                      BarCase{2, 0, "400", "470", 0x3A, 0x40, 0x47, 0x00, true},
                      BarCase{-1, -1, "4x0", "470", 0x37, 0x40, 0x47, 0x00, false}));

// Rows 1 and 128 hold 446.00625 while the stored band is 136 to 174, and they must still come
// back. The band is a rule for commits, not for storing a sheet.
TEST(SheetImage, RoundTripsAnImageItShows)
{
    ChannelSheet sheet = FreshSheet();
    PutChannel(sheet, 1);
    PutChannel(sheet, 128);
    // Refused under the band of 400 to 480, so row 7 stays unused. The same text is accepted in
    // row 8 once the boxes say 136 to 174, which puts both an untouched and a committed row into
    // the image.
    sheet.CommitCell(7, kColRxFreq, "145.0125", EntryEvent::Enter, Lang::English);
    sheet.setBandTexts("136", "174");
    sheet.CommitCell(8, kColRxFreq, "145.0125", EntryEvent::Enter, Lang::English);
    const std::vector<std::uint8_t> image = sheet.ToImage(FreshImage());
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        ChannelSheet shown(NorvikGrid());
        shown.FromImage(image, lang);
        // Stored over a fresh image and not over the one just read, so channels and bar have to
        // come from the sheet itself; a value lost in reading would show as a difference.
        EXPECT_EQ(shown.ToImage(FreshImage()), image);
    }
    ChannelSheet shown(NorvikGrid());
    shown.FromImage(image, Lang::English);
    // Starts at row 1 because this sheet was given no headers, and compares in English, the
    // language the first sheet was filled in.
    for (int row = 1; row < kGridRows; ++row)
        EXPECT_EQ(RowTexts(shown, row), RowTexts(sheet, row)) << row;
}

TEST(SheetImage, SameBytesAsTheTableConversion)
{
    ChannelSheet sheet = FreshSheet();
    PutChannel(sheet, 3);
    sheet.setTypeIndex(1);
    sheet.setBandTexts("136", "174");
    RadioImage expected = FreshImage();
    // The manual index 0 is the one the fresh image gave the sheet; type and band repeat the
    // values set above. The sheet must add nothing of its own to what the plain table conversion
    // writes.
    GridToImage(sheet.table(), TypeBar{1, 0, {136, 174}}, expected);
    const std::vector<std::uint8_t> stored = sheet.ToImage(FreshImage());
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), expected.begin(), expected.end()));
}

// The type and band set on the sheet must have no effect. The expected bytes come from the
// conversion that takes no bar, so a bar byte written by ToImage would break the comparison.
TEST(SheetImage, ModelWithoutTypeBarLeavesTheBarBytes)
{
    ChannelSheet sheet = FreshSheet(NavGrid());
    PutChannel(sheet, 2);
    sheet.setTypeIndex(2);
    sheet.setBandTexts("1", "2");
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Nav);
    const std::vector<std::uint8_t> stored = sheet.ToImage(image);
    ASSERT_EQ(stored.size(), image.size());
    std::vector<std::uint8_t> expected = image;
    GridToImage(sheet.table(), expected);
    EXPECT_EQ(stored, expected);
}

TEST(SheetImage, LanguageSwitchTranslatesTheFlagTexts)
{
    ChannelSheet sheet = FreshSheet();
    PutChannel(sheet, 4);
    // Taken before the switch, as the bytes that the translated sheet has to reproduce.
    const std::vector<std::uint8_t> english = sheet.ToImage(FreshImage());
    sheet.TranslateCells(Lang::English, Lang::Chinese);
    EXPECT_EQ(sheet.text(4, kColPower), "高");
    EXPECT_EQ(sheet.text(4, kColRxFreq), "446.00625");
    // Texts of either language store the same bytes.
    EXPECT_EQ(sheet.ToImage(FreshImage()), english);
}

TEST(SheetCells, CopyRowsReportsTheRowsThatChanged)
{
    ChannelSheet sheet = FreshSheet();
    // Has to be a copy: through a reference the new name would already be in the sheet, and
    // copyRows would find no difference to report.
    ChannelTable other = sheet.table();
    other.setText(9, kColName, "X");
    // Rows 8 and 10 are asked for as well but hold the same texts, so they are left out of the
    // answer.
    EXPECT_EQ(sheet.copyRows(other, {8, 9, 10}), std::vector<int>{9});
    EXPECT_EQ(sheet.text(9, kColName), "X");
    // False means nothing changed, either because the cell already has the text or, as in the next
    // line, because the row lies past the table.
    EXPECT_FALSE(sheet.setText(9, kColName, "X"));
    EXPECT_FALSE(sheet.setText(kGridRows, 1, "X"));
}

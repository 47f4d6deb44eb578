// SPDX-License-Identifier: GPL-3.0-or-later
// Channel plans read from the common CSV layout: hand-written rows of every kind the layout has
// (shifts, split, receive only, each tone mode, polarity, width, skip, power), the rows that cannot
// be stored and how they are reported, names brought into the alphabet, our own columns, the
// options, and the bytes an import may change.
#include "grid/CsvChannels.h"
#include "grid/FrequencyEntry.h"
#include "image/ChannelRecord.h"
#include "image/NavImage.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvik;

namespace {

const std::string kHeader = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                            "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                            "Comment\n";

// Fields of a row in the common layout, the unused tone columns at their placeholders.
std::string Row(const std::string &location, const std::string &name, const std::string &freq,
                const std::string &duplex = "", const std::string &offset = "0.000000",
                const std::string &tone = "", const std::string &rTone = "88.5",
                const std::string &cTone = "88.5", const std::string &dtcs = "023",
                const std::string &polarity = "NN", const std::string &rxDtcs = "023",
                const std::string &cross = "Tone->Tone", const std::string &mode = "FM",
                const std::string &skip = "", const std::string &power = "High")
{
    // Values are joined as they come, without quoting: one that holds a comma, a line break or
    // blanks to be kept has to bring its own quotes. TStep is fixed at 5.00 and Comment is left
    // empty. The closing line break lets rows be chained with +.
    return location + "," + name + "," + freq + "," + duplex + "," + offset + "," + tone + "," +
           rTone + "," + cTone + "," + dtcs + "," + polarity + "," + rxDtcs + "," + cross + "," +
           mode + ",5.00," + skip + "," + power + ",\n";
}

// Skips column 0, so a cell's index is its grid column less one: 0 is Rx, 1 is Tx, 7 to 11 are the
// signalling cells and 12 is the name. The tests use these numbers directly, so a column added to
// the grid in front of the name would shift them.
std::vector<std::string> Cells(const ChannelTable &table, int row)
{
    std::vector<std::string> cells;
    for (int col = 1; col < table.cols(); ++col)
        cells.push_back(table.text(row, col));
    return cells;
}

// Grid and image are built for the same model, and the language decides the words in the cells.
// Tests that compare Chinese cells pass the language both here and to Import().
ChannelTable FreshTable(RadioModel model = RadioModel::Norvik, Lang lang = Lang::English)
{
    return ImageTable(GridFor(model), FreshImageFor(model), lang);
}

// The fresh image's band: 400-480 MHz.
constexpr BandLimits kFreshBand{400, 480};

// The default table is built anew at each call, so nothing carries over from one test to the next,
// and a table passed in is only read: the outcome is in the result's table. The options are given
// by position, {true, false} for replacing and {false, true} for strict.
CsvImportResult Import(const std::string &text, const ChannelTable &table = FreshTable(),
                       CsvImportOptions options = {}, Lang lang = Lang::English,
                       BandLimits band = kFreshBand)
{
    return ImportCsvChannels(text, table, band, options, lang);
}

// Holds one CSV text and the cells expected in a single channel. A text with two rows is therefore
// listed twice when both channels matter, as with the locations that start from zero.
struct RowCase
{
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char *name;
    std::string csv; // header and rows
    // Grid row to compare, which is not always the Location written. When the file has a Location
    // 0, its numbers are raised by one: 0 is read back from channel 1 and 127 from channel 128.
    int channel;
    // Rx, Tx, Rx Tone, Tx Tone, W/N, Scan, Power, Opt Signal, PTTID, BusyLock, Invert, Scram, Name
    std::vector<std::string> cells;
    // Zero unless a case sets it, so a case that leaves it out also demands that no warning is
    // given. Skip P is the one that sets it: the channel is stored as scanned, with one warning.
    int warnings = 0;
};

// Parameters follow the cell order except that the name comes right after power, because the five
// signalling cells between them are fixed here. Those five hold only for a channel that was unused
// before the import. An empty tx stands for a channel that only receives.
std::vector<std::string> Channel(const std::string &rx, const std::string &tx,
                                 const std::string &rxTone = "OFF",
                                 const std::string &txTone = "OFF",
                                 const std::string &width = "Wide", const std::string &scan = "Yes",
                                 const std::string &power = "High", const std::string &name = "")
{
    // What an import gives a channel it brings into use where the file says nothing.
    return {rx,     tx,    rxTone,  txTone,    width, scan, power,
            "None", "OFF", "Close", "Forward", "Off", name};
}

// The left side of CrossMode and the first polarity letter belong to transmit, the right side and
// second letter to receive: DTCS->Tone with code 023, RN and cToneFreq 67.0 gives Tx D023I and Rx
// 67.0. A minus shift subtracts, 439.125 - 7.6 = 431.525, while split takes Offset as the transmit
// frequency itself. Watts turn to High at 2: "2W" is High, "1.99" is Low. The entries use kHeader
// while the table is initialised, so kHeader has to stay defined above it.
const RowCase kRowCases[] = {
    {"Simplex",
     kHeader + Row("1", "PMR", "446.006250", "", "0.000000", "", "88.5", "88.5", "023", "NN", "023",
                   "Tone->Tone", "NFM", "", "Low"),
     1, Channel("446.00625", "446.00625", "OFF", "OFF", "Narrow", "Yes", "Low", "PMR")},
    {"ShiftPlus", kHeader + Row("2", "RPT", "440.000000", "+", "5.000000", "Tone", "100.0"), 2,
     Channel("440.00000", "445.00000", "OFF", "100.0", "Wide", "Yes", "High", "RPT")},
    {"ShiftMinus", kHeader + Row("3", "", "439.125000", "-", "7.600000"), 3,
     Channel("439.12500", "431.52500")},
    {"Split", kHeader + Row("4", "", "410.000000", "split", "470.000000"), 4,
     Channel("410.00000", "470.00000")},
    {"ReceiveOnly",
     kHeader + Row("5", "", "470.000000", "off", "0.000000", "Cross", "88.5", "67.0", "023", "NN",
                   "023", "->Tone"),
     5, Channel("470.00000", "", "67.0", "OFF")},
    {"DuplexLetterCase", kHeader + Row("5", "", "470.000000", "OFF"), 5, Channel("470.00000", "")},
    {"TxTone", kHeader + Row("6", "", "450.0", "", "", "Tone", "67.0"), 6,
     Channel("450.00000", "450.00000", "OFF", "67.0")},
    {"ToneSquelch", kHeader + Row("7", "", "450.0", "", "", "TSQL", "88.5", "254.1"), 7,
     Channel("450.00000", "450.00000", "254.1", "254.1")},
    {"CtcssAsPlainNumber", kHeader + Row("7", "", "450.0", "", "", "TSQL", "88.5", "67"), 7,
     Channel("450.00000", "450.00000", "67.0", "67.0")},
    {"DtcsNormal", kHeader + Row("8", "", "450.0", "", "", "DTCS", "88.5", "88.5", "023"), 8,
     Channel("450.00000", "450.00000", "D023N", "D023N")},
    {"DtcsPolarityNR", kHeader + Row("8", "", "450.0", "", "", "DTCS", "88.5", "88.5", "754", "NR"),
     8, Channel("450.00000", "450.00000", "D754I", "D754N")},
    {"DtcsPolarityRN", kHeader + Row("8", "", "450.0", "", "", "DTCS", "88.5", "88.5", "23", "rn"),
     8, Channel("450.00000", "450.00000", "D023N", "D023I")},
    {"DtcsPolarityRR",
     kHeader + Row("8", "", "450.0", "", "", "DTCS", "88.5", "88.5", "D131", "RR"), 8,
     Channel("450.00000", "450.00000", "D131I", "D131I")},
    {"CrossToneTone",
     kHeader +
         Row("9", "", "450.0", "", "", "Cross", "100.0", "67.0", "023", "NN", "023", "Tone->Tone"),
     9, Channel("450.00000", "450.00000", "67.0", "100.0")},
    {"CrossToneDtcs",
     kHeader +
         Row("9", "", "450.0", "", "", "Cross", "100.0", "88.5", "023", "NR", "754", "Tone->DTCS"),
     9, Channel("450.00000", "450.00000", "D754I", "100.0")},
    {"CrossDtcsTone",
     kHeader +
         Row("9", "", "450.0", "", "", "Cross", "88.5", "67.0", "023", "RN", "754", "DTCS->Tone"),
     9, Channel("450.00000", "450.00000", "67.0", "D023I")},
    {"CrossToTone",
     kHeader + Row("9", "", "450.0", "", "", "Cross", "88.5", "67.0", "023", "NN", "023", "->Tone"),
     9, Channel("450.00000", "450.00000", "67.0", "OFF")},
    {"CrossToDtcs",
     kHeader + Row("9", "", "450.0", "", "", "Cross", "88.5", "88.5", "023", "NN", "131", "->DTCS"),
     9, Channel("450.00000", "450.00000", "D131N", "OFF")},
    {"CrossDtcsTo",
     kHeader + Row("9", "", "450.0", "", "", "Cross", "88.5", "88.5", "445", "NN", "023", "DTCS->"),
     9, Channel("450.00000", "450.00000", "OFF", "D445N")},
    {"CrossDtcsDtcs",
     kHeader +
         Row("9", "", "450.0", "", "", "cross", "88.5", "88.5", "023", "RR", "754", "dtcs->dtcs"),
     9, Channel("450.00000", "450.00000", "D754I", "D023I")},
    {"CrossToneTo",
     kHeader +
         Row("9", "", "450.0", "", "", "Cross", "100.0", "67.0", "023", "NN", "023", "Tone->"),
     9, Channel("450.00000", "450.00000", "OFF", "100.0")},
    {"Narrow", kHeader + Row("10", "", "450.0", "", "", "", "", "", "", "", "", "", "nfm"), 10,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Narrow")},
    {"SkipS", kHeader + Row("11", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "S"), 11,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Wide", "No")},
    {"SkipPriority",
     kHeader + Row("11", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "P"), 11,
     Channel("450.00000", "450.00000"), 1},
    {"PowerLowWord",
     kHeader + Row("12", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "", "low"), 12,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "Low")},
    {"PowerHighWatts",
     kHeader + Row("12", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "", "5.0W"), 12,
     Channel("450.00000", "450.00000")},
    {"PowerTwoWattsIsHigh",
     kHeader + Row("12", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "", "2W"), 12,
     Channel("450.00000", "450.00000")},
    {"PowerLowWatts",
     kHeader + Row("12", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "", "0.5 W"), 12,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "Low")},
    {"PowerWattsWithoutUnit",
     kHeader + Row("12", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "", "1.99"), 12,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "Low")},
    {"LocationsFromZero", kHeader + Row("0", "ZERO", "450.0") + Row("1", "ONE", "451.0"), 1,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "High", "ZERO")},
    {"LocationsFromZeroSecond", kHeader + Row("0", "ZERO", "450.0") + Row("127", "LAST", "451.0"),
     128, Channel("451.00000", "451.00000", "OFF", "OFF", "Wide", "Yes", "High", "LAST")},
    {"UnknownColumnsAndAnyOrder", "Frequency,URCALL,name,LOCATION\n446.1,CQCQCQ,ABC,5\n", 5,
     Channel("446.10000", "446.10000", "OFF", "OFF", "Wide", "Yes", "High", "ABC")},
    {"OnlyFrequencyFillsInOrder", "Frequency\n446.1\n446.2\n", 2,
     Channel("446.20000", "446.20000")},
    {"FrequencySpellings", "Location,Frequency\n1,0446.1000000\n", 1,
     Channel("446.10000", "446.10000")},
    {"BlanksAroundValues", "Location,Frequency,Tone,rToneFreq\n 3 , 446.1 , Tone , 67.0 \n", 3,
     Channel("446.10000", "446.10000", "OFF", "67.0")},
    {"EmptyLinesIgnored", kHeader + "\n" + Row("1", "A", "450.0") + "\n,,,\n", 1,
     Channel("450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "High", "A")},
    {"OwnColumns",
     "Location,Frequency,OptSignal,PttId,BusyLock,RepeatInvert,Scrambler\n"
     "1,450.0,CCIR,OFF,QT/DQT,Reverse,3\n",
     1,
     {"450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "High", "CCIR", "OFF", "QT/DQT",
      "Reverse", "3", ""}},
    {"OwnColumnsInChineseAndAnyCase",
     "Location,Frequency,OptSignal,PttId,BusyLock,RepeatInvert,Scrambler\n"
     "1,450.0,无,关,载波,反向,关\n2,450.0,mdc1200,on,carrier,forward,OFF\n",
     2,
     {"450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes", "High", "MSK", "ON", "Carrier",
      "Forward", "Off", ""}},
};

// Empty fixture that ties the case table to its test; each table below has one of its own, so its
// cases run only against the test written for their type.
class CsvImportRow : public testing::TestWithParam<RowCase>
{
};

} // namespace

TEST_P(CsvImportRow, StoresTheRowAsTheGridShowsIt)
{
    const RowCase &c = GetParam();
    const CsvImportResult r = Import(c.csv);
    // The text after << is evaluated only when the assertion fails, which is when fileError holds
    // a value, so reading through it there is valid. Stopping here keeps a refused file from being
    // reported as a string of wrong cells.
    ASSERT_FALSE(r.fileError) << *r.fileError;
    // Comes before the counts so that a row skipped by mistake shows its reason in the failure,
    // not only a wrong number.
    for (const CsvNote &note : r.notes)
        EXPECT_FALSE(note.skipped) << note.text;
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_TRUE(r.changed());
    EXPECT_EQ(Cells(r.table, c.channel), c.cells);
}

// Names each case by its own name instead of its index, so a failure ends in, say, /ShiftMinus,
// and a single case can be chosen with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, CsvImportRow, testing::ValuesIn(kRowCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// Holds one row that must be turned down and the words that must appear in the report for it.
struct BadCase
{
    const char *name;
    std::string row; // the row after the good one, on line 3
    // Looked for anywhere in the note, so a fragment is enough. It has to be long enough to tell
    // the causes apart: 146.520000 lies within 67-521 and fails on the band, 999.000000 fails on
    // the wider range.
    const char *reason;
};

// Each row has one thing wrong. The transmit side is checked as well as the receive side: 479 + 5
// = 484 MHz leaves the 400-480 band although 479 lies in it, and 450 - 500 falls below zero and
// must be reported as out of range, not wrap round to a large number. 446.0062501 is 0.1 Hz above
// the valid 446.00625, so digits that fine must not be dropped before the step check. Rows with
// Location 1 aim at the channel already in use; LocationRepeated takes 2 because the good row
// before it has that channel.
const BadCase kBadCases[] = {
    {"NotAFrequency", Row("1", "", "abc"), "Frequency 'abc' is not a frequency in MHz"},
    {"NegativeFrequency", Row("1", "", "-446.1"), "is not a frequency"},
    {"NoFrequency", Row("1", "", ""), "no Frequency"},
    {"OutsideTheRadiosRange", Row("1", "", "999.000000"),
     "Frequency 999.000000 MHz is outside 67-521 MHz"},
    {"HugeFrequency", Row("1", "", "123456789012345678901234567890"), "outside 67-521 MHz"},
    {"OutsideTheBand", Row("1", "", "146.520000"),
     "Frequency 146.520000 MHz is outside the band 400-480 MHz of the Type Setting bar"},
    {"OffStep", Row("1", "", "446.001000"), "446.001000 MHz is not a multiple of 6.25, 5 or 2.5"},
    {"BelowTenHertz", Row("1", "", "446.0062501"), "is not a multiple of 6.25, 5 or 2.5"},
    {"ShiftLeavesTheBand", Row("1", "", "479.000000", "+", "5.000000"),
     "transmit frequency (Frequency + Offset) 484.000000 MHz is outside the band 400-480"},
    {"ShiftBelowZero", Row("1", "", "450.000000", "-", "500.000000"), "outside 67-521 MHz"},
    {"SplitOffStep", Row("1", "", "450.000000", "split", "450.001"),
     "transmit frequency (Offset, Duplex split) 450.001000 MHz is not a multiple"},
    {"BadOffset", Row("1", "", "450.0", "+", "0.6 MHz"), "Offset '0.6 MHz' is not a frequency"},
    {"BadDuplex", Row("1", "", "450.0", "x"), "Duplex 'x' is not one of"},
    {"ModeAm", Row("1", "", "450.0", "", "", "", "", "", "", "", "", "", "AM"),
     "Mode 'AM': the radio works in FM only"},
    {"ModeWide", Row("1", "", "450.0", "", "", "", "", "", "", "", "", "", "WFM"), "FM only"},
    {"UnknownCtcss", Row("1", "", "450.0", "", "", "Tone", "61.5"),
     "rToneFreq '61.5' is not a CTCSS tone of the list"},
    {"DcsCodeInACtcssColumn", Row("1", "", "450.0", "", "", "TSQL", "88.5", "D023N"),
     "cToneFreq 'D023N' is not a CTCSS tone"},
    {"EmptyTone", Row("1", "", "450.0", "", "", "TSQL", "88.5", ""), "cToneFreq '' is not"},
    {"UnknownDcsCode", Row("1", "", "450.0", "", "", "DTCS", "88.5", "88.5", "024"),
     "DtcsCode '024' is not a DCS code of the list"},
    {"NotADcsCode",
     Row("1", "", "450.0", "", "", "Cross", "88.5", "88.5", "023", "NN", "7777", "->DTCS"),
     "RxDtcsCode '7777' is not a DCS code"},
    {"BadPolarity", Row("1", "", "450.0", "", "", "DTCS", "88.5", "88.5", "023", "NI"),
     "DtcsPolarity 'NI' is not two letters N or R"},
    {"ReverseToneMode", Row("1", "", "450.0", "", "", "TSQL-R"), "Tone 'TSQL-R' is not one of"},
    {"BadCrossMode",
     Row("1", "", "450.0", "", "", "Cross", "88.5", "88.5", "023", "NN", "023", "Tone->Foo"),
     "CrossMode 'Tone->Foo' is not one of"},
    {"BadSkip", Row("1", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "X"),
     "Skip 'X' is not one of"},
    {"BadPower", Row("1", "", "450.0", "", "", "", "", "", "", "", "", "", "FM", "", "Mid"),
     "Power 'Mid' is not High, Low or watts"},
    {"LocationTooHigh", Row("129", "", "450.0"), "Location 129 is outside 1-128"},
    {"LocationNotANumber", Row("one", "", "450.0"), "Location 'one' is not a channel number"},
    {"LocationNegative", Row("-1", "", "450.0"), "Location '-1' is not a channel number"},
    {"LocationFraction", Row("1.5", "", "450.0"), "Location '1.5' is not a channel number"},
    {"LocationRepeated", Row("2", "", "450.0"), "channel 2 is given on line 2 already"},
    {"UnclosedQuote", "1,\"open,450.0\n", "a quoted field is never closed"},
    {"TextAfterQuote", "1,\"A\"B,450.0\n", "text follows a closing quote"},
};

class CsvImportBadRow : public testing::TestWithParam<BadCase>
{
};

// A table whose channel 1 is in use, so that a skipped row can be seen to keep it.
ChannelTable TableWithChannelOne()
{
    // Made through the importer, so channel 1 has a full set of cells to compare, and not just a
    // name and a frequency.
    const CsvImportResult r = Import(kHeader + Row("1", "KEEP", "455.000000"));
    return r.table;
}

} // namespace

TEST_P(CsvImportBadRow, IsSkippedWithItsLineAndReasonAndTheOthersAreStored)
{
    const BadCase &c = GetParam();
    const ChannelTable before = TableWithChannelOne();
    // The good row stands first, so one import shows both that it is stored and that the bad row
    // after it is turned down. The bad row has to be last: a quote that is never closed would take
    // in whatever followed it.
    const CsvImportResult r = Import(kHeader + Row("2", "GOOD", "450.000000") + c.row, before);
    ASSERT_FALSE(r.fileError);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.skipped, 1);
    // Checked with ASSERT because the lines below read the first note. Its count of one also shows
    // that a bad row gives a single reason and that the good row gives none.
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_TRUE(r.notes[0].skipped);
    EXPECT_EQ(r.notes[0].line, 3);
    // The line, and the channel once its Location is known.
    EXPECT_EQ(r.notes[0].text.rfind("line 3", 0), 0u) << r.notes[0].text;
    EXPECT_NE(r.notes[0].text.find(": skipped: "), std::string::npos) << r.notes[0].text;
    EXPECT_NE(r.notes[0].text.find(c.reason), std::string::npos) << r.notes[0].text;
    // A row may fail on a late field, such as Power, after its frequency was found valid.
    // Comparing all thirteen cells shows that nothing of such a row reaches the channel.
    EXPECT_EQ(Cells(r.table, 1), Cells(before, 1));
    EXPECT_EQ(Cells(r.table, 2)[12], "GOOD");
    // Holds channel numbers counted from 1, and only those whose contents the import set, so the
    // skipped row's channel is absent.
    EXPECT_EQ(r.touched, std::vector<int>{2});
    EXPECT_EQ(r.summary(), "rows stored: 1, skipped: 1, warnings: 0");

    // --strict: the same file changes nothing.
    const CsvImportResult strict =
        Import(kHeader + Row("2", "GOOD", "450.000000") + c.row, before, {false, true});
    EXPECT_TRUE(strict.refused);
    EXPECT_FALSE(strict.changed());
    EXPECT_EQ(strict.table, before);
    EXPECT_NE(strict.summary().find("nothing changed: 1 rows cannot be stored"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvImportBadRow, testing::ValuesIn(kBadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvImport, LineNumbersCountTheBreaksInsideQuotedFields)
{
    const CsvImportResult r = Import(kHeader + Row("1", "\"TWO\nLINES\"", "450.0") +
                                     Row("2", "", "999.0") + Row("3", "", "451.0"));
    ASSERT_EQ(r.skipped, 1);
    // Searched for by its flag because the name in the first row also leaves warnings in the
    // notes. The assertion on skipped just above is what makes it valid to read through the
    // result.
    const auto skipped =
        std::find_if(r.notes.begin(), r.notes.end(), [](const CsvNote &n) { return n.skipped; });
    EXPECT_EQ(skipped->line, 4);
    // The line break inside the name becomes one blank, giving TWO LINES, which is then cut to six
    // characters.
    EXPECT_EQ(Cells(r.table, 1)[12], "TWO LI");
}

TEST(CsvImport, WithoutALocationColumnRowsFillChannelsInOrderUpTo128)
{
    std::string csv = "Frequency,Name\n";
    for (int i = 0; i < 130; ++i)
        csv +=
            (i == 1 ? std::string("999") : std::string("450.0")) + ",N" + std::to_string(i) + "\n";
    const CsvImportResult r = Import(csv);
    EXPECT_EQ(r.stored, 127);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(Cells(r.table, 1)[12], "N0");
    EXPECT_TRUE(Cells(r.table, 2)[0].empty()); // the skipped row keeps its channel's number
    EXPECT_EQ(Cells(r.table, 3)[12], "N2");
    EXPECT_EQ(Cells(r.table, 128)[12], "N127");
    EXPECT_NE(r.notes.back().text.find("more than 128 rows"), std::string::npos);
    EXPECT_EQ(r.notes.back().line, 131);
}

namespace {

// Pairs a name as written in a file with the name stored and the warnings on the way.
struct NameCase
{
    const char *name;
    // Raw CSV text placed between two commas, so it carries its own quotes where the blanks at the
    // ends belong to the value.
    std::string written;
    std::string stored;
    // Fragments in the order in which the notes must come, one for each kind of change. An empty
    // list demands that the name gives no note at all.
    std::vector<std::string> warnings;
};

// The order of the steps shows in the results. " long name! " loses its outer blanks, is raised to
// LONG NAME!, has the ! replaced by a blank and is cut to LONG N. Because trimming comes before
// replacing, a blank put in for a character stays even at an end: Café becomes CAF with one blank
// after it, a single one although é takes two bytes in UTF-8, and 中继1 becomes two blanks and 1.
const NameCase kNameCases[] = {
    {"Unchanged", "AB-1 2", "AB-1 2", {}},
    {"Empty", "", "", {}},
    {"BlanksAtTheEnds", "\"  AB \"", "AB", {"Name '  AB ' stored as 'AB': blanks at the ends"}},
    {"LowerCase", "pmr-1", "PMR-1", {"Name 'pmr-1' stored as 'PMR-1': lower case raised"}},
    {"OutsideTheAlphabet",
     "A_B.C",
     "A B C",
     {"Name 'A_B.C' stored as 'A B C': characters other than A-Z, 0-9, - and blank replaced"}},
    {"OneBlankForEachUtf8Character",
     "Café",
     "CAF ",
     {"lower case raised", "Name 'Café' stored as 'CAF ': characters other than"}},
    {"ChineseCharacters", "中继1", "  1", {"characters other than"}},
    {"TooLong", "REPEATER", "REPEAT", {"Name 'REPEATER' stored as 'REPEAT': cut to 6 characters"}},
    {"EverythingAtOnce",
     "\" long name! \"",
     "LONG N",
     {"blanks at the ends", "lower case raised", "characters other than", "cut to 6"}},
};

class CsvImportName : public testing::TestWithParam<NameCase>
{
};

} // namespace

TEST_P(CsvImportName, IsBroughtIntoTheAlphabetWithAWarningForEachChange)
{
    const NameCase &c = GetParam();
    const CsvImportResult r = Import("Location,Name,Frequency\n7," + c.written + ",450.0\n");
    ASSERT_EQ(r.stored, 1);
    EXPECT_EQ(Cells(r.table, 7)[12], c.stored);
    // Has to be an ASSERT: the loop reads the notes by the index of the expected warnings, and a
    // shorter list would be read past its end. Matching by index also fixes the order of the
    // warnings.
    ASSERT_EQ(r.notes.size(), c.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
        EXPECT_FALSE(r.notes[i].skipped);
        EXPECT_EQ(r.notes[i].line, 2);
        EXPECT_NE(r.notes[i].text.find(c.warnings[i]), std::string::npos) << r.notes[i].text;
        // rfind with position 0 matches only at the start of the text, so the line and channel
        // must open the note and not merely occur in it.
        EXPECT_EQ(r.notes[i].text.rfind("line 2, channel 7", 0), 0u) << r.notes[i].text;
        EXPECT_NE(r.notes[i].text.find(": warning: "), std::string::npos) << r.notes[i].text;
    }
    EXPECT_EQ(r.warnings, static_cast<int>(c.warnings.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvImportName, testing::ValuesIn(kNameCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvImport, MissingOwnColumnsKeepAChannelInUseAndGiveANewChannelNoSignalling)
{
    ChannelTable before = FreshTable();
    // Differs from what the file gives in each column the common layout covers, so overwriting
    // shows: Tx goes from 460 to 450 because Duplex is empty, the tones go to OFF because Tone is
    // empty, and FM makes the width Wide.
    const std::vector<std::string> old = {"455.00000", "460.00000", "67.0", "67.0", "Narrow",
                                          "No",        "Low",       "CCIR", "OFF",  "Carrier",
                                          "Reverse",   "5",         "OLD"};
    for (int col = 1; col < before.cols(); ++col)
        before.setText(1, col, old[static_cast<std::size_t>(col - 1)]);
    const CsvImportResult r =
        Import(kHeader + Row("1", "NEW", "450.0") + Row("2", "NEW2", "451.0"), before);
    // The five cells from CCIR to 5 are still those of the old channel, since the common layout
    // has no column for them. Channel 2 was unused and takes the fixed values that Channel()
    // supplies.
    EXPECT_EQ(Cells(r.table, 1),
              (std::vector<std::string>{"450.00000", "450.00000", "OFF", "OFF", "Wide", "Yes",
                                        "High", "CCIR", "OFF", "Carrier", "Reverse", "5", "NEW"}));
    EXPECT_EQ(Cells(r.table, 2),
              Channel("451.00000", "451.00000", "OFF", "OFF", "Wide", "Yes", "High", "NEW2"));
    // An empty cell of our own columns keeps the value too.
    const CsvImportResult empty =
        Import("Location,Frequency,OptSignal,Scrambler\n1,450.0,,\n", before);
    EXPECT_EQ(Cells(empty.table, 1)[7], "CCIR");
    EXPECT_EQ(Cells(empty.table, 1)[11], "5");
}

namespace {

// A channel an import brings into use: the file's own columns where it gives them, else no
// signalling at all.
struct BroughtIntoUseCase
{
    const char *name;
    // Used for the starting table as well as for the import, so the cells and the report lines are
    // in the same language.
    Lang lang;
    std::string csv;
    // Opt Signal, PTTID, BusyLock, Repeat Invert, Scram of channels 1 and 2
    std::vector<std::string> first, second;
    std::vector<std::string> defaults; // the report's lines on the values taken
};

// Channels that took the same values share one line, as 1 and 2 do in the first case. In the last
// case channel 1 gives all five values and is not mentioned, while channel 2 gives only BusyLock,
// so its line lists the other four and leaves BusyLock out. A value named there is one the user
// did not write, and that must stay true when a column is added.
const BroughtIntoUseCase kBroughtIntoUseCases[] = {
    {"CommonLayoutOnly",
     Lang::English,
     "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq\n1,RPT,439.125,-,7.6,Tone,67.0\n"
     "2,SIMPLX,446.1,,,,\n",
     {"None", "OFF", "Close", "Forward", "Off"},
     {"None", "OFF", "Close", "Forward", "Off"},
     {"channels 1, 2 brought into use with Opt Signal None, PTTID OFF, BusyLock Close, Repeat "
      "Invert Forward, Scram Off, which the file does not give"}},
    {"CommonLayoutOnlyChinese",
     Lang::Chinese,
     "Location,Frequency\n1,446.1\n2,446.2\n",
     {"无", "关", "关闭", "正向", "关"},
     {"无", "关", "关闭", "正向", "关"},
     {"频道 1, 2 为新启用，取了文件没有给出的值：可选信令 无，PTTID 关，繁忙锁定 关闭，"
      "中继信令反相 正向，扰频 关"}},
    {"OwnColumnsSayOtherwise",
     Lang::English,
     "Location,Frequency,OptSignal,PttId,BusyLock,RepeatInvert,Scrambler\n"
     "1,446.1,DTMF,ON,Carrier,Reverse,2\n2,446.2,,,QT/DQT,,\n",
     {"DTMF", "ON", "Carrier", "Reverse", "2"},
     {"None", "OFF", "QT/DQT", "Forward", "Off"},
     {"channel 2 brought into use with Opt Signal None, PTTID OFF, Repeat Invert Forward, "
      "Scram Off, which the file does not give"}},
};

class CsvImportBroughtIntoUse : public testing::TestWithParam<BroughtIntoUseCase>
{
};

} // namespace

TEST_P(CsvImportBroughtIntoUse, SendsNoIdUnlessTheFileSaysSoAndTheReportSaysWhatItTook)
{
    const BroughtIntoUseCase &c = GetParam();
    const CsvImportResult r = Import(c.csv, FreshTable(RadioModel::Norvik, c.lang), {}, c.lang);
    // ASSERT, since the cells of both channels are read below. The message looks at the first note
    // only if there is one.
    ASSERT_EQ(r.stored, 2) << (r.notes.empty() ? "" : r.notes[0].text);
    auto signalling = [&](int row) {
        const std::vector<std::string> cells = Cells(r.table, row);
        // Takes cells 7 to 11, from Opt Signal to Scram; the end position 12 is the name and is
        // not included.
        return std::vector<std::string>(cells.begin() + 7, cells.begin() + 12);
    };
    EXPECT_EQ(signalling(1), c.first);
    EXPECT_EQ(signalling(2), c.second);
    EXPECT_EQ(r.defaults, c.defaults);
    const std::vector<std::string> lines = r.reportLines();
    ASSERT_GE(lines.size(), 2u);
    // The lines on values taken close the report, after the notes. The user's last line is then
    // about settings that the file never mentioned.
    EXPECT_EQ(lines.back(), c.defaults.back());

    // Stored: Opt Signal code 1 (None), PTT ID bit clear, and the file says nothing more.
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Norvik);
    // Runs the same text through the other entry point, which changes the image in place, and then
    // reads that image back as a table. Equality with r.table shows that the values survive being
    // encoded and that both ways of importing agree. The import has to come first, as the
    // comparison on the next line reads the changed image.
    ASSERT_TRUE(ImportCsvIntoImage(c.csv, RadioModel::Norvik, image, {}, c.lang).changed());
    EXPECT_EQ(ImageTable(GridFor(RadioModel::Norvik), image, c.lang), r.table);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvImportBroughtIntoUse, testing::ValuesIn(kBroughtIntoUseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvImport, AChannelInUseKeepsItsSignallingAndIsNotReported)
{
    ChannelTable before = FreshTable();
    // All five signalling cells differ from the values given to a new channel, so a kept value
    // cannot be mistaken for a default one.
    const std::vector<std::string> old = {"455.00000", "455.00000", "OFF",  "OFF", "Wide",
                                          "Yes",       "High",      "DTMF", "ON",  "Carrier",
                                          "Reverse",   "3",         "OLD"};
    for (int col = 1; col < before.cols(); ++col)
        before.setText(1, col, old[static_cast<std::size_t>(col - 1)]);
    const CsvImportResult r = Import("Location,Frequency\n1,450.0\n2,451.0\n", before);
    EXPECT_EQ(Cells(r.table, 1)[7], "DTMF");
    EXPECT_EQ(Cells(r.table, 1)[8], "ON");
    // One line for two stored rows: channel 1 was in use and keeps its own values, so only channel
    // 2 may be named.
    ASSERT_EQ(r.defaults.size(), 1u);
    EXPECT_EQ(r.defaults[0].rfind("channel 2 brought", 0), 0u) << r.defaults[0];
}

// The report a user reads: what came of the file first, then each line by its line, channel
// and name; names that a cut to six characters made the same are one warning that names them.
TEST(CsvImportReport, SummaryFirstChannelsNamedAndEqualCutNamesTogether)
{
    // Both languages run over the same file, so the counts and the order of the lines must agree
    // and only the words may differ.
    for (const Lang lang : {Lang::English, Lang::Chinese}) {
        std::string csv = "Location,Name,Frequency\n";
        for (int i = 1; i <= 9; ++i)
            csv += std::to_string(i) + ",PMR1-0" + std::to_string(i) + ",446.00625\n";
        csv += "12,REPEATER,446.1\n13,BAD,999\n";
        const CsvImportResult r = Import(csv, FreshTable(RadioModel::Norvik, lang), {}, lang);
        EXPECT_EQ(r.stored, 10);
        EXPECT_EQ(r.skipped, 1);
        EXPECT_EQ(r.warnings, 2); // the nine equal names once, REPEATER cut alone once
        const std::vector<std::string> lines = r.reportLines();
        ASSERT_GE(lines.size(), 4u);
        const bool en = lang == Lang::English;
        EXPECT_EQ(lines[0], en ? "rows stored: 10, skipped: 1, warnings: 2"
                               : "已存入 10 行，跳过 1 行，警告 2 条");
        // The joint warning stands where its first line, 2, belongs in line order, and gives runs
        // as ranges instead of nine separate entries.
        EXPECT_EQ(
            lines[1],
            en ? "line 2: warning: names cut to 6 characters became the same 'PMR1-0' in "
                 "channels 1-9 (lines 2-10): give them names that differ in their first 6 "
                 "characters"
               : "第 2 行：警告：截短为 6 个字符后，频道 1-9（第 2-10 行）的名称都成了“PMR1-0”"
                 "：请让它们的前 6 个字符各不相同");
        // The name quoted beside the channel is the one in the file, not the cut one, so the user
        // can find the row by it.
        EXPECT_EQ(lines[2].rfind(en ? "line 11, channel 12 'REPEATER': warning: Name 'REPEATER' "
                                      "stored as 'REPEAT': cut to 6 characters"
                                    : "第 11 行，频道 12“REPEATER”：警告：",
                                 0),
                  0u)
            << lines[2];
        EXPECT_EQ(lines[3].rfind(en ? "line 12, channel 13 'BAD': skipped: "
                                    : "第 12 行，频道 13“BAD”：已跳过：",
                                 0),
                  0u)
            << lines[3];
    }
}

TEST(CsvImport, ReplaceClearsTheChannelsTheFileDoesNotName)
{
    ChannelTable before = TableWithChannelOne();
    // Imported without replacing, so channel 1 keeps KEEP and the table enters the replace step
    // with channels 1, 3 and 4 in use.
    before = Import(kHeader + Row("3", "THREE", "452.0") + Row("4", "FOUR", "453.0"), before).table;
    // Channel 3 is named by a row that cannot be stored: it keeps what it had.
    const CsvImportResult r =
        Import(kHeader + Row("2", "TWO", "450.0") + Row("3", "", "999"), before, {true, false});
    EXPECT_TRUE(r.changed());
    // 1 and 4 are cleared and 2 is written. Channel 3 is left out although its row failed, because
    // being named in the file is enough to protect it. Channels that were empty already do not
    // count as touched.
    EXPECT_EQ(r.touched, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Cells(r.table, 1), std::vector<std::string>(12 + 1, ""));
    EXPECT_EQ(Cells(r.table, 2)[12], "TWO");
    EXPECT_EQ(Cells(r.table, 3), Cells(before, 3));
    EXPECT_EQ(Cells(r.table, 4), std::vector<std::string>(13, ""));

    // Without a row stored nothing is cleared either.
    const CsvImportResult none = Import(kHeader + Row("3", "", "999"), before, {true, false});
    // If a failed file still cleared the channels it does not name, a single wrong column could
    // wipe the whole plan. At least one stored row is the condition for any clearing.
    EXPECT_FALSE(none.changed());
    EXPECT_EQ(none.table, before);
    EXPECT_EQ(none.summary(), "nothing changed: no row could be stored");
}

TEST(CsvImport, AFileThatIsNoChannelPlanIsRefusedWhole)
{
    // An empty text, blank lines alone and a lone UTF-8 byte order mark all come to the same
    // thing: the mark must not be taken for a column name.
    for (const std::string &text :
         {std::string(), std::string("\n\n"), std::string("\xEF\xBB\xBF")}) {
        const CsvImportResult r = Import(text);
        ASSERT_TRUE(r.fileError);
        EXPECT_NE(r.fileError->find("holds no header line"), std::string::npos);
        EXPECT_FALSE(r.changed());
    }
    // Column names are compared whole. Letter case does not matter, as the row cases show, but a
    // shortened name such as Freq is not accepted in place of Frequency.
    const CsvImportResult r = Import("Location,Name,Freq\n1,A,450.0\n");
    ASSERT_TRUE(r.fileError);
    EXPECT_NE(r.fileError->find("has no Frequency column"), std::string::npos);
    // With a file error there are no counts and no summary; the error is the entire report.
    EXPECT_EQ(r.reportLines(), std::vector<std::string>{*r.fileError});

    // A header with no rows is a valid file that has nothing to store, so it gives no file error
    // and no change.
    const CsvImportResult headerOnly = Import(kHeader);
    EXPECT_FALSE(headerOnly.fileError);
    EXPECT_FALSE(headerOnly.changed());
    EXPECT_EQ(headerOnly.stored, 0);
}

TEST(CsvImport, ChineseGivesChineseCellsAndReports)
{
    const CsvImportResult r = Import(
        kHeader + Row("1", "a", "450.0", "", "", "", "", "", "", "", "", "", "NFM", "S", "Low") +
            Row("2", "", "AM"),
        FreshTable(RadioModel::Norvik, Lang::Chinese), {}, Lang::Chinese);
    // The values in the file stay in the English of the common layout, NFM, S and Low, and come
    // out as Chinese cells; the name is raised from a to A.
    EXPECT_EQ(Cells(r.table, 1),
              (std::vector<std::string>{"450.00000", "450.00000", "OFF", "OFF", "窄", "否", "低",
                                        "无", "关", "关闭", "正向", "关", "A"}));
    const std::vector<std::string> lines = r.reportLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "已存入 1 行，跳过 1 行，警告 1 条");
    EXPECT_EQ(lines[1], "第 2 行，频道 1“a”：警告：Name“a”存为“A”：小写字母改为大写");
    EXPECT_EQ(lines[2].rfind("第 3 行，频道 2：已跳过：频率（Frequency）“AM”不是以 MHz", 0), 0u)
        << lines[2];
    EXPECT_EQ(lines[3].rfind("频道 1 为新启用", 0), 0u) << lines[3];
}

TEST(CsvImport, NavHasNoTypeBarAndNoScrambler)
{
    // kWholeBand stands in for the band of a type bar, so 146.52 is accepted here although it lies
    // outside the 400-480 used elsewhere, and 67.0 shows that the lower limit itself is allowed.
    const CsvImportResult r = ImportCsvChannels(
        "Location,Frequency,Scrambler,OptSignal\n1,146.520000,nonsense,CCIR\n2,67.0,,\n",
        FreshTable(RadioModel::Nav), kWholeBand, {}, Lang::English);
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.skipped, 0);
    // The Scram cell is empty for this model, and the text in the Scrambler column is no reason to
    // skip the row. OptSignal is still read from the file.
    EXPECT_EQ(Cells(r.table, 1),
              (std::vector<std::string>{"146.52000", "146.52000", "OFF", "OFF", "Wide", "Yes",
                                        "High", "CCIR", "OFF", "Close", "Forward", ""}));
}

TEST(CsvImportIntoImage, RewritesOnlyTheChannelsItTouches)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (const RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        std::vector<std::uint8_t> image = FreshImageFor(model);
        // Arbitrary bytes make a careless rewrite visible: if channels the file does not name were
        // decoded and encoded again, bytes with no meaning in the grid would come back different.
        for (std::size_t i = 0; i < 0x800; ++i)
            image[i] = static_cast<std::uint8_t>(rng());
        // Done after the random fill, which could otherwise overwrite it. Each channel gets a
        // frequency of its own. Channels are counted from 0 here, whereas the file and the grid
        // count from 1, so Location 3 in the file is index 2 below.
        for (int ch = 0; ch < kChannelCount; ++ch)
            EncodeFrequency(45000000 + 500 * static_cast<std::uint32_t>(ch),
                            image.data() + RecordAddress(ch));
        // Copied before the import because the image is changed in place.
        const std::vector<std::uint8_t> before = image;
        const CsvImportResult r = ImportCsvIntoImage(
            "Location,Name,Frequency,Skip\n3,NEW,446.1,S\n", model, image, {}, Lang::English);
        ASSERT_TRUE(r.changed());
        for (std::size_t i = 0; i < image.size(); ++i) {
            // From the start of the third record up to, but not including, the start of the
            // fourth; the name range on the next line works the same way.
            const bool record = i >= RecordAddress(2) && i < RecordAddress(3);
            const bool name = i >= NameAddress(2) && i < NameAddress(3);
            if (record || name)
                continue;
            // This byte is shared between channels. Index 2 owns bit 1 << 2 = 0x04, which Skip S
            // must clear, while the other seven bits have to stay as they were. For Nav the byte
            // at this address gets no exception and must not change at all.
            if (model == RadioModel::Norvik && i == kAddrScanBitmap) {
                EXPECT_EQ(image[i] & ~0x04, before[i] & ~0x04);
                EXPECT_EQ(image[i] & 0x04, 0);
                continue;
            }
            EXPECT_EQ(image[i], before[i]) << "byte " << i;
        }
        EXPECT_EQ(ImageTable(GridFor(model), image, Lang::English).text(3, 1), "446.10000");
        EXPECT_EQ(DecodeName(image, 2), "NEW");

        // Nothing stored: not a byte changes.
        std::vector<std::uint8_t> untouched = before;
        const CsvImportResult none =
            ImportCsvIntoImage("Location,Frequency\n3,999\n", model, untouched, {}, Lang::English);
        EXPECT_FALSE(none.changed());
        // Compares all bytes, including those of channel 3, which the failed row names.
        EXPECT_EQ(untouched, before);
    }
}

TEST(CsvImportIntoImage, NorvikChecksTheBandOfItsTypeBar)
{
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Norvik);
    RadioImage radio;
    // EncodeBandLimits() works on a RadioImage while the import takes a vector, so the bytes are
    // copied over, given the new band and copied back.
    std::copy(image.begin(), image.end(), radio.begin());
    EncodeBandLimits({136, 174}, radio);
    image.assign(radio.begin(), radio.end());
    // No band is passed: it has to come from the image itself. With 136-174 set, 146.52 is stored
    // and 446.1 is skipped, the reverse of what the fresh band of 400-480 would give.
    const CsvImportResult r = ImportCsvIntoImage("Location,Frequency\n1,146.52\n2,446.1\n",
                                                 RadioModel::Norvik, image, {}, Lang::English);
    EXPECT_EQ(r.stored, 1);
    ASSERT_EQ(r.skipped, 1);
    EXPECT_NE(r.notes[0].text.find("outside the band 136-174 MHz"), std::string::npos);
}

namespace {

// Rows that are stored, each with one warning the user would otherwise never hear of.
struct WarnedCase
{
    const char *name;
    std::string csv;
    int line;
    // Compared with the start of a note, so it has to begin with the line number; the end may be
    // left out, as the long name does after "stored as".
    const char *warning;
    int channel;       // the channel stored
    const char *rx;    // its Rx Frequency cell
    const char *name_; // its name cell
};

class CsvImportWarned : public testing::TestWithParam<WarnedCase>
{
};

// Digits belong to the name alphabet, so the cut to 999999 is the only change made to this name.
// It must be defined above the table that uses it, because both are initialised in the order they
// are written.
const std::string kLongField(4000, '9');

const WarnedCase kWarnedCases[] = {
    {"FrequencyNamedTwiceUsesTheFirst",
     "Location,Frequency,Name,frequency\n1,450.000000,A,460.000000\n", 1,
     "line 1: warning: columns 2 and 4 are both named Frequency: column 2 is used, column 4 is "
     "ignored",
     1, "450.00000", "A"},
    {"ShortRowTakesTheMissingFieldsAsEmpty", kHeader + "3,B,451.000000\n", 2,
     "line 2, channel 3 'B': warning: the row has 3 of the header's 17 fields: the missing ones "
     "are taken as "
     "empty",
     3, "451.00000", "B"},
    {"LongNameIsQuotedCut", "Location,Frequency,Name\n1,450.000000," + kLongField + "\n", 2,
     "line 2, channel 1 '9999999999999999999999999999999999999999...': warning: Name "
     "'9999999999999999999999999999999999999999...' stored as",
     1, "450.00000", "999999"},
};

} // namespace

TEST_P(CsvImportWarned, IsStoredWithTheWarning)
{
    const WarnedCase &c = GetParam();
    const CsvImportResult r = Import(c.csv);
    ASSERT_FALSE(r.fileError);
    EXPECT_EQ(r.stored, 1);
    // At least one, because a case checks for one particular warning and leaves room for others.
    EXPECT_GE(r.warnings, 1);
    const auto found = std::find_if(r.notes.begin(), r.notes.end(), [&](const CsvNote &n) {
        return n.text.rfind(c.warning, 0) == 0;
    });
    // Must stop the test when nothing matches, since the lines below read through the iterator.
    ASSERT_NE(found, r.notes.end()) << (r.notes.empty() ? std::string() : r.notes[0].text);
    EXPECT_EQ(found->line, c.line);
    EXPECT_FALSE(found->skipped);
    // The name of 4000 digits is quoted twice in its note, once beside the channel and once in the
    // reason. The limit holds only if both are cut.
    EXPECT_LT(found->text.size(), 200u);
    const std::vector<std::string> cells = Cells(r.table, c.channel);
    EXPECT_EQ(cells[0], c.rx);
    EXPECT_EQ(Cells(r.table, c.channel)[12], c.name_);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvImportWarned, testing::ValuesIn(kWarnedCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvImport, AFieldEchoedInAReasonIsCutToFortyCharacters)
{
    // A stray multi-megabyte cell is quoted by its beginning, not whole; a Chinese text is cut
    // between characters.
    for (const std::string &field : {std::string(4u << 20, 'x'), [] {
                                         // Fifty characters of three bytes each in UTF-8, 150
                                         // bytes in all. A cut at 40 bytes would fall inside the
                                         // fourteenth character and leave broken text in the
                                         // report.
                                         std::string text;
                                         for (int i = 0; i < 50; ++i)
                                             text += "频";
                                         return text;
                                     }()}) {
        // The text stands in the Frequency column, where it cannot be read as a number, so the
        // reason has to quote it.
        const CsvImportResult r = Import(kHeader + Row("1", "", field) + Row("2", "", "450.0"));
        ASSERT_EQ(r.skipped, 1);
        ASSERT_EQ(r.notes.size(), 1u);
        const std::string &text = r.notes[0].text;
        // Counted in bytes: forty Chinese characters alone take 120 of the 250. The message is cut
        // as well, so a failure does not print megabytes.
        EXPECT_LT(text.size(), 250u) << text.substr(0, 300);
        EXPECT_NE(text.find("..."), std::string::npos) << text;
        // substr() counts bytes, hence 40 for the x text and 40 * 3 for the Chinese one. The dots
        // followed at once by the closing quote show that nothing more of the field comes after.
        const std::string shown = field.substr(0, field[0] == 'x' ? 40 : 40 * 3) + "...'";
        EXPECT_NE(text.find("'" + shown), std::string::npos) << text;
    }
}

TEST(CsvImport, AfterAHundredReportedLinesTheRestAreSummedUp)
{
    // 1 good row, then 1000 rows each skipped: 100 lines reported, one line for the others; the
    // counts hold every row.
    std::string csv = "Location,Frequency\n1,450.000000\n";
    // Location 200 is above 128, so each of these rows fails for the same plain reason.
    for (int i = 0; i < 1000; ++i)
        csv += "200,450.000000\n";
    const CsvImportResult r = Import(csv);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.skipped, 1000);
    ASSERT_EQ(r.notes.size(), 101u);
    EXPECT_EQ(r.notes[99].line, 102);
    EXPECT_EQ(r.notes[100].text, "... and 900 more lines skipped or with warnings, not shown (the "
                                 "counts below include them)");
    EXPECT_EQ(r.reportLines().front(), "rows stored: 1, skipped: 1000, warnings: 0");
    // The starting table stays English here, which does not matter because only the last note is
    // read.
    const CsvImportResult zh = Import(csv, FreshTable(), {}, Lang::Chinese);
    EXPECT_EQ(zh.notes.back().text, "……另有 900 行被跳过或有警告，未列出（下面的统计包括它们）");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Channel plans written in the common CSV layout: the columns of each model, one line per kind of
// channel (shifts, split, receive only, each tone combination), transmit-only channels reported and
// left out, and random plans of both models that read back into the same bytes.
#include "csv/Csv.h"
#include "grid/CsvChannels.h"
#include "image/ChannelRecord.h"
#include "image/ToneTable.h"
#include "text/Numbers.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvik;

namespace {

// Built from the model's fresh image rather than filled by hand, so tests start from what a new
// file shows. lang decides the language of the cell texts.
ChannelTable FreshTable(RadioModel model = RadioModel::Norvik, Lang lang = Lang::English)
{
    return ImageTable(GridFor(model), FreshImageFor(model), lang);
}

// Sets a norvik row: Rx, Tx, Rx Tone, Tx Tone, W/N, Scan, Power, Opt Signal, PTTID, BusyLock,
// Invert, Scram, Name.
void SetRow(ChannelTable &table, int row, const std::vector<std::string> &cells)
{
    // Column 0 is not set, so cells[0] goes to column 1. The list needs cols() - 1 entries, 13 for
    // norvik; a shorter one would be read past its end.
    for (int col = 1; col < table.cols(); ++col)
        table.setText(row, col, cells[static_cast<std::size_t>(col - 1)]);
}

// Parses the CSV and joins each record's fields again with plain commas. Quotes are gone
// afterwards and a comma inside a field looks like a separator, so this suits tests whose fields
// hold neither. The header counts as a line: one exported channel gives two.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (const CsvRecord &record : ReadCsv(text)) {
        std::string line;
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            line += (i ? "," : "") + record.fields[i];
        lines.push_back(line);
    }
    return lines;
}

struct ExportCase
{
    const char *name;
    // Cell texts in the order SetRow expects, normally built with Cells().
    std::vector<std::string> cells;
    const char *line; // without Location, Name, Comment and our own columns
};

// The fields from Frequency to Power of a line.
std::string CommonPart(const std::string &line)
{
    std::vector<std::string> fields = ReadCsv(line)[0].fields;
    std::string out;
    // Counting from 0, Location and Name are fields 0 and 1, Frequency is 2, Power is 15 and
    // Comment is 16. The loop keeps 2 to 15, both included, so a line must have at least 16
    // fields.
    for (std::size_t i = 2; i <= 15; ++i)
        out += (i > 2 ? "," : "") + fields[i];
    return out;
}

// Takes the receive side before the transmit side, for frequencies and for tones. The last six
// cells, from DTMF to the name N, are fixed, which makes 13 in all; the name N is what the row
// test expects after the channel number.
std::vector<std::string> Cells(const std::string &rx, const std::string &tx,
                               const std::string &rxTone, const std::string &txTone,
                               const std::string &width = "Wide", const std::string &scan = "Yes",
                               const std::string &power = "High")
{
    return {rx,     tx,   rxTone,  txTone,    width, scan, power,
            "DTMF", "ON", "Close", "Forward", "Off", "N"};
}

// Duplex and Offset come from Tx against Rx: 431.525 against 439.125 gives "-" and 7.600000, while
// "split" puts the Tx frequency itself into Offset. Cells names the Rx tone first, but CrossMode
// and DtcsPolarity put Tx first: Rx D754I with Tx 100.0 becomes Tone->DTCS, polarity NR,
// RxDtcsCode 754. Tone columns without a value of their own hold 88.5 or 023. TStep follows the
// frequency: 446.00625 needs 6.25, 450.00250 needs 2.50, and the others fit 5.00.
const ExportCase kExportCases[] = {
    {"Simplex", Cells("446.00625", "446.00625", "OFF", "OFF", "Narrow", "No", "Low"),
     "446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low"},
    {"ShiftUp", Cells("440.00000", "445.00000", "OFF", "100.0"),
     "440.000000,+,5.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High"},
    {"ShiftDown", Cells("439.12500", "431.52500", "OFF", "OFF"),
     "439.125000,-,7.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High"},
    {"AnotherBandIsSplit", Cells("146.52000", "446.00625", "OFF", "OFF"),
     "146.520000,split,446.006250,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High"},
    {"ReceiveOnly", Cells("470.00000", "", "67.0", "OFF"),
     "470.000000,off,0.000000,Cross,88.5,67.0,023,NN,023,->Tone,FM,5.00,,High"},
    {"ToneSquelch", Cells("450.00000", "450.00000", "254.1", "254.1"),
     "450.000000,,0.000000,TSQL,88.5,254.1,023,NN,023,Tone->Tone,FM,5.00,,High"},
    {"Dtcs", Cells("450.00000", "450.00000", "D754I", "D754N"),
     "450.000000,,0.000000,DTCS,88.5,88.5,754,NR,023,Tone->Tone,FM,5.00,,High"},
    {"CrossToneTone", Cells("450.00000", "450.00000", "67.0", "100.0"),
     "450.000000,,0.000000,Cross,100.0,67.0,023,NN,023,Tone->Tone,FM,5.00,,High"},
    {"CrossToneDtcs", Cells("450.00000", "450.00000", "D754I", "100.0"),
     "450.000000,,0.000000,Cross,100.0,88.5,023,NR,754,Tone->DTCS,FM,5.00,,High"},
    {"CrossDtcsTone", Cells("450.00000", "450.00000", "67.0", "D023I"),
     "450.000000,,0.000000,Cross,88.5,67.0,023,RN,023,DTCS->Tone,FM,5.00,,High"},
    {"CrossToDtcs", Cells("450.00000", "450.00000", "D131N", "OFF"),
     "450.000000,,0.000000,Cross,88.5,88.5,023,NN,131,->DTCS,FM,5.00,,High"},
    {"CrossDtcsTo", Cells("450.00000", "450.00000", "OFF", "D445I"),
     "450.000000,,0.000000,Cross,88.5,88.5,445,RN,023,DTCS->,FM,5.00,,High"},
    {"CrossDtcsDtcs", Cells("450.00000", "450.00000", "D754N", "D023I"),
     "450.000000,,0.000000,Cross,88.5,88.5,023,RN,754,DTCS->DTCS,FM,5.00,,High"},
    {"TwoPointFiveStep", Cells("450.00250", "450.00250", "OFF", "OFF"),
     "450.002500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,2.50,,High"},
};

class CsvExportRow : public testing::TestWithParam<ExportCase>
{
};

} // namespace

TEST_P(CsvExportRow, WritesTheChannelInTheCommonLayout)
{
    ChannelTable table = FreshTable();
    // Any row would do, but its number must agree with the "9,N," expected below, since Location
    // is the row number.
    SetRow(table, 9, GetParam().cells);
    const CsvExportResult r = ExportCsvChannels(table, Lang::English);
    ASSERT_EQ(r.written, 1);
    const std::vector<std::string> lines = Lines(r.text);
    // One header and one channel. The fatal check comes first because lines[1] is read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 4), "9,N,");
    EXPECT_EQ(CommonPart(lines[1]), GetParam().line);

    // And it reads back as it was.
    const CsvImportResult back =
        ImportCsvChannels(r.text, FreshTable(), {67, 521}, {}, Lang::English);
    // The import was given the wide limits 67 to 521 because one case receives on 146.52, which
    // lies outside the 400 to 480 that the random norvik plans use.
    EXPECT_EQ(back.stored, 1);
    EXPECT_TRUE(back.notes.empty());
    // Column 0 is left out, as in SetRow; the channel number is already covered by reading from
    // row 9.
    for (int col = 1; col < table.cols(); ++col)
        EXPECT_EQ(back.table.text(9, col), table.text(9, col)) << "column " << col;
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvExportRow, testing::ValuesIn(kExportCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvExport, WritesTheHeaderOurColumnsInEnglishAndChannelsInOrder)
{
    ChannelTable table = FreshTable(RadioModel::Norvik, Lang::Chinese);
    // Row 20 is filled before row 2, so the order of the lines below must come from the export and
    // not from the order of the calls. The name holds a comma, a blank and quotes, which forces
    // quoting: B, "Q" is written as "B, ""Q""".
    SetRow(table, 20,
           {"450.00000", "450.00000", "OFF", "OFF", "窄", "否", "低", "无", "关", "载波", "反向",
            "3", "B, \"Q\""});
    SetRow(table, 2,
           {"451.00000", "451.00000", "OFF", "OFF", "宽", "是", "高", "MSK", "开", "QT/DQT", "正向",
            "关", "A"});
    // Table and export are both Chinese, yet the expected words are English: 窄 becomes NFM, 否
    // becomes S, 低 becomes Low and 载波 becomes Carrier. A file therefore does not depend on the
    // language it was exported in.
    const CsvExportResult r = ExportCsvChannels(table, Lang::Chinese);
    EXPECT_EQ(r.written, 2);
    // Compares the raw text instead of going through Lines(), so that quoting, the CRLF line ends
    // and the header are checked too.
    EXPECT_EQ(r.text,
              "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
              "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,OptSignal,PttId,"
              "BusyLock,RepeatInvert,Scrambler\r\n"
              "2,A,451.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,MSK,ON,"
              "QT/DQT,Forward,Off\r\n"
              "20,\"B, \"\"Q\"\"\",450.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,"
              "S,Low,,None,OFF,Carrier,Reverse,3\r\n");
}

TEST(CsvExport, NavHasNoScramblerColumn)
{
    EXPECT_EQ(CsvColumns(GridFor(RadioModel::Nav)).back(), "RepeatInvert");
    EXPECT_EQ(CsvColumns(GridFor(RadioModel::Norvik)).back(), "Scrambler");
    ChannelTable table = FreshTable(RadioModel::Nav);
    // Twelve cells instead of norvik's thirteen: there is no scrambler between Forward and the
    // name. The order is otherwise that of SetRow.
    const std::vector<std::string> cells = {"146.52000", "146.52000", "OFF",     "OFF",
                                            "Wide",      "Yes",       "High",    "CCIR",
                                            "ON",        "Close",     "Forward", "NAV"};
    for (int col = 1; col < table.cols(); ++col)
        table.setText(1, col, cells[static_cast<std::size_t>(col - 1)]);
    const std::vector<std::string> lines = Lines(ExportCsvChannels(table, Lang::English).text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "1,NAV,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,"
                        "High,,CCIR,ON,Close,Forward");
}

TEST(CsvExport, ATransmitOnlyChannelIsReportedAndLeftOut)
{
    ChannelTable table = FreshTable();
    // An empty Rx with a Tx frequency makes the channel transmit only. The ordinary channel in row
    // 5 shows that the export goes on after leaving one out.
    SetRow(table, 4, Cells("", "446.00625", "OFF", "OFF"));
    SetRow(table, 5, Cells("446.00625", "446.00625", "OFF", "OFF"));
    // The table stays English while lang changes, so the message must follow the argument and not
    // the table.
    for (const Lang lang : {Lang::English, Lang::Chinese}) {
        const CsvExportResult r = ExportCsvChannels(table, lang);
        EXPECT_EQ(r.written, 1);
        EXPECT_EQ(Lines(r.text).size(), 2u);
        // Must stop the test on failure, because leftOut[0] is read next.
        ASSERT_EQ(r.leftOut.size(), 1u);
        EXPECT_EQ(r.leftOut[0], lang == Lang::English
                                    ? "channel 4 is transmit only (no Rx Frequency): the CSV "
                                      "layout cannot hold it, left out"
                                    : "频道 4 只发射（没有接收频率）：CSV 格式无法表示，未导出");
    }
}

namespace {

// A random channel plan as the grid could hold it: about two channels in three in use, every
// field random, names without blanks at their ends (an import drops those).
std::vector<std::uint8_t> RandomPlan(RadioModel model, std::mt19937 &rng, std::vector<int> &txOnly)
{
    // Fills a table cell by cell and turns it into an image at the end, so a plan holds only what
    // the grid can express. The rows made transmit only are handed back in txOnly, since an export
    // drops them and the caller has to allow for that.
    const GridModel &grid = GridFor(model);
    ChannelTable table = FreshTable(model);
    const BandLimits band = model == RadioModel::Nav ? BandLimits{67, 521} : BandLimits{400, 480};
    // Frequencies are counted in units of 10 Hz to keep the arithmetic in whole numbers: 625 is
    // 6.25 kHz, 500 is 5 kHz and 250 is 2.5 kHz.
    const std::uint32_t steps[] = {625, 500, 250};
    auto frequency = [&] {
        const std::uint32_t step = steps[rng() % 3];
        const std::uint32_t low = static_cast<std::uint32_t>(band.low) * 100000;
        const std::uint32_t high = static_cast<std::uint32_t>(band.high) * 100000;
        // The + 1 makes the upper band edge possible as well. For 400 to 480 and a step of 625
        // there are 8000000 / 625 + 1 = 12801 choices, from 40000000 to 48000000.
        const std::uint32_t n =
            low + step * static_cast<std::uint32_t>(rng() % ((high - low) / step + 1));
        // Back to MHz with five decimals, which is exactly one unit of 10 Hz: 44600625 becomes
        // 446.00625.
        return FormatFixed(n / 100000.0, 5);
    };
    // The list must not be empty, as its size is the divisor.
    auto pick = [&](const std::vector<std::string> &list) { return list[rng() % list.size()]; };
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ";
    // Lets a caller pass the same vector again without keeping rows of an earlier plan.
    txOnly.clear();
    for (int row = 1; row < kGridRows; ++row) {
        if (rng() % 3 == 0)
            continue;
        const std::string rx = frequency();
        // Of the eight kinds, 0 to 2 send on the receive frequency, 3 to 5 on another random one,
        // 6 only receives and 7 only transmits.
        const int txKind = static_cast<int>(rng() % 8);
        std::string tx = txKind < 3 ? rx : txKind < 6 ? frequency() : std::string();
        std::string rxText = rx;
        // Kind 7 got an empty tx above like kind 6; here the frequency moves from the Rx cell to
        // the Tx cell and the row is noted.
        if (txKind == 7) { // transmit only
            tx = rx;
            rxText.clear();
            txOnly.push_back(row);
        }
        std::string name;
        // Names have 0 to 6 characters. The divisor leaves out the alphabet's last character, the
        // blank, so no blank can land at either end here.
        for (std::size_t n = rng() % 7; n > 0; --n)
            name += alphabet[rng() % (alphabet.size() - 1)];
        // From three characters on, index 1 lies inside the name, so "ABC" may become "A C" and
        // inner blanks are tested without touching the ends.
        if (name.size() > 2 && rng() % 2)
            name[1] = ' ';
        for (int col = 1; col < grid.cols(); ++col) {
            const GridColumn field = grid.field(col);
            std::string text;
            switch (field) {
            case kColRxFreq:
                text = rxText;
                break;
            case kColTxFreq:
                text = tx;
                break;
            case kColRxTone:
            case kColTxTone:
                // Both tone cells are drawn independently from the full list, so no tone, equal
                // tones and the cross combinations can all turn up.
                text = pick(ToneTexts());
                break;
            case kColName:
                text = name;
                break;
            default:
                // The language is drawn for each cell, so one row may mix English and Chinese
                // entries; GridToImage has to understand both.
                text = pick(EditorEntries(field, rng() % 2 ? Lang::English : Lang::Chinese));
                break;
            }
            table.setText(row, col, text);
        }
    }
    // The table is laid over a fresh image, so bytes the grid does not cover keep their fresh
    // values.
    std::vector<std::uint8_t> image = FreshImageFor(model);
    GridToImage(table, image);
    return image;
}

} // namespace

TEST(CsvRoundTrip, RandomPlansOfBothModelsReadBackIntoTheSameBytes)
{
    // A fixed seed makes a failure repeatable. The engine's numbers are laid down by the C++
    // standard and are used with % instead of a distribution, whose results may differ between
    // libraries. Adding or dropping one draw changes every plan that follows.
    std::mt19937 rng(2026);
    for (const RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        for (int round = 0; round < 25; ++round) {
            std::vector<int> txOnly;
            std::vector<std::uint8_t> plan = RandomPlan(model, rng, txOnly);
            // Alternating the language runs both through export and import for each model; the
            // same lang is used for both directions.
            const Lang lang = round % 2 ? Lang::Chinese : Lang::English;
            const CsvExportResult out = ExportCsvFromImage(model, plan, lang);
            EXPECT_EQ(out.leftOut.size(), txOnly.size());

            // Into a fresh file, and over a file that holds another plan (--replace).
            std::vector<std::uint8_t> fresh = FreshImageFor(model);
            // RandomPlan needs somewhere to put its transmit-only rows, but those of the old plan
            // do not matter: that plan is to be replaced whole.
            std::vector<int> ignored;
            std::vector<std::uint8_t> other = RandomPlan(model, rng, ignored);
            // Each target is changed in place by the import. A channel of the old plan that
            // survived in other would show up in the comparison with expected.
            for (auto *target : {&fresh, &other}) {
                const CsvImportResult in =
                    ImportCsvIntoImage(out.text, model, *target, {true, false}, lang);
                ASSERT_TRUE(in.changed()) << in.summary();
                // Each line written must be stored, and none skipped or warned about: the importer
                // has to accept whatever the exporter produces.
                EXPECT_EQ(in.stored, out.written);
                EXPECT_EQ(in.skipped, 0);
                EXPECT_EQ(in.warnings, 0) << (in.notes.empty() ? "" : in.notes[0].text);
                // The plan without its transmit-only channels.
                std::vector<std::uint8_t> expected = plan;
                // Rows count from 1 and channels in the image from 0, hence row - 1. Record and
                // name lie at separate addresses, so both are filled with 0xFF to make the channel
                // unused; clearing one alone would leave a remainder in expected.
                for (int row : txOnly) {
                    std::fill_n(expected.begin() +
                                    static_cast<std::ptrdiff_t>(RecordAddress(row - 1)),
                                kRecordSize, 0xFF);
                    std::fill_n(expected.begin() +
                                    static_cast<std::ptrdiff_t>(NameAddress(row - 1)),
                                kNameSize, 0xFF);
                }
                const GridModel &grid = GridFor(model);
                // Compares what the grid shows, for both targets and in one language, so the
                // language of the import plays no part.
                EXPECT_EQ(ImageTable(grid, *target, Lang::English),
                          ImageTable(grid, expected, Lang::English));
                // The stricter check of stored bytes is made for the fresh target alone. It covers
                // the 16 bytes of each record; the names are covered by the table comparison
                // above.
                if (target == &fresh) {
                    for (int row = 1; row < kGridRows; ++row) {
                        // Rows not in use are not written; transmit-only rows are left out.
                        if (!ChannelInUse(plan, row - 1) ||
                            std::find(txOnly.begin(), txOnly.end(), row) != txOnly.end())
                            continue;
                        const auto at = static_cast<std::ptrdiff_t>(RecordAddress(row - 1));
                        EXPECT_TRUE(std::equal(plan.begin() + at, plan.begin() + at + 16,
                                               fresh.begin() + at))
                            << "channel " << row;
                    }
                }
            }
            // Export again: the same text.
            EXPECT_EQ(ExportCsvFromImage(model, fresh, lang).text, out.text);
        }
    }
}

TEST(CsvRoundTrip, AnOptSignalCodeWithoutANameComesBackAsItsNumber)
{
    struct Case
    {
        RadioModel model;
        std::uint8_t byte12; // norvik: scrambler 5 in the high nibble, code 3 in the low one
        // What the OptSignal column must hold, in decimal. Norvik uses just the low four bits, so
        // 0x53 gives 3; Nav uses the whole byte, so 0x55 gives 85 and 0xFF gives 255.
        const char *field;
    };
    for (const Case &c : {Case{RadioModel::Norvik, 0x53, "3"}, Case{RadioModel::Nav, 0x55, "85"},
                          Case{RadioModel::Nav, 0xFF, "255"}}) {
        std::vector<std::uint8_t> plan = FreshImageFor(c.model);
        ChannelTable table = FreshTable(c.model);
        table.setText(1, 1, "446.00625");
        table.setText(1, 2, "446.00625");
        // The name's column is looked up because it differs: Nav lacks the scrambler column, so
        // its name sits one column further left.
        table.setText(1, table.model().columnOf(kColName), "A");
        GridToImage(table, plan);
        // Set after GridToImage, since the grid has no text for such a code and writing the table
        // afterwards could replace the byte.
        plan[RecordAddress(0) + kOffOptSignalScram] = c.byte12;
        // Makes sure that the code really has no name. Should it get one later, the test stops
        // here instead of checking the wrong thing.
        ASSERT_EQ(ImageTable(GridFor(c.model), plan, Lang::English).fieldText(1, kColOptSignal),
                  "");

        const CsvExportResult out = ExportCsvFromImage(c.model, plan, Lang::English);
        const std::vector<CsvRecord> records = ReadCsv(out.text);
        ASSERT_EQ(records.size(), 2u);
        // Finds the field's position from the header, so the test holds for both models and does
        // not count columns.
        const auto column = std::find(records[0].fields.begin(), records[0].fields.end(),
                                      std::string("OptSignal")) -
                            records[0].fields.begin();
        EXPECT_EQ(records[1].fields[static_cast<std::size_t>(column)], c.field);

        // Into a fresh file, and over a channel in use with another signal: the same record.
        for (const char *other : {"", "DTMF"}) {
            std::vector<std::uint8_t> target = FreshImageFor(c.model);
            // Just whether the text is empty matters here; "DTMF" also labels the failure message.
            // The channel in use gets the values of a new channel and then an Rx frequency, so the
            // import meets a filled record at the same location.
            if (*other) {
                ChannelTable used = FreshTable(c.model);
                for (int col = 1; col < used.cols(); ++col)
                    used.setText(1, col, NewChannelText(used.model().field(col), Lang::English));
                used.setText(1, 1, "450.00000");
                GridToImage(used, target);
            }
            const CsvImportResult in =
                ImportCsvIntoImage(out.text, c.model, target, {}, Lang::English);
            ASSERT_TRUE(in.changed()) << in.summary();
            EXPECT_EQ(in.warnings, 0);
            const auto at = static_cast<std::ptrdiff_t>(RecordAddress(0));
            // All 16 bytes must agree, including the one set by hand. For norvik this means that
            // scrambler 5 comes back along with code 3, although they travel in separate columns.
            EXPECT_TRUE(std::equal(plan.begin() + at, plan.begin() + at + 16, target.begin() + at))
                << "over " << other;
        }
    }

    // A number the field cannot hold, and the names by number.
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Norvik);
    // Four bits hold 0 to 15, so 16 is the first number norvik cannot store: its line is skipped
    // while the other two go in. The numbers 2 and 0 do have names and must show as DTMF and MSK,
    // not as digits.
    const CsvImportResult r =
        ImportCsvIntoImage("Location,Frequency,OptSignal\n1,446.1,16\n2,446.1,2\n3,446.1,0\n",
                           RadioModel::Norvik, image, {}, Lang::English);
    EXPECT_EQ(r.stored, 2);
    ASSERT_EQ(r.skipped, 1);
    EXPECT_NE(r.notes[0].text.find("OptSignal '16' is not one of"), std::string::npos)
        << r.notes[0].text;
    EXPECT_EQ(r.table.fieldText(2, kColOptSignal), "DTMF");
    EXPECT_EQ(r.table.fieldText(3, kColOptSignal), "MSK");
}

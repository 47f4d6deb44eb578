// SPDX-License-Identifier: GPL-3.0-or-later
// The contract of a radio model, run against every row of the model table (norvik, norvik-nav
// and whatever a test registered): its row agrees with its profile and grid; the image and the
// channel table convert both ways; CSV export and import give back the same channels; the
// compare of two images names the cell that changed; backups carry the model's name and
// extension and are listed as the model's; undo gives back the image before an edit; the rules of
// typing into the grid go by field, whatever column the model shows a field in; every value of
// the model's radio-wide settings is stored and shown back through its row.
#include "edit/ChannelSheet.h"
#include "edit/UndoHistory.h"
#include "grid/ChannelTable.h"
#include "grid/CsvChannels.h"
#include "grid/GridModel.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "safety/Backups.h"
#include "safety/ImageCompare.h"
#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <set>

using namespace norvik;
namespace fs = std::filesystem;

namespace {

// Runs one set of checks against each registered model, with the model's table row as the test
// parameter. The fixture builds what the tests start from: withChannels enters three channels
// through a ChannelTable and stores them into a fresh image, while freshSheet gives a ChannelSheet
// for the typing rules. From there the tests send the image through table, CSV, compare, backup
// and undo and expect the same channels back. The last tests leave the channels alone and store
// each radio-wide setting into a fresh image.
class ModelContract : public ::testing::TestWithParam<const ModelInfo *>
{
protected:
    const ModelInfo &row() const { return *GetParam(); }
    RadioModel model() const { return row().model(); }
    const GridModel &grid() const { return *row().grid; }

    // Writes text into the cell of field in row, when the model shows that field.
    void set(ChannelTable &table, int channel, Field field, const std::string &text) const
    {
        // A field the model lacks is skipped silently, so one list of channels serves every model.
        // Tests that read such a field back must ask has() first.
        if (grid().has(field))
            table.setText(channel, grid().columnOf(field), text);
    }

    // The fresh image with three channels entered through the table, every cell of a channel
    // filled as the editors fill them, and stored as a save stores the grid.
    std::vector<std::uint8_t> withChannels() const
    {
        struct Channel
        {
            int row;
            const char *rx, *tx, *rxTone, *txTone, *width, *scan, *power, *signal, *ptt, *busy,
                *invert, *scram, *name;
        };
        // The rows cover the cases that differ: equal and split frequencies, CTCSS, DCS and no
        // tone, both widths, a named and an unnamed channel. Row 128 lies far from the other two.
        // Tests rely on the count of three and on the texts of rows 1 and 2, so change them
        // together.
        static const Channel kChannels[] = {
            {1, "446.00625", "446.00625", "67.0", "OFF", "Narrow", "No", "High", "DTMF", "OFF",
             "Close", "Forward", "Off", "BASE"},
            {2, "439.12500", "431.52500", "OFF", "123.0", "Wide", "Yes", "Low", "None", "ON",
             "Carrier", "Reverse", "3", "RPT"},
            {128, "462.56250", "462.56250", "D023N", "D023N", "Narrow", "Yes", "High", "MSK", "OFF",
             "QT/DQT", "Forward", "Off", ""},
        };
        std::vector<std::uint8_t> image = FreshImageFor(model());
        // The table is filled from the fresh image first, so the rows not entered below go back as
        // they were read.
        ChannelTable table = ImageTable(grid(), image, Lang::English);
        for (const Channel &c : kChannels) {
            set(table, c.row, Field::RxFrequency, c.rx);
            set(table, c.row, Field::TxFrequency, c.tx);
            set(table, c.row, Field::RxTone, c.rxTone);
            set(table, c.row, Field::TxTone, c.txTone);
            set(table, c.row, Field::Width, c.width);
            set(table, c.row, Field::Scan, c.scan);
            set(table, c.row, Field::Power, c.power);
            set(table, c.row, Field::OptSignal, c.signal);
            set(table, c.row, Field::PttId, c.ptt);
            set(table, c.row, Field::BusyLock, c.busy);
            set(table, c.row, Field::RepeatInvert, c.invert);
            set(table, c.row, Field::Scram, c.scram);
            set(table, c.row, Field::Name, c.name);
        }
        // Until this call the entries exist only in the table; the image is still the fresh one.
        GridToImage(table, image);
        return image;
    }

    // The model's sheet showing its fresh image, as a new document shows it.
    ChannelSheet freshSheet() const
    {
        // Tests that type start here rather than from a bare table, because the entry rules are
        // applied by the sheet's CommitCell. Setting text on a ChannelTable does not go through
        // them.
        ChannelSheet sheet(grid());
        sheet.FromImage(FreshImageFor(model()), Lang::English);
        sheet.WriteHeaders(Lang::English, false);
        sheet.WriteChannelNumbers();
        return sheet;
    }
    int col(Field field) const { return grid().columnOf(field); }
    const std::string &cell(const ChannelSheet &sheet, int row, Field field) const
    {
        return sheet.table().fieldText(row, field);
    }

    int inUse(std::span<const std::uint8_t> image) const
    {
        const ChannelTable table = ImageTable(grid(), image, Lang::English);
        // Row 0 holds the column headers, so channels are counted from row 1 and a row number is
        // also the channel's number.
        int count = 0;
        for (int r = 1; r < kGridRows; ++r)
            count += RowInUse(table, r) ? 1 : 0;
        return count;
    }
};

std::string Name(const ::testing::TestParamInfo<const ModelInfo *> &info)
{
    std::string name = info.param->name();
    // GoogleTest allows only letters, digits and underscores in a parameter name, so "norvik-nav"
    // becomes "norvik_nav". The cast is needed because isalnum is undefined for negative char
    // values.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::vector<const ModelInfo *> Models()
{
    const auto all = AllModels();
    return {all.begin(), all.end()};
}

std::chrono::system_clock::time_point At(int hour)
{
    // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out daylight saving itself. It reads the fields as local time, which is also the time
    // the backup names and dates below are expected in.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

} // namespace

TEST_P(ModelContract, RowAgreesWithProfileAndGrid)
{
    // These three checks compare addresses: each lookup must return the very object the row points
    // to, not an equal copy.
    EXPECT_EQ(&ProfileFor(model()), row().profile);
    EXPECT_EQ(&GridFor(model()), row().grid);
    EXPECT_EQ(&ModelInfoFor(model()), &row());
    EXPECT_EQ(ModelFromName(row().name()), model());
    EXPECT_EQ(ModelOfImageSize(row().imageSize()), model());
    EXPECT_EQ(FreshImageFor(model()).size(), row().imageSize());
    EXPECT_EQ(DemoImage(model()).size(), row().imageSize());
    const auto grids = AllGrids();
    EXPECT_NE(std::find(grids.begin(), grids.end(), row().grid), grids.end());
    EXPECT_FALSE(row().program.empty());
    // A dot and at least one character after it. The length is asserted first because the next
    // line reads the first character.
    ASSERT_GE(row().extension.size(), 2u);
    EXPECT_EQ(row().extension[0], '.');
    // Column 0 is the channel number in every model. Loops that fill or check data columns depend
    // on this when they leave it out.
    EXPECT_EQ(grid().field(0), Field::Channel);
    for (const ReportPage &page : row().reportPages) {
        // Page ranges count channels from 1 and include both ends, so a page of a single channel
        // has first equal to last.
        EXPECT_GE(page.first, 1);
        EXPECT_LE(page.first, page.last);
        EXPECT_LE(page.last, kChannelCount);
    }
}

TEST_P(ModelContract, ModelsDifferInIdNameAndImageSize)
{
    // A set drops duplicates, so two models sharing a value leave it one entry short of the number
    // of models.
    std::set<int> ids;
    std::set<std::string> names;
    std::set<std::size_t> sizes;
    for (const ModelInfo *info : AllModels()) {
        ids.insert(int(info->model()));
        names.insert(info->name());
        sizes.insert(info->imageSize());
    }
    EXPECT_EQ(ids.size(), AllModels().size());
    EXPECT_EQ(names.size(), AllModels().size());
    // The size of a file names its model.
    EXPECT_EQ(sizes.size(), AllModels().size());
}

TEST_P(ModelContract, ImageAndTableConvertBothWays)
{
    const std::vector<std::uint8_t> image = withChannels();
    // Asserted, because the comparisons below mean little on an image of the wrong size.
    ASSERT_EQ(image.size(), row().imageSize());
    const ChannelTable table = ImageTable(grid(), image, Lang::English);
    EXPECT_EQ(table.cols(), grid().cols());
    EXPECT_EQ(table.fieldText(1, Field::RxFrequency), "446.00625");
    EXPECT_EQ(table.fieldText(2, Field::TxFrequency), "431.52500");
    // Only the frequencies are read without asking has(); a model may do without the other fields.
    if (grid().has(Field::Name))
        EXPECT_EQ(table.fieldText(2, Field::Name), "RPT");
    if (grid().has(Field::RxTone))
        EXPECT_EQ(table.fieldText(1, Field::RxTone), "67.0");
    if (grid().has(Field::BusyLock))
        EXPECT_EQ(table.fieldText(2, Field::BusyLock), "Carrier");
    EXPECT_EQ(inUse(image), 3);

    // Storing what the table shows changes no byte; reading it back shows the same texts.
    std::vector<std::uint8_t> stored = image;
    // The target starts as a copy of the image, so any byte that storing alters shows up as a
    // difference.
    GridToImage(table, stored);
    EXPECT_EQ(stored, image);
    EXPECT_TRUE(ImageTable(grid(), stored, Lang::English) == table);

    // The other language shows the same channels.
    const ChannelTable zh = ImageTable(grid(), image, Lang::Chinese);
    std::vector<std::uint8_t> fromChinese = image;
    // GridToImage is given no language, so what it needs to turn Chinese texts back into the same
    // bytes must come from the table itself.
    GridToImage(zh, fromChinese);
    EXPECT_EQ(fromChinese, image);
}

TEST_P(ModelContract, CsvExportThenImportGivesTheSameChannels)
{
    const std::vector<std::uint8_t> image = withChannels();
    const CsvExportResult exported = ExportCsvFromImage(*row().grid, image, Lang::English);
    EXPECT_EQ(exported.written, 3);
    EXPECT_TRUE(exported.leftOut.empty());

    // The import goes into a fresh image, not a copy of the exported one, so the three channels
    // found afterwards can only have come from the CSV text.
    std::vector<std::uint8_t> imported = FreshImageFor(model());
    const CsvImportResult result =
        ImportCsvIntoImage(exported.text, *row().grid, imported, {}, Lang::English);
    ASSERT_FALSE(result.fileError);
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.skipped, 0);
    // Exporting again and comparing the text checks all that the CSV carries, without listing the
    // fields of each model.
    EXPECT_EQ(ExportCsvFromImage(*row().grid, imported, Lang::English).text, exported.text);
    EXPECT_EQ(inUse(imported), 3);
}

TEST_P(ModelContract, CompareNamesTheCellThatChanged)
{
    const std::vector<std::uint8_t> before = withChannels();
    // An image compared with itself must give no differences; otherwise the single one expected
    // below would prove nothing.
    EXPECT_TRUE(CompareImages(model(), before, before, Lang::English).empty());

    ChannelTable table = ImageTable(grid(), before, Lang::English);
    set(table, 2, Field::RxFrequency, "439.22500");
    std::vector<std::uint8_t> after = before;
    // Setting the cell in the table moves only the receive frequency. The transmit frequency of
    // row 2 stays at 431.52500, which is why exactly one difference is expected.
    GridToImage(table, after);
    const auto differences = CompareImages(model(), before, after, Lang::English);
    // Asserted, because the lines below read the first element.
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].channel, 2);
    EXPECT_EQ(differences[0].before, "439.12500");
    EXPECT_EQ(differences[0].after, "439.22500");
    const std::string header = table.text(0, grid().columnOf(Field::RxFrequency));
    // The header cell may hold more than the caption, so it is searched for the caption instead of
    // compared with it.
    EXPECT_NE(header.find(differences[0].caption), std::string::npos);
}

TEST_P(ModelContract, BackupsCarryTheModelsNameAndAreListedAsItsOwn)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("norvik-models-" + row().name());
    // A failed assertion leaves the test before the clean-up at its end, so files from an earlier
    // run may still lie here and would spoil the count of backups.
    fs::remove_all(dir);
    const std::string expected = row().name() + "-20261217-090000-ttyUSB0" + row().extension;
    // Only the last part of the port's path enters the file name: "/dev/ttyUSB0" gives "ttyUSB0".
    // The write below passes the short form and must arrive at the same name.
    EXPECT_EQ(BackupFileName(model(), At(9), "/dev/ttyUSB0"), expected);

    const std::vector<std::uint8_t> image = withChannels();
    const KeptBackup kept = WriteBackup(dir.string(), model(), "ttyUSB0", image, At(9));
    ASSERT_FALSE(kept.error);
    EXPECT_EQ(fs::path(kept.path).filename().string(), expected);
    // A file of the model's name but another size is no backup.
    std::vector<std::uint8_t> wrong(row().imageSize() + 1, 0xFF);
    // Writing one byte too many succeeds; it is the listing that goes by size. Two files now lie
    // in the directory, yet the list must hold one.
    ASSERT_FALSE(WriteBackup(dir.string(), model(), "ttyUSB1", wrong, At(10)).error);

    const std::vector<BackupInfo> list = ListBackups(dir.string());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].model, model());
    EXPECT_EQ(list[0].port, "ttyUSB0");
    EXPECT_EQ(list[0].date, "2026-12-17 09:00:00");
    EXPECT_EQ(list[0].channelsInUse, 3);
    // The file of the wrong size carries the later hour, 10 against 9, so picking by time alone
    // would return it instead of the real backup.
    const auto newest = NewestBackup(model(), dir.string());
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->path, kept.path);
    fs::remove_all(dir);
}

TEST_P(ModelContract, UndoGivesBackTheImageBeforeAnEdit)
{
    const std::vector<std::uint8_t> fresh = FreshImageFor(model());
    const std::vector<std::uint8_t> edited = withChannels();
    UndoHistory history;
    // reset makes the fresh image both the starting point and the saved state. record is then
    // given the image as it is after the edit, not before it.
    history.reset(fresh);
    ASSERT_TRUE(history.record(step_names::kEditCell, edited));
    const auto undone = history.undo();
    ASSERT_TRUE(undone);
    // With both end iterators given, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(undone->begin(), undone->end(), fresh.begin(), fresh.end()));
    // Undoing back to the image given to reset counts as saved again, even though a redo step
    // remains.
    EXPECT_TRUE(history.atSavedState());
    EXPECT_EQ(inUse(*undone), 0);
    const auto redone = history.redo();
    ASSERT_TRUE(redone);
    EXPECT_TRUE(std::equal(redone->begin(), redone->end(), edited.begin(), edited.end()));
    EXPECT_EQ(inUse(*redone), 3);
}

// Read when the tests are listed, after every model registered itself.
// --- the rules of typing into the grid ------------------------------------------------------

TEST_P(ModelContract, TypedRxFillsTxAndANewChannelsValues)
{
    for (EntryEvent how : {EntryEvent::Enter, EntryEvent::LeaveCell}) {
        // Each way of leaving the cell gets its own sheet, as the first commit would turn row 5
        // into a channel that is no longer new.
        ChannelSheet sheet = freshSheet();
        const CellCommit result =
            sheet.CommitCell(5, col(Field::RxFrequency), "446.00625", how, Lang::English);
        // The streamed message is evaluated only if the assertion fails, so front() is not called
        // on the empty list of an accepted entry.
        ASSERT_FALSE(result.refused) << result.messages.front();
        EXPECT_EQ(cell(sheet, 5, Field::RxFrequency), "446.00625");
        EXPECT_EQ(cell(sheet, 5, Field::TxFrequency), "446.00625");
        for (Field field : grid().fields) {
            // Fields without a value for new channels are passed over. The English text is
            // expected because the sheet was filled in English.
            if (const auto &fresh = FieldInfoOf(field).newChannel)
                EXPECT_EQ(cell(sheet, 5, field), fresh->en) << FieldInfoOf(field).key;
        }
        EXPECT_TRUE(RowInUse(sheet.table(), 5));
        // Only row 5 changed.
        EXPECT_EQ(cell(sheet, 4, Field::RxFrequency), "");
        EXPECT_EQ(cell(sheet, 6, Field::TxFrequency), "");
    }
}

TEST_P(ModelContract, ClearingAFrequencyClearsItsOwnTone)
{
    ChannelSheet sheet = freshSheet();
    ASSERT_TRUE(sheet
                    .CommitCell(5, col(Field::RxFrequency), "446.00625", EntryEvent::LeaveCell,
                                Lang::English)
                    .stored);
    // The receive entry above has already filled the transmit frequency, so both sides exist and
    // each can be given a different tone. Equal tones could not show which one was cleared.
    sheet.CommitCell(5, col(Field::RxTone), "67.0", EntryEvent::LeaveCell, Lang::English);
    sheet.CommitCell(5, col(Field::TxTone), "71.9", EntryEvent::LeaveCell, Lang::English);
    ASSERT_EQ(cell(sheet, 5, Field::RxTone), "67.0");
    ASSERT_EQ(cell(sheet, 5, Field::TxTone), "71.9");

    // An empty text clears the cell. The transmit frequency keeps the row in use, so only the
    // receive tone goes with it.
    sheet.CommitCell(5, col(Field::RxFrequency), "", EntryEvent::LeaveCell, Lang::English);
    EXPECT_EQ(cell(sheet, 5, Field::RxFrequency), "");
    EXPECT_EQ(cell(sheet, 5, Field::RxTone), "");
    EXPECT_EQ(cell(sheet, 5, Field::TxTone), "71.9");
    EXPECT_EQ(cell(sheet, 5, Field::TxFrequency), "446.00625");
    EXPECT_TRUE(RowInUse(sheet.table(), 5));

    // The transmit side too: the row is then no longer in use and loses its other settings.
    sheet.CommitCell(5, col(Field::TxFrequency), "", EntryEvent::LeaveCell, Lang::English);
    EXPECT_EQ(cell(sheet, 5, Field::TxTone), "");
    EXPECT_FALSE(RowInUse(sheet.table(), 5));
    // The channel number is left out because it labels the row and stays when the channel is
    // emptied.
    for (Field field : grid().fields) {
        if (field != Field::Channel)
            EXPECT_EQ(cell(sheet, 5, field), "") << FieldInfoOf(field).key;
    }
}

TEST_P(ModelContract, RowInUseGoesByTheFrequencyFields)
{
    ChannelTable table = ImageTable(grid(), FreshImageFor(model()), Lang::English);
    // Text in every other column, the first data column included: still not in use.
    for (int c = 1; c < grid().cols(); ++c) {
        // The table takes "X" in any column, as setText does not apply the entry rules. The
        // frequency columns are found by their kind, since their place may differ between models.
        if (FieldInfoOf(grid().field(c)).kind != FieldKind::Frequency)
            table.setText(7, c, "X");
    }
    EXPECT_FALSE(RowInUse(table, 7));
    table.setFieldText(7, Field::TxFrequency, "446.00625");
    EXPECT_TRUE(RowInUse(table, 7));
    // The transmit frequency is emptied before the receive one is set, so each is shown to be
    // enough by itself.
    table.setFieldText(7, Field::TxFrequency, "");
    table.setFieldText(7, Field::RxFrequency, "446.00625");
    EXPECT_TRUE(RowInUse(table, 7));
}

TEST_P(ModelContract, RefusedEntryLeavesTheCell)
{
    ChannelSheet sheet = freshSheet();
    ASSERT_TRUE(
        sheet.CommitCell(5, col(Field::RxFrequency), "446.00625", EntryEvent::Enter, Lang::English)
            .stored);
    // A copy of the whole table, taken after the first entry has filled its other cells. Comparing
    // against it shows that a refusal changes neither the typed cell nor any other.
    const ChannelTable before = sheet.table();
    struct Refused
    {
        Field field;
        const char *text;
    };
    // The texts fail in different ways: "abc" is no number, "600" is a proper number but not an
    // accepted frequency, and "XYZ" is no tone.
    for (const Refused &r :
         {Refused{Field::RxFrequency, "abc"}, Refused{Field::RxFrequency, "600"},
          Refused{Field::TxFrequency, "446.0013"}, Refused{Field::RxTone, "XYZ"}}) {
        for (EntryEvent how : {EntryEvent::Enter, EntryEvent::LeaveCell}) {
            const CellCommit result = sheet.CommitCell(5, col(r.field), r.text, how, Lang::English);
            EXPECT_TRUE(result.refused) << FieldInfoOf(r.field).key << " " << r.text;
            EXPECT_FALSE(result.messages.empty());
            EXPECT_TRUE(sheet.table() == before) << FieldInfoOf(r.field).key << " " << r.text;
        }
    }
}

// --- the radio-wide settings ----------------------------------------------------------------

// Every value a row's control can show, in either language, is stored and shown back as it was
// given; shown in the other language and stored from there, it gives the same bytes; a store
// changes nothing but the row's own bits.
TEST_P(ModelContract, EverySettingDecodesBackToTheBytesItWasStoredFrom)
{
    ASSERT_NE(row().settings, nullptr);
    const SettingsTable &table = *row().settings;
    ASSERT_FALSE(table.rows.empty());
    std::set<std::string> keys;
    for (const SettingRow &setting : table.rows) {
        // insert reports false in second when the key is already there, which is how a duplicate
        // is caught.
        EXPECT_TRUE(keys.insert(setting.key).second) << "key " << setting.key << " twice";
        // A key must already be in the form KeyFromCaption produces, so that converting it again
        // leaves it unchanged.
        EXPECT_EQ(setting.key, KeyFromCaption(setting.key)) << "key " << setting.key;
        EXPECT_FALSE(setting.caption.en.empty());
        EXPECT_FALSE(setting.caption.zh.empty());
        ASSERT_FALSE(setting.bits.empty()) << setting.key;
        for (Lang lang : {Lang::English, Lang::Chinese}) {
            const Lang other = lang == Lang::English ? Lang::Chinese : Lang::English;
            for (const std::string &text : SettingTexts(setting, lang)) {
                std::vector<std::uint8_t> image = FreshImageFor(model());
                const std::vector<std::uint8_t> fresh = image;
                // StoreSetting returns nothing on success and a message in both languages when it
                // refuses, so a filled optional means failure here.
                const std::optional<BiString> refused = StoreSetting(setting, text, image);
                ASSERT_FALSE(refused) << setting.key << " '" << text << "': " << refused->en;
                // An empty text of a List row is stored but not compared with what is shown; the
                // checks on bytes below still cover it.
                if (!text.empty() || setting.kind != SettingKind::List)
                    EXPECT_EQ(SettingText(setting, image, lang), text) << setting.key;
                // This copy already holds the stored value, so storing the other language's text
                // for it must change nothing at all.
                std::vector<std::uint8_t> again = image;
                ASSERT_FALSE(StoreSetting(setting, SettingText(setting, image, other), again))
                    << setting.key << " '" << SettingText(setting, image, other) << "'";
                EXPECT_EQ(again, image) << setting.key << " '" << text << "'";
                for (std::size_t a = 0; a < image.size(); ++a) {
                    // Gathers the bits of byte a that belong to this setting, over all its
                    // entries. The mask applies to an entry's first byte only; the following bytes
                    // belong to it whole. With address 10, length 2 and mask 0x0F, byte 10 gives
                    // 0x0F and byte 11 gives 0xFF.
                    std::uint8_t own = 0;
                    for (const SettingBits &bits : setting.bits) {
                        if (a >= bits.address && a < bits.address + bits.length)
                            own |= a == bits.address ? bits.mask : 0xFF;
                    }
                    // The setting's own bits are masked out on both sides. Where own is 0, the
                    // whole byte must equal the fresh image.
                    EXPECT_EQ(image[a] & ~own, fresh[a] & ~own)
                        << setting.key << " '" << text << "' changed byte " << a;
                }
            }
        }
    }
}

// A text the row's control could not hold is refused in both languages and stores nothing.
TEST_P(ModelContract, ARefusedSettingStoresNothingAndSaysWhy)
{
    ASSERT_NE(row().settings, nullptr);
    for (const SettingRow &setting : row().settings->rows) {
        std::vector<std::uint8_t> image = FreshImageFor(model());
        const std::vector<std::uint8_t> fresh = image;
        const std::optional<BiString> refused = StoreSetting(setting, "no such value *#", image);
        // Asserted, since the lines below read the message through the optional.
        ASSERT_TRUE(refused) << setting.key;
        // The message must name the setting by its caption in each language, so that a reader can
        // tell which row was refused.
        EXPECT_NE(refused->en.find(setting.caption.en), std::string::npos) << refused->en;
        EXPECT_NE(refused->zh.find(setting.caption.zh), std::string::npos) << refused->zh;
        EXPECT_EQ(image, fresh) << setting.key;
    }
}

// GoogleTest wraps the generator in a function and calls it while it registers parameterized tests
// during its own initialization. Models() therefore runs after static initialization, and a model
// registered there gets the whole contract without a change here.
INSTANTIATE_TEST_SUITE_P(EveryModel, ModelContract, ::testing::ValuesIn(Models()), Name);

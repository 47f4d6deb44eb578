// SPDX-License-Identifier: GPL-3.0-or-later
// apply holds every changed cell to the grid's typing rules: a refused cell refuses the table
// (exit 2, one line per cell, the file unchanged); texts of either language and the grid's own
// spellings are accepted.
#include "CliTestSupport.h"

#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

using namespace norvik;
using namespace norvik::test;

namespace {

struct CellCase
{
    int channel;
    int column;
    const char *text;
    // Must not be null, since the test reads its first character. The text begins at the column's
    // name; the test puts the program name and the channel in front.
    const char *message;          // empty: accepted
    const char *dumped = nullptr; // accepted: what dump shows afterwards (default: text)
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it a failing row would be shown as raw bytes.
void PrintTo(const CellCase &c, std::ostream *os)
{
    *os << "channel " << c.channel << " column " << c.column << " '" << c.text << "'";
}

// Returns the dumped table with one cell replaced and the others kept, by splitting the channel's
// line at its tabs and joining it again. Both indexes go through at(), so a channel or column the
// table lacks throws instead of leaving the table unedited.
std::string WithCell(std::string table, int channel, int column, const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<std::string> fields;
    std::string &line = lines.at(std::size_t(channel));
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos; npos - start is still larger than what remains, so
        // substr takes the rest of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    fields.at(std::size_t(column)) = text;
    line.clear();
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    std::string out;
    for (const auto &l : lines)
        out += l + "\n";
    return out;
}

// Reads one cell back from a dump, counting as WithCell does. The row must exist and hold at least
// column tabs, as neither is checked here.
std::string Field(const std::string &table, int channel, int column)
{
    std::istringstream in(table);
    std::string line;
    for (int i = 0; i <= channel; ++i)
        std::getline(in, line);
    std::size_t start = 0;
    // Each step moves just past the next tab: for column 5, five tabs are passed and start is at
    // the sixth field.
    for (int c = 0; c < column; ++c)
        start = line.find('\t', start) + 1;
    return line.substr(start, line.find('\t', start) - start);
}

class ApplyCell : public testing::TestWithParam<CellCase>
{
};

// Dumps the demonstration plan, changes a single cell and applies the table to the same file, so
// that a refusal can only come from that cell.
TEST_P(ApplyCell, IsCheckedAsTypingItIntoTheGrid)
{
    const CellCase &c = GetParam();
    TempDir dir;
    const std::vector<std::uint8_t> demo = DemoImage(RadioModel::Norvik);
    WriteFile(dir.file("plan.nvk"), std::string(demo.begin(), demo.end()));
    const std::string before = ReadFile(dir.file("plan.nvk"));
    const std::string table = RunCli(dir, "dump " + dir.file("plan.nvk")).out;
    WriteFile(dir.file("t.txt"), WithCell(table, c.channel, c.column, c.text));
    const RunResult r =
        RunCli(dir, "apply " + dir.file("t.txt") + " --into " + dir.file("plan.nvk"));
    if (*c.message) {
        EXPECT_EQ(r.status, 2) << r.err;
        // Compares the whole of stderr, so an extra line or a second complaint fails too.
        EXPECT_EQ(r.err,
                  "norvik-cli: channel " + std::to_string(c.channel) + ", " + c.message + "\n");
        EXPECT_EQ(ReadFile(dir.file("plan.nvk")), before);
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string after = RunCli(dir, "dump " + dir.file("plan.nvk")).out;
        // Spellings that are normalised give their dumped form: "67" comes back as "67.0", while a
        // row without one must come back exactly as typed.
        EXPECT_EQ(Field(after, c.channel, c.column), c.dumped ? c.dumped : c.text);
    }
}

// Messages are compared byte for byte, including the full-width commas in some of them.
const CellCase kCellCases[] = {
    // Frequencies: the format, 67-521 MHz, the type bar's band, the steps.
    {1, 1, "600", "Rx Frequency: '600' Error Data Format，Please input again"},
    {1, 1, "446.003",
     "Rx Frequency: '446.003' Error data Value，Please input according the step "
     "value(6.25K/5k/2.5k)"},
    {1, 2, "xyz", "Tx Frequency: 'xyz' is not a frequency in MHz such as 446.00625"},
    {1, 1, "-446.00625", "Rx Frequency: '-446.00625' is not a frequency in MHz such as 446.00625"},
    {1, 1, "446,00625", "Rx Frequency: '446,00625' is not a frequency in MHz such as 446.00625"},
    {1, 1, "inf", "Rx Frequency: 'inf' is not a frequency in MHz such as 446.00625"},
    {1, 1, "nan", "Rx Frequency: 'nan' is not a frequency in MHz such as 446.00625"},
    {1, 1, "0x1BE", "Rx Frequency: '0x1BE' is not a frequency in MHz such as 446.00625"},
    {1, 1, "446.0125", "", "446.01250"},
    // Tones and codes of the list.
    {1, 3, "D999N", "Rx Tone: 'D999N' is not a tone or code of the list"},
    {1, 4, "abc", "Tx Tone: 'abc' is not a tone or code of the list"},
    {1, 3, "d023n", "", "D023N"},
    {1, 3, "67", "", "67.0"},
    {1, 4, "D23N", "", "D023N"},
    {1, 3, "d23i", "", "D023I"},
    {1, 4, "D23", "", "D023N"},
    // List columns: their texts in either language.
    {1, 5, "Bogus", "W/N: 'Bogus' is not one of Wide, Narrow"},
    {1, 6, "Maybe", "Scan: 'Maybe' is not one of Yes, No"},
    {1, 7, "Medium", "Tx Power: 'Medium' is not one of Low, High"},
    {1, 5, "宽", "", "Wide"},
    {1, 7, "high", "", "High"},
    // Names: the alphabet and the grid's length.
    {1, 13, "ABCDEFGHIJKLMNO",
     "Name: 'ABCDEFGHIJKLMNO' is not a name: at most 6 characters of A-Z, 0-9, - and space"},
    {1, 13, "A_B", "Name: 'A_B' is not a name: at most 6 characters of A-Z, 0-9, - and space"},
    {1, 13, "base-1", "", "BASE-1"},
};

// Cases are numbered by their position in the array, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Cells, ApplyCell, testing::ValuesIn(kCellCases));

TEST(ApplyChecks, EveryRefusedCellHasItsLineAndAChineseTableAppliesWithoutLang)
{
    TempDir dir;
    const std::vector<std::uint8_t> demo = DemoImage(RadioModel::Norvik);
    WriteFile(dir.file("plan.nvk"), std::string(demo.begin(), demo.end()));
    const std::string before = ReadFile(dir.file("plan.nvk"));
    std::string table = RunCli(dir, "--lang zh dump " + dir.file("plan.nvk")).out;
    WriteFile(dir.file("zh.txt"), table);
    // No --lang here: the Chinese texts must be recognised although the command is not told the
    // language.
    EXPECT_EQ(RunCli(dir, "apply " + dir.file("zh.txt") + " --into " + dir.file("plan.nvk")).status,
              0);
    // Two bad cells in different channels, a tone in channel 2 and a power in channel 5, show that
    // checking goes on after the first refusal.
    table = WithCell(WithCell(table, 2, 3, "abc"), 5, 7, "Medium");
    WriteFile(dir.file("bad.txt"), table);
    const RunResult r =
        RunCli(dir, "--lang zh apply " + dir.file("bad.txt") + " --into " + dir.file("plan.nvk"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "norvik-cli: 频道 2，接收信令：“abc”不是列表中的亚音或数字亚音\n"
                     "norvik-cli: 频道 5，发射功率：“Medium”不是以下之一：低, 高\n");
}

// Fills only the Rx frequency and Rx tone of channel 7 in a new file, then checks that the given
// tone is kept and that the cells left blank receive defaults.
TEST(ApplyChecks, AChannelComingIntoUseTakesANewChannelsSettingsInItsEmptyCells)
{
    for (const char *model : {"norvik", "nav"}) {
        SCOPED_TRACE(model);
        TempDir dir;
        const std::string file = dir.file("plan");
        const std::string m = std::string("--model ") + model + " ";
        // The later steps need this file, so a failure ends the test, including any model still to
        // come.
        ASSERT_EQ(RunCli(dir, m + "new -o " + file).status, 0);
        const std::string table = RunCli(dir, m + "dump " + file).out;
        WriteFile(dir.file("t.txt"), WithCell(WithCell(table, 7, 1, "446.00625"), 7, 3, "67"));
        const RunResult r = RunCli(dir, m + "apply " + dir.file("t.txt") + " --into " + file);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string after = RunCli(dir, m + "dump " + file).out;
        EXPECT_EQ(Field(after, 7, 3), "67.0");
        EXPECT_EQ(Field(after, 7, 4), "OFF");
        EXPECT_EQ(Field(after, 7, 5), "Wide");
        EXPECT_EQ(Field(after, 7, 6), "Yes");
        EXPECT_EQ(Field(after, 7, 7), "High");
        EXPECT_EQ(Field(after, 7, 8), "DTMF");
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// What norvik-cli's messages quote from outside (a cell of a table, a field of a CSV file, a
// path, an argument) reaches the terminal with its control characters and stray bytes escaped,
// so that a crafted file cannot set the terminal's title or colours, and cut, so that a megabyte
// in one cell does not come back whole.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace norvik::test;

namespace {

const std::string kCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n";

// A CSV row for channel 1 with mode as its Mode field.
std::string CsvRow(const std::string &mode)
{
    return "1,CH1,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone," + mode +
           ",12.50,,High,\n";
}

// The dump of plan.nvk with the Name cell of channel 3 replaced by name.
std::string TableWithName(const TempDir &dir, const std::string &name)
{
    std::string table = RunCli(dir, "dump " + dir.file("plan.nvk")).out;
    std::size_t line = 0;
    for (int i = 0; i < 3; ++i)
        line = table.find('\n', line) + 1;
    const std::size_t nameAt = table.rfind('\t', table.find('\n', line)) + 1;
    return table.replace(nameAt, table.find('\n', line) - nameAt, name);
}

struct EchoCase
{
    const char *name;
    // Prepares the scratch folder (plan.nvk, a fresh image, is there) and gives the command's
    // arguments (shell words).
    std::function<std::string(const TempDir &)> args;
    int status;
    std::string shown; // what stderr must hold: the quoted text as the message shows it
};

void PrintTo(const EchoCase &c, std::ostream *os)
{
    *os << c.name;
}

class EchoedTexts : public testing::TestWithParam<EchoCase>
{
};

TEST_P(EchoedTexts, AreEscapedAndCut)
{
    const EchoCase &c = GetParam();
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("plan.nvk")).status, 0);
    const std::string before = ReadFile(dir.file("plan.nvk"));
    const RunResult r = RunCli(dir, c.args(dir), 20);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    for (const char *control : {"\x1b", "\x07", "\r", "\xc2\x9b"})
        EXPECT_EQ(r.err.find(control), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 1000u) << "the message repeats the text whole";
    EXPECT_EQ(ReadFile(dir.file("plan.nvk")), before);
}

const EchoCase kEchoCases[] = {
    {"TableCellOfAMegabyte",
     [](const TempDir &d) {
         WriteFile(d.file("t.txt"), TableWithName(d, std::string(1000000, 'N')));
         return "apply " + d.file("t.txt") + " --into " + d.file("plan.nvk");
     },
     2, "Name: '" + std::string(40, 'N') + "...' is not a name"},
    {"TableCellWithATitleSequence",
     [](const TempDir &d) {
         WriteFile(d.file("t.txt"), TableWithName(d, "A\x1b]0;owned\x07"));
         return "apply " + d.file("t.txt") + " --into " + d.file("plan.nvk");
     },
     2, "Name: 'A\\x1B]0;owned\\x07' is not a name"},
    {"TableCellWithACarriageReturn",
     [](const TempDir &d) {
         WriteFile(d.file("t.txt"), TableWithName(d, "AB\rCD"));
         return "apply " + d.file("t.txt") + " --into " + d.file("plan.nvk");
     },
     2, "'AB\\x0DCD'"},
    {"CsvFieldWithColours",
     [](const TempDir &d) {
         WriteFile(d.file("c.csv"), kCsvHeader + CsvRow("\x1b[31mAM\xc2\x9b"));
         return "import-csv " + d.file("c.csv") + " --into " + d.file("plan.nvk");
     },
     2, "Mode '\\x1B[31mAM\\u009B'"},
    {"CsvFieldOfAMegabyte",
     [](const TempDir &d) {
         WriteFile(d.file("c.csv"), kCsvHeader + CsvRow(std::string(1000000, '\x07')));
         return "import-csv " + d.file("c.csv") + " --into " + d.file("plan.nvk");
     },
     2, "Mode '\\x07\\x07"},
    {"PathWithATitleSequence",
     [](const TempDir &d) { return "dump '" + d.file("a\x1b]0;owned\x07.nvk") + "'"; }, 2,
     "a\\x1B]0;owned\\x07.nvk: No such file or directory"},
    {"PathThatIsNoUtf8",
     [](const TempDir &d) { return "dump '" + d.file("\xff\xfe-latin1-\xe9.nvk") + "'"; }, 2,
     "\\xFF\\xFE-latin1-\\xE9.nvk: No such file or directory"},
    {"TableFileWithATitleSequence",
     [](const TempDir &d) {
         WriteFile(d.file("t\x1b]0;x\x07.txt"), "header\n1\tonly\n");
         return "apply '" + d.file("t\x1b]0;x\x07.txt") + "' --into " + d.file("plan.nvk");
     },
     2, "t\\x1B]0;x\\x07.txt"},
    {"IntoAFileWithAnEscape",
     [](const TempDir &d) {
         WriteFile(d.file("c.csv"), kCsvHeader + CsvRow("FM"));
         return "import-csv " + d.file("c.csv") + " --into '" + d.file("gone\x1b.nvk") + "'";
     },
     2, "gone\\x1B.nvk"},
    {"UnknownOptionWithAnEscape", [](const TempDir &) { return std::string("'--x\x1b[2J'"); }, 1,
     "unknown option '--x\\x1B[2J'"},
    {"PortWithAnEscape",
     [](const TempDir &d) {
         return "write --port '/dev/none\x1b[2J' " + d.file("plan.nvk");
     },
     3, "/dev/none\\x1B[2J"},
};

INSTANTIATE_TEST_SUITE_P(Messages, EchoedTexts, testing::ValuesIn(kEchoCases),
                         [](const testing::TestParamInfo<EchoCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli export-csv and import-csv as a user runs them: files and standard streams, both
// models, the exit statuses (0 when a row was stored, 2 when none was or a file cannot be read,
// 1 for wrong usage), the report on stderr, and a channel file left as it was whenever nothing
// is stored.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

using namespace norvik::test;

namespace {

// The rows differ on purpose: row 1 has a lower-case name, a tone on both sides and NFM, row 2 a
// repeater shift of -7.6, row 3 a DTCS code with polarity RR and a skip mark, row 4 no
// transmitter. The tests count on exactly four storable rows of which one warns, so an added row
// changes the expected totals and the "channels 1-4" text.
const std::string kPlan =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\r\n"
    "1,pmr-1,446.006250,,0.000000,TSQL,88.5,67.0,023,NN,023,Tone->Tone,NFM,6.25,,Low,\r\n"
    "2,RPT,439.125000,-,7.600000,Tone,123.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,\r\n"
    "3,SITE,451.200000,,0.000000,DTCS,88.5,88.5,754,RR,023,Tone->Tone,FM,5.00,S,5.0W,\r\n"
    "4,RXONLY,470.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,Low,\r\n";

// Makes the channel file through the CLI's own new command and returns its path. A failure is only
// recorded with EXPECT, because gtest's ASSERT macros need a function that returns void; the
// caller then goes on with a path that may not exist.
std::string NewFile(const TempDir &dir, const std::string &name,
                    const std::string &model = "norvik")
{
    const RunResult r = RunCli(dir, "--model " + model + " new -o " + dir.file(name));
    EXPECT_EQ(r.status, 0) << r.err;
    return dir.file(name);
}

} // namespace

TEST(CliCsv, ImportThenExportGivesThePlanBackForBothModels)
{
    TempDir dir;
    WriteFile(dir.file("plan.csv"), kPlan);
    // Both rounds share one scratch folder, so the model is part of each channel file's name.
    // out.csv is simply written again in the second round.
    for (const std::string model : {"norvik", "nav"}) {
        const std::string file = NewFile(dir, "f." + model, model);
        const std::string m = "--model " + model + " ";
        const RunResult in =
            RunCli(dir, m + "import-csv " + dir.file("plan.csv") + " --into " + file);
        ASSERT_EQ(in.status, 0) << in.err;
        EXPECT_NE(
            in.err.find(
                "plan.csv: line 2, channel 1 'pmr-1': warning: Name 'pmr-1' stored as 'PMR-1'"),
            std::string::npos)
            << in.err;
        // All four rows count as stored, the one with the changed name included.
        EXPECT_NE(in.err.find("rows stored: 4, skipped: 0, warnings: 1"), std::string::npos);
        // Kept for the end of the round, where the re-imported copy must dump to the same text.
        const std::string dump = RunCli(dir, m + "dump " + file).out;
        // A repeater list says nothing of signalling: no ID burst on every transmission.
        EXPECT_NE(dump.find("2\t439.12500\t431.52500\tOFF\t123.0\tWide\tYes\tHigh\tNone\tOFF\t"
                            "Close\tForward\t"),
                  std::string::npos)
            << dump;
        EXPECT_NE(in.err.find("plan.csv: channels 1-4 brought into use with Opt Signal None, "
                              "PTTID OFF, BusyLock Close, Repeat Invert Forward"),
                  std::string::npos)
            << in.err;
        // Duplex off leaves the Tx Frequency cell blank, which shows as two tabs in a row after
        // the receive frequency.
        EXPECT_NE(dump.find("4\t470.00000\t\tOFF\t"), std::string::npos) << dump;

        // To a file and to standard output: the same text, which imports into a fresh file as
        // the same channels.
        const RunResult toFile =
            RunCli(dir, m + "export-csv " + file + " -o " + dir.file("out.csv"));
        // Stops here on failure, since the later steps compare with out.csv and import it.
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_NE(toFile.err.find("channels written: 4"), std::string::npos);
        const RunResult toStdout = RunCli(dir, m + "export-csv " + file + " -o -");
        ASSERT_EQ(toStdout.status, 0) << toStdout.err;
        // Equal texts also mean that standard output carries the table alone: the count of
        // channels written belongs on stderr and would break a piped CSV.
        EXPECT_EQ(toStdout.out, ReadFile(dir.file("out.csv")));
        // The name comes back in capitals because the export reads the stored channel, not the
        // plan. TSQL keeps its two tones apart, 88.5 and 67.0.
        EXPECT_NE(toStdout.out.find("1,PMR-1,446.006250,,0.000000,TSQL,88.5,67.0,"),
                  std::string::npos)
            << toStdout.out;
        // Both sides are bools, so this one line demands the word for norvik and forbids it for
        // nav.
        EXPECT_EQ(toStdout.out.find("Scrambler") != std::string::npos, model == "norvik");

        const std::string copy = NewFile(dir, "copy." + model, model);
        // With - as the CSV name the table is read from standard input, which the last argument
        // feeds from out.csv.
        const RunResult back =
            RunCli(dir, m + "import-csv - --into " + copy, 0, {}, dir.file("out.csv"));
        ASSERT_EQ(back.status, 0) << back.err;
        // Comparing the dumps checks all the columns of all the channels, also those the import
        // fills in by itself, such as PTTID and BusyLock.
        EXPECT_EQ(RunCli(dir, m + "dump " + copy).out, dump);
    }
}

namespace {

// One run of import-csv into a file that already holds channel 5. The name serves both as the
// suffix of the test's name and as the key for two extra checks in the test body, so renaming a
// case there means changing the comparison too.
struct StatusCase
{
    const char *name;
    std::string csv;     // written to in.csv
    std::string options; // after "import-csv in.csv --into f.nvk"
    int status;
    const char *err; // found in stderr
    bool changed;    // whether f.nvk changed
};

// Has to stand before kStatusCases, which joins it to its rows while the statics of this file are
// initialised from top to bottom. Of the three columns Frequency is the one an import cannot do
// without, as NoFrequencyColumn shows.
const std::string kHeader = "Location,Frequency,Mode\n";

// Status 0 goes with a changed file and status 2 with an untouched one in each row. SomeSkipped
// and StrictRefusesTheWholeFile belong together: both have a good row before a bad one, and only
// --strict makes the bad row stop the good one from being stored.
const StatusCase kStatusCases[] = {
    {"AllStored", kHeader + "1,446.1,FM\n", "", 0, "rows stored: 1, skipped: 0", true},
    {"SomeSkipped", kHeader + "1,446.1,FM\n2,446.1,AM\n", "", 0,
     "in.csv: line 3, channel 2: skipped: Mode 'AM': the radio works in FM only", true},
    {"NoneStored", kHeader + "1,999,FM\n", "", 2, "nothing changed: no row could be stored; ",
     false},
    {"HeaderOnly", kHeader, "", 2, "nothing changed: no row could be stored", false},
    {"StrictRefusesTheWholeFile", kHeader + "1,446.1,FM\n200,446.1,FM\n", "--strict", 2,
     "in.csv: line 3: skipped: Location 200 is outside 1-128", false},
    {"StrictAcceptsAGoodFile", kHeader + "1,446.1,FM\n", "--strict", 0, "rows stored: 1", true},
    {"ReplaceClears", kHeader + "9,446.1,FM\n", "--replace", 0, "rows stored: 1", true},
    {"NoFrequencyColumn", "Location,Name\n1,A\n", "", 2, "in.csv: has no Frequency column", false},
    {"EmptyFile", "", "", 2, "in.csv: holds no header line", false},
    {"QuietKeepsTheReport", kHeader + "1,446.1,FM\n2,446.1,AM\n", "--quiet", 0,
     "line 3, channel 2: skipped", true},
};

// Holds no state: the test body builds a new folder and channel file for each case, so cases can
// run alone or in any order.
class CliCsvStatus : public testing::TestWithParam<StatusCase>
{
};

} // namespace

TEST_P(CliCsvStatus, ExitsAndReportsAsTheContractSays)
{
    const StatusCase &c = GetParam();
    TempDir dir;
    const std::string file = NewFile(dir, "f.nvk");
    // A channel in use, for --replace to clear.
    WriteFile(dir.file("seed.csv"), "Location,Frequency\n5,450.0\n");
    // None of the cases has a row for channel 5, so the seeded channel can vanish only through
    // --replace.
    ASSERT_EQ(RunCli(dir, "import-csv " + dir.file("seed.csv") + " --into " + file).status, 0);
    // Read after seeding, so that the comparison below sees what the import under test did and
    // nothing else.
    const std::string before = ReadFile(file);
    WriteFile(dir.file("in.csv"), c.csv);
    const RunResult r =
        RunCli(dir, "import-csv " + dir.file("in.csv") + " --into " + file + " " + c.options);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Checks both directions: a case with changed false fails on a single altered byte, and one
    // with changed true fails if nothing was written.
    EXPECT_EQ(ReadFile(file) != before, c.changed);
    // The report goes to stderr even on success, so standard output stays empty in all the cases.
    EXPECT_TRUE(r.out.empty());
    // The table already demands the message about the skipped row; here --quiet must also have
    // dropped the line with the totals.
    if (std::string(c.name) == "QuietKeepsTheReport") {
        EXPECT_EQ(r.err.find("rows stored"), std::string::npos) << r.err;
    }
    if (std::string(c.name) == "ReplaceClears") {
        // Three tabs straight after the 5 mean that both frequency cells are blank. The leading
        // line break keeps the search from matching the end of 15 or 25.
        EXPECT_NE(RunCli(dir, "dump " + file).out.find("\n5\t\t\t"), std::string::npos);
    }
}

// gtest accepts only letters, digits and underscores in these names and needs them to be unique,
// which binds the name field of the table.
INSTANTIATE_TEST_SUITE_P(Cases, CliCsvStatus, testing::ValuesIn(kStatusCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliCsv, BadPathsAndUsage)
{
    TempDir dir;
    const std::string file = NewFile(dir, "f.nvk");
    const std::string nav = NewFile(dir, "f.nvn", "nav");
    // A valid table, and without a Location column, so that a refusal below comes from the paths
    // or arguments and not from the rows.
    WriteFile(dir.file("in.csv"), "Frequency\n446.1\n");
    WriteFile(dir.file("short.nvk"), "short");
    // A real image with one byte too many: the size alone must rule it out as a target.
    WriteFile(dir.file("long.nvk"), ReadFile(file) + "x");
    struct Case
    {
        std::string args;
        int status;
        const char *err;
    };
    // Status 1 stands for a command line that is incomplete or has an unknown option; status 2 for
    // a file that is missing, of the other model or the wrong size, or that cannot be written.
    const Case cases[] = {
        {"import-csv " + dir.file("missing.csv") + " --into " + file, 2, "cannot read"},
        {"import-csv " + dir.file("in.csv"), 1, "--into"},
        {"import-csv --into " + file, 1, "csv"},
        {"import-csv " + dir.file("in.csv") + " --into " + dir.file("missing.nvk"), 2,
         "cannot read"},
        {"--model norvik import-csv " + dir.file("in.csv") + " --into " + nav, 2,
         "norvik-nav channel file"},
        {"import-csv " + dir.file("in.csv") + " --into " + dir.file("short.nvk"), 2, ""},
        {"import-csv " + dir.file("in.csv") + " --into " + dir.file("long.nvk"), 2, ""},
        {"import-csv " + dir.file("in.csv") + " --into " + file + " --bogus", 1, "--bogus"},
        {"import-csv " + dir.file("") + " --into " + file, 2, "folder"},
        {"export-csv " + file, 1, "--output"},
        {"export-csv " + dir.file("missing.nvk") + " -o " + dir.file("o.csv"), 2, "cannot read"},
        {"--model nav export-csv " + file + " -o " + dir.file("o.csv"), 2, "norvik channel file"},
        {"export-csv " + file + " -o " + dir.file("no/such/dir/o.csv"), 2, "o.csv"},
        {"export-csv " + file + " -o " + dir.file(""), 2, "folder"},
    };
    // The cases share this one file, so a single comparison after the loop covers them all.
    const std::string before = ReadFile(file);
    for (const Case &c : cases) {
        const RunResult r = RunCli(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_EQ(ReadFile(file), before);
    // The overlong file was a target too and must keep its extra byte.
    EXPECT_EQ(ReadFile(dir.file("long.nvk")), before + "x");
}

TEST(CliCsv, ChineseReportsAndATransmitOnlyChannel)
{
    TempDir dir;
    const std::string file = NewFile(dir, "f.nvk");
    // Channel 3 transmits only: its row as dump shows it, applied.
    std::string table = RunCli(dir, "dump " + file).out;
    // A channel not in use dumps as its number and 13 tabs, the separators of 14 columns. The line
    // break in front ties the match to channel 3 and not 13 or 23.
    const std::string bare = "\n3" + std::string(13, '\t') + "\n";
    // Rx Frequency stays blank while Tx Frequency is set. If the bare row were not found, replace
    // would throw, so a changed dump layout cannot slip through unnoticed.
    table.replace(
        table.find(bare), bare.size(),
        "\n3\t\t446.10000\tOFF\tOFF\tWide\tYes\tHigh\tDTMF\tON\tClose\tForward\tOff\tTX\n");
    WriteFile(dir.file("t.txt"), table);
    ASSERT_EQ(RunCli(dir, "apply " + dir.file("t.txt") + " --into " + file).status, 0);
    const RunResult out = RunCli(dir, "--lang zh export-csv " + file + " -o -");
    // Leaving the channel out is reported but is no failure, even though it is the only channel in
    // use.
    EXPECT_EQ(out.status, 0);
    EXPECT_NE(out.err.find("频道 3 只发射（没有接收频率）：CSV 格式无法表示，未导出"),
              std::string::npos)
        << out.err;
    EXPECT_EQ(out.out.find("\n3,"), std::string::npos) << out.out;

    // The second frequency lies outside the 400-480 MHz band, so one row is stored and one
    // skipped.
    WriteFile(dir.file("in.csv"), "Location,Frequency\n1,446.1\n2,146.52\n");
    const RunResult in =
        RunCli(dir, "--lang zh import-csv " + dir.file("in.csv") + " --into " + file);
    EXPECT_EQ(in.status, 0);
    EXPECT_NE(in.err.find("in.csv: 第 3 行，频道 2：已跳过：频率（Frequency） 146.520000 MHz "
                          "超出机型设置栏的频段 "
                          "400-480 MHz"),
              std::string::npos)
        << in.err;
    EXPECT_NE(in.err.find("已存入 1 行，跳过 1 行，警告 0 条"), std::string::npos) << in.err;
    // Standard input is named as such.
    const RunResult piped = RunCli(dir, "import-csv - --into " + file, 0, {}, dir.file("in.csv"));
    EXPECT_NE(piped.err.find("standard input: line 3, channel 2: skipped"), std::string::npos)
        << piped.err;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli loads Qt only for the report: every other command starts without it, as the dynamic
// linker reports the libraries it opens (glibc's LD_DEBUG=files); the report loads its module,
// and the module Qt.
#include "CliTestSupport.h"
#include "ShortTransfers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace norvik::test;

namespace {

// What the dynamic linker said while norvik-cli ran args; empty where it says nothing.
std::string LinkerLog(const TempDir &dir, const std::string &args, int &status)
{
    // LD_DEBUG_OUTPUT takes a prefix, not a full name: glibc appends a dot and the process id, so
    // "ld" ends up as something like "ld.4711" in the scratch folder.
    const std::string log = dir.file("ld");
    const RunResult r = RunCli(
        dir, args, 60, "LANG=C LD_DEBUG=files LD_DEBUG_OUTPUT=" + log + " " + kShortTransfers);
    status = r.status;
    std::string text;
    // The process id is not known here, so the folder is searched for the logs. If the run leaves
    // several, their texts are joined in whatever order the folder lists them; callers should
    // therefore look for substrings and not rely on order.
    for (const auto &entry : std::filesystem::directory_iterator(dir.file(""))) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "ld.4711" passes, "table.txt" does not. Each log is deleted once read, which keeps
        // a later call in the same folder from picking it up again.
        if (entry.path().filename().string().rfind("ld.", 0) == 0) {
            text += ReadFile(entry.path().string());
            std::filesystem::remove(entry.path());
        }
    }
    return text;
}

struct QtFreeCase
{
    // Used as the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    // A function rather than a string, because the scratch folder's path exists only once the test
    // is running.
    std::function<std::string(const TempDir &)> args; // fresh.nvk, fresh.nvn, table.txt, plan.csv
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const QtFreeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliWithoutQt : public testing::TestWithParam<QtFreeCase>
{
};

TEST_P(CliWithoutQt, RunsWithoutLoadingQt)
{
    const QtFreeCase &c = GetParam();
    TempDir dir;
    // The input files are made before c.args is called and outside LinkerLog, so these preparing
    // runs add nothing to the log under test.
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    ASSERT_EQ(RunCli(dir, "--model nav new -o " + dir.file("fresh.nvn")).status, 0);
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("fresh.nvk")).out);
    WriteFile(dir.file("plan.csv"), "Location,Name,Frequency\n1,CALL,446.006250\n");
    int status = -1;
    const std::string log = LinkerLog(dir, c.args(dir), status);
    // Checked before the skip below, so the exit status counts even where the linker writes no
    // log.
    EXPECT_EQ(status, c.status);
    if (log.empty())
        GTEST_SKIP() << "the dynamic linker reports nothing here (LD_DEBUG is glibc's)";
    const std::size_t qt = log.find("libQt6");
    // The excerpt is built only when the check fails, so qt is then a real position. It starts up
    // to 200 characters before the hit: a hit at 150 shows from 0, one at 1000 shows from 800.
    EXPECT_EQ(qt, std::string::npos) << log.substr(qt < 200 ? 0 : qt - 200, 400);
    EXPECT_EQ(log.find("norvik-report"), std::string::npos);
}

std::string F(const TempDir &d, const char *name)
{
    return d.file(name);
}

const QtFreeCase kQtFreeCases[] = {
    {"Version", [](const TempDir &) { return std::string("--version"); }},
    {"Help", [](const TempDir &) { return std::string("--help"); }},
    {"WrongUsage", [](const TempDir &) { return std::string("frobnicate"); }, 1},
    {"New", [](const TempDir &d) { return "new -o " + F(d, "new.nvk"); }},
    {"Dump", [](const TempDir &d) { return "dump " + F(d, "fresh.nvk"); }},
    {"Apply",
     [](const TempDir &d) {
         return "apply " + F(d, "table.txt") + " --into " + F(d, "fresh.nvk");
     }},
    {"Settings", [](const TempDir &d) { return "settings " + F(d, "fresh.nvn"); }},
    {"Diff",
     [](const TempDir &d) { return "diff " + F(d, "fresh.nvk") + " " + F(d, "fresh.nvk"); }},
    {"ExportCsv", [](const TempDir &d) { return "export-csv " + F(d, "fresh.nvk") + " -o -"; }},
    {"ImportCsv",
     [](const TempDir &d) {
         return "import-csv " + F(d, "plan.csv") + " --into " + F(d, "fresh.nvk");
     }},
    {"Ports", [](const TempDir &) { return std::string("ports"); }},
    {"Read", [](const TempDir &d) { return "read -q --port sim -o " + F(d, "read.nvk"); }},
    {"Write", [](const TempDir &d) { return "write -q --port sim " + F(d, "fresh.nvk"); }},
    {"MissingFile", [](const TempDir &d) { return "dump " + F(d, "none.nvk"); }, 2},
};

INSTANTIATE_TEST_SUITE_P(Commands, CliWithoutQt, testing::ValuesIn(kQtFreeCases),
                         [](const testing::TestParamInfo<QtFreeCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CliWithoutQt, OnlyTheReportLoadsItsModuleAndQt)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    // The report is asked for without a file just to read its message; the exit status of this
    // probe does not matter.
    if (RunCli(dir, "report").err.find("not available in this build") != std::string::npos)
        GTEST_SKIP() << "norvik-cli was built without the report (no Qt)";
    int status = -1;
    const std::string log =
        LinkerLog(dir, "report " + dir.file("fresh.nvk") + " -o " + dir.file("r.pdf"), status);
    EXPECT_EQ(status, 0);
    // A PDF starts with "%PDF", so the match must be at position 0. This shows that the run really
    // made a report, without which the library checks below would say little.
    EXPECT_EQ(ReadFile(dir.file("r.pdf")).rfind("%PDF", 0), 0u);
    if (log.empty())
        GTEST_SKIP() << "the dynamic linker reports nothing here (LD_DEBUG is glibc's)";
    EXPECT_NE(log.find("norvik-report"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("libQt6Widgets"), std::string::npos);
    EXPECT_NE(log.find("libQt6PrintSupport"), std::string::npos);
}

TEST(CliWithoutQt, AReportWithoutItsModuleSaysSoAndWritesNothing)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    if (RunCli(dir, "report").err.find("not available in this build") != std::string::npos)
        GTEST_SKIP() << "norvik-cli was built without the report (no Qt)";
    // The program alone, in a folder without the module beside it.
    std::filesystem::create_directory(dir.file("bin"));
    const std::string alone = dir.file("bin/norvik-cli");
    // The copy keeps the file's permissions, so it can be executed from its new folder.
    std::filesystem::copy_file(NORVIK_CLI_PATH, alone);
    // Run through the shell directly, since this is the copied program and not the one RunCli
    // starts. The paths are not quoted, so the scratch folder's path must hold no blanks or shell
    // characters.
    const std::string command = alone + " report " + dir.file("fresh.nvk") + " -o " +
                                dir.file("r.pdf") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: exit 1 arrives as 256 on Linux. An end
    // by signal becomes -1 here and cannot pass for the expected 1.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    const std::string err = ReadFile(dir.file("err.txt"));
    EXPECT_NE(err.find("norvik-cli: report cannot be made: its module "), std::string::npos) << err;
    EXPECT_NE(err.find("could not be loaded"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("r.pdf")));
}

} // namespace

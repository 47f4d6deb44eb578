// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli as a Unix tool: --version, global options anywhere, clear usage errors naming the
// program, "-" for the standard streams, write errors on standard output, the language from the
// locale, --quiet.
#include "CliTestSupport.h"
#include "ShortTransfers.h"

#include "image/RadioImage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace norvik;
using namespace norvik::test;

namespace {

struct ToolCase
{
    const char *name;
    std::function<std::string(const TempDir &)> args; // fresh.nvk and table.txt are there
    int status;
    // The three pointers to expected text may be null, which leaves that check out; a case states
    // just what it is about.
    const char *out = nullptr; // part of stdout
    const char *err = nullptr; // part of stderr
    // LC_ALL and LC_MESSAGES outrank LANG, and an empty value counts as unset. Blanking both keeps
    // the locale of whoever runs the tests from deciding the language.
    const char *environment = "LANG=C LC_ALL= LC_MESSAGES=";
    // Null gives the program /dev/null, so a command that reads standard input meets its end at
    // once instead of waiting for a terminal.
    const char *input = nullptr; // standard input, a file of the scratch folder
    const char *noErr = nullptr; // must not be in stderr
    // Passed on as it stands, unlike input, which is looked up in the scratch folder. A case
    // therefore gives a full path such as /dev/full, where each write fails with "No space left on
    // device".
    const char *output = "";     // standard output's file, when not the runner's own
};

void PrintTo(const ToolCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliTool : public testing::TestWithParam<ToolCase>
{
};

TEST_P(CliTool, BehavesAsAUnixToolShould)
{
    const ToolCase &c = GetParam();
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    // The table is the dump of fresh.nvk itself, so a case that applies it to that file tests the
    // way in and not a change of content.
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("fresh.nvk")).out);
    const RunResult r = RunCli(dir, c.args(dir), 60, c.environment,
                               c.input ? dir.file(c.input) : std::string("/dev/null"), c.output);
    // Standard error is added to the failure text because it usually names the reason for a wrong
    // exit status.
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.out) {
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 400);
    }
    if (c.err) {
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    if (c.noErr) {
        EXPECT_EQ(r.err.find(c.noErr), std::string::npos) << r.err;
    }
}

// LANG=C with the short transfers, for reads that are not the subject.
const std::string kShortRead = "LANG=C " + kShortTransfers;

std::string Fresh(const TempDir &d)
{
    return d.file("fresh.nvk");
}

// The cases keep bare pointers to their texts. kShortRead.c_str() stays valid because that string
// is constant, lives as long as the program and is defined above this table, so it is initialized
// first. The locale cases pin the order --lang, LC_ALL, LC_MESSAGES, LANG: with LANG=zh_CN.UTF-8
// and LC_MESSAGES=en_GB.UTF-8 the heading is "CH". The progress case wants a line for 50% and none
// for 55%, which tells steps of ten from finer ones.
const ToolCase kToolCases[] = {
    {"Version", [](const TempDir &) { return std::string("--version"); }, 0, "norvik-cli 0."},
    {"LangAfterTheCommand", [](const TempDir &d) { return "dump " + Fresh(d) + " --lang zh"; }, 0,
     "频道\t"},
    {"ModelAfterTheCommand", [](const TempDir &d) { return "dump " + Fresh(d) + " --model nav"; },
     2, nullptr, "it is a norvik channel file (.nvk)"},
    {"UnknownCommand", [](const TempDir &) { return std::string("frobnicate x"); }, 1, nullptr,
     "norvik-cli: unknown command 'frobnicate'; the commands are new, dump"},
    // The usage errors follow --lang too.
    {"NoCommand", [](const TempDir &) { return std::string("--lang zh"); }, 1, nullptr,
     "norvik-cli: 需要一个命令"},
    {"UnexpectedArgument", [](const TempDir &d) { return "dump " + Fresh(d) + " more"; }, 1,
     nullptr, "unexpected argument 'more' for dump"},
    {"UsageNamesTheProgram", [](const TempDir &) { return std::string("dump --help"); }, 0,
     "Usage: norvik-cli dump"},
    {"NewToStandardOutput", [](const TempDir &) { return std::string("new -o -"); }, 0},
    {"ApplyFromStandardInput", [](const TempDir &d) { return "apply - --into " + Fresh(d); }, 0,
     nullptr, nullptr, "LANG=C", "table.txt"},
    {"DumpToAFullDisk", [](const TempDir &d) { return "dump " + Fresh(d); }, 2, nullptr,
     "cannot write to standard output: No space left on device", "LANG=C", nullptr, nullptr,
     "/dev/full"},
    {"SettingsToAFullDisk", [](const TempDir &d) { return "settings " + Fresh(d); }, 2, nullptr,
     "cannot write to standard output", "LANG=C", nullptr, nullptr, "/dev/full"},
    {"ReadToAFullDisk", [](const TempDir &) { return std::string("read --port sim -q -o -"); }, 2,
     nullptr, "cannot write to standard output", kShortRead.c_str(), nullptr, nullptr, "/dev/full"},
    {"ChineseFromLang", [](const TempDir &d) { return "dump " + Fresh(d); }, 0, "频道\t", nullptr,
     "LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES="},
    {"LcMessagesBeforeLang", [](const TempDir &d) { return "dump " + Fresh(d); }, 0, "CH\t",
     nullptr, "LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES=en_GB.UTF-8"},
    {"LcAllFirst", [](const TempDir &d) { return "dump " + Fresh(d); }, 0, "频道\t", nullptr,
     "LANG=C LC_ALL=zh_CN.UTF-8 LC_MESSAGES=C"},
    {"LangOptionBeatsTheLocale", [](const TempDir &d) { return "--lang en dump " + Fresh(d); }, 0,
     "CH\t", nullptr, "LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES="},
    {"FileErrorsInChinese", [](const TempDir &d) { return "dump " + d.file("none.nvk"); }, 2,
     nullptr, "无法读取", "LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES="},
    {"QuietRead", [](const TempDir &d) { return "read --port sim --quiet -o " + d.file("r.nvk"); },
     0, nullptr, nullptr, kShortRead.c_str(), nullptr, "progress"},
    {"ProgressWithoutATerminalIsOneLinePerTenth",
     [](const TempDir &d) { return "read --port sim -o " + d.file("r.nvk"); }, 0, nullptr,
     "progress 50% (", "LANG=C", nullptr, "progress 55%"},
};

// The generator turns the case's name into the end of the test's name, giving for instance
// Cases/CliTool.BehavesAsAUnixToolShould/QuietRead.
INSTANTIATE_TEST_SUITE_P(Cases, CliTool, testing::ValuesIn(kToolCases),
                         [](const testing::TestParamInfo<ToolCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CliTool, StandardStreamsCarryTheSameBytesAsFiles)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("file.nvk")).status, 0);
    // Here "-" sends the image to standard output. The byte comparison below would also catch any
    // message mixed into that stream.
    const RunResult piped = RunCli(dir, "new -o -");
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, ReadFile(dir.file("file.nvk")));
    // A table from standard input changes the file as the same table from a file does.
    RadioImage image = FreshImage();
    // The table has to come from an image other than the one in file.nvk. With equal tables the
    // last comparison would pass even if apply had stored nothing.
    image[0] = 0x25;
    WriteFile(dir.file("other.nvk"), std::string(image.begin(), image.end()));
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("other.nvk")).out);
    // This calls RunCli directly, so standard input needs its full path; the table cases above
    // give a bare name and have it completed.
    const RunResult applied =
        RunCli(dir, "apply - --into " + dir.file("file.nvk"), 0, {}, dir.file("table.txt"));
    ASSERT_EQ(applied.status, 0) << applied.err;
    // Dumping file.nvk again proves that the piped table reached the file, not merely that the
    // command ended with 0.
    EXPECT_EQ(RunCli(dir, "dump " + dir.file("file.nvk")).out, ReadFile(dir.file("table.txt")));
}

} // namespace

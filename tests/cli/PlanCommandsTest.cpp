// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli export-plan and apply-plan as a user runs them: the round trip through files and
// the standard streams, every refusal with its lines and exit 2 and the file left as it was, bad
// paths, --new and --keep-channels, and plans where a channel file is read (write, diff,
// settings); a plan written by hand programs a virtual radio on a real pseudo-terminal.
#include "../radio/ChildProcess.h"
#include "CliTestSupport.h"
#include "model/ModelTable.h"
#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace norvik;
using namespace norvik::test;

namespace {

const char *const kC = "LANG=C LC_ALL= LC_MESSAGES=";

// The scratch files: the demonstration plans of both radios as channel files, and their plans.
void MakeFiles(const TempDir &d)
{
    for (const auto &[model, name] :
         {std::pair{RadioModel::Norvik, "demo.nvk"}, std::pair{RadioModel::Nav, "demo.nvn"}}) {
        WriteFile(d.file(name), ImageBytes(DemoImage(model)));
        const RunResult r =
            RunCli(d, "export-plan " + d.file(name) + " -o " + d.file(std::string(name) + ".yaml"));
        ASSERT_EQ(r.status, 0) << r.err;
    }
}

// The README's examples of plans written by hand (its yaml blocks that begin with "model:"), in
// their order: norvik's first.
std::vector<std::string> ReadmePlans()
{
    std::vector<std::string> plans;
    const std::string readme = ReadFile(NORVIK_README);
    for (std::size_t at = readme.find("```yaml\n"); at != std::string::npos;
         at = readme.find("```yaml\n", at + 1)) {
        const std::size_t begin = at + 8;
        const std::size_t end = readme.find("```", begin);
        const std::string block = readme.substr(begin, end - begin);
        if (block.rfind("model:", 0) == 0)
            plans.push_back(block);
    }
    return plans;
}

} // namespace

TEST(CliPlans, ExportThenApplyGivesTheSameBytesThroughFilesAndStreams)
{
    TempDir d;
    MakeFiles(d);
    for (const char *name : {"demo.nvk", "demo.nvn"}) {
        const std::string file = d.file(name);
        const std::string plan = file + ".yaml";
        const std::string before = ReadFile(file);
        RunResult r = RunCli(d, "apply-plan " + plan + " --into " + file);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadFile(file), before);
        // Standard output, standard input, and --new of the plan's own model.
        r = RunCli(d, "export-plan - -o -", 0, {}, file);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, ReadFile(plan));
        r = RunCli(d, "apply-plan - --new --into " + d.file("new.bin"), 0, {}, plan);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(RunCli(d, "export-plan " + d.file("new.bin") + " -o -").out, ReadFile(plan));
        r = RunCli(d, "apply-plan " + plan + " --new --into -", 0, {}, "/dev/null",
                   d.file("stdout.bin"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(d.file("stdout.bin")), ReadFile(d.file("new.bin")));
    }
}

namespace {

struct RefusedCase
{
    const char *name;
    // Prepares the folder (MakeFiles' files are there) and gives the arguments.
    std::function<std::string(const TempDir &)> args;
    int status;
    const char *message;                // part of stderr
    const char *unchanged = "demo.nvk"; // a file that keeps its bytes
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliPlanRefusals : public testing::TestWithParam<RefusedCase>
{
};

std::string F(const TempDir &d, const char *name)
{
    return d.file(name);
}

// A plan file of the given text, named name.
std::string Plan(const TempDir &d, const char *name, const std::string &text)
{
    WriteFile(d.file(name), text);
    return d.file(name);
}

} // namespace

TEST_P(CliPlanRefusals, SayWhyAndLeaveTheFileAsItWas)
{
    const RefusedCase &c = GetParam();
    TempDir d;
    MakeFiles(d);
    const std::string args = c.args(d);
    const std::string before = *c.unchanged ? ReadFile(d.file(c.unchanged)) : "";
    const RunResult r = RunCli(d, args, 20, kC);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("norvik-cli: "), 0u) << r.err;
    if (*c.unchanged)
        EXPECT_EQ(ReadFile(d.file(c.unchanged)), before);
}

const RefusedCase kRefusedCases[] = {
    {"WhatCameOfItThenTheErrorLines",
     [](const TempDir &d) {
         return "apply-plan " +
                Plan(d, "bad.yaml",
                     "model: norvik\nformat: 1\nsettings:\n  squelch_level: 12\n  beep: YES\n") +
                " --into " + F(d, "demo.nvk");
     },
     2,
     "bad.yaml:4:18: squelch_level: Squelch Level: \"12\" is not one of its choices. Choose one "
     "from the list: 00 to 10.\n"},
    {"AllErrorsAreCounted",
     [](const TempDir &d) {
         return "apply-plan " +
                Plan(d, "bad.yaml",
                     "model: norvik\nformat: 1\nsettings:\n  squelch_level: 12\n  beep: YES\n") +
                " --into " + F(d, "demo.nvk");
     },
     2, "bad.yaml is not taken and nothing was done (2 errors):\n/"},
    {"InChinese",
     [](const TempDir &d) {
         return "--lang zh apply-plan " +
                Plan(d, "bad.yaml", "model: norvik\nformat: 1\nsettings:\n  beep: YES\n") +
                " --into " + F(d, "demo.nvk");
     },
     2, "bad.yaml:4:9: beep: 按键音：“YES”既不是“开”也不是“关”。"},
    {"ChineseSummary",
     [](const TempDir &d) {
         return "--lang zh apply-plan " +
                Plan(d, "bad.yaml", "model: norvik\nformat: 1\nsettings:\n  beep: YES\n") +
                " --into " + F(d, "demo.nvk");
     },
     2, "，未做任何操作（1 个错误）：\n/"},
    {"OtherModelsPlan",
     [](const TempDir &d) {
         return "apply-plan " + F(d, "demo.nvn.yaml") + " --into " + F(d, "demo.nvk");
     },
     2,
     "demo.nvn.yaml:3:8: model: this plan is for norvik-nav (model: nav), not for a norvik "
     "image"},
    {"OtherModelWithNew",
     [](const TempDir &d) {
         return "--model norvik apply-plan " + F(d, "demo.nvn.yaml") + " --new --into " +
                F(d, "x.nvk");
     },
     2, "this plan is for norvik-nav (model: nav)"},
    {"AList",
     [](const TempDir &d) {
         return "apply-plan " + Plan(d, "l.yaml", "- ch: 1\n") + " --into " + F(d, "demo.nvk");
     },
     2,
     "l.yaml:1:1: a plan is a mapping of keys (model:, format:, settings:, channels:), not a "
     "list"},
    {"AScalar",
     [](const TempDir &d) {
         return "apply-plan " + Plan(d, "s.yaml", "hello\n") + " --into " + F(d, "demo.nvk");
     },
     2,
     "s.yaml:1:1: a plan is a mapping of keys (model:, format:, settings:, channels:), not a "
     "single value"},
    {"Tabs",
     [](const TempDir &d) {
         return "apply-plan " +
                Plan(d, "t.yaml", "model: norvik\nformat: 1\nsettings:\n\tbeep: On\n") +
                " --into " + F(d, "demo.nvk");
     },
     2, "(a tab: YAML indents with blanks only)"},
    {"TenMegabytes",
     [](const TempDir &d) {
         return "apply-plan " +
                Plan(d, "big.yaml", "model: norvik\nformat: 1\n" + std::string(10 << 20, '#')) +
                " --into " + F(d, "demo.nvk");
     },
     2, "big.yaml"},
    {"UnknownKey",
     [](const TempDir &d) {
         return "apply-plan " +
                Plan(d, "k.yaml", "model: norvik\nformat: 1\nsettings:\n  squelch_levle: 3\n") +
                " --into " + F(d, "demo.nvk");
     },
     2, "k.yaml:4:3: squelch_levle: not a setting of this radio"},
    {"ControlCharactersEscaped",
     [](const TempDir &d) {
         return "apply-plan " +
                Plan(d, "c.yaml",
                     "model: norvik\nformat: 1\nchannels:\n  - {ch: 5, name: \"\\e[2J\"}\n") +
                " --into " + F(d, "demo.nvk");
     },
     2, "c.yaml:4:19: ch5.name: channel 5, Name: '\\x1B[2J'"},
    // Paths.
    {"MissingPlan",
     [](const TempDir &d) {
         return "apply-plan " + F(d, "none.yaml") + " --into " + F(d, "demo.nvk");
     },
     2, "No such file or directory"},
    {"PlanIsAFolder",
     [](const TempDir &d) {
         std::filesystem::create_directory(d.file("dir.yaml"));
         return "apply-plan " + F(d, "dir.yaml") + " --into " + F(d, "demo.nvk");
     },
     2, "it is a folder"},
    {"PlanIsAFifo",
     [](const TempDir &d) {
         EXPECT_EQ(::mkfifo(d.file("fifo.yaml").c_str(), 0600), 0);
         return "apply-plan " + F(d, "fifo.yaml") + " --into " + F(d, "demo.nvk");
     },
     2, "fifo.yaml"},
    {"PlanIsADevice",
     [](const TempDir &d) { return "apply-plan /dev/null --into " + F(d, "demo.nvk"); }, 2,
     "/dev/null"},
    {"PlanIsABrokenSymlink",
     [](const TempDir &d) {
         std::filesystem::create_symlink(d.file("gone.yaml"), d.file("link.yaml"));
         return "apply-plan " + F(d, "link.yaml") + " --into " + F(d, "demo.nvk");
     },
     2, "No such file or directory"},
    {"IntoMissing",
     [](const TempDir &d) {
         return "apply-plan " + F(d, "demo.nvk.yaml") + " --into " + F(d, "none.nvk");
     },
     2, "make one with norvik-cli new -o", ""},
    {"IntoAFolder",
     [](const TempDir &d) {
         std::filesystem::create_directory(d.file("dir.nvk"));
         return "apply-plan " + F(d, "demo.nvk.yaml") + " --into " + F(d, "dir.nvk");
     },
     2, "it is a folder"},
    {"IntoAFifo",
     [](const TempDir &d) {
         EXPECT_EQ(::mkfifo(d.file("fifo.nvk").c_str(), 0600), 0);
         return "apply-plan " + F(d, "demo.nvk.yaml") + " --into " + F(d, "fifo.nvk");
     },
     2, "fifo.nvk"},
    {"IntoADevice",
     [](const TempDir &d) {
         return "apply-plan " + F(d, "demo.nvk.yaml") + " --new --into /dev/null";
     },
     2, "/dev/null"},
    {"IntoAPlan",
     [](const TempDir &d) {
         return "apply-plan " + F(d, "demo.nvk.yaml") + " --new --into " + F(d, "demo.nvk.yaml");
     },
     2, "that is a plan's name; --into takes the channel file", "demo.nvk.yaml"},
    {"IntoAShortFile",
     [](const TempDir &d) {
         WriteFile(d.file("short.nvk"), "abc");
         return "apply-plan " + F(d, "demo.nvk.yaml") + " --into " + F(d, "short.nvk");
     },
     2, "short.nvk", "short.nvk"},
    {"BothStandardInput", [](const TempDir &) { return std::string("apply-plan - --into -"); }, 2,
     "the plan and --into cannot both be - (standard input)"},
    {"ExportFromAPlanFile",
     [](const TempDir &d) { return "export-plan " + F(d, "none.nvk") + " -o " + F(d, "p.yaml"); },
     2, "No such file or directory"},
    {"ExportIntoAFolder",
     [](const TempDir &d) {
         std::filesystem::create_directory(d.file("out.yaml"));
         return "export-plan " + F(d, "demo.nvk") + " -o " + F(d, "out.yaml");
     },
     2, "it is a folder"},
    {"NoInto", [](const TempDir &d) { return "apply-plan " + F(d, "demo.nvk.yaml"); }, 1, "--into"},
    // A plan where a channel file is read.
    {"WriteABadPlan",
     [](const TempDir &d) {
         return "write --port sim " +
                Plan(d, "w.yaml", "model: norvik\nformat: 1\nsettings:\n  roger: \"Loud\"\n");
     },
     2, "w.yaml:4:10: roger: "},
    {"ImportCsvIntoAPlan",
     [](const TempDir &d) {
         WriteFile(d.file("c.csv"), "Location,Frequency\n1,446.00625\n");
         return "import-csv " + F(d, "c.csv") + " --into " + F(d, "demo.nvk.yaml");
     },
     2, "is a plan; a file to change is a channel file (.nvk, .nvn)", "demo.nvk.yaml"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliPlanRefusals, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CliPlans, KeepChannelsAndNew)
{
    TempDir d;
    MakeFiles(d);
    const std::string plan = Plan(d, "one.yaml",
                                  "model: norvik\nformat: 1\nchannels:\n"
                                  "  - {ch: 3, rx_frequency: \"446.10000\"}\n");
    ASSERT_EQ(std::system(("cp " + d.file("demo.nvk") + " " + d.file("kept.nvk")).c_str()), 0);
    RunResult r = RunCli(d, "apply-plan --keep-channels " + plan + " --into " + d.file("kept.nvk"));
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunCli(d, "diff " + d.file("demo.nvk") + " " + d.file("kept.nvk"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "channel 3: Rx Frequency 446.03125 -> 446.10000\n");
    r = RunCli(d, "apply-plan " + plan + " --into " + d.file("demo.nvk"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dump = RunCli(d, "dump " + d.file("demo.nvk")).out;
    const std::vector<std::string> lines = Lines(dump);
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines[1], "1" + std::string(13, '\t'));
    EXPECT_EQ(lines[3].rfind("3\t446.10000\t446.03125\t", 0), 0u) << lines[3];
    // --new: a fresh image of the plan's model, whatever was in the file.
    r = RunCli(d, "apply-plan " + plan + " --new --into " + d.file("demo.nvk"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        Lines(RunCli(d, "dump " + d.file("demo.nvk")).out)[3],
        "3\t446.10000\t446.10000\tOFF\tOFF\tWide\tYes\tHigh\tDTMF\tON\tClose\tForward\tOff\t");
}

TEST(CliPlans, PlansWhereChannelFilesAreRead)
{
    TempDir d;
    MakeFiles(d);
    // diff in any mix, settings and dump of a plan.
    RunResult r = RunCli(d, "diff " + d.file("demo.nvk") + " " + d.file("demo.nvk.yaml"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "no differences\n");
    const std::string changed = Plan(d, "changed.yaml", [&] {
        std::string text = ReadFile(d.file("demo.nvk.yaml"));
        text.replace(text.find("squelch_level: \"05\""), 19, "squelch_level: \"03\"");
        return text;
    }());
    r = RunCli(d, "diff " + d.file("demo.nvk.yaml") + " " + changed);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "option: Squelch Level 05 -> 03\n");
    r = RunCli(d, "diff - " + changed, 0, {}, d.file("demo.nvk.yaml"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(RunCli(d, "settings " + d.file("demo.nvn.yaml")).out,
              RunCli(d, "settings " + d.file("demo.nvn")).out);
    EXPECT_EQ(RunCli(d, "dump " + d.file("demo.nvn.yaml")).out,
              RunCli(d, "dump " + d.file("demo.nvn")).out);
    r = RunCli(d, "diff " + d.file("demo.nvk.yaml") + " " + d.file("demo.nvn.yaml"));
    EXPECT_EQ(r.status, 2);
    // A plan names its model: --model is a check.
    r = RunCli(d, "--model nav settings " + d.file("demo.nvk.yaml"), 0, kC);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("this plan is for norvik (model: norvik)"), std::string::npos) << r.err;
    // write and clone take a plan as the virtual radio's memory too.
    r = RunCli(d, "write --port sim --sim-image " + d.file("demo.nvk.yaml") + " " +
                      d.file("demo.nvk.yaml"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sim: ok\n");
}

TEST(CliPlans, TheReadmesHandWrittenPlansAreTakenAndProgramAVirtualRadio)
{
    TempDir d;
    const std::vector<std::string> examples = ReadmePlans();
    ASSERT_EQ(examples.size(), 2u);
    // Each example is a plan of its model as it stands.
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const std::string path = Plan(d, "example.yaml", examples[i]);
        const RunResult r = RunCli(d, "apply-plan " + path + " --new --into " + d.file("x.bin"));
        EXPECT_EQ(r.status, 0) << r.err << examples[i];
        EXPECT_EQ(ReadFile(d.file("x.bin")).size(), i == 0 ? 4096u : 3168u);
    }
    const std::string plan = Plan(d, "fleet.yaml", examples.at(0));
    auto sim = Spawn({NORVIK_SIM_PATH, "--save", d.file("radio.nvk")});
    const std::string port = ReadLine(sim->out);
    ASSERT_EQ(port.rfind("/dev/pts/", 0), 0u) << port;
    RunResult r = RunCli(d, "-q write --port " + port + " " + plan, 120, kC);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, port + ": ok\n");
    r = RunCli(d, "-q read --port " + port + " -o " + d.file("back.nvk"), 120, kC);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string back = RunCli(d, "export-plan " + d.file("back.nvk") + " -o -").out;
    for (const char *line :
         {"\n  squelch_level: \"03\"\n", "\n  time_out_timer: 60\n",
          "\n  side_key_1_short_press: \"Vox ON/OFF\"\n", "\n  call_id: \"A17\"\n",
          "\n  - {ch: 1, rx_frequency: \"439.12500\", tx_frequency: \"431.52500\", rx_tone: "
          "\"OFF\", tx_tone: \"123.0\", width: \"Wide\", scan: \"Yes\", tx_power: \"High\", "
          "opt_signal: \"DTMF\", pttid: \"ON\", busy_lock: \"Close\", repeat_invert: "
          "\"Forward\", scram: \"Off\", name: \"RPT-A\"}\n",
          "\n  - {ch: 2, rx_frequency: \"446.00625\", tx_frequency: \"446.00625\", rx_tone: "
          "\"D023N\", tx_tone: \"D023N\", width: \"Narrow\", scan: \"Yes\", tx_power: \"High\", "
          "opt_signal: \"DTMF\", pttid: \"ON\", busy_lock: \"Close\", repeat_invert: "
          "\"Forward\", scram: \"Off\", name: \"PMR-1\"}\nchannels"})
        EXPECT_NE((back + "channels").find(line), std::string::npos) << line << "\n" << back;
    // Exactly the two channels of the plan: the radio's demonstration channels are gone.
    EXPECT_EQ(back.find("ch: 3,"), std::string::npos) << back;
}

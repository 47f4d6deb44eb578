// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli's fleet commands without radios on the line: write --roster --dry-run over a
// channel file and over a plan, the log of the built-in virtual radio's writes and the log
// command, a log that cannot be written, and every bad path given to --roster, --log,
// --only-failed and log --log: a clear message, no radio touched, no byte changed.
#include "CliTestSupport.h"
#include "ShortTransfers.h"

#include "plan/Plan.h"
#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace norvik;
using namespace norvik::test;

namespace {

namespace fs = std::filesystem;

const std::string kLogHeader = "time,program,version,port,usb_serial,by_id,model,firmware,"
                               "unit_values,image_sha256,backup,verify,outcome\r\n";

// The scratch folder with plan.nvk (the demonstration plan) and plan.yaml (the same as text).
void MakePlans(const TempDir &dir)
{
    const std::vector<std::uint8_t> plan = DemoImage(RadioModel::Norvik);
    WriteFile(dir.file("plan.nvk"), ImageBytes(plan));
    WriteFile(dir.file("plan.yaml"), ExportPlan(RadioModel::Norvik, plan));
}

} // namespace

TEST(CliRoster, DryRunPrintsWhatEachRadioGetsBeyondThePlanTouchingNoPort)
{
    TempDir dir;
    MakePlans(dir);
    WriteFile(dir.file("roster.csv"), "port,id,ch2.name\r\n"
                                      "/dev/ttyUSB0,2001+,\r\n"
                                      "/dev/ttyUSB1,,DESK-3\r\n"
                                      "COM3,2100,\r\n");
    const std::string expected = "/dev/ttyUSB0 (id 2001):\n"
                                 "  option: ID (empty) -> 2001\n"
                                 "/dev/ttyUSB1 (id 2002):\n"
                                 "  channel 2: Name PMR-2 -> DESK-3\n"
                                 "  option: ID (empty) -> 2002\n"
                                 "COM3 (id 2100):\n"
                                 "  option: ID (empty) -> 2100\n";
    for (const char *plan : {"plan.nvk", "plan.yaml"}) {
        const RunResult r = RunCli(dir, "write --roster " + dir.file("roster.csv") + " --dry-run " +
                                            dir.file(plan));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << plan;
        EXPECT_EQ(r.err, "") << plan;
    }
    EXPECT_FALSE(fs::exists(dir.file("xdg-data/Norvik/programming-log.csv")))
        << "a dry run programs nothing and logs nothing";
    // The ports' options go with a roster only, and a roster names the ports.
    const std::string plan = dir.file("plan.nvk");
    for (const auto &[args, message] :
         {std::pair{"write --port sim --roster " + dir.file("roster.csv") + " " + plan,
                    "--port and --roster cannot be given together"},
          std::pair{"write --port sim --dry-run " + plan, "go with --roster"},
          std::pair{"write --port sim --only-failed x.csv " + plan, "go with --roster"},
          std::pair{"write " + plan, "--port is required"},
          std::pair{"write --roster " + dir.file("roster.csv"), "FILE is required"}}) {
        const RunResult r = RunCli(dir, args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(CliLog, EveryWriteAndCloneLogsALineAndLogListsThem)
{
    TempDir dir;
    MakePlans(dir);
    WriteFile(dir.file("roster.csv"), "port,id,call_id\nsim,2001,C1\n");
    const std::string log = dir.file("xdg-data/Norvik/programming-log.csv");
    ASSERT_EQ(
        RunCli(dir,
               "-q write --roster " + dir.file("roster.csv") + " --verify " + dir.file("plan.yaml"),
               0, kShortTransfers)
            .out,
        "sim (id 2001): ok\n");
    ASSERT_EQ(RunCli(dir, "-q write --port sim " + dir.file("plan.nvk"), 0, kShortTransfers).status,
              0);
    ASSERT_EQ(RunCli(dir, "-q clone --from sim --to sim").status, 1) << "a port once";
    const RunResult clone = RunCli(
        dir, "-q --lang zh clone --from sim --to " + dir.file("plan.nvk"), 0, kShortTransfers);
    EXPECT_EQ(clone.status, 3) << clone.err;
    const std::string text = ReadFile(log);
    ASSERT_EQ(text.rfind(kLogHeader, 0), 0u) << text;
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_NE(lines[1].find(",norvik-cli,"), std::string::npos);
    EXPECT_NE(lines[1].find(",sim,,,norvik,55,id=2001;call_id=C1,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(",ok,ok\r"), std::string::npos) << "verify, outcome: " << lines[1];
    EXPECT_NE(lines[2].find(",sim,,,norvik,55,,"), std::string::npos) << lines[2];
    // The clone's failed radio: its message, in the command's language.
    EXPECT_NE(lines[3].find(dir.file("plan.nvk") + ",,,norvik,,,"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find(",failed: "), std::string::npos) << lines[3];

    const RunResult all = RunCli(dir, "log");
    EXPECT_EQ(all.status, 0) << all.err;
    ASSERT_EQ(Lines(all.out).size(), 3u) << all.out;
    EXPECT_NE(all.out.find("  sim  norvik-cli "), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("  firmware 55  id=2001 call_id=C1  sha256 "), std::string::npos)
        << all.out;
    const RunResult byId = RunCli(dir, "log --id 2001");
    EXPECT_EQ(Lines(byId.out).size(), 1u) << byId.out;
    EXPECT_NE(byId.out.find("verify ok  ok\n"), std::string::npos) << byId.out;
    const RunResult byPort = RunCli(dir, "log --port " + dir.file("plan.nvk"));
    EXPECT_EQ(Lines(byPort.out).size(), 1u) << byPort.out;
    const RunResult none = RunCli(dir, "log --port COM9 --id 7");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no line of the programming log"), std::string::npos) << none.err;
}

TEST(CliLog, ALogThatCannotBeWrittenIsAWarningNotAFailure)
{
    TempDir dir;
    MakePlans(dir);
    // The data folder is a file: no log can be made there.
    WriteFile(dir.file("not-a-folder"), "x");
    const RunResult r = RunCli(dir, "-q write --port sim " + dir.file("plan.nvk"), 0,
                               kShortTransfers + " XDG_DATA_HOME=" + dir.file("not-a-folder"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sim: ok\n");
    EXPECT_NE(r.err.find("norvik-cli: warning: the programming log " + dir.file("not-a-folder") +
                         "/Norvik/programming-log.csv was not written (Not a directory), so this "
                         "programming is not recorded there"),
              std::string::npos)
        << r.err;
    const RunResult noHome =
        RunCli(dir, "-q write --port sim " + dir.file("plan.nvk"), 0, "HOME= XDG_DATA_HOME=");
    EXPECT_EQ(noHome.status, 0) << noHome.err;
    EXPECT_NE(noHome.err.find("warning: no data folder for the programming log"), std::string::npos)
        << noHome.err;
}

namespace {

struct FleetPathCase
{
    const char *name;
    // Prepares the scratch folder (plan.nvk, plan.yaml, roster.csv with one radio on sim and
    // log.csv, a log) and returns the command's arguments.
    std::function<std::string(const TempDir &)> args;
    int status;
    const char *message;        // part of stderr
    const char *unchanged = ""; // a file that must keep its bytes
};

void PrintTo(const FleetPathCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string Fifo(const TempDir &dir, const char *name)
{
    EXPECT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0);
    return dir.file(name);
}

std::string Folder(const TempDir &dir, const char *name)
{
    fs::create_directory(dir.file(name));
    return dir.file(name);
}

std::string Huge(const TempDir &dir, const char *name)
{
    WriteFile(dir.file(name), "port,id\n");
    EXPECT_EQ(::truncate(dir.file(name).c_str(), off_t(1) << 30), 0);
    return dir.file(name);
}

std::string Garbage(const TempDir &dir, const char *name)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char((i * 131 + 7) % 256);
    WriteFile(dir.file(name), bytes);
    return dir.file(name);
}

std::string Link(const TempDir &dir, const char *name, const std::string &to)
{
    fs::create_symlink(to, dir.file(name));
    return dir.file(name);
}

std::string Write(const TempDir &d)
{
    return "write --roster " + d.file("roster.csv") + " " + d.file("plan.nvk");
}

class CliFleetPaths : public testing::TestWithParam<FleetPathCase>
{
};

TEST_P(CliFleetPaths, AreRefusedWithAClearMessageAndNothingTouched)
{
    const FleetPathCase &c = GetParam();
    TempDir dir;
    MakePlans(dir);
    WriteFile(dir.file("roster.csv"), "port,id\nsim,2001\n");
    WriteFile(dir.file("log.csv"), kLogHeader);
    const std::string args = c.args(dir);
    const std::string before = *c.unchanged ? ReadFile(dir.file(c.unchanged)) : std::string();
    const std::string logBefore = ReadFile(dir.file("log.csv"));
    const RunResult r = RunCli(dir, args, 20);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("norvik-cli: "), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("progress"), std::string::npos) << "a radio was written: " << r.err;
    if (*c.unchanged)
        EXPECT_EQ(ReadFile(dir.file(c.unchanged)), before);
    EXPECT_EQ(ReadFile(dir.file("log.csv")), logBefore);
    EXPECT_FALSE(fs::exists(dir.file("xdg-data/Norvik/programming-log.csv")));
}

const FleetPathCase kFleetPathCases[] = {
    // The roster.
    {"RosterMissing",
     [](const TempDir &d) {
         return "write --roster " + d.file("none.csv") + " " + d.file("plan.nvk");
     },
     2, "cannot read "},
    {"RosterAFolder",
     [](const TempDir &d) {
         return "write --roster " + Folder(d, "adir") + " " + d.file("plan.nvk");
     },
     2, "it is a folder, not a file"},
    {"RosterAFifo",
     [](const TempDir &d) {
         return "write --roster " + Fifo(d, "fifo") + " " + d.file("plan.nvk");
     },
     2, "it is a named pipe (FIFO), not a file"},
    {"RosterADevice",
     [](const TempDir &d) { return "write --roster /dev/zero " + d.file("plan.nvk"); }, 2,
     "it is a device, not a file"},
    {"RosterADanglingLink",
     [](const TempDir &d) {
         return "write --roster " + Link(d, "link.csv", d.file("gone.csv")) + " " +
                d.file("plan.nvk");
     },
     2, "No such file or directory"},
    {"RosterHuge",
     [](const TempDir &d) {
         return "write --roster " + Huge(d, "huge.csv") + " " + d.file("plan.nvk");
     },
     2, "it holds more than 4194304 bytes"},
    {"RosterGarbage",
     [](const TempDir &d) {
         return "write --roster " + Garbage(d, "garbage.csv") + " " + d.file("plan.nvk");
     },
     2, "no radio was programmed; mend the roster and run again", "garbage.csv"},
    {"RosterEmptyName", [](const TempDir &d) { return "write --roster '' " + d.file("plan.nvk"); },
     1, "a roster file is needed"},
    // The plan or file the roster's radios get.
    {"PlanMissing",
     [](const TempDir &d) {
         return "write --roster " + d.file("roster.csv") + " " + d.file("x.yaml");
     },
     2, "cannot read "},
    {"PlanAFifo",
     [](const TempDir &d) {
         fs::rename(Fifo(d, "fifo"), d.file("fifo.yaml"));
         return "write --roster " + d.file("roster.csv") + " " + d.file("fifo.yaml");
     },
     2, "named pipe"},
    {"PlanGarbage",
     [](const TempDir &d) {
         fs::rename(Garbage(d, "g"), d.file("garbage.yaml"));
         return "write --roster " + d.file("roster.csv") + " " + d.file("garbage.yaml");
     },
     2, "garbage.yaml"},
    // The log a write appends to.
    {"LogAFolder", [](const TempDir &d) { return Write(d) + " --log " + Folder(d, "adir"); }, 2,
     "cannot be written (it is a folder, not a file): no radio was programmed"},
    {"LogAFifo", [](const TempDir &d) { return Write(d) + " --log " + Fifo(d, "fifo"); }, 2,
     "cannot be written (it is a named pipe (FIFO), not a file)"},
    {"LogADevice", [](const TempDir &d) { return Write(d) + " --log /dev/null"; }, 2,
     "cannot be written (it is a device, not a file)"},
    {"LogInAMissingFolder",
     [](const TempDir &d) { return Write(d) + " --log " + d.file("missing/log.csv"); }, 2,
     "cannot be written (No such file or directory)"},
    {"LogAChannelFile", [](const TempDir &d) { return Write(d) + " --log " + d.file("plan.nvk"); },
     2, "is not a programming log", "plan.nvk"},
    {"LogGarbage",
     [](const TempDir &d) { return Write(d) + " --log " + Garbage(d, "garbage.csv"); }, 2,
     "is not a programming log", "garbage.csv"},
    {"LogHuge", [](const TempDir &d) { return Write(d) + " --log " + Huge(d, "huge.csv"); }, 2,
     "is not a programming log"},
    {"LogOfAPlainWriteAFolder",
     [](const TempDir &d) {
         return "write --port sim --log " + Folder(d, "adir") + " " + d.file("plan.nvk");
     },
     2, "cannot be written"},
    {"LogOfACloneAFifo",
     [](const TempDir &d) { return "clone --from sim --to sim2 --log " + Fifo(d, "fifo"); }, 2,
     "cannot be written"},
    // The log --only-failed reads.
    {"OnlyFailedMissing",
     [](const TempDir &d) { return Write(d) + " --only-failed " + d.file("none.csv"); }, 2,
     "cannot read "},
    {"OnlyFailedAFifo",
     [](const TempDir &d) { return Write(d) + " --only-failed " + Fifo(d, "f"); }, 2, "named pipe"},
    {"OnlyFailedADevice", [](const TempDir &d) { return Write(d) + " --only-failed /dev/zero"; }, 2,
     "it is a device, not a file"},
    {"OnlyFailedAChannelFile",
     [](const TempDir &d) { return Write(d) + " --only-failed " + d.file("plan.nvk"); }, 2,
     "is not a programming log: its first line is not the log's column names"},
    {"OnlyFailedADamagedLog",
     [](const TempDir &d) {
         WriteFile(d.file("damaged.csv"), kLogHeader + "2027-01-04T22:17:01Z,norvik-cli\r\n");
         return Write(d) + " --only-failed " + d.file("damaged.csv");
     },
     2, "damaged.csv:2: this line of the programming log is damaged (2 fields, 13 wanted)"},
    // log --log.
    {"ListAFolder", [](const TempDir &d) { return "log --log " + Folder(d, "adir"); }, 2,
     "it is a folder, not a file"},
    {"ListAFifo", [](const TempDir &d) { return "log --log " + Fifo(d, "fifo"); }, 2, "named pipe"},
    {"ListADevice", [](const TempDir &) { return std::string("log --log /dev/zero"); }, 2,
     "it is a device, not a file"},
    {"ListGarbage", [](const TempDir &d) { return "log --log " + Garbage(d, "g.csv"); }, 2,
     "is not a programming log"},
    {"ListHuge",
     [](const TempDir &d) {
         WriteFile(d.file("huge.csv"), kLogHeader);
         EXPECT_EQ(::truncate(d.file("huge.csv").c_str(), off_t(1) << 30), 0);
         return "log --log " + d.file("huge.csv");
     },
     2, "it holds more than"},
    {"ListEmptyName", [](const TempDir &) { return std::string("log --log ''"); }, 1,
     "a file name is needed for the log"},
};

INSTANTIATE_TEST_SUITE_P(BadPaths, CliFleetPaths, testing::ValuesIn(kFleetPathCases),
                         [](const testing::TestParamInfo<FleetPathCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

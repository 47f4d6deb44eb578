// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli given bad paths: nothing but a plain file is written or read, a file a command
// changes must be exactly one image, bad output paths are found before a transfer, port names
// never throw, and every refusal is exit 2 (1 for usage) with a message naming the path.
#include "CliTestSupport.h"

#include "image/RadioImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace norvik;
using namespace norvik::test;

namespace {

namespace fs = std::filesystem;

bool IsRoot()
{
    return ::geteuid() == 0;
}

struct PathCase
{
    const char *name;
    // Prepares the scratch folder (fresh.nvk, a fresh image, and table.txt, its dump, are
    // there) and returns the command's arguments.
    std::function<std::string(const TempDir &)> args;
    int status;
    const char *message;        // part of stderr
    const char *unchanged = ""; // a file that must keep its bytes (made by args)
    bool noTransfer = false;    // refused before any byte went to the radio
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string Fifo(const TempDir &dir, const char *name)
{
    EXPECT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0);
    return dir.file(name);
}

class CliPaths : public testing::TestWithParam<PathCase>
{
};

TEST_P(CliPaths, AreRefusedWithTheRealReasonAndNothingTouched)
{
    const PathCase &c = GetParam();
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("fresh.nvk")).out);
    const std::string args = c.args(dir);
    std::string before;
    if (*c.unchanged)
        before = ReadFile(dir.file(c.unchanged));
    // A FIFO must never block the program: the time limit turns a hang into a failure.
    const RunResult r = RunCli(dir, args, 20);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.status >= 2) {
        EXPECT_EQ(r.err.find("norvik-cli: "), 0u) << r.err;
    }
    if (*c.unchanged) {
        EXPECT_EQ(ReadFile(dir.file(c.unchanged)), before);
    }
    if (c.noTransfer) {
        EXPECT_EQ(r.err.find("progress"), std::string::npos) << r.err;
    }
}

const PathCase kPathCases[] = {
    // Output that is not a plain file.
    {"ReadIntoAFifo", [](const TempDir &d) { return "read --port sim -o " + Fifo(d, "fifo"); }, 2,
     "is a named pipe (FIFO), not a file", "", true},
    {"ReadIntoAFolder",
     [](const TempDir &d) {
         fs::create_directory(d.file("adir"));
         return "read --port sim -o " + d.file("adir");
     },
     2, "it is a folder", "", true},
    {"ReadIntoAMissingFolder",
     [](const TempDir &d) { return "read --port sim -o " + d.file("missing/x.nvk"); }, 2,
     "No such file or directory", "", true},
    {"ReadIntoNoName", [](const TempDir &) { return std::string("read --port sim -o ''"); }, 2,
     "no file name was given", "", true},
    {"NewOverADeviceNode",
     [](const TempDir &d) {
         // Root can make a node of its own; anyone else meets /dev/null, which is as good.
         if (!IsRoot())
             return std::string("new -o /dev/null");
         EXPECT_EQ(::mknod(d.file("mynull").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return "new -o " + d.file("mynull");
     },
     2, "it is a device, not a file"},
    {"ApplyIntoAFifo",
     [](const TempDir &d) { return "apply " + d.file("table.txt") + " --into " + Fifo(d, "fifo"); },
     2, "named pipe"},
    // Files a command changes must be exactly one image.
    {"ApplyIntoALongerFile",
     [](const TempDir &d) {
         WriteFile(d.file("long.nvk"), ReadFile(d.file("fresh.nvk")) + "x");
         return "apply " + d.file("table.txt") + " --into " + d.file("long.nvk");
     },
     2, "holds 4097 bytes, a channel file of this radio holds exactly 4096", "long.nvk"},
    {"ApplyATableIntoItself",
     [](const TempDir &d) {
         return "apply " + d.file("table.txt") + " --into " + d.file("table.txt");
     },
     2, "a channel file of this radio holds", "table.txt"},
    {"ApplyIntoASparseLargeFile",
     [](const TempDir &d) {
         WriteFile(d.file("sparse.nvk"), ReadFile(d.file("fresh.nvk")));
         EXPECT_EQ(::truncate(d.file("sparse.nvk").c_str(), off_t(2ull << 30)), 0);
         return "apply " + d.file("table.txt") + " --into " + d.file("sparse.nvk");
     },
     2, "holds 2147483648 bytes"},
    // Reading: anything but a plain file is refused before it is opened.
    {"DumpAFifo", [](const TempDir &d) { return "dump " + Fifo(d, "fifo"); }, 2, "named pipe"},
    {"SettingsOfAFifo", [](const TempDir &d) { return "settings " + Fifo(d, "fifo"); }, 2,
     "named pipe"},
    {"SimImageFromAFifo",
     [](const TempDir &d) {
         return "read --port sim --sim-image " + Fifo(d, "fifo") + " -o " + d.file("x.nvk");
     },
     2, "named pipe", "", true},
    {"WriteFromDevZero", [](const TempDir &) { return std::string("write --port sim /dev/zero"); },
     2, "it is a device, not a file", "", true},
    {"DumpAFolder",
     [](const TempDir &d) {
         fs::create_directory(d.file("adir"));
         return "dump " + d.file("adir");
     },
     2, "cannot read "},
    {"DumpProcSelfMem", [](const TempDir &) { return std::string("dump /proc/self/mem"); }, 2,
     "Input/output error"},
    {"ApplyATableThatIsAFifo",
     [](const TempDir &d) { return "apply " + Fifo(d, "fifo") + " --into " + d.file("fresh.nvk"); },
     2, "named pipe", "fresh.nvk"},
    {"DumpASparseLargeFile",
     [](const TempDir &d) {
         WriteFile(d.file("sparse.nvk"), ReadFile(d.file("fresh.nvk")));
         EXPECT_EQ(::truncate(d.file("sparse.nvk").c_str(), off_t(5ull << 30)), 0);
         return "dump " + d.file("sparse.nvk");
     },
     0, ""},
    // Port names.
    {"LongComName",
     [](const TempDir &d) { return "read --port COM99999999999999999999 -o " + d.file("x.nvk"); },
     3, "/dev/ttyS99999999999999999998: No such file or directory"},
    {"EmptyPortName", [](const TempDir &d) { return "read --port '' -o " + d.file("x.nvk"); }, 1,
     "a port name is needed"},
    {"PortIsAFile",
     [](const TempDir &d) {
         return "write --port " + d.file("fresh.nvk") + " " + d.file("fresh.nvk");
     },
     3, ": not a serial device"},
};

INSTANTIATE_TEST_SUITE_P(BadPaths, CliPaths, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase> &info) {
                             return std::string(info.param.name);
                         });

// A file of the longest name the system takes (255 bytes on Linux) is written like any other:
// the temporary file beside it is named to fit, and nothing is left behind.
struct LongNameCase
{
    const char *name;
    const char *extension;
    // The command for the long name (a path in the scratch folder, which holds fresh.nvk,
    // table.txt and plan.csv); prepares what it needs.
    std::function<std::string(const TempDir &, const std::string &)> args;
};

void PrintTo(const LongNameCase &c, std::ostream *os)
{
    *os << c.name;
}

// A name of exactly 255 bytes ending in extension; wide: of three-byte characters.
std::string LongName(const char *extension, bool wide)
{
    const std::string tail = std::string(".") + extension;
    std::string name;
    while (wide && name.size() + 3 + tail.size() <= 255)
        name += "频";
    name += std::string(255 - tail.size() - name.size(), 'x');
    return name + tail;
}

class CliLongNames : public testing::TestWithParam<std::tuple<LongNameCase, bool>>
{
};

TEST_P(CliLongNames, AreWrittenAndLeaveNoTemporaryFile)
{
    const auto &[c, wide] = GetParam();
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("fresh.nvk")).out);
    WriteFile(dir.file("plan.csv"),
              "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
              "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
              "1,CH1,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,High,\n");
    const std::string name = LongName(c.extension, wide);
    ASSERT_EQ(name.size(), 255u);
    const std::string target = dir.file(name);
    const RunResult r = RunCli(dir, c.args(dir, "'" + target + "'"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_GT(fs::file_size(target), 0u);
    for (const auto &entry : fs::directory_iterator(dir.file(""))) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(file.find(".tmp") == std::string::npos) << "left behind: " << file;
    }
}

const LongNameCase kLongNameCases[] = {
    {"New", "nvk", [](const TempDir &, const std::string &t) { return "new -o " + t; }},
    {"Read", "nvk",
     [](const TempDir &, const std::string &t) { return "read --port sim -q -o " + t; }},
    {"Apply", "nvk",
     [](const TempDir &d, const std::string &t) {
         fs::copy_file(d.file("fresh.nvk"), t.substr(1, t.size() - 2));
         return "apply " + d.file("table.txt") + " --into " + t;
     }},
    {"ImportCsv", "nvk",
     [](const TempDir &d, const std::string &t) {
         fs::copy_file(d.file("fresh.nvk"), t.substr(1, t.size() - 2));
         return "import-csv " + d.file("plan.csv") + " --into " + t;
     }},
    {"ExportCsv", "csv",
     [](const TempDir &d, const std::string &t) {
         return "export-csv " + d.file("fresh.nvk") + " -o " + t;
     }},
    {"Report", "pdf",
     [](const TempDir &d, const std::string &t) {
         return "report " + d.file("fresh.nvk") + " -o " + t;
     }},
};

INSTANTIATE_TEST_SUITE_P(Longest, CliLongNames,
                         testing::Combine(testing::ValuesIn(kLongNameCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<LongNameCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Chinese" : "Latin");
                         });

// The old fixed temporary name, planted as a link to a victim: the victim keeps its bytes and
// the channel file stays a plain file.
TEST(CliWrites, PlantedTemporaryNameIsNeverFollowed)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("tgt.nvk")).status, 0);
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("tgt.nvk")).out);
    WriteFile(dir.file("victim.txt"), "victim");
    fs::create_symlink(dir.file("victim.txt"), dir.file("tgt.nvk.tmp-norvik"));
    const RunResult r =
        RunCli(dir, "apply " + dir.file("table.txt") + " --into " + dir.file("tgt.nvk"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.file("victim.txt")), "victim");
    EXPECT_FALSE(fs::is_symlink(dir.file("tgt.nvk")));
    EXPECT_EQ(fs::file_size(dir.file("tgt.nvk")), 4096u);
}

// A symlinked channel file is written through and stays a link; the file keeps its mode.
TEST(CliWrites, SymlinkedTargetIsWrittenThroughAndKeepsItsMode)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("real.nvk")).status, 0);
    ::chmod(dir.file("real.nvk").c_str(), 0600);
    fs::create_symlink("real.nvk", dir.file("link.nvk"));
    RadioImage image = FreshImage();
    image[0] = 0x25;
    WriteFile(dir.file("other.nvk"), ImageBytes(image));
    WriteFile(dir.file("table.txt"), RunCli(dir, "dump " + dir.file("other.nvk")).out);
    const RunResult r =
        RunCli(dir, "apply " + dir.file("table.txt") + " --into " + dir.file("link.nvk"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.file("link.nvk")));
    EXPECT_EQ(RunCli(dir, "dump " + dir.file("real.nvk")).out, ReadFile(dir.file("table.txt")));
    struct stat st = {};
    ASSERT_EQ(::stat(dir.file("real.nvk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Nothing else was left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir.file("")))
        ++entries;
    EXPECT_EQ(entries, 6); // real, link, other, table, and the runner's stdout and stderr
}

} // namespace

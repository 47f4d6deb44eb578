// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli keeps the conventions scripts and users rely on: one result line per radio, a blank
// channel line clears the channel, diff's exit status as diff(1)'s, "-" for standard input
// wherever one file is read, the command line's own messages named and in --lang, the model
// taken from the file, a missing file to change says how to make one, and text in the locale's
// charset both ways.
#include "../radio/ChildProcess.h"
#include "CliTestSupport.h"
#include "ShortTransfers.h"
#include "model/ModelTable.h"
#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iconv.h>

using namespace norvik::test;

namespace {

const char *const kC = "LANG=C LC_ALL= LC_MESSAGES=";
// The same with the short transfers, for reads that are not the subject.
const std::string kCShort = std::string(kC) + " " + kShortTransfers;

// text converted between charsets with the C library's iconv.
std::string Convert(const std::string &text, const char *from, const char *to)
{
    iconv_t cd = ::iconv_open(to, from);
    EXPECT_NE(cd, iconv_t(-1)) << from << " -> " << to;
    std::string in = text;
    std::string out(text.size() * 4 + 16, '\0');
    char *ip = in.data();
    char *op = out.data();
    std::size_t il = in.size(), ol = out.size();
    EXPECT_NE(::iconv(cd, &ip, &il, &op, &ol), std::size_t(-1));
    ::iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

// The scratch folder of a case: fresh and demonstration-plan files of both radios, their
// tables in both languages and a few tables and CSV files in other charsets.
void MakeFiles(const TempDir &d)
{
    ASSERT_EQ(RunCli(d, "new -o " + d.file("fresh.nvk")).status, 0);
    ASSERT_EQ(RunCli(d, "--model nav new -o " + d.file("fresh.nvn")).status, 0);
    // The virtual radio's demonstration plan, as a read of it gives the channels and options.
    for (const auto &[model, name] : {std::pair{norvik::RadioModel::Norvik, "plan.nvk"},
                                      std::pair{norvik::RadioModel::Nav, "plan.nvn"}}) {
        const std::vector<std::uint8_t> image = norvik::DemoImage(model);
        WriteFile(d.file(name), std::string(image.begin(), image.end()));
    }
    for (const char *lang : {"en", "zh"}) {
        for (const char *name : {"fresh.nvk", "fresh.nvn", "plan.nvk", "plan.nvn"}) {
            const RunResult r =
                RunCli(d, std::string("--lang ") + lang + " dump " + d.file(name), 0, kC);
            ASSERT_EQ(r.status, 0) << r.err;
            WriteFile(d.file(std::string(name) + "." + lang + ".txt"), r.out);
        }
    }
    // The plan with channel 1's line as dump prints an unused channel.
    std::string plan = ReadFile(d.file("plan.nvk.en.txt"));
    const std::size_t first = plan.find("\n1\t") + 1;
    plan.replace(first, plan.find('\n', first) - first, "1" + std::string(13, '\t'));
    WriteFile(d.file("plan-without-1.txt"), plan);

    const std::string zh = ReadFile(d.file("plan.nvk.zh.txt"));
    WriteFile(d.file("gb.txt"), Convert(zh, "UTF-8", "GB18030"));
    WriteFile(d.file("bom.txt"), "\xEF\xBB\xBF" + zh);
    WriteFile(d.file("utf16.txt"), "\xFF\xFE" + Convert(zh, "UTF-8", "UTF-16LE"));
    const std::string csv = "Location,Name,Frequency,Duplex,Offset,Tone,Mode,Power,BusyLock\n"
                            "1,GB,446.006250,,0.000000,,NFM,Low,载波\n";
    WriteFile(d.file("gb.csv"), Convert(csv, "UTF-8", "GB18030"));
    WriteFile(d.file("zh.csv"), csv);
}

struct ConventionCase
{
    const char *name;
    std::function<std::string(const TempDir &)> args;
    int status;
    std::string out; // part of stdout ("" checks nothing)
    std::string err; // part of stderr
    const char *environment = kC;
    const char *input = nullptr; // standard input, a file of the scratch folder
    // Checks the files afterwards, when set.
    std::function<void(const TempDir &)> after = {};
};

void PrintTo(const ConventionCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliConventions : public testing::TestWithParam<ConventionCase>
{
};

// The files are made once and copied for each case.
const TempDir &Originals()
{
    static const TempDir dir;
    static const bool made = (MakeFiles(dir), true);
    (void)made;
    return dir;
}

TEST_P(CliConventions, Hold)
{
    const ConventionCase &c = GetParam();
    TempDir dir;
    for (const auto &entry : std::filesystem::directory_iterator(Originals().file(""))) {
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir.file(entry.path().filename().string()));
    }
    const RunResult r = RunCli(dir, c.args(dir), 60, c.environment,
                               c.input ? dir.file(c.input) : std::string("/dev/null"));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 600);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    if (c.after)
        c.after(dir);
}

std::string F(const TempDir &d, const char *name)
{
    return d.file(name);
}

// The dump of a file in English equals the text file expected.
std::function<void(const TempDir &)> DumpIs(const char *file, const char *expected)
{
    return [=](const TempDir &d) {
        EXPECT_EQ(RunCli(d, "--lang en dump " + d.file(file)).out, ReadFile(d.file(expected)));
    };
}

std::function<void(const TempDir &)> Unchanged(const char *file, const char *table)
{
    return DumpIs(file, table);
}

const ConventionCase kCases[] = {
    // A line as dump prints an unused channel clears a channel in use: a fresh file's table
    // applied over the demonstration plan clears every channel, of both radios, in both
    // languages.
    {"FreshTableClearsThePlan",
     [](const TempDir &d) {
         return "apply " + F(d, "fresh.nvk.en.txt") + " --into " + F(d, "plan.nvk");
     },
     0, "", "", kC, nullptr, DumpIs("plan.nvk", "fresh.nvk.en.txt")},
    {"FreshChineseTableClearsThePlan",
     [](const TempDir &d) {
         return "--lang zh apply " + F(d, "fresh.nvk.zh.txt") + " --into " + F(d, "plan.nvk");
     },
     0, "", "", kC, nullptr, DumpIs("plan.nvk", "fresh.nvk.en.txt")},
    {"FreshNavTableClearsTheNavPlan",
     [](const TempDir &d) {
         return "apply " + F(d, "fresh.nvn.en.txt") + " --into " + F(d, "plan.nvn");
     },
     0, "", "", kC, nullptr, DumpIs("plan.nvn", "fresh.nvn.en.txt")},
    {"OneBlankLineClearsOneChannel",
     [](const TempDir &d) {
         return "apply " + F(d, "plan-without-1.txt") + " --into " + F(d, "plan.nvk");
     },
     0, "", "", kC, nullptr, DumpIs("plan.nvk", "plan-without-1.txt")},

    // diff's exit status: 0 the same, 1 different, 2 trouble (usage errors too).
    {"DiffSame",
     [](const TempDir &d) { return "diff " + F(d, "plan.nvk") + " " + F(d, "plan.nvk"); }, 0,
     "no differences\n"},
    {"DiffDifferent",
     [](const TempDir &d) { return "diff " + F(d, "fresh.nvk") + " " + F(d, "plan.nvk"); }, 1,
     "channel 1: Rx Frequency (empty) -> "},
    {"DiffDifferentChinese",
     [](const TempDir &d) {
         return "--lang zh diff " + F(d, "fresh.nvn") + " " + F(d, "plan.nvn");
     },
     1, "频道 1："},
    {"DiffMissingFile",
     [](const TempDir &d) { return "diff " + F(d, "plan.nvk") + " " + F(d, "none.nvk"); }, 2, "",
     "none.nvk"},
    {"DiffUsageIsTrouble", [](const TempDir &d) { return "diff " + F(d, "plan.nvk"); }, 2, "",
     "norvik-cli: B is required"},
    {"DiffUnknownOptionIsTrouble", [](const TempDir &d) { return "diff -x " + F(d, "plan.nvk"); },
     2, "", "unknown option '-x'"},

    // "-" for standard input wherever one file is read.
    {"DumpStandardInput", [](const TempDir &) { return std::string("dump -"); }, 0,
     "1\t446.00625\t", "", kC, "plan.nvk"},
    {"SettingsStandardInput", [](const TempDir &) { return std::string("settings -"); }, 0,
     "Squelch Level: ", "", kC, "plan.nvn"},
    {"ExportCsvStandardInput", [](const TempDir &) { return std::string("export-csv - -o -"); }, 0,
     "1,", "", kC, "plan.nvk"},
    {"DiffStandardInput", [](const TempDir &d) { return "diff - " + F(d, "plan.nvk"); }, 0,
     "no differences", "", kC, "plan.nvk"},
    {"DiffBothStandardInput", [](const TempDir &) { return std::string("diff - -"); }, 2, "",
     "only one of A and B can be -", kC, "plan.nvk"},
    {"WriteStandardInput", [](const TempDir &) { return std::string("write -q --port sim -"); }, 0,
     "sim: ok", "", kC, "plan.nvn"},
    {"SendEntryStandardInput",
     [](const TempDir &) { return std::string("send-entry 2 --port sim -"); }, 0, "", "", kC,
     "plan.nvn"},
    {"ShortStandardInput", [](const TempDir &) { return std::string("--lang zh dump -"); }, 2, "",
     "无法读取 标准输入：", kC, "gb.csv"},

    // The command line's own messages: named, in --lang, and readable.
    {"FileNameBeginningWithDash", [](const TempDir &) { return std::string("dump -weird.nvk"); }, 1,
     "", "norvik-cli: unknown option '-weird.nvk' (use -- before a file name that begins with -)"},
    {"FileNameBeginningWithDashChinese",
     [](const TempDir &) { return std::string("--lang zh dump -weird.nvk"); }, 1, "",
     "norvik-cli: 未知选项“-weird.nvk”（文件名以 - 开头时，请在它前面加上 --）"},
    {"DashDashBeforeTheFileName", [](const TempDir &) { return std::string("dump -- -weird.nvk"); },
     2, "", "cannot read -weird.nvk"},
    {"FileIsRequired", [](const TempDir &) { return std::string("dump"); }, 1, "",
     "norvik-cli: file is required\nRun norvik-cli --help for more information."},
    {"PortIsRequiredChinese",
     [](const TempDir &d) { return "write " + F(d, "plan.nvk") + " --lang zh"; }, 1, "",
     "norvik-cli: 缺少 --port\n运行 norvik-cli --help 查看更多信息。"},
    {"RetriesBelowZero",
     [](const TempDir &d) { return "write --port sim --retries -1 " + F(d, "plan.nvk"); }, 1, "",
     "norvik-cli: --retries: '-1' is not a whole number of 0 or more\n"},
    {"RetriesBelowZeroChinese",
     [](const TempDir &) { return std::string("read --port sim --retries -1 -o x.nvk --lang zh"); },
     1, "", "norvik-cli: --retries: “-1”不是 0 或更大的整数"},
    {"RetriesFromTheLocale",
     [](const TempDir &) { return std::string("read --port sim --retries x -o y"); }, 1, "",
     "“x”不是 0 或更大的整数", "LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES="},
    {"LangNotKnown", [](const TempDir &) { return std::string("--lang fr ports"); }, 1, "",
     "norvik-cli: --lang: 'fr' is not one of en, zh"},
    {"EntryOutOfRangeChinese",
     [](const TempDir &d) { return "--lang zh send-entry 7 --port sim " + F(d, "plan.nvn"); }, 1,
     "", "“7”不是 2 到 5 之间的整数"},
    {"UnknownCommandChinese", [](const TempDir &) { return std::string("--lang zh frob"); }, 1, "",
     "norvik-cli: 未知命令“frob”"},

    // The model comes from the file; --model is a check.
    {"DumpNavWithoutModel", [](const TempDir &d) { return "dump " + F(d, "plan.nvn"); }, 0,
     "Repeat Invert\tName\n1\t"},
    {"SettingsNavWithoutModel", [](const TempDir &d) { return "settings " + F(d, "plan.nvn"); }, 0,
     "Entry 2 Rx Frequency: "},
    {"ExportCsvNavWithoutModel",
     [](const TempDir &d) { return "export-csv " + F(d, "plan.nvn") + " -o -"; }, 0, "Location,"},
    {"ApplyNavWithoutModel",
     [](const TempDir &d) {
         return "apply " + F(d, "fresh.nvn.zh.txt") + " --into " + F(d, "plan.nvn");
     },
     0, "", "", kC, nullptr, DumpIs("plan.nvn", "fresh.nvn.en.txt")},
    {"ImportCsvNavWithoutModel",
     [](const TempDir &d) { return "import-csv - --into " + F(d, "fresh.nvn"); }, 0, "", "", kC,
     "zh.csv"},
    {"SendEntryWithoutModel",
     [](const TempDir &d) { return "send-entry 2 --port sim " + F(d, "plan.nvn"); }, 0},
    {"SendEntryOfANorvikFile",
     [](const TempDir &d) { return "send-entry 2 --port sim " + F(d, "plan.nvk"); }, 2, "",
     "is a norvik channel file (.nvk): send-entry sends a direct entry of a norvik-nav"},
    {"ModelMismatchNamesBoth",
     [](const TempDir &d) { return "--model norvik dump " + F(d, "plan.nvn"); }, 2, "",
     "holds 3168 bytes: it is a norvik-nav channel file (.nvn), not one of --model norvik"},
    {"ModelMismatchNamesBothChinese",
     [](const TempDir &d) { return "--lang zh --model nav settings " + F(d, "plan.nvk"); }, 2, "",
     "有 4096 字节：这是 norvik 的频道文件（.nvk），不是 --model nav 的文件"},
    {"ReadTheModelOfTheSimImage",
     [](const TempDir &d) {
         return "read -q --port sim --sim-image " + F(d, "plan.nvn") + " -o " + F(d, "r.nvn");
     },
     0, "", "", kCShort.c_str(), nullptr,
     [](const TempDir &d) {
         // A nav file whose read addresses are the sim image's.
         const std::string plan = ReadFile(d.file("plan.nvn"));
         std::vector<std::uint8_t> expected = norvik::FreshImageFor(norvik::RadioModel::Nav);
         norvik::CopyReadAddresses(ShortTransferProfile(norvik::RadioModel::Nav),
                                   std::vector<std::uint8_t>(plan.begin(), plan.end()), expected);
         EXPECT_EQ(ReadFile(d.file("r.nvn")), std::string(expected.begin(), expected.end()));
     }},

    // A missing file to change says how to make one.
    {"ImportIntoMissingFile",
     [](const TempDir &d) {
         return "import-csv " + F(d, "gb.csv") + " --into " + F(d, "missing.nvk");
     },
     2, "", "No such file or directory; make one with norvik-cli new -o "},
    {"ApplyIntoMissingFileChinese",
     [](const TempDir &d) {
         return "--lang zh apply " + F(d, "plan.nvk.en.txt") + " --into " + F(d, "missing.nvk");
     },
     2, "", "可用 norvik-cli new -o "},

    // Tables and CSV files in other charsets.
    {"TableInGb18030WithEncoding",
     [](const TempDir &d) {
         return "apply --encoding GB18030 " + F(d, "gb.txt") + " --into " + F(d, "fresh.nvk");
     },
     0, "", "", kC, nullptr, DumpIs("fresh.nvk", "plan.nvk.en.txt")},
    {"TableInGb18030WithoutEncoding",
     [](const TempDir &d) { return "apply " + F(d, "gb.txt") + " --into " + F(d, "fresh.nvk"); }, 2,
     "", "is not UTF-8 text and has no byte order mark: give its charset with --encoding NAME", kC,
     nullptr, Unchanged("fresh.nvk", "fresh.nvk.en.txt")},
    {"TableInGb18030WithoutEncodingChinese",
     [](const TempDir &d) {
         return "--lang zh apply " + F(d, "gb.txt") + " --into " + F(d, "fresh.nvk");
     },
     2, "", "不是 UTF-8 文本，也没有字节顺序标记"},
    {"TableWithUtf8Bom",
     [](const TempDir &d) { return "apply " + F(d, "bom.txt") + " --into " + F(d, "fresh.nvk"); },
     0, "", "", kC, nullptr, DumpIs("fresh.nvk", "plan.nvk.en.txt")},
    {"TableInUtf16WithBom", [](const TempDir &d) { return "apply - --into " + F(d, "fresh.nvk"); },
     0, "", "", kC, "utf16.txt", DumpIs("fresh.nvk", "plan.nvk.en.txt")},
    {"UnknownEncoding",
     [](const TempDir &d) {
         return "apply --encoding NOPE " + F(d, "gb.txt") + " --into " + F(d, "fresh.nvk");
     },
     2, "", "unknown charset 'NOPE'"},
    {"CsvInGb18030WithEncoding",
     [](const TempDir &d) {
         return "import-csv --encoding GB18030 " + F(d, "gb.csv") + " --into " + F(d, "fresh.nvk");
     },
     0, "", "", kC, nullptr,
     [](const TempDir &d) {
         EXPECT_NE(RunCli(d, "dump " + d.file("fresh.nvk")).out.find("\tCarrier\t"),
                   std::string::npos);
     }},
    {"CsvInGb18030WithoutEncoding",
     [](const TempDir &d) {
         return "import-csv " + F(d, "gb.csv") + " --into " + F(d, "fresh.nvk");
     },
     2, "", "--encoding"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliConventions, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConventionCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- one result line per radio: norvik-sim on a real pseudo-terminal and a missing port ----

class CliResultLines : public testing::TestWithParam<const char *>
{
};

TEST_P(CliResultLines, OneLinePerRadioAndTheWholeMessageOnStderr)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("plan.nvk")).status, 0);
    auto sim = Spawn({NORVIK_SIM_PATH});
    const std::string port = ReadLine(sim->out);
    ASSERT_EQ(port.rfind("/dev/pts/", 0), 0u) << port;
    const std::string missing = dir.file("nonexist");
    const RunResult r = RunCli(dir,
                               std::string("--lang ") + GetParam() + " write --port " + port +
                                   " --port " + missing + " " + dir.file("plan.nvk"),
                               120, kC);
    EXPECT_EQ(r.status, 3) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], port + ": ok");
    EXPECT_EQ(lines[1].rfind(missing + ": failed: ", 0), 0u) << lines[1];
    // The explanation (the system's reason and what to do) is on stderr, whole.
    EXPECT_NE(r.err.find(missing + ":\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("No such file"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Languages, CliResultLines, testing::Values("en", "zh"));

// ---- output in the locale's charset ----

// The name of a GB18030 locale and the LOCPATH it needs: the system's, or one made once with
// localedef into the build tree. Empty when neither is possible.
std::pair<std::string, std::string> Gb18030Locale()
{
    FILE *list = ::popen("locale -a 2>/dev/null", "r");
    std::string names;
    char buffer[256];
    while (list && std::fgets(buffer, sizeof buffer, list))
        names += buffer;
    if (list)
        ::pclose(list);
    for (const char *name : {"zh_CN.gb18030\n", "zh_CN.GB18030\n"}) {
        if (names.find(name) != std::string::npos)
            return {std::string(name, std::strlen(name) - 1), ""};
    }
    const std::string dir = NORVIK_TEST_LOCALE_DIR;
    if (!std::filesystem::exists(dir + "/zh_CN.GB18030/LC_CTYPE")) {
        std::filesystem::create_directories(dir);
        const std::string command =
            "localedef -i zh_CN -f GB18030 " + dir + "/zh_CN.GB18030 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 ||
            !std::filesystem::exists(dir + "/zh_CN.GB18030/LC_CTYPE"))
            return {};
    }
    return {"zh_CN.GB18030", dir};
}

TEST(CliCharset, OutputInTheLocalesCharsetAndItsTablesReadBack)
{
    const auto [locale, locpath] = Gb18030Locale();
    if (locale.empty())
        GTEST_SKIP() << "NO GB18030 LOCALE: `locale -a` lacks zh_CN.GB18030 and localedef could "
                        "not make one (install the locales package); the locale's charset is "
                        "NOT TESTED";
    const std::string environment =
        (locpath.empty() ? "" : "LOCPATH=" + locpath + " ") + "LANG= LC_MESSAGES= LC_ALL=" + locale;
    TempDir dir;
    // The built-in radio's demonstration plan, whose names and texts have Chinese forms.
    const std::vector<std::uint8_t> demo = norvik::DemoImage(norvik::RadioModel::Norvik);
    WriteFile(dir.file("plan.nvk"), std::string(demo.begin(), demo.end()));
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("fresh.nvk")).status, 0);
    const std::string utf8 = RunCli(dir, "--lang zh dump " + dir.file("plan.nvk"), 0, kC).out;

    const RunResult dump = RunCli(dir, "dump " + dir.file("plan.nvk"), 0, environment);
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, Convert(utf8, "UTF-8", "GB18030"));
    const RunResult error = RunCli(dir, "dump " + dir.file("none.nvk"), 0, environment);
    EXPECT_NE(error.err.find(Convert("无法读取", "UTF-8", "GB18030")), std::string::npos);
    const RunResult usage = RunCli(dir, "dump -x", 0, environment);
    EXPECT_NE(usage.err.find(Convert("未知选项", "UTF-8", "GB18030")), std::string::npos);

    // What it printed is read back under the same locale without --encoding.
    WriteFile(dir.file("table.txt"), dump.out);
    const RunResult apply = RunCli(
        dir, "apply " + dir.file("table.txt") + " --into " + dir.file("fresh.nvk"), 0, environment);
    EXPECT_EQ(apply.status, 0) << apply.err;
    EXPECT_EQ(RunCli(dir, "--lang zh dump " + dir.file("fresh.nvk"), 0, kC).out, utf8);

    // Under a UTF-8 locale the output is UTF-8.
    EXPECT_EQ(
        RunCli(dir, "dump " + dir.file("plan.nvk"), 0, "LANG= LC_MESSAGES= LC_ALL=zh_CN.UTF-8").out,
        utf8);
}

} // namespace

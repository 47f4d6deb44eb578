// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

using namespace norvik::test;

namespace {

// norvik-cli is built without the report where Qt is missing; it then says so.
bool ReportBuilt()
{
    // The command is given no input file; the message alone tells the builds apart, so the status
    // is not looked at.
    TempDir dir;
    const RunResult r = RunCli(dir, "report");
    return r.err.find("not available in this build") == std::string::npos;
}

// Counts page objects in the raw bytes of the PDF. The [^s] keeps out the /Type /Pages nodes of
// the page tree. Page objects inside compressed streams would not be seen, so 0 need not mean a
// PDF without pages.
int PageCount(const std::string &pdf)
{
    static const std::regex page("/Type\\s*/Page[^s]");
    return int(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// command -v exits with 0 if the shell finds the tool; otherwise the callers leave out the text
// checks or skip the test.
bool HavePdfToText()
{
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// Writes the text beside the PDF and reads it back. A failed conversion gives an empty string, so
// a caller has to look for known words too: two failures would compare equal.
std::string PdfText(const TempDir &dir, const std::string &pdf)
{
    const std::string txt = pdf + ".txt";
    if (std::system(("pdftotext -layout " + pdf + " " + txt).c_str()) != 0)
        return {};
    return ReadFile(txt);
}

// Looks beside the norvik-cli under test, so that both programs come from the same folder. The
// path may not exist; the caller checks that.
std::filesystem::path DesktopProgram(const std::string &name)
{
    return std::filesystem::path(NORVIK_CLI_PATH).parent_path() / name;
}

// A norvik plan with 60 channels in use (more than one page of the report), or a nav file.
std::string MakePlan(const TempDir &dir, bool nav)
{
    const std::string model = nav ? "--model nav " : "";
    const std::string file = dir.file(nav ? "plan.nvn" : "plan.nvk");
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this function
    // returns a string.
    EXPECT_EQ(RunCli(dir, model + "new -o " + file).status, 0);
    const RunResult dump = RunCli(dir, model + "dump " + file);
    std::istringstream in(dump.out);
    std::string table;
    int row = 0;
    for (std::string line; std::getline(in, line); ++row) {
        // Row 0 is the header. Channels 1 to 60 get 440.0250, 440.0500 and so on up to 441.5000.
        if (row >= 1 && row <= 60) {
            const auto tab = line.find('\t');
            char freq[32];
            std::snprintf(freq, sizeof freq, "%.4f", 440 + row * 0.025);
            // Keeps the channel number with its tab, puts in the receive frequency and goes on
            // from the second tab, so the number of fields stays the same.
            line = line.substr(0, tab + 1) + freq + line.substr(line.find('\t', tab + 1));
        }
        table += line + '\n';
    }
    WriteFile(dir.file("table.txt"), table);
    EXPECT_EQ(RunCli(dir, model + "apply " + dir.file("table.txt") + " --into " + file).status, 0);
    return file;
}

struct ReportCase
{
    bool nav;
    const char *lang;
};

// A skip in SetUp keeps the test body from running, so a build without the report shows skipped
// cases instead of failures.
class CliReport : public ::testing::TestWithParam<ReportCase>
{
protected:
    void SetUp() override
    {
        if (!ReportBuilt())
            GTEST_SKIP() << "norvik-cli was built without the report (no Qt)";
    }
};

} // namespace

// The PDF is the one the desktop program writes for the same file in the same language: the
// same pages with the same text.
TEST_P(CliReport, GivesTheDesktopProgramsPages)
{
    const ReportCase c = GetParam();
    TempDir dir;
    const std::string plan = MakePlan(dir, c.nav);
    const std::string model = c.nav ? "--model nav " : "";
    const std::string pdf = dir.file("report.pdf");
    const RunResult r =
        RunCli(dir, model + "--lang " + c.lang + " report " + plan + " -o " + pdf, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string bytes = ReadFile(pdf);
    // rfind from position 0 tests just the start of the data.
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
    const int pages = PageCount(bytes);
    if (c.nav)
        EXPECT_EQ(pages, 5); // the five fixed pages
    else
        EXPECT_GE(pages, 2); // 60 channels do not fit one page under the radio-wide values

    // Standard output carries the same report.
    const std::string piped = dir.file("piped.pdf");
    // The last two arguments are an empty standard input and the file that takes standard output.
    const RunResult out = RunCli(dir, model + "--lang " + c.lang + " report " + plan + " -o -", 60,
                                 {}, "/dev/null", piped);
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(PageCount(ReadFile(piped)), pages);

    const auto program = DesktopProgram(c.nav ? "norvik-nav" : "norvik");
    // Without the desktop program in that folder, the checks above are the whole test.
    if (!std::filesystem::exists(program))
        return;
    const std::string locale = std::string(c.lang) == "zh" ? "zh_CN.UTF-8" : "en_US.UTF-8";
    const std::string desktopPdf = dir.file("desktop.pdf");
    // A settings folder of its own: no language chosen earlier by a user decides.
    const std::string command =
        "HOME=" + dir.file("home") + " XDG_CONFIG_HOME=" + dir.file("home") + " LC_ALL=" + locale +
        " LANG=" + locale + " QT_QPA_PLATFORM=offscreen timeout 60 " + program.string() +
        " --print-to-pdf " + desktopPdf + " " + plan + " 2>/dev/null";
    // The offscreen platform lets the Qt program run with no display, and timeout turns a hang
    // into a nonzero status, so a failed run stops the test here before its PDF is read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(PageCount(ReadFile(desktopPdf)), pages);
    if (HavePdfToText()) {
        const std::string text = PdfText(dir, pdf);
        EXPECT_NE(text.find(std::string(c.lang) == "zh" ? "频道报表" : "channel report"),
                  std::string::npos)
            << text;
        // MakePlan gave channel 1 the frequency 440.0250; the report prints five decimals.
        EXPECT_NE(text.find("440.02500"), std::string::npos);
        EXPECT_EQ(text, PdfText(dir, desktopPdf));
    }
}

INSTANTIATE_TEST_SUITE_P(ModelsAndLanguages, CliReport,
                         ::testing::Values(ReportCase{false, "en"}, ReportCase{false, "zh"},
                                           ReportCase{true, "en"}, ReportCase{true, "zh"}),
                         [](const auto &info) {
                             // Gives names such as NavChinese; GoogleTest wants them unique and
                             // free of spaces and dashes.
                             return std::string(info.param.nav ? "Nav" : "Norvik") +
                                    (std::string(info.param.lang) == "zh" ? "Chinese" : "English");
                         });

struct BadReportCase
{
    const char *name;
    const char *args; // {plan} {nav} {dir} {out} are filled in
    const char *message;
};

// Has no SetUp of its own, so the test body asks ReportBuilt itself.
class CliReportRefuses : public ::testing::TestWithParam<BadReportCase>
{
};

// A bad input or target is refused before anything is written; an existing target stays.
TEST_P(CliReportRefuses, WithAMessageAndNothingWritten)
{
    if (!ReportBuilt())
        GTEST_SKIP() << "norvik-cli was built without the report (no Qt)";
    const BadReportCase c = GetParam();
    TempDir dir;
    const std::string plan = dir.file("plan.nvk");
    const std::string nav = dir.file("nav.nvn");
    ASSERT_EQ(RunCli(dir, "new -o " + plan).status, 0);
    ASSERT_EQ(RunCli(dir, "--model nav new -o " + nav).status, 0);
    std::filesystem::create_directory(dir.file("folder"));
    const std::string out = dir.file("out.pdf");
    // A target opened for writing before the refusal would lose this text.
    WriteFile(out, "kept");
    std::string args = c.args;
    auto fill = [&args](const std::string &key, const std::string &value) {
        // Each search starts from the beginning again, so a value must not contain its own key or
        // the loop would not end.
        for (auto at = args.find(key); at != std::string::npos; at = args.find(key))
            args.replace(at, key.size(), value);
    };
    fill("{plan}", plan);
    fill("{nav}", nav);
    fill("{dir}", dir.file("folder"));
    fill("{out}", out);
    const RunResult r = RunCli(dir, args, 60);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(out), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
}

// The placeholders become paths in the scratch folder. In NorvikFileForNav the space after norvik
// matters: without it the program's own name, norvik-cli, at the start of the message would match.
INSTANTIATE_TEST_SUITE_P(
    BadPaths, CliReportRefuses,
    ::testing::Values(
        BadReportCase{"FolderTarget", "report {plan} -o {dir}", "folder"},
        BadReportCase{"MissingInput", "report {dir}/none.nvk -o {out}", "none.nvk"},
        BadReportCase{"FolderInput", "report {dir} -o {out}", "folder"},
        BadReportCase{"NavFileForNorvik", "--model norvik report {nav} -o {out}", "norvik-nav"},
        BadReportCase{"NorvikFileForNav", "--model nav report {plan} -o {out}", "norvik "},
        BadReportCase{"TargetInMissingFolder", "report {plan} -o {dir}/no/out.pdf", "no"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file read from standard input is named so in the heading, in the language of the command.
TEST(CliReportStdin, NamesStandardInput)
{
    if (!ReportBuilt())
        GTEST_SKIP() << "norvik-cli was built without the report (no Qt)";
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    TempDir dir;
    const std::string plan = dir.file("plan.nvk");
    ASSERT_EQ(RunCli(dir, "new -o " + plan).status, 0);
    // pdftotext turns some CJK glyphs into radicals (文 into ⽂): only faithful ones are sought.
    for (const auto &[lang, heading] :
         {std::pair{"en", "File: standard input"}, std::pair{"zh", "：标准输"}}) {
        // One file per language, so the zh check cannot read the PDF left by the en run.
        const std::string pdf = dir.file(std::string("stdin-") + lang + ".pdf");
        // The dash makes report read standard input, which comes from the plan file given as the
        // last argument.
        const RunResult r =
            RunCli(dir, std::string("--lang ") + lang + " report - -o " + pdf, 60, {}, plan);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = PdfText(dir, pdf);
        EXPECT_NE(text.find(heading), std::string::npos) << text;
    }
}

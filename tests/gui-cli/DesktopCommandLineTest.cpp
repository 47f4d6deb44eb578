// SPDX-License-Identifier: GPL-3.0-or-later
// norvik and norvik-nav started from a script: --print-to-pdf, --print, --help, --version and
// bad command lines answer on the terminal with norvik-cli's exit statuses (1 wrong usage, 2 a
// file that cannot be read or written), never in a box, and end on their own, whatever the
// display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Longer than any start of a program on a loaded machine; a box waiting for a click is killed.
constexpr int kTimeLimit = 60;
constexpr int kKilled = 124; // timeout's status

struct Program
{
    const char *name;
    const char *path;
    std::size_t fileSize;
    const char *otherProgram; // named in the message about the other model's file
    std::size_t otherSize;
};

const Program kNorvik{"norvik", NORVIK_PATH, 4096, "norvik-nav", 3168};
const Program kNav{"norvik-nav", NORVIK_NAV_PATH, 3168, "norvik", 4096};

// How the program finds the screen: none at all (DISPLAY and QT_QPA_PLATFORM unset), none with
// an empty QT_QPA_PLATFORM (which names no platform), Qt's offscreen platform (a "display" on
// which a box would wait for ever), or the X display of the test's own environment when there is
// one.
enum class Screen { None, EmptyPlatform, Offscreen, Inherited };

std::string ScreenName(Screen screen)
{
    switch (screen) {
    case Screen::None:
        return "NoDisplay";
    case Screen::EmptyPlatform:
        return "EmptyPlatform";
    case Screen::Offscreen:
        return "Offscreen";
    case Screen::Inherited:
        return "Display";
    }
    return {};
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path &path, std::size_t size, char byte)
{
    std::ofstream(path, std::ios::binary) << std::string(size, byte);
}

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

class Scratch
{
public:
    Scratch()
    {
        char pattern[] = "/tmp/norvik-gui-cli-XXXXXX";
        m_path = mkdtemp(pattern);
        fs::create_directories(m_path / "config");
        fs::create_directories(m_path / "folder.nvk");
        fs::create_directories(m_path / "runtime");
        fs::permissions(m_path / "runtime", fs::perms::owner_all);
    }
    ~Scratch() { fs::remove_all(m_path); }
    fs::path file(const std::string &name) const { return m_path / name; }

    // Runs the program in the scratch folder; args are shell words.
    RunResult run(const Program &program, const std::string &args, Screen screen) const
    {
        std::string env = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
        if (screen != Screen::Inherited)
            env += " -u DISPLAY";
        env += " LC_ALL=C LANGUAGE= XDG_RUNTIME_DIR=" + file("runtime").string() +
               " XDG_CONFIG_HOME=" + file("config").string() +
               " XDG_DATA_HOME=" + file("data").string();
        if (screen == Screen::Offscreen)
            env += " QT_QPA_PLATFORM=offscreen";
        if (screen == Screen::EmptyPlatform)
            env += " QT_QPA_PLATFORM=";
        const std::string command = "cd " + m_path.string() + " && " + env + " timeout -k 5 " +
                                    std::to_string(kTimeLimit) + " " + program.path + " " + args +
                                    " >" + file("stdout.txt").string() + " 2>" +
                                    file("stderr.txt").string() + " </dev/null";
        const int raw = std::system(command.c_str());
        RunResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = ReadFile(file("stdout.txt"));
        r.err = ReadFile(file("stderr.txt"));
        return r;
    }

private:
    fs::path m_path;
};

struct Case
{
    const char *name;
    // FILE: a good channel file; OTHER: the other model's; SHORT: 100 bytes; LATIN: a good
    // channel file whose name is not UTF-8; LONG: a name of 255 bytes
    std::string args;
    int status;
    std::string err;      // part of stderr ("" for none expected); {program} its name
    std::string out;      // part of stdout
    bool pdf;             // pdfName is then a PDF file
    std::string noOutput; // a file that must not exist afterwards
    std::string pdfName = "out.pdf";
    bool window = false; // opens the window: not without a screen
};

// Named in a failure by the case's name, not its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

std::string Expand(std::string text, const Program &program)
{
    auto replace = [&text](const std::string &from, const std::string &to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to), at += to.size();
    };
    const std::string ext = program.fileSize == 4096 ? "nvk" : "nvn";
    // Bytes that are no UTF-8 (Latin-1), as a file copied from an old system has; in quotes for
    // the shell, like the control characters.
    replace("LATIN", "'\xff\xfe-latin1-\xe9." + ext + "'");
    replace("LONG", std::string(251, 'x') + ".pdf");
    replace("ESCAPES", "'a\x1b]0;title\x07." + ext + "'");
    replace("FILE", "plan." + ext);
    replace("OTHER", "other." + ext);
    replace("SHORT", "short." + ext);
    replace("{other}", program.otherProgram);
    replace("{ext}", ext);
    replace("{program}", program.name);
    return text;
}

const Case kCases[] = {
    {"PdfWritten", "--print-to-pdf out.pdf FILE", 0, "", "", true, ""},
    {"MissingFile", "--print-to-pdf out.pdf missing.nvk", 2, "missing.nvk", "", false, "out.pdf"},
    {"Folder", "--print-to-pdf out.pdf folder.nvk", 2, "folder.nvk", "", false, "out.pdf"},
    {"ShortFile", "--print-to-pdf out.pdf SHORT", 2, "holds 100 bytes", "", false, "out.pdf"},
    {"OtherModelsFile", "--print-to-pdf out.pdf OTHER", 2, "Open it with {other}", "", false,
     "out.pdf"},
    {"OutputFolderMissing", "--print-to-pdf nowhere/out.pdf FILE", 2, "nowhere/out.pdf", "", false,
     "nowhere"},
    {"OutputIsAFolder", "--print-to-pdf folder.nvk FILE", 2, "folder", "", false, ""},
    {"PrintMissingFile", "--print missing.nvk", 2, "missing.nvk", "", false, ""},
    {"PrintOtherModelsFile", "--print OTHER", 2, "Open it with {other}", "", false, ""},
    {"BadOption", "--bogus", 1, "\"--bogus\" is not an option", "", false, ""},
    {"BadOptionWithFile", "--bogus FILE", 1, "Usage: {program}", "", false, ""},
    {"PdfWithoutFile", "--print-to-pdf out.pdf", 1, "\"--print-to-pdf\" needs the file names", "",
     false, "out.pdf"},
    {"PdfWithoutArguments", "--print-to-pdf", 1, "Usage: {program}", "", false, ""},
    {"PrintWithoutFile", "--print", 1, "\"--print\" needs the file names", "", false, ""},
    {"PdfWithASecondFile", "--print-to-pdf out.pdf FILE OTHER", 1, "one file at a time", "", false,
     "out.pdf"},
    // A second file is a usage error in every mode, never half the work.
    {"TwoFiles", "FILE OTHER", 1, "one file at a time; \"OTHER\" was not opened", "", false, ""},
    {"TwoFilesAfterAnOption", "--quit-when-shown FILE SHORT", 1, "one file at a time", "", false,
     ""},
    // File names are the system's bytes, whatever they are.
    {"NameThatIsNoUtf8", "--print-to-pdf out.pdf LATIN", 0, "", "", true, ""},
    {"PdfNameThatIsNoUtf8", "--print-to-pdf LATIN.pdf FILE", 0, "", "", true, "",
     "\xff\xfe-latin1-\xe9.{ext}.pdf"},
    {"WindowOpensANameThatIsNoUtf8", "--quit-when-shown LATIN", 0, "", "", false, "", "out.pdf",
     true},
    {"MissingNameThatIsNoUtf8", "--print-to-pdf out.pdf 'gone-\xe9.nvk'", 2,
     "Cannot open the file gone-\\xE9.nvk", "", false, "out.pdf"},
    // A name's control characters reach the terminal escaped.
    {"MissingNameWithControlCharacters", "--print-to-pdf out.pdf ESCAPES", 2,
     "a\\x1B]0;title\\x07.{ext}", "", false, "out.pdf"},
    // The temporary file beside a PDF of the longest name fits too.
    {"PdfOfTheLongestName", "--print-to-pdf LONG FILE", 0, "", "", true, "", "LONG"},
    {"Help", "--help", 0, "", "Usage: {program}", false, ""},
    {"Version", "--version", 0, "", "{program} ", false, ""},
};

using Param = std::tuple<const Program *, Screen, Case>;

class DesktopCommandLine : public testing::TestWithParam<Param>
{
};

TEST_P(DesktopCommandLine, AnswersOnTheTerminalAndEnds)
{
    const auto &[program, screen, c] = GetParam();
    if (screen == Screen::Inherited && !std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display in this environment";
    if (c.window && (screen == Screen::None || screen == Screen::EmptyPlatform))
        GTEST_SKIP() << "a window needs a screen";
    Scratch dir;
    WriteFile(dir.file(Expand("FILE", *program)), program->fileSize, '\xff');
    WriteFile(dir.file(Expand("\xff\xfe-latin1-\xe9.{ext}", *program)), program->fileSize, '\xff');
    WriteFile(dir.file(Expand("OTHER", *program)), program->otherSize, '\xff');
    WriteFile(dir.file(Expand("SHORT", *program)), 100, '\xff');

    const RunResult r = dir.run(*program, Expand(c.args, *program), screen);
    ASSERT_NE(r.status, kKilled) << "still running after " << kTimeLimit << " s: " << r.err;
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.window) {
        // The platform may talk on stderr; the program itself says nothing.
        EXPECT_EQ(r.err.find(program->name), std::string::npos) << r.err;
    } else if (c.err.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(r.err.find(Expand(c.err, *program)), std::string::npos) << r.err;
    }
    // Errors never go to standard output, which a script may be reading.
    if (c.status != 0) {
        EXPECT_EQ(r.out, "");
    }
    if (!c.out.empty()) {
        EXPECT_NE(r.out.find(Expand(c.out, *program)), std::string::npos) << r.out;
    }
    if (c.pdf) {
        EXPECT_EQ(ReadFile(dir.file(Expand(c.pdfName, *program))).substr(0, 5), "%PDF-");
    }
    // What a file name holds never reaches the terminal as a control character.
    EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << r.err;
    if (!c.noOutput.empty()) {
        EXPECT_FALSE(fs::exists(dir.file(c.noOutput)));
    }
}

// The help and the version that cannot be written (a full disk) are not reported as given.
TEST(DesktopCommandLine, AnswerThatCannotBeWrittenIsAFileError)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (const Program *program : {&kNorvik, &kNav}) {
        for (const char *option : {"--help", "--version"}) {
            const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") +
                                        program->path + " " + option +
                                        " >/dev/full 2>/dev/null </dev/null";
            const int raw = std::system(command.c_str());
            EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2)
                << program->name << " " << option << ": " << raw;
        }
    }
}

std::string Name(const testing::TestParamInfo<Param> &info)
{
    const auto &[program, screen, c] = info.param;
    return std::string(program == &kNav ? "Nav" : "Norvik") + ScreenName(screen) + c.name;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, DesktopCommandLine,
                         testing::Combine(testing::Values(&kNorvik, &kNav),
                                          testing::Values(Screen::None, Screen::EmptyPlatform,
                                                          Screen::Offscreen, Screen::Inherited),
                                          testing::ValuesIn(kCases)),
                         Name);

} // namespace

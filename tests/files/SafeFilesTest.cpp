// SPDX-License-Identifier: GPL-3.0-or-later
// The one way files are written and read: atomic replacement through a fresh temporary file,
// symbolic links written through, modes kept, anything but a plain file refused before it is
// opened, and never more read than asked for.
#include "files/SafeFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace norvik::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives a test its own empty folder, so that cases cannot meet each other's files, and deletes it
// with whatever is inside when the object goes. Paths are handed out as strings because that is
// the form the cases and the file functions work with.
class Scratch
{
public:
    Scratch()
    {
        // mkdtemp overwrites the six X's in place with the name it chose, so the pattern must be a
        // writable string, and it is copied into m_dir only after the call.
        std::string pattern = (fs::temp_directory_path() / "norvik-files-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    ~Scratch()
    {
        // The error_code form keeps remove_all from reporting a filesystem error by throwing, and
        // an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string operator/(const std::string &name) const { return (m_dir / name).string(); }
    const fs::path &dir() const { return m_dir; }
    // Names in the folder, for checking that no temporary file was left behind.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        // The iterator does not go down into subfolders, so a leftover in "real" or "shared" would
        // not show here. A case that writes into a subfolder has to look there itself.
        for (const auto &entry : fs::directory_iterator(m_dir))
            found.insert(entry.path().filename().string());
        return found;
    }

private:
    fs::path m_dir;
};

// A file that cannot be opened gives an empty string, the same as an empty file. Comparisons
// against non-empty text therefore also prove that the file exists.
std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream is closed at the end of the statement, so the bytes are in the file before
// the next call looks at it. An existing file is cut to nothing first.
void Put(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The effective user is asked for, since permission checks go by that one and not by the user who
// started the program.
bool IsRoot()
{
    return ::geteuid() == 0;
}

// --- writing ------------------------------------------------------------------------------------

struct WriteCase
{
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters and digits.
    const char *name;
    // Prepares the scratch folder and returns the path to write to.
    std::function<std::string(const Scratch &)> prepare;
    std::optional<FileProblem> problem; // none: the write succeeds
    // After a successful write: the file that must hold the new bytes (default: the path).
    std::function<std::string(const Scratch &)> landsIn;
    // Runs after refusals as well as successes, and in both tests of this suite. The two tests
    // write different bytes, so a check must not compare the target with the newly written data.
    std::function<void(const Scratch &)> check; // anything else to verify
    bool needsNonRoot = false;
};

// GoogleTest finds this overload by the argument's type. Without it, a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

// Two tests are written on this suite, so a row in the table runs once for the write and once for
// the comparison of CheckWritable with the write, each time in a fresh folder.
class AtomicWrite : public testing::TestWithParam<WriteCase>
{
};

// Takes the folder's names before and after one write. After the file that was meant to appear is
// struck out, the two sets must be equal, so a temporary file left in the folder shows up as a
// surplus name.
TEST_P(AtomicWrite, ReplacesOnlyPlainFilesAndLeavesNothingBehind)
{
    const WriteCase &c = GetParam();
    if (c.needsNonRoot && IsRoot())
        GTEST_SKIP() << "root may write any file; the refusal is seen only by other users";
    Scratch scratch;
    const std::string path = c.prepare(scratch);
    // Taken after prepare, so the files, links and folders the case sets up count as already
    // there.
    const std::set<std::string> before = scratch.names();
    const std::string data = "new bytes\n";
    const auto error = WriteFileAtomically(path, data);
    if (c.problem) {
        ASSERT_TRUE(error);
        // The error must have a text in both languages, but only its kind is compared, because the
        // system's own reason may differ between machines.
        EXPECT_EQ(error->problem, *c.problem) << error->systemReason;
        EXPECT_FALSE(FileWriteErrorText(*error, Lang::English).empty());
        EXPECT_FALSE(FileWriteErrorText(*error, Lang::Chinese).empty());
    } else {
        ASSERT_FALSE(error) << FileWriteErrorText(*error, Lang::English);
        EXPECT_EQ(Slurp(c.landsIn ? c.landsIn(scratch) : path), data);
    }
    // No temporary file stays behind, and nothing else appeared.
    std::set<std::string> after = scratch.names();
    // Only a successful write may add the target's name. NewFile starts with no names and ends
    // with "new.nvk", which is struck out here. After a refusal the name stays in the set and
    // fails the comparison.
    if (!c.problem && !before.count(fs::path(path).filename().string()))
        after.erase(fs::path(path).filename().string());
    // Covers a link whose target is created by the write: DanglingSymlink starts with "link.nvk"
    // and ends with "made.nvk" beside it. For a target in a subfolder the name is not in the set,
    // and erasing it changes nothing.
    if (c.landsIn && !before.count(fs::path(c.landsIn(scratch)).filename().string()))
        after.erase(fs::path(c.landsIn(scratch)).filename().string());
    EXPECT_EQ(after, before);
    if (c.check)
        c.check(scratch);
}

const WriteCase kWriteCases[] = {
    {.name = "NewFile", .prepare = [](const Scratch &s) { return s / "new.nvk"; }},
    {.name = "ExistingFileKeepsItsMode",
     .prepare =
         [](const Scratch &s) {
             // 0640 is neither the 0600 usual for private temporary files nor the 0644 that a
             // common umask gives, so a mode that was not carried over to the replacement would be
             // noticed.
             Put(s / "old.nvk", "old");
             ::chmod((s / "old.nvk").c_str(), 0640);
             return s / "old.nvk";
         },
     .check =
         [](const Scratch &s) {
             struct stat st = {};
             ASSERT_EQ(::stat((s / "old.nvk").c_str(), &st), 0);
             // st_mode also holds the file type. The mask keeps the permission bits together with
             // setuid, setgid and sticky, so none of those may appear either.
             EXPECT_EQ(st.st_mode & 07777, 0640u);
         }},
    {.name = "SymlinkIsWrittenThroughAndStaysALink",
     .prepare =
         [](const Scratch &s) {
             // The link's text is relative, and a relative link counts from the folder the link is
             // in. Resolving it from the working directory of the test would miss the file.
             fs::create_directory(s / "real");
             Put(s / "real/file.nvk", "old");
             fs::create_symlink("real/file.nvk", s / "link.nvk");
             return s / "link.nvk";
         },
     .landsIn = [](const Scratch &s) { return s / "real/file.nvk"; },
     .check =
         [](const Scratch &s) {
             EXPECT_TRUE(fs::is_symlink(s / "link.nvk"));
             EXPECT_EQ(fs::read_symlink(s / "link.nvk"), "real/file.nvk");
             // The temporary file was made beside the real file, and is gone.
             EXPECT_EQ(std::distance(fs::directory_iterator(s / "real"), {}), 1);
         }},
    {.name = "ChainOfSymlinks",
     .prepare =
         [](const Scratch &s) {
             // The first link is absolute and the second relative, so following "two" to "one" to
             // "file.nvk" needs both ways of resolving in one chain.
             Put(s / "file.nvk", "old");
             fs::create_symlink(s / "file.nvk", s / "one");
             fs::create_symlink("one", s / "two");
             return s / "two";
         },
     .landsIn = [](const Scratch &s) { return s / "file.nvk"; },
     .check = [](const Scratch &s) { EXPECT_TRUE(fs::is_symlink(s / "two")); }},
    {.name = "DanglingSymlinkCreatesTheFileItNames",
     .prepare =
         [](const Scratch &s) {
             // The target does not exist yet. The write has to create "made.nvk" and not put a
             // plain file in place of the link.
             fs::create_symlink("made.nvk", s / "link.nvk");
             return s / "link.nvk";
         },
     .landsIn = [](const Scratch &s) { return s / "made.nvk"; },
     .check = [](const Scratch &s) { EXPECT_TRUE(fs::is_symlink(s / "link.nvk")); }},
    {.name = "SymlinkLoop",
     .prepare =
         [](const Scratch &s) {
             // "a" names "b" and "b" names "a", so no real file is ever reached. Following the
             // links must end with an error and not go round forever.
             fs::create_symlink("b", s / "a");
             fs::create_symlink("a", s / "b");
             return s / "a";
         },
     .problem = FileProblem::System},
    // The old fixed temporary name, planted as a link to a victim file: never followed.
    {.name = "PlantedTemporaryNameIsNotFollowed",
     .prepare =
         [](const Scratch &s) {
             Put(s / "victim.txt", "victim");
             Put(s / "tgt.nvk", "old");
             fs::create_symlink(s / "victim.txt", s / "tgt.nvk.tmp-norvik");
             return s / "tgt.nvk";
         },
     .check =
         [](const Scratch &s) {
             // Two ways of going wrong are told apart: writing through the planted link would
             // change the victim, and renaming that link over the target would leave a link where
             // the plain file was.
             EXPECT_EQ(Slurp(s / "victim.txt"), "victim");
             EXPECT_FALSE(fs::is_symlink(s / "tgt.nvk"));
         }},
    {.name = "Folder",
     .prepare =
         [](const Scratch &s) {
             fs::create_directory(s / "adir");
             return s / "adir";
         },
     .problem = FileProblem::Folder,
     .check = [](const Scratch &s) { EXPECT_TRUE(fs::is_directory(s / "adir")); }},
    {.name = "Fifo",
     .prepare =
         [](const Scratch &s) {
             // Nobody reads from this pipe, so simply opening it for writing would block the test.
             // The refusal has to come from looking at the file's type first.
             EXPECT_EQ(::mkfifo((s / "fifo").c_str(), 0600), 0);
             return s / "fifo";
         },
     .problem = FileProblem::Fifo,
     .check = [](const Scratch &s) { EXPECT_TRUE(fs::is_fifo(s / "fifo")); }},
    // As root a device node of our own (the null device's numbers) in the scratch folder; as
    // anyone else /dev/null itself, which only root could replace.
    {.name = "DeviceNode",
     .prepare =
         [](const Scratch &s) {
             if (!IsRoot())
                 return std::string("/dev/null");
             // Creating a device node needs root, which is why this line is reached only by root.
             // If the write replaced the node by renaming, the harm would stay inside the scratch
             // folder.
             EXPECT_EQ(::mknod((s / "mynull").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             return s / "mynull";
         },
     .problem = FileProblem::Device,
     .check =
         [](const Scratch &s) {
             if (IsRoot()) {
                 EXPECT_TRUE(fs::is_character_file(s / "mynull"));
             }
             EXPECT_TRUE(fs::is_character_file("/dev/null"));
         }},
    {.name = "LinkToAFolder",
     .prepare =
         [](const Scratch &s) {
             // The kind of problem is judged by what the link leads to: a link to a folder is
             // reported as a folder.
             fs::create_directory(s / "adir");
             fs::create_symlink("adir", s / "link");
             return s / "link";
         },
     .problem = FileProblem::Folder},
    {.name = "MissingFolder",
     .prepare = [](const Scratch &s) { return s / "missing/x.nvk"; },
     .problem = FileProblem::System},
    {.name = "EmptyName",
     .prepare = [](const Scratch &) { return std::string(); },
     .problem = FileProblem::EmptyPath},
    {.name = "ReadOnlyFileIsNotReplaced",
     .prepare =
         [](const Scratch &s) {
             // Renaming over a file needs write permission on its folder, not on the file, so a
             // plain rename would succeed here. The case demands that a 0444 file is respected all
             // the same.
             Put(s / "ro.nvk", "old");
             ::chmod((s / "ro.nvk").c_str(), 0444);
             return s / "ro.nvk";
         },
     .problem = FileProblem::System,
     .check = [](const Scratch &s) { EXPECT_EQ(Slurp(s / "ro.nvk"), "old"); },
     .needsNonRoot = true},
    {.name = "ReadOnlyFolder",
     .prepare =
         [](const Scratch &s) {
             // The folder exists but takes no new entries, so neither the file nor a temporary one
             // can be made in it. The check sets 0755 again, because a file left inside could not
             // be deleted while the mode is 0555.
             fs::create_directory(s / "ro");
             ::chmod((s / "ro").c_str(), 0555);
             return s / "ro/x.nvk";
         },
     .problem = FileProblem::System,
     .check = [](const Scratch &s) { ::chmod((s / "ro").c_str(), 0755); },
     .needsNonRoot = true},
    // The longest name a folder takes (255 bytes): the temporary file beside it is named to fit.
    {.name = "LongestName",
     .prepare = [](const Scratch &s) { return s / (std::string(251, 'x') + ".nvk"); }},
    {.name = "LongestNameReplacingAFile",
     .prepare =
         [](const Scratch &s) {
             // 251 + 4 = 255 bytes, so a temporary name made by adding a suffix to the full name
             // would be too long for the folder.
             Put(s / (std::string(251, 'x') + ".nvk"), "old");
             return s / (std::string(251, 'x') + ".nvk");
         }},
    {.name = "LongestNameOfThreeByteCharacters",
     .prepare =
         [](const Scratch &s) {
             std::string name;
             // 83 characters of 3 bytes are 249, and the 6 letters and dots added below make 255.
             // The limit counts bytes: this name has only 89 characters and is still as long as
             // one may be.
             for (int i = 0; i < 83; ++i)
                 name += "频";
             return s / (name + "x.nvk" + "x");
         }},
};

// Tests are put together with their parameters when the program starts, so the second test of this
// suite gets these cases too, although it is defined further down.
INSTANTIATE_TEST_SUITE_P(Targets, AtomicWrite, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase> &info) {
                             return std::string(info.param.name);
                         });

// What CheckWritable says before a long job is what the write itself would meet.
TEST_P(AtomicWrite, CheckWritableAgreesWithTheWrite)
{
    const WriteCase &c = GetParam();
    if (c.needsNonRoot && IsRoot())
        GTEST_SKIP() << "root may write any file; the refusal is seen only by other users";
    Scratch scratch;
    const std::string path = c.prepare(scratch);
    // The names are compared between the check and the write. Compared later, something left by
    // the check could not be told from the result of the write.
    const std::set<std::string> before = scratch.names();
    const auto checked = CheckWritable(path);
    EXPECT_EQ(scratch.names(), before) << "the check leaves nothing behind";
    const auto written = WriteFileAtomically(path, std::string("x"));
    // Both results are empty on success, so this compares refused with refused. It is an ASSERT
    // because the line below reads through both.
    ASSERT_EQ(bool(checked), bool(written));
    if (checked) {
        EXPECT_EQ(checked->problem, written->problem);
    }
    if (c.check)
        c.check(scratch);
}

// --- reading ------------------------------------------------------------------------------------

struct ReadCase
{
    const char *name;
    std::function<std::string(const Scratch &)> prepare;
    // AtLeast accepts a file longer than the buffer and gives its start. Exactly refuses any other
    // length, for files that are to be changed and not just read.
    ReadLength length = ReadLength::AtLeast;
    std::optional<FileProblem> problem;
    // When null, the reason is not looked at and only the kind of problem and the start of the
    // message are compared.
    const char *reasonPart = nullptr; // in the English message
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrefixRead : public testing::TestWithParam<ReadCase>
{
};

constexpr std::size_t kSize = 4096;

// The bytes run 3, 10, 17 and so on, modulo 256. As 7 and 256 have no common factor, a value comes
// back only after 256 bytes, so a read that starts a few bytes off gives a different image.
std::string Image()
{
    std::string bytes(kSize, '\0');
    for (std::size_t i = 0; i < kSize; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// A file of the given size holding the image at its start and a hole after it.
std::string Sparse(const Scratch &s, std::uint64_t size)
{
    // truncate lengthens the file without writing data, so gigabytes cost almost no disk space and
    // read as zeros. The size must be at least kSize or the image is cut. 5ull << 30 is
    // 5368709120, which a 32-bit size would turn into 1073741824.
    Put(s / "sparse.nvk", Image());
    EXPECT_EQ(::truncate((s / "sparse.nvk").c_str(), off_t(size)), 0);
    return s / "sparse.nvk";
}

TEST_P(PrefixRead, RefusesWhatIsNotAPlainFileAndReadsNoMoreThanAsked)
{
    const ReadCase &c = GetParam();
    Scratch scratch;
    const std::string path = c.prepare(scratch);
    // Run apart, so that a read that blocks (a FIFO without a writer) fails the test instead of
    // hanging it.
    auto result = std::async(std::launch::async, [&] {
        // Filled with a value that does not make up the image, so a read that reports success
        // without filling the whole buffer fails the comparison below.
        std::vector<std::uint8_t> buffer(kSize, 0xEE);
        auto error = ReadFilePrefix(path, buffer, c.length);
        return std::pair(error, buffer);
    });
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready) << "the read blocked";
    const auto [error, buffer] = result.get();
    if (!c.problem) {
        ASSERT_FALSE(error) << FileReadErrorText(*error, Lang::English);
        // For a longer file this also shows that the start was read and nothing of the tail: the
        // buffer is the first 4096 bytes.
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), Image());
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem, *c.problem);
    const std::string text = FileReadErrorText(*error, Lang::English);
    // An empty path would leave a gap in the sentence, so the message shows two quotes in its
    // place.
    const std::string shown = path.empty() ? "''" : path;
    // rfind with position 0 can match only at the very start, so this tests that the message
    // begins with these words.
    EXPECT_EQ(text.rfind("cannot read " + shown + ": ", 0), 0u) << text;
    if (c.reasonPart) {
        EXPECT_NE(text.find(c.reasonPart), std::string::npos) << text;
    }
    EXPECT_NE(FileReadErrorText(*error, Lang::Chinese).find(shown), std::string::npos);
}

const ReadCase kReadCases[] = {
    {"ExactImage",
     [](const Scratch &s) {
         Put(s / "f.nvk", Image());
         return s / "f.nvk";
     },
     ReadLength::Exactly},
    {"LongerFileGivesItsFirstImage",
     [](const Scratch &s) {
         Put(s / "f.nvk", Image() + "TAIL");
         return s / "f.nvk";
     }},
    {"LongerFileIsNotOneToChange",
     [](const Scratch &s) {
         // 4096 bytes and the 4 of "TAIL" make the 4100 that the message must name. The same file
         // is accepted in the case above, where only a minimum length is asked for.
         Put(s / "f.nvk", Image() + "TAIL");
         return s / "f.nvk";
     },
     ReadLength::Exactly, FileProblem::WrongSize, "holds 4100 bytes"},
    {"ShortFile",
     [](const Scratch &s) {
         // One byte less than the buffer, the nearest length that has to be refused.
         Put(s / "f.nvk", Image().substr(0, 4095));
         return s / "f.nvk";
     },
     ReadLength::AtLeast, FileProblem::TooShort, "holds 4095 bytes"},
    // 2 GiB of hole: the first image is read at once, and the file is not one to change.
    {"SparseLargeFileGivesItsFirstImage", [](const Scratch &s) { return Sparse(s, 2ull << 30); }},
    {"SparseLargeFileIsNotOneToChange", [](const Scratch &s) { return Sparse(s, 5ull << 30); },
     ReadLength::Exactly, FileProblem::WrongSize, "holds 5368709120 bytes"},
    {"Missing", [](const Scratch &s) { return s / "none.nvk"; }, ReadLength::AtLeast,
     FileProblem::System, "No such file or directory"},
    {"Folder",
     [](const Scratch &s) {
         // On POSIX systems a folder can be opened for reading and fails only when it is read, so
         // a successful open is no proof of a plain file.
         fs::create_directory(s / "adir");
         return s / "adir";
     },
     ReadLength::AtLeast, FileProblem::Folder, "folder"},
    {"Fifo",
     [](const Scratch &s) {
         EXPECT_EQ(::mkfifo((s / "fifo").c_str(), 0600), 0);
         return s / "fifo";
     },
     ReadLength::AtLeast, FileProblem::Fifo, "named pipe"},
    {"DevZero", [](const Scratch &) { return std::string("/dev/zero"); }, ReadLength::AtLeast,
     FileProblem::Device, "device"},
    // A plain file whose reading fails: the system's reason, not "0 bytes".
    {"ProcSelfMem", [](const Scratch &) { return std::string("/proc/self/mem"); },
     ReadLength::AtLeast, FileProblem::System, "Input/output error"},
    {"EmptyName", [](const Scratch &) { return std::string(); }, ReadLength::AtLeast,
     FileProblem::EmptyPath},
};

INSTANTIATE_TEST_SUITE_P(Sources, PrefixRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase> &info) {
                             return std::string(info.param.name);
                         });

// The limit itself is still allowed: 100 bytes pass with a limit of 100 and are refused with 99.
// An empty result means success.
TEST(ReadWholeFile, RefusesMoreThanTheLimit)
{
    Scratch s;
    Put(s / "t.txt", std::string(100, 'x'));
    std::string text;
    EXPECT_FALSE(ReadWholeFile(s / "t.txt", text, 100));
    EXPECT_EQ(text, std::string(100, 'x'));
    const auto error = ReadWholeFile(s / "t.txt", text, 99);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem, FileProblem::TooLarge);
}

// A name may hold any byte but '/' and NUL: a message quotes its control characters and the
// bytes that are no UTF-8 as escapes, so a crafted name cannot reach the terminal as a command.
TEST(FileErrorText, ControlCharactersAndStrayBytesAreEscaped)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/tmp/a\x1b]0;TITLE\x07"
         "b.nvk",
         "/tmp/a\\x1B]0;TITLE\\x07b.nvk"},
        {"/tmp/\xff\xfe-latin1-\xe9.nvk", "/tmp/\\xFF\\xFE-latin1-\\xE9.nvk"},
        {"/tmp/line\nbreak\ttab\x7f"
         ".nvk",
         "/tmp/line\\x0Abreak\\x09tab\\x7F.nvk"},
        {"/tmp/c1\xc2\x9b"
         "31m.nvk",
         "/tmp/c1\\u009B31m.nvk"},
        {"/tmp/频道 é.nvk", "/tmp/频道 é.nvk"},
        {"C:\\Users\\x.nvk", "C:\\Users\\x.nvk"},
    };
    for (const auto &[path, shown] : cases) {
        FileError error;
        // The same problem is used for all rows, so the rest of the sentence is fixed and only the
        // path varies.
        error.problem = FileProblem::Folder;
        error.path = path;
        EXPECT_EQ(FileReadErrorText(error, Lang::English),
                  std::string("cannot read ") + shown + ": it is a folder, not a file");
        // find gives a position in bytes, and so does size(). Equality means that the escaped path
        // comes directly after the opening words.
        EXPECT_EQ(FileWriteErrorText(error, Lang::Chinese).find(shown),
                  std::string("无法写入 ").size())
            << shown;
    }
}

TEST(FileErrorText, PathsHoldingPercentSignsAreShownAsTheyAre)
{
    FileError error;
    error.problem = FileProblem::Folder;
    // If a message were filled in by replacing %1 and %2 one after the other, marks inside the
    // path could be replaced as well. The path has to come out unchanged.
    error.path = "/tmp/%2%1";
    EXPECT_EQ(FileReadErrorText(error, Lang::English),
              "cannot read /tmp/%2%1: it is a folder, not a file");
}

} // namespace
} // namespace norvik::test

namespace norvik::test {
namespace {

// A link planted in a shared sticky folder such as /tmp by another user is not written through
// (the kernel's protected-symlinks rule, which some systems leave off); a link of the user's own,
// of the folder's owner, or in a folder that is not shared is.
struct SharedFolderLinkCase
{
    const char *name;
    fs::perms folderMode;
    // When false, the link belongs to the user running the test, who also owns the folder.
    bool linkOfAnotherUser;
    bool followed;
};

void PrintTo(const SharedFolderLinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class SharedFolderLink : public testing::TestWithParam<SharedFolderLinkCase>
{
};

// lchown takes a bare number, so no such account has to exist. The number only has to differ from
// the user running the test, who owns the folder.
constexpr uid_t kOtherUser = 65534; // nobody

// Puts a link in "shared" that leads to a file outside it, then asks both CheckWritable and the
// write. They must agree, and after a refusal the file must still hold its old text.
TEST_P(SharedFolderLink, IsFollowedOnlyWhenItsOwnerMayBeTrusted)
{
    const SharedFolderLinkCase &c = GetParam();
    Scratch scratch;
    const std::string shared = scratch / "shared";
    fs::create_directory(shared);
    // Set in a separate step because the mode of a newly created folder is reduced by the umask,
    // which would usually take away the write permission for others that these cases depend on.
    fs::permissions(shared, c.folderMode);
    const std::string target = scratch / "target.nvk";
    {
        std::ofstream(target) << "old";
    }
    const std::string link = shared + "/plan.nvk";
    fs::create_symlink(target, link);
    // lchown changes the link itself, where chown would follow it and change the target. Rows with
    // a link of the user's own do not reach the call, so they also run without root.
    if (c.linkOfAnotherUser && ::lchown(link.c_str(), kOtherUser, kOtherUser) != 0)
        GTEST_SKIP() << "only root can give a link to another user";

    // Asked before the write, so that both calls meet the same link and the same old target.
    const std::optional<FileError> check = CheckWritable(link);
    const std::optional<FileError> write = WriteFileAtomically(link, std::string("new"));
    if (c.followed) {
        EXPECT_FALSE(check) << FileWriteErrorText(*check, Lang::English);
        EXPECT_FALSE(write) << FileWriteErrorText(*write, Lang::English);
        EXPECT_EQ(Slurp(target), "new");
        // The new text must arrive in the target with the link left in place, not replaced by a
        // plain file.
        EXPECT_TRUE(fs::is_symlink(link));
        return;
    }
    ASSERT_TRUE(check);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->problem, FileProblem::ForeignLink);
    EXPECT_EQ(check->problem, FileProblem::ForeignLink);
    EXPECT_EQ(FileWriteErrorText(*write, Lang::English),
              "cannot write " + link +
                  ": it is a symbolic link of another user in a shared folder, which could point "
                  "anywhere: remove it or choose another name");
    EXPECT_EQ(FileWriteErrorText(*write, Lang::Chinese),
              "无法写入 " + link +
                  "：它是共享文件夹中其他用户的符号链接，可能指向任何位置：请删除它或换一个文件名");
    EXPECT_EQ(Slurp(target), "old");
    // The listing covers the scratch folder, where the target lies, so a temporary file made
    // beside the target before the refusal would be seen.
    EXPECT_EQ(scratch.names(), (std::set<std::string>{"shared", "target.nvk"}));
}

// 0777 with the sticky bit is 01777, the usual mode of /tmp: anyone may add files, but may not
// remove or rename those of others.
constexpr fs::perms kSticky = fs::perms::all | fs::perms::sticky_bit;
constexpr fs::perms kOpen = fs::perms::all;

// The first row meets all conditions for a refusal. The others each take one away: the link is the
// user's own, the folder has no sticky bit, or nobody but its owner may write in it.
const SharedFolderLinkCase kSharedFolderLinkCases[] = {
    {"AnotherUsersLinkInAStickyFolderIsRefused", kSticky, true, false},
    {"MyOwnLinkInAStickyFolderIsFollowed", kSticky, false, true},
    {"AnotherUsersLinkInAFolderNotStickyIsFollowed", kOpen, true, true},
    {"AnotherUsersLinkInAStickyFolderOnlyIWriteIsFollowed",
     fs::perms::owner_all | fs::perms::sticky_bit, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SharedFolderLink, testing::ValuesIn(kSharedFolderLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace norvik::test

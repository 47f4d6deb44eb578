// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic file write on Windows: the target replaced whole through a fresh temporary file,
// nothing left behind, and what may not be replaced left untouched.
#include "files/SafeFiles.h"
#include "files/UserFolders.h"
#include "files/Utf8Path.h"
#include "safety/Backups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <stdlib.h>
#include <windows.h>

namespace norvik {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test an empty directory of its own, so a test can compare names() with
// the full set of files it expects and any leftover temporary file shows up.
class Win32Files : public testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        // create_directory returns false for a directory that already exists, so m_dir is only
        // ever one this test made, and TearDown deletes nobody else's files. A name clash just
        // draws another number.
        for (int attempt = 0; attempt < 100 && m_dir.empty(); ++attempt) {
            const fs::path dir =
                fs::temp_directory_path() / ("norvik-files-" + std::to_string(random()));
            if (fs::create_directory(dir))
                m_dir = dir;
        }
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override
    {
        std::error_code ec;
        // A read-only file can block deletion on Windows, and one test leaves such a file behind,
        // so write permission is restored before remove_all.
        for (const auto &entry : fs::directory_iterator(m_dir, ec))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    std::string path(const std::string &name) const { return (m_dir / name).string(); }
    void put(const std::string &name, const std::string &text) const
    {
        // The unnamed stream is closed at the end of the statement, so no handle of the test's own
        // is open when the file is replaced. Binary mode keeps \n from becoming \r\n.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    std::string get(const std::string &name) const
    {
        // Text mode would stop at 0x1A and turn \r\n into \n. A file that cannot be opened reads
        // as an empty string.
        std::ifstream in(m_dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : fs::directory_iterator(m_dir))
            found.insert(entry.path().filename().string());
        return found;
    }

    fs::path m_dir;
};

TEST_F(Win32Files, WriteReplacesTheFileWholeAndLeavesNothingElse)
{
    put("plan.nvk", std::string(4096, 'a'));
    // The result is an optional error, so false means success. Old and new contents have the same
    // length but differ in every byte, so a partial overwrite would show.
    EXPECT_FALSE(WriteFileAtomically(path("plan.nvk"), std::string(4096, 'b')));
    EXPECT_EQ(get("plan.nvk"), std::string(4096, 'b'));
    // The length 4 is needed: without it the string would end before the \0 and hold three bytes.
    EXPECT_FALSE(WriteFileAtomically(path("new.nvk"), std::string("\r\n\x1a\0", 4)));
    EXPECT_EQ(get("new.nvk"), std::string("\r\n\x1a\0", 4)) << "bytes are written as they are";
    EXPECT_EQ(names(), (std::set<std::string>{"new.nvk", "plan.nvk"}));
}

TEST_F(Win32Files, ReadOnlyFileAndFolderAreRefusedUntouched)
{
    put("locked.nvk", "old");
    // Taking away owner_write sets the read-only attribute.
    fs::permissions(path("locked.nvk"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(WriteFileAtomically(path("locked.nvk"), std::string("new")));
    EXPECT_EQ(get("locked.nvk"), "old");

    fs::create_directory(m_dir / "folder.nvk");
    const auto folder = WriteFileAtomically(path("folder.nvk"), std::string("new"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->problem, FileProblem::Folder);
    EXPECT_EQ(names(), (std::set<std::string>{"folder.nvk", "locked.nvk"}));
}

TEST_F(Win32Files, FileHeldOpenByAnotherProgramKeepsItsContents)
{
    put("held.nvk", "old");
    // Held the way most programs hold a file: shared for reading only, so no one may replace it.
    const HANDLE held = ::CreateFileW((m_dir / "held.nvk").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto error = WriteFileAtomically(path("held.nvk"), std::string("new"));
    ::CloseHandle(held);
    // Checked only after CloseHandle, since a fatal failure returns at once and an open handle
    // would hinder the cleanup.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem, FileProblem::System);
    EXPECT_EQ(get("held.nvk"), "old");
    EXPECT_EQ(names(), std::set<std::string>{"held.nvk"}) << "the temporary file is removed";
}

TEST_F(Win32Files, MissingFolderFailsAndCheckWritableSaysSoFirst)
{
    EXPECT_TRUE(CheckWritable(path("no-such-folder/plan.nvk")));
    EXPECT_TRUE(WriteFileAtomically(path("no-such-folder/plan.nvk"), std::string("x")));
    // The file does not exist yet, which still counts as writable.
    EXPECT_FALSE(CheckWritable(path("plan.nvk")));
    EXPECT_TRUE(names().empty()) << "checking leaves no file behind";
}

TEST_F(Win32Files, ReadingTakesTheFirstBytesOfALongerFile)
{
    // 4096 + 4 = 4100 bytes for a 4096-byte image: enough for AtLeast, the wrong size for Exactly.
    put("long.nvk", std::string(4096, 'x') + "tail");
    std::uint8_t image[4096];
    EXPECT_FALSE(ReadFilePrefix(path("long.nvk"), image, ReadLength::AtLeast));
    const auto exactly = ReadFilePrefix(path("long.nvk"), image, ReadLength::Exactly);
    ASSERT_TRUE(exactly);
    EXPECT_EQ(exactly->problem, FileProblem::WrongSize);
}

// Settings and data both live in the user's local application data, read as wide text (a
// Chinese user name is not in every ANSI code page); nothing when the variable is missing.
TEST(Win32UserFolders, SettingsAndDataInTheLocalApplicationData)
{
    const wchar_t *old = ::_wgetenv(L"LOCALAPPDATA");
    // Copied before the variable changes, as that can invalidate the pointer. A missing variable
    // is saved as empty, and writing empty back removes it again.
    const std::wstring saved = old ? old : L"";
    ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", L"C:\\users\\\u738b\\AppData\\Local"), 0);
    const std::string expected =
        Utf8FromPath(fs::path(L"C:\\users\\\u738b\\AppData\\Local\\Norvik"));
    EXPECT_EQ(UserSettingsDirectory(), expected);
    EXPECT_EQ(UserDataDirectory(), expected);
    EXPECT_EQ(BackupDirectory(), expected + "\\backups");
    // An empty value removes the variable from the environment, which gives the missing case.
    ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", L""), 0);
    EXPECT_EQ(UserSettingsDirectory(), "");
    EXPECT_EQ(UserDataDirectory(), "");
    ::_wputenv_s(L"LOCALAPPDATA", saved.c_str());
}

} // namespace
} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// The kept memories of the radios: where they go, their names, the newest 50 of each model,
// no second copy of an unchanged memory, and the list the desktop's Open Backup shows.
#include "safety/Backups.h"

#include "image/RadioImage.h"
#include "radio/ModelProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace norvik::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// XDG_DATA_HOME set to a fresh folder for the test, restored afterwards.
class DataHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/norvik-backups-XXXXXX";
        m_path = ::mkdtemp(pattern);
        if (const char *old = std::getenv("XDG_DATA_HOME"))
            m_old = old;
        ::setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_old)
            ::setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(m_path);
    }
    fs::path backups() const { return m_path / "Norvik" / "backups"; }

    fs::path m_path;
    std::optional<std::string> m_old;
};

// A norvik memory with the first channels in use.
std::vector<std::uint8_t> Memory(int channelsInUse, std::uint8_t mark = 0)
{
    std::vector<std::uint8_t> memory = FreshImageFor(RadioModel::Norvik);
    for (int ch = 0; ch < channelsInUse; ++ch) {
        const std::size_t at = std::size_t(ch) * kRecordSize;
        const std::uint8_t rx[] = {0x25, 0x06, 0x60, 0x44};
        for (std::size_t i = 0; i < 4; ++i)
            memory[at + i] = memory[at + 4 + i] = rx[i];
    }
    memory[0xC68] = mark; // a byte no channel shows
    return memory;
}

std::chrono::system_clock::time_point At(int secondsAfter)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 16;
    t.tm_hour = 9;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) +
           std::chrono::seconds(secondsAfter);
}

TEST_F(DataHome, FolderAndNamesFollowTheDataHomeAndTheContract)
{
    EXPECT_EQ(BackupDirectory(), backups().string());
    EXPECT_EQ(BackupFileName(RadioModel::Norvik, At(61), "/dev/ttyUSB0"),
              "norvik-20261216-090101-ttyUSB0.nvk");
    EXPECT_EQ(BackupFileName(RadioModel::Nav, At(0), "/dev/pts/3"),
              "nav-20261216-090000-pts-3.nvn");
    EXPECT_EQ(BackupFileName(RadioModel::Norvik, At(0), "COM3"), "norvik-20261216-090000-COM3.nvk");
    // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    const char *home = std::getenv("HOME");
    ASSERT_TRUE(home);
    EXPECT_EQ(BackupDirectory(), (fs::path(home) / ".local/share/Norvik/backups").string());
}

TEST_F(DataHome, KeepsTheNewestFiftyOfEachModelAndListsThemNewestFirst)
{
    const std::string dir = backups().string();
    for (int i = 0; i < 55; ++i)
        ASSERT_FALSE(
            WriteBackup(dir, RadioModel::Norvik, "ttyUSB0", Memory(i % 5, std::uint8_t(i)), At(i))
                .error);
    const auto nav =
        WriteBackup(dir, RadioModel::Nav, "ttyUSB1", FreshImageFor(RadioModel::Nav), At(0));
    ASSERT_FALSE(nav.error);

    const KeptBackup kept = KeepBackup(RadioModel::Norvik, "ttyUSB0", Memory(7, 0xAA));
    ASSERT_FALSE(kept.error);
    const std::vector<BackupInfo> list = ListBackups();
    ASSERT_EQ(list.size(), 51u); // 50 norvik, the nav one untouched
    EXPECT_EQ(list.front().path, kept.path);
    EXPECT_EQ(list.front().channelsInUse, 7);
    EXPECT_EQ(list.front().model, RadioModel::Norvik);
    EXPECT_EQ(list.front().port, "ttyUSB0");
    // Oldest norvik kept: the one written 6 seconds in (0-5 dropped with the new one in).
    const auto oldestNorvik = std::find_if(list.rbegin(), list.rend(), [](const BackupInfo &b) {
        return b.model == RadioModel::Norvik;
    });
    EXPECT_EQ(oldestNorvik->date, "2026-12-16 09:00:06");
    EXPECT_EQ(oldestNorvik->channelsInUse, 6 % 5);
    EXPECT_EQ(list.back().model, RadioModel::Nav);
    EXPECT_EQ(list.back().date, "2026-12-16 09:00:00");
    EXPECT_EQ(list.back().channelsInUse, 0);

    // The same memory again is not kept twice; another one is.
    EXPECT_EQ(KeepBackup(RadioModel::Norvik, "ttyUSB0", Memory(7, 0xAA)).path, kept.path);
    EXPECT_EQ(ListBackups().size(), 51u);
    ASSERT_TRUE(NewestBackup(RadioModel::Nav));
    EXPECT_EQ(NewestBackup(RadioModel::Nav)->path, nav.path);
}

TEST_F(DataHome, TwoBackupsOfOnePortInOneSecondAreBothKeptAndStrangersIgnored)
{
    const std::string dir = backups().string();
    const auto first = WriteBackup(dir, RadioModel::Norvik, "COM1", Memory(1), At(0));
    const auto second = WriteBackup(dir, RadioModel::Norvik, "COM1", Memory(2), At(0));
    ASSERT_FALSE(first.error);
    ASSERT_FALSE(second.error);
    EXPECT_NE(first.path, second.path);
    // Files that are not backups: another name, a wrong size.
    WriteFileAtomically((backups() / "notes.txt").string(), std::string("x"));
    WriteFileAtomically((backups() / "norvik-20261216-090000-COM2.nvk").string(),
                        std::string(10, 'x'));
    const std::vector<BackupInfo> list = ListBackups();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().path, second.path);
    EXPECT_EQ(list.front().channelsInUse, 2);
}

} // namespace
} // namespace norvik::test

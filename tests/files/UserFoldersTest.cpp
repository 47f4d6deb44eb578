// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings and data folders follow the base directory variables, fall back on the
// home folder, ignore relative values and are empty when the system names no home at all.
#include "files/UserFolders.h"
#include "safety/Backups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace norvik::test {
namespace {

// Each row pairs three environment variables with the two folders they must give. A null variable
// is unset and an empty one is set to "", and the rows expect the same fallback on the home folder
// from both. An empty expected folder means that none can be named.
struct FolderCase
{
    const char *name;
    const char *home;
    const char *configHome;
    const char *dataHome;
    const char *settings;
    const char *data;
};
const FolderCase kFolderCases[] = {
    {"Home", "/home/u", nullptr, nullptr, "/home/u/.config/Norvik", "/home/u/.local/share/Norvik"},
    {"Variables", "/home/u", "/cfg", "/dat", "/cfg/Norvik", "/dat/Norvik"},
    {"RelativeVariablesIgnored", "/home/u", "cfg", "dat", "/home/u/.config/Norvik",
     "/home/u/.local/share/Norvik"},
    {"EmptyVariables", "/home/u", "", "", "/home/u/.config/Norvik", "/home/u/.local/share/Norvik"},
    {"NoHome", nullptr, nullptr, nullptr, "", ""},
    {"NoHomeButVariables", nullptr, "/cfg", "/dat", "/cfg/Norvik", "/dat/Norvik"},
};

class UserFolders : public testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char *value = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv;
            // nullopt keeps "was unset" apart from "was empty".
            m_saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override
    {
        // Runs after a failed case too, so one case's variables never leak into the next test.
        for (const auto &[name, value] : m_saved)
            set(name, value ? value->c_str() : nullptr);
    }
    static void set(const char *name, const char *value)
    {
        // setenv needs a real string, so null goes to unsetenv instead; the 1 overwrites a value
        // already there.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<const char *, std::optional<std::string>>> m_saved;
};

TEST_P(UserFolders, FollowTheBaseDirectoriesAndTheHome)
{
    const FolderCase &c = GetParam();
    set("HOME", c.home);
    set("XDG_CONFIG_HOME", c.configHome);
    set("XDG_DATA_HOME", c.dataHome);
#ifndef __APPLE__
    EXPECT_EQ(UserSettingsDirectory(), c.settings);
#endif
    // With no data folder, the backup folder must be empty too, not "/backups" at the root;
    // "/dat/Norvik" gives "/dat/Norvik/backups".
    EXPECT_EQ(UserDataDirectory(), c.data);
    // The backups are kept in the data folder.
    EXPECT_EQ(BackupDirectory(), *c.data ? std::string(c.data) + "/backups" : std::string());
}
INSTANTIATE_TEST_SUITE_P(Posix, UserFolders, testing::ValuesIn(kFolderCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace norvik::test

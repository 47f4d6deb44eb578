// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh directory for each test, removed afterwards, with small helpers to write and read
// the files in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace norvik::test {

class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef _WIN32
        // No mkdtemp here: a random name, made only if nothing has it yet.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_dir.empty(); ++attempt) {
            const auto dir =
                std::filesystem::temp_directory_path() / ("norvik-ini-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir))
                m_dir = dir;
        }
        ASSERT_FALSE(m_dir.empty());
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "norvik-ini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
#endif
    }

    void TearDown() override
    {
        std::error_code ec;
        // A test may have made a folder read-only; make it removable again.
        for (auto &entry : std::filesystem::recursive_directory_iterator(m_dir, ec)) {
            if (entry.is_directory(ec))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string path(const std::string &name) const
    {
        return (m_dir / name).string();
    }

    void writeFile(const std::string &name, const std::string &text) const
    {
        std::ofstream out(m_dir / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::string readFile(const std::string &name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::set<std::string> fileNames() const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_dir;
};

} // namespace norvik::test

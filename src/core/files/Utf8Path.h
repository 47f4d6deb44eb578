// SPDX-License-Identifier: GPL-3.0-or-later
// Paths are UTF-8 strings throughout Norvik. std::filesystem::path(std::string) and
// path::string() would use the ANSI code page on Windows (a Chinese or accented name becomes '?'
// or throws), so every conversion between the two goes through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace norvik {

inline std::filesystem::path PathFromUtf8(std::string_view utf8)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(std::string(utf8));
#endif
}

inline std::string Utf8FromPath(const std::filesystem::path &path)
{
#ifdef _WIN32
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
#else
    return path.string();
#endif
}

} // namespace norvik

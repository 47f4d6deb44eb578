// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/UserFolders.h"

#include "files/Utf8Path.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace norvik {

namespace {

#ifdef _WIN32
// Read wide: a user name in Chinese is not in every ANSI code page.
std::string localAppData()
{
    const wchar_t *local = ::_wgetenv(L"LOCALAPPDATA");
    if (!local || !*local)
        return {};
    return Utf8FromPath(fs::path(local) / "Norvik");
}
#endif

// $VARIABLE/Norvik when the variable holds an absolute path, else $HOME/fallback/Norvik.
std::string xdgFolder(const char *variable, const char *fallback)
{
    const char *value = std::getenv(variable);
    if (value && *value && PathFromUtf8(value).is_absolute())
        return Utf8FromPath(PathFromUtf8(value) / "Norvik");
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return Utf8FromPath(PathFromUtf8(home) / fallback / "Norvik");
}

} // namespace

std::string UserSettingsDirectory()
{
#if defined(_WIN32)
    return localAppData();
#elif defined(__APPLE__)
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return Utf8FromPath(PathFromUtf8(home) / "Library" / "Preferences" / "Norvik");
#else
    return xdgFolder("XDG_CONFIG_HOME", ".config");
#endif
}

std::string UserDataDirectory()
{
#ifdef _WIN32
    return localAppData();
#else
    return xdgFolder("XDG_DATA_HOME", ".local/share");
#endif
}

} // namespace norvik

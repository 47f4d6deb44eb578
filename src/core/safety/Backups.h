// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's previous memories: every good read is kept as a dated channel file in the user's
// data folder ($XDG_DATA_HOME/Norvik/backups, by default ~/.local/share/Norvik/backups), the
// newest 50 of each model (on Windows in %LOCALAPPDATA%\Norvik\backups). The desktop's File > Open
// Backup... lists them with ListBackups and its pre-write change view compares against
// NewestBackup.
#pragma once

#include "files/SafeFiles.h"
#include "radio/ModelProfile.h"
#include "radio/ModelTable.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {

inline constexpr std::size_t kBackupsKeptPerModel = 50;

// The folder backups are kept in: backups/ in the user's data folder (files/UserFolders.h); empty
// when the system names no data folder.
std::string BackupDirectory();

// "MODEL-YYYYmmdd-HHMMSS-PORT.EXT" (the model's --model name and its files' extension: ".nvk",
// ".nvn"), local time; the port's name with its /dev/ dropped and any character but letters,
// digits, '.', '_' and '-' made a '-'.
std::string BackupFileName(RadioModel model, std::chrono::system_clock::time_point when,
                           const std::string &port);

// Writes memory as dir/BackupFileName(...) through the atomic write, making dir when missing.
// Returns the path, or the error.
struct KeptBackup
{
    std::string path;
    std::optional<FileError> error;
};
KeptBackup
WriteBackup(const std::string &dir, RadioModel model, const std::string &port,
            std::span<const std::uint8_t> memory,
            std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

// Keeps a good read in BackupDirectory() and drops the oldest beyond kBackupsKeptPerModel of
// that model. A memory equal to the newest backup of its model is not kept twice.
KeptBackup KeepBackup(RadioModel model, const std::string &port,
                      std::span<const std::uint8_t> memory);

struct BackupInfo
{
    std::string path;
    RadioModel model = DefaultModel();
    std::string date; // "YYYY-mm-dd HH:MM:SS", from the file name
    std::string port; // from the file name
    int channelsInUse = 0;
};

// The backups in dir (default: BackupDirectory()), newest first; files whose name or size is
// not a backup's are left out.
std::vector<BackupInfo> ListBackups(const std::string &dir = {});
// The newest backup of model, if any.
std::optional<BackupInfo> NewestBackup(RadioModel model, const std::string &dir = {});

} // namespace norvik

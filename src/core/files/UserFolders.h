// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own folders of the Norvik family, one place for every program and file that lives
// there: the settings folder (one settings file per program) and the data folder (backups,
// files kept between runs). A program never writes into its own folder once installed.
//
//   system    settings folder                         data folder
//   Windows   %LOCALAPPDATA%\Norvik                   %LOCALAPPDATA%\Norvik
//   macOS     ~/Library/Preferences/Norvik            $XDG_DATA_HOME/Norvik (~/.local/share)
//   others    $XDG_CONFIG_HOME/Norvik (~/.config)     $XDG_DATA_HOME/Norvik (~/.local/share)
//
// Windows keeps both in the local (not the roaming) application data: the port chosen and the
// recent files name this machine's COM ports and drives, and the backups are per machine too.
#pragma once

#include <string>

namespace norvik {

// The folder the settings files are in (UTF-8); empty when the system names no home for it
// (neither the variable of the table nor HOME is set, or a relative XDG value and no HOME).
std::string UserSettingsDirectory();

// The folder of the user's data: backups/ inside, and whatever a program keeps between runs.
// Empty as UserSettingsDirectory.
std::string UserDataDirectory();

} // namespace norvik

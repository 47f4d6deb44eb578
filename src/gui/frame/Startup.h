// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions norvik makes at start-up before any window exists: the settings file's name and
// place, the user-interface language and the language file to load. Kept apart from the
// application object so that every case can be tested without restarting a QApplication.
#pragma once

#include <QString>

namespace norvik {
class CIniFile;
}

// The settings file name for a program path: the program file name up to its last dot, or the
// whole name when it has none, plus ".ini" ("norvik" and "norvik.exe" give "norvik.ini").
QString SettingsFileName(const QString &programPath);

// The number at the start of a settings value, read like C's atoi (blanks, a sign, digits);
// text that does not start with digits counts as 0. Saturates instead of wrapping, so that no
// long number can turn into 1.
long long DecimalPrefix(const QString &text);

struct LanguageChoice
{
    int languageMode = 0; // 0 English, non-zero Chinese (or a third language)
    QString language;     // g_strLanguage
    bool forced = false;  // LANGUAGE_FORCE was 1
};

// The language for a system locale name ("zh_CN", "en_US", "C") and the two settings values.
LanguageChoice ChooseLanguage(const QString &localeName, const QString &languageForce,
                              const QString &language);

struct StartupDecision
{
    QString settingsPath;   // the settings file opened (empty when it could not be opened)
    QString settingsWanted; // the settings file start-up tried to open
    LanguageChoice choice;
    QString languageFile;   // full path of <language>.qm; empty when missing or not allowed
    QString failureMessage; // set when start-up must stop: the language file is missing
};

// Whether a settings file can be made in dir, the program's folder (on Windows by making one).
bool CanCreateFilesIn(const QString &dir);

// Where the settings file is: on Windows always in configDir (the user's profile); on Linux and
// macOS in configDir for an installed program, beside the program in the build tree, or in
// configDir when the program's directory cannot be written and holds no settings file. Beside
// the program when configDir is empty.
QString SettingsFilePath(const QString &programPath, const QString &dataDir,
                         const QString &configDir);

// A settings file older versions kept where SettingsFilePath no longer looks (on Windows beside
// the program); empty where there is none to look for.
QString OldSettingsFilePath(const QString &programPath);

// Copies the old settings file to path when path does not exist yet, so that the old choices
// carry over; the old file is only read. True when it was copied.
bool CarryOverOldSettings(const QString &oldPath, const QString &path);

// Opens the settings file (SettingsFilePath) into ini and makes the start-up decisions, after
// carrying an old file over. With readOnly (a mode that only prints) the file is read when it is
// there and then let go: ini holds nothing afterwards, so nothing of the run can create it or
// change it.
StartupDecision StartupConfig(norvik::CIniFile &ini, const QString &programPath,
                              const QString &localeName, const QString &dataDir,
                              const QString &configDir, bool readOnly = false);

// The message shown when the language file cannot be loaded, in the chosen language.
QString LanguageFileFailureMessage(int languageMode, const QString &language,
                                   const QString &dataDir);

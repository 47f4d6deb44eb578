// SPDX-License-Identifier: GPL-3.0-or-later
// Where a desktop program finds its data (language files, help pages) and how a language name
// becomes the path of its language file. Names come from a user-editable settings file, so a
// name that could point outside the data directory is treated as a missing file.
#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

namespace norvik::gui {

// The data directory of a program: <dir>/<relative datadir>/<appName> when that exists (an
// installed program, e.g. /usr/bin/../share/norvik), otherwise the program's own directory
// (a program run from its build tree).
QString programDataDirectory(const QString &programPath, const QString &appName);

// Whether the program runs installed: its data directory is the installed one
// (<dir>/../share/<appName>) and the program is not the one the build tree made. An installed
// program keeps its settings in the user's configuration directory, never beside itself.
bool isInstalledProgram(const QString &programPath, const QString &dataDir);

// A name that can stand for a file in the data directory: not empty, no path separator, no "..".
bool isSafeLanguageName(const QString &name);

// <dataDir>/<name>.qm when the name is safe and that file exists, its name's letter case
// ignored when no file has the exact name ("english" finds English.qm); otherwise empty.
QString languageFilePath(const QString &dataDir, const QString &name);

// The folders Qt's own translations are looked for in, in order: the data directory, the
// program's folder (programDir, may be empty) and its translations/, then Qt's installation.
QStringList qtTranslationFolders(const QString &dataDir, const QString &programDir);

// Loads Qt's own translations of its standard dialogs (buttons, file dialogs) for Simplified
// Chinese from the first of qtTranslationFolders that has them. False when none was found.
bool loadQtChineseTranslations(QTranslator &translator, const QString &dataDir);

} // namespace norvik::gui

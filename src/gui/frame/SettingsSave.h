// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the settings file at once after a choice (the port, the language, the recent files,
// the write options), and saying so when it cannot be written: the choice would be lost at the
// next start without a word. Said once for each settings file, naming it as the system writes
// paths (backslashes on Windows).
#pragma once

#include <QString>

class QWidget;

// Saves g_IniFile; when the file cannot be written, warns (once for the file) with message, a
// text holding %1 for the file's path, or with the general warning when message is empty.
// True when the file holds every choice.
bool SaveSettingsFile(QWidget *parent, const QString &message = QString());

// The settings file's path as the user's system writes it.
QString SettingsFileForDisplay();

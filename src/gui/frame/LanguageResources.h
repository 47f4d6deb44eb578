// SPDX-License-Identifier: GPL-3.0-or-later
// The language files installed in the running norvik program: the program's own translations
// (<language>.qm, read only from the data directory, held in g_hLanguageLib) and, for Chinese,
// Qt's translations of its standard dialogs and buttons. Start-up loads them once; the language
// switch exchanges them while the program runs. Whatever fails, nothing stays installed from a
// file that was let go, so the program's built-in English texts show instead.
#pragma once

#include <QString>

// Uninstalls and deletes every installed translator and sets g_hLanguageLib to null.
void ReleaseLanguageResources();

// Loads <language>.qm from dataDir and installs it as g_hLanguageLib; with a non-zero
// languageMode Qt's own Chinese translations follow. False (nothing installed) when the file is
// missing, unreadable or the name is not allowed.
bool LoadLanguageResources(const QString &language, int languageMode, const QString &dataDir);

// The exchange of the language switch: release what is installed, then load the new language.
// The result is LoadLanguageResources'.
bool SwitchLanguageResources(const QString &language, int languageMode, const QString &dataDir);

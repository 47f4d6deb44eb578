// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the running program that lives as long as it does: the language of its windows
// (UiLanguage.h), the loaded language file, the settings file and the data directory. Start-up
// settles them before any window exists; the language switch changes the language and the file.
#pragma once

#include "UiLanguage.h"
#include "settings/IniFile.h"

#include <QString>

class QTranslator;

// The installed translator of the language file; null when none is loaded.
extern QTranslator *g_hLanguageLib;
extern norvik::CIniFile g_IniFile;
// The directory of the language files and help pages.
extern QString g_strDataDir;

// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppGlobals.h"

// Defines the shared language state and settings, English until start-up decides.
int LanguageMode = 0;
QString g_strLanguage = QStringLiteral("English");
QTranslator *g_hLanguageLib = nullptr;
norvik::CIniFile g_IniFile(4);
QString g_strDataDir;

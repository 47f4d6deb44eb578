// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/AppGlobals.h"

// Defines the program-wide state, starting with no translator and no data directory.
QTranslator *g_hLanguageLib = nullptr;
norvik::CIniFile g_IniFile(4);
QString g_strDataDir;

#include "AppGlobals.h"

int LanguageMode = 0;
QString g_strLanguage = QStringLiteral("English");
QTranslator *g_hLanguageLib = nullptr;
norvik::CIniFile g_IniFile(4);
QString g_strDataDir;

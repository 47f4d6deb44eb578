// SPDX-License-Identifier: GPL-3.0-or-later
// The language state and the settings file of the running norvik program. Start-up settles them
// before any window exists; the language switch changes them; everything that shows a text of
// its own picks it by LanguageMode (0 English, anything else Chinese).
#pragma once

#include "settings/IniFile.h"
#include "text/Language.h"

#include <QString>

class QTranslator;

extern int LanguageMode;
// The language's name as chosen or as written in the settings file; also the base name of its
// language file (<g_strLanguage>.qm in the data directory).
extern QString g_strLanguage;
// The installed translator of the language file; null when none is loaded.
extern QTranslator *g_hLanguageLib;
extern norvik::CIniFile g_IniFile;
// The directory of the language files and help pages.
extern QString g_strDataDir;

inline norvik::Lang currentLang()
{
    return norvik::LangFromMode(LanguageMode);
}

// The text of a bilingual pair in lang, as a QString.
inline QString pick(const norvik::BiText &text, norvik::Lang lang)
{
    return QString::fromUtf8(text.pick(lang));
}

// The text of a bilingual pair in the current language, as a QString.
inline QString pick(const norvik::BiText &text)
{
    return pick(text, currentLang());
}

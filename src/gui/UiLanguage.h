// SPDX-License-Identifier: GPL-3.0-or-later
// The language the windows of the running program show. Start-up settles it before any window
// exists and the language switch changes it; everything that shows a text of its own picks it by
// LanguageMode (0 English, anything else Chinese).
#pragma once

#include "text/Language.h"

#include <QString>

#include <string>

extern int LanguageMode;
// The language's name as chosen or as written in the settings file; also the base name of its
// language file (<g_strLanguage>.qm in the data directory).
extern QString g_strLanguage;

inline norvik::Lang currentLang()
{
    return norvik::LangFromMode(LanguageMode);
}

// A text of the core (UTF-8), as a QString.
inline QString qs(const std::string &text)
{
    return QString::fromStdString(text);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiLanguage.h"

// Defines the shared language state; mode and name both start as English.
int LanguageMode = 0;
QString g_strLanguage = QStringLiteral("English");

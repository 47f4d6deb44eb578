// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav main window as its widget tests use it: language files from the build's data
// directory (NAV_TEST_DATA_DIR), document and frame built the way the program builds them,
// showing an image in a language, shown and active; and taken down again in English.
#pragma once

#include "app/NavApp.h"
#include "document/AppGlobals.h"
#include "document/NavDoc.h"
#include "frame/LanguageResources.h"
#include "image/NavImage.h"

#include <QTest>

#include <memory>

namespace norvik::test {

// False when the window did not become active.
inline bool StartNavWindow(int languageMode, const norvik::NavImage &image,
                           std::unique_ptr<CNavDoc> &doc, std::unique_ptr<CNavFrame> &frame)
{
    LanguageMode = languageMode;
    g_strLanguage = languageMode ? QStringLiteral("Chinese") : QStringLiteral("English");
    g_strDataDir = QStringLiteral(NAV_TEST_DATA_DIR);
    LoadLanguageResources(g_strLanguage, LanguageMode, g_strDataDir);
    doc = std::make_unique<CNavDoc>();
    frame = std::make_unique<CNavFrame>(doc.get());
    frame->RetranslateUi();
    doc->m_Image = image;
    frame->GetActiveView()->OnInitialUpdate();
    frame->resize(1400, 900);
    frame->show();
    return QTest::qWaitForWindowActive(frame.get());
}

inline void StopNavWindow(std::unique_ptr<CNavDoc> &doc, std::unique_ptr<CNavFrame> &frame)
{
    frame.reset();
    doc.reset();
    ReleaseLanguageResources();
    LanguageMode = 0;
    g_strLanguage = QStringLiteral("English");
}

} // namespace norvik::test

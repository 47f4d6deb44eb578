// The norvik main window as the widget tests use it: document, frame and view built offscreen
// the way the program builds them, showing an image in a language, shown and active.
#pragma once

#include "app/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "image/RadioImage.h"
#include "view/ProgramView.h"

#include <QTest>

#include <memory>

namespace norvik::test {

// Wide enough for every column without scrolling sideways. False when the window did not
// become active.
inline bool StartMainWindow(int languageMode, const norvik::RadioImage &image,
                            std::unique_ptr<CProgramDoc> &doc, std::unique_ptr<CMainFrame> &frame)
{
    LanguageMode = languageMode;
    g_strLanguage = languageMode ? QStringLiteral("Chinese") : QStringLiteral("English");
    doc = std::make_unique<CProgramDoc>();
    frame = std::make_unique<CMainFrame>(doc.get());
    doc->m_Image = image;
    frame->GetActiveView()->OnInitialUpdate();
    frame->resize(1400, 900);
    frame->show();
    return QTest::qWaitForWindowActive(frame.get());
}

} // namespace norvik::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik main window as the widget tests use it: document, frame and view built offscreen
// the way the program builds them, showing an image in a language, shown and active.
#pragma once

#include "document/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "grid/MSFlexGrid.h"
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

// The window a test class drives, for a test class deriving from QObject first and this second.
// stop() closes it and puts the language back to English, for the test's cleanup().
class MainWindowFixture
{
protected:
    std::unique_ptr<CProgramDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CProgramView *m_view = nullptr;
    CMSFlexGrid *m_grid = nullptr;

    // A main window in the language, showing the image, active and waiting for input.
    bool start(int languageMode, const norvik::RadioImage &image)
    {
        const bool active = StartMainWindow(languageMode, image, m_doc, m_frame);
        m_view = m_frame->GetActiveView();
        m_grid = m_view->grid();
        return active;
    }

    void stop()
    {
        m_frame.reset();
        m_doc.reset();
        m_view = nullptr;
        m_grid = nullptr;
        LanguageMode = 0;
        g_strLanguage = QStringLiteral("English");
    }
};

} // namespace norvik::test

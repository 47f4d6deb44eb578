#include "frame/NavFrame.h"

#include "document/NavDoc.h"
#include "frame/AboutDlg.h"
#include "view/NavView.h"

#include <QCoreApplication>

#ifndef NORVIK_VERSION
#define NORVIK_VERSION "0.1.0"
#endif

namespace {

FrameDescription navFrame()
{
    FrameDescription d;
    d.context = "CNavFrame";
    d.title = QT_TRANSLATE_NOOP("CNavFrame", "Norvik-Nav");
    d.aboutText = QT_TRANSLATE_NOOP("CNavFrame", "&About Norvik-Nav...");
    d.exitPrompt = QT_TRANSLATE_NOOP("CNavFrame", "Quit Norvik-Nav; asks whether to save changes");
    d.helpMissing = QT_TRANSLATE_NOOP("CNavFrame", "The help file %1 cannot be found. Reinstall "
                                                   "Norvik-Nav to restore it.");
    d.helpEnglish = QStringLiteral("NAV_EN.html");
    d.helpChinese = QStringLiteral("NAV_CH.html");
    d.windowIcon = QStringLiteral("norvik-nav-64");
    // The five-page report is not there yet.
    d.printing = false;
    return d;
}

QString navText(const char *text)
{
    return QCoreApplication::translate("CNavFrame", text);
}

} // namespace

CNavFrame::CNavFrame(CNavDoc *document, QWidget *parent)
    : CNavFrame(document, new CNavView(document), parent)
{}

CNavFrame::CNavFrame(CNavDoc *document, CNavView *view, QWidget *parent)
    : CFrameBase(document, view, navFrame(), parent), m_pDocument(document), m_pView(view)
{}

void CNavFrame::OnAppAbout()
{
    CAboutDlg dialog({navText("About Norvik-Nav"),
                      navText("Norvik-Nav Version %1").arg(QStringLiteral(NORVIK_VERSION)),
                      navText("Programming software for the Norvik-Nav hand-held FM radio."),
                      navText("Copyright (C) the Norvik developers. Free software."),
                      QStringLiteral(":/icons/norvik-nav.png")},
                     this);
    dialog.exec();
}

#include "frame/MainFrame.h"

#include "document/ProgramDoc.h"
#include "frame/AboutDlg.h"
#include "frame/CommandIds.h"
#include "view/ChannelReport.h"
#include "view/ProgramView.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrinter>

#ifndef NORVIK_VERSION
#define NORVIK_VERSION "0.1.0"
#endif

namespace {

FrameDescription norvikFrame()
{
    FrameDescription d;
    d.context = "CMainFrame";
    d.title = QT_TRANSLATE_NOOP("CMainFrame", "Norvik");
    d.aboutText = QT_TRANSLATE_NOOP("CMainFrame", "&About Norvik...");
    d.exitPrompt = QT_TRANSLATE_NOOP("CMainFrame", "Quit Norvik; asks whether to save changes");
    d.helpMissing = QT_TRANSLATE_NOOP("CMainFrame", "The help file %1 cannot be found. Reinstall "
                                                    "Norvik to restore it.");
    d.helpEnglish = QStringLiteral("TR4410_EN.html");
    d.helpChinese = QStringLiteral("TR4410_CH.html");
    d.windowIcon = QStringLiteral("norvik-64");
    d.programCommands = {ID_OPTIONAL_FEATURES, ID_SIDE_KEY};
    return d;
}

QString aboutText(const char *text)
{
    return QCoreApplication::translate("CAboutDlg", text);
}

} // namespace

CMainFrame::CMainFrame(CProgramDoc *document, QWidget *parent)
    : CMainFrame(document, new CProgramView(document), parent)
{}

CMainFrame::CMainFrame(CProgramDoc *document, CProgramView *view, QWidget *parent)
    : CFrameBase(document, view, norvikFrame(), parent), m_pDocument(document), m_pView(view)
{
    connect(action(ID_OPTIONAL_FEATURES), &QAction::triggered, view,
            &CProgramView::OnOptionalFeatures);
    connect(action(ID_SIDE_KEY), &QAction::triggered, view, &CProgramView::OnSideKey);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dialog({aboutText("About Norvik"),
                      aboutText("Norvik Version %1").arg(QStringLiteral(NORVIK_VERSION)),
                      aboutText("Programming software for hand-held FM radios."),
                      aboutText("Copyright (C) the Norvik developers. Free software."),
                      QStringLiteral(":/icons/norvik.png")},
                     this);
    dialog.exec();
}

// The channel report (ChannelReport.cpp): the grid as shown, never an empty page.
void CMainFrame::OnFilePrint()
{
    m_pView->OnFilePrint();
}

void CMainFrame::OnFilePrintPreview()
{
    m_pView->OnFilePrintPreview();
}

void CMainFrame::OnFilePrintSetup()
{
    // The printer Print and Print Preview use.
    QPageSetupDialog dialog(&ReportPrinter(), this);
    dialog.exec();
}

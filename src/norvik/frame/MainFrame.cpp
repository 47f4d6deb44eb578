#include "frame/MainFrame.h"

#include "frame/CommandIds.h"
#include "view/ChannelReport.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrinter>

CMainFrame::CMainFrame(CProgramDoc *document, QWidget *parent) : CModelFrame(document, parent)
{
    CProgramView *view = GetActiveView();
    connect(action(ID_OPTIONAL_FEATURES), &QAction::triggered, view,
            &CProgramView::OnOptionalFeatures);
    connect(action(ID_SIDE_KEY), &QAction::triggered, view, &CProgramView::OnSideKey);
}

// The channel report (ChannelReport.cpp): the grid as shown, never an empty page.
void CMainFrame::OnFilePrint()
{
    GetActiveView()->OnFilePrint();
}

void CMainFrame::OnFilePrintPreview()
{
    GetActiveView()->OnFilePrintPreview();
}

void CMainFrame::OnFilePrintSetup()
{
    // The printer Print and Print Preview use.
    QPageSetupDialog dialog(&ReportPrinter(), this);
    dialog.exec();
}

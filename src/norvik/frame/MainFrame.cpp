// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MainFrame.h"

#include "CommandIds.h"

#include <QAction>

// Ties two menu actions to the view's slots; the base frame is constructed first because both view
// and actions come from it.
CMainFrame::CMainFrame(CProgramDoc *document, QWidget *parent) : CModelFrame(document, parent)
{
    CProgramView *view = GetActiveView();
    connect(action(ID_OPTIONAL_FEATURES), &QAction::triggered, view,
            &CProgramView::OnOptionalFeatures);
    connect(action(ID_SIDE_KEY), &QAction::triggered, view, &CProgramView::OnSideKey);
}

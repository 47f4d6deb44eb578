// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/NavFrame.h"

#include "CommandIds.h"
#include "dialogs/NavSettingsDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"

#include <QAction>

// Binds the inherited Settings action to Ctrl+T and to a modal dialog that edits the document's
// own image.
CNavFrame::CNavFrame(CNavDoc *document, QWidget *parent) : CModelFrame(document, parent)
{
    QAction *settings = action(ID_NAV_SETTINGS);
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(settings, &QAction::triggered, this, &CNavFrame::OnNavSettings);
}

void CNavFrame::OnNavSettings()
{
    // Commits a cell still being edited first, so the dialog does not start on an image that lacks
    // it.
    GetActiveView()->CommitCellEdit();
    CNavSettingsDlg dialog(*GetDocument(), transfers()->RadioLink()->portOpener(),
                           transfers()->port(), this);
    dialog.exec();
}

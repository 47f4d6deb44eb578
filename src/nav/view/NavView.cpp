// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/NavView.h"

#include "document/ImageDoc.h"
#include "grid/MSFlexGrid.h"
#include "image/NavImage.h"

#include <QVBoxLayout>

// Puts the inherited channel grid into a vertical layout as its one item, so the grid fills the
// view.
CNavView::CNavView(CImageDoc *document, QWidget *parent)
    : CChannelView(document, norvik::RadioModel::Nav, parent)
{
    setObjectName(QStringLiteral("navView"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
}

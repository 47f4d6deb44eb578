#include "view/NavView.h"

#include "grid/MSFlexGrid.h"

#include <QVBoxLayout>

CNavView::CNavView(CImageDoc *document, QWidget *parent)
    : CChannelView(document, norvik::RadioModel::Nav, parent)
{
    setObjectName(QStringLiteral("navView"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
}

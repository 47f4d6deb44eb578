#include "view/NavView.h"

#include "document/NavDoc.h"
#include "grid/MSFlexGrid.h"

#include <QVBoxLayout>

CNavView::CNavView(CNavDoc *document, QWidget *parent)
    : CChannelView(document, norvik::RadioModel::Nav, parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("navView"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
}

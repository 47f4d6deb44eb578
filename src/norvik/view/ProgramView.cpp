#include "ProgramView.h"

#include "MessageBox.h"
#include "app/AppGlobals.h"
#include "document/ProgramDoc.h"

#include <QVBoxLayout>

CProgramView::CProgramView(CProgramDoc *document, QWidget *parent)
    : QWidget(parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("programView"));
    // The type-setting bar and the channel grid take this place.
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}

void CProgramView::OnInitialUpdate()
{
    ImageToGrid();
}

void CProgramView::ImageToGrid() {}

void CProgramView::GridToImage() {}

bool CProgramView::CommitCellEdit()
{
    return true;
}

void CProgramView::OnRadioRead() {}

void CProgramView::OnRadioWrite() {}

void CProgramView::OnOptionalFeatures() {}

void CProgramView::OnSideKey() {}

void CProgramView::OnSelectPort(const QString &port)
{
    m_strPort = port;
}

void CProgramView::OnSwitchLanguage() {}

void CProgramView::OnFilePrint() {}

void CProgramView::OnFilePrintPreview() {}

bool CProgramView::OnFilePrintDirect()
{
    norvik::gui::showError(this, pick({"Printing is not available in this version of Norvik.",
                                       "此版本的 Norvik 暂不支持打印。"}));
    return false;
}

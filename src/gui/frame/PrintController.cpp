// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/PrintController.h"

#include "MessageBox.h"
#include "SystemPath.h"
#include "frame/AppGlobals.h"
#include "frame/ImageDoc.h"

CPrintController::CPrintController(CImageDoc &document, QWidget *parent)
    : QObject(parent), m_document(document), m_pParent(parent)
{}

ReportContent CPrintController::FromDocument(CImageDoc &document)
{
    const std::vector<std::uint8_t> image = document.CurrentImage();
    ReportContent content =
        CChannelReport::FromImage(document.model(), image, document.GetTitle(), currentLang());
    // The header row as the grid shows it: after a language switch its captions are the
    // switch's own, not those of a fresh table.
    const norvik::ChannelSheet &sheet = document.Sheet();
    for (int col = 0; col < sheet.cols() && col < content.headers.size(); ++col)
        content.headers[col] = QString::fromStdString(sheet.text(0, col)).trimmed();
    return content;
}

bool CPrintController::done(const std::optional<QString> &error)
{
    if (error)
        norvik::gui::showError(m_pParent, *error);
    return !error;
}

void CPrintController::OnFilePrint()
{
    done(PrintReportWithDialog(FromDocument(m_document), m_pParent));
}

void CPrintController::OnFilePrintPreview()
{
    PreviewReport(FromDocument(m_document), m_pParent);
}

bool CPrintController::OnFilePrintDirect()
{
    return done(PrintReportDirect(FromDocument(m_document)));
}

bool CPrintController::OnFilePrintToPdf(const QString &path)
{
    return done(PrintReportToPdf(FromDocument(m_document), norvik::gui::systemPath(path)));
}

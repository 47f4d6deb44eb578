// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/PrintController.h"

#include "MessageBox.h"
#include "SystemPath.h"
#include "frame/AppGlobals.h"
#include "frame/ImageDoc.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

namespace {

// Builds a channel report from the open document and hands it to the print dialog, a preview
// window, a direct print job or a PDF file. Each command makes its report afresh through
// FromDocument, so none is kept from one command to the next. The printing functions return an
// optional error text, which done() turns into a message box and a bool. Where the print dialog
// cannot open for lack of a printer, OnFilePrint goes to a box that leads on to the preview or PDF
// command.
constexpr norvik::BiText kNoPrinter{
    "There is no printer to print on. Install a printer in the system's settings and print "
    "again, or look at the report in Print Preview, or save it as a PDF file.",
    "没有可用的打印机。请在系统设置中安装打印机后再打印，或在打印预览中查看报表，或把报表保存为 "
    "PDF 文件。"};
constexpr norvik::BiText kPreviewButton{"Print Pre&view", "打印预览(&V)"};
constexpr norvik::BiText kPdfButton{"Save as &PDF...", "保存为 PDF(&P)..."};
constexpr norvik::BiText kPdfCaption{"Save the Report as PDF", "把报表保存为 PDF"};
constexpr norvik::BiText kPdfFilter{"PDF files (*.pdf)", "PDF 文件 (*.pdf)"};

} // namespace

bool NoPrinterForThePrintDialog()
{
#ifdef Q_OS_WIN
    // The Windows print dialog does not open without a printer (Qt's own, elsewhere, offers a
    // PDF file instead): nothing at all would happen.
    return QPrinterInfo::availablePrinterNames().isEmpty();
#else
    return false;
#endif
}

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
    // Both limits are tested, so neither row is run past its end: with 12 grid columns and 10
    // report headers, only columns 0 to 9 are copied.
    for (int col = 0; col < sheet.cols() && col < content.headers.size(); ++col)
        content.headers[col] = QString::fromStdString(sheet.text(0, col)).trimmed();
    return content;
}

// The presence of a text decides, not its content: an error holding an empty string still shows
// the box and gives false.
bool CPrintController::done(const std::optional<QString> &error)
{
    if (error)
        norvik::gui::showError(m_pParent, *error);
    return !error;
}

void CPrintController::OnFilePrint()
{
    if (NoPrinterForThePrintDialog()) {
        OfferPreviewOrPdf();
        return;
    }
    done(PrintReportWithDialog(FromDocument(m_document), m_pParent));
}

void CPrintController::OfferPreviewOrPdf()
{
    const QMessageBox::StandardButton answer = norvik::gui::messageBox(
        m_pParent,
        {QString(),
         pick(kNoPrinter),
         QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel,
         QMessageBox::Yes,
         {},
         {{QMessageBox::Yes, pick(kPreviewButton)}, {QMessageBox::Save, pick(kPdfButton)}}});
    // Yes and Save are only the ids of the two relabelled buttons. Any other answer, Cancel
    // included, passes both branches and changes nothing.
    if (answer == QMessageBox::Yes) {
        OnFilePrintPreview();
    } else if (answer == QMessageBox::Save) {
        // Only the last suffix is dropped: "club.v2.img" proposes "club.v2.pdf". An unsaved
        // document has no path and so no base name; its title stands in.
        QString proposed = QFileInfo(m_document.GetPathName()).completeBaseName();
        if (proposed.isEmpty())
            proposed = m_document.GetTitle();
        // Qt leaves absolutePath() undefined for an empty file path, hence the test. With no
        // folder, QDir stands for the working directory.
        const QString folder = m_document.GetPathName().isEmpty()
                                   ? QString()
                                   : QFileInfo(m_document.GetPathName()).absolutePath();
        const QString path = norvik::gui::fileDialog(
            m_pParent, {norvik::gui::FileDialogKind::Save, pick(kPdfCaption),
                        QDir(folder).filePath(proposed + QStringLiteral(".pdf")), pick(kPdfFilter),
                        QStringLiteral("pdf")});
        if (!path.isEmpty())
            OnFilePrintToPdf(path);
    }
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

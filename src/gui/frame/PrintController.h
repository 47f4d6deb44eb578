// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's print commands of a desktop program: the channel report (print/ChannelReport.h)
// of the document's image as a save would write it now, so it shows what the grid shows, an
// open cell edit included. The frame owns it and wires Print and Print Preview to it; the
// command line's --print and --print-to-pdf use it too. Failures are told in a message box.
#pragma once

#include "print/ChannelReport.h"

#include <QObject>

class CImageDoc;
class QWidget;

// True when File > Print cannot print: no printer is installed and the system's print dialog
// offers nothing else (Windows). Print then offers Print Preview or a PDF file instead.
bool NoPrinterForThePrintDialog();

class CPrintController : public QObject
{
    Q_OBJECT
public:
    // parent: the window the dialogs and messages belong to.
    CPrintController(CImageDoc &document, QWidget *parent);

    // The report of the document: its current image, its title, the current language.
    static ReportContent FromDocument(CImageDoc &document);

public slots:
    // Print asks the print dialog first; Preview shows the pages in a preview window.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints without the print dialog (the --print command line); false when nothing printed.
    bool OnFilePrintDirect();
    // The report into the PDF file path (--print-to-pdf); false when it was not written.
    bool OnFilePrintToPdf(const QString &path);

private:
    bool done(const std::optional<QString> &error);
    // The box of a Print without a printer: Print Preview, Save as PDF..., or Cancel.
    void OfferPreviewOrPdf();

    CImageDoc &m_document;
    QWidget *m_pParent;
};

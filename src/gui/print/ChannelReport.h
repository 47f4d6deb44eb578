// SPDX-License-Identifier: GPL-3.0-or-later
// The printed channel report of a desktop program: a heading line on every page (program, file
// name, page n of m), the radio-wide values on page 1 (with norvik's type-setting bar), then the
// channels as the grid shows them, with the header row repeated on every page: norvik lists the
// channels in use as they fit, norvik-nav every channel on five fixed pages (1-22, 23-54, 55-86,
// 87-118, 119-128). The report is laid
// out for the device it goes to (printer, preview, PDF or an image) and never makes a page
// without content. The print dialog is asked through a hook so that tests can answer it.
// Everything here works from a radio image and the core alone (no document, no view), so that
// the command-line tool prints the same pages as the desktop programs; failures come back as
// messages for the caller to show.
#pragma once

#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QRectF;
class QWidget;

// Everything the report shows, already in the language of the report.
struct ReportContent
{
    norvik::Lang lang = norvik::Lang::English;
    QString title;   // of the heading line: "Norvik channel report"
    QString program; // the program's name, for the print job and messages: "norvik"
    QString fileName;
    // Caption and value pairs: type, band, manual setting, then the radio-wide options.
    QList<QPair<QString, QString>> radioValues;
    // The grid's header row: channel number and the 13 columns.
    QStringList headers;
    // One entry per channel listed, cells in the order of the headers.
    QList<QStringList> channels;
    // The channels in use (the end line); -1: every channel listed.
    int inUse = -1;
    // Fixed pages: (first index into channels, count) for each page; empty: as many rows as fit.
    QList<QPair<int, int>> fixedPages;
};

class CChannelReport
{
public:
    explicit CChannelReport(ReportContent content);

    // The report of an image of the model (the model's image size) kept in the file titled
    // fileTitle: the channels as the grid shows the image, the radio-wide values as the
    // settings dialogs show them, in lang.
    static ReportContent FromImage(norvik::RadioModel model, std::span<const std::uint8_t> image,
                                   const QString &fileTitle, norvik::Lang lang);

    const ReportContent &content() const { return m_content; }

    // Paints every page onto the printer (or preview or PDF); the number of pages painted, 0
    // when the device could not be opened.
    int print(QPagedPaintDevice *device);
    // One page (from 0) as an image of the page layout at dpi dots per inch.
    QImage renderPage(int page, const QPageLayout &layout, int dpi);

    // The number of pages on a page layout at a resolution; laying out only.
    int pageCount(const QPageLayout &layout, int dpi);
    // The texts drawn on each page by the last print or render, in drawing order.
    const QList<QStringList> &pageTexts() const { return m_pageTexts; }
    // The channels (indexes into content().channels) on each page of the last print or render.
    const QList<QPair<int, int>> &pageRows() const { return m_pageRows; }

    // Landscape A4 with 12 mm margins.
    static QPageLayout DefaultLayout();

private:
    struct Metrics;
    struct Page
    {
        bool withValues = false;
        int firstRow = 0;
        int rowCount = 0;
        bool withEnd = false;
    };

    // Page breaks for a paint area of a device.
    QList<Page> paginate(const Metrics &m) const;
    void paintPage(QPainter &painter, const Metrics &m, const QList<Page> &pages, int index);
    Metrics measure(const QPaintDevice *device, const QRectF &area) const;

    ReportContent m_content;
    QList<QStringList> m_pageTexts;
    QList<QPair<int, int>> m_pageRows;
};

// The print commands, on a report already built. Each returns the message to show when it failed
// (in the report's language) and nothing when it was done or the user cancelled. Print asks
// the print dialog (parent: its parent window) and prints on the printer chosen; Preview shows
// the pages in a preview window; Direct prints on the printer as it is set up, without a
// dialog, and says so when there is no printer to print on.
std::optional<QString> PrintReportWithDialog(const ReportContent &content, QWidget *parent);
void PreviewReport(const ReportContent &content, QWidget *parent);
std::optional<QString> PrintReportDirect(const ReportContent &content);
// The report as the bytes of a PDF file, no printer needed; nothing (and error set) when the
// pages could not be made.
std::optional<QByteArray> ReportPdf(const ReportContent &content, QString &error);
// Writes the report to the PDF file path through the atomic file writer, so a failed job never
// leaves half a file or writes through a FIFO or device.
std::optional<QString> PrintReportToPdf(const ReportContent &content, const std::string &path);

// The families the report's Chinese text is set in, the first the system has winning (glyph by
// glyph): Noto Sans CJK SC (Debian's fonts-noto-cjk), Windows' Microsoft YaHei and SimSun, then
// the CJK families other Linux systems ship.
QStringList ReportChineseFamilies();

// The printer of the running program: Print Setup changes it, Print and Print Preview use it.
// Landscape A4 until the user chooses otherwise.
QPrinter &ReportPrinter();

// Shows the print dialog for the printer (or asks the hook); true when the user chose to print.
bool runPrintDialog(QWidget *parent, QPrinter *printer);
using PrintDialogHook = std::function<bool(QPrinter *printer)>;
// Installs a hook that answers the print dialog; an empty hook restores the real dialog.
// Returns the hook installed before.
PrintDialogHook setPrintDialogHook(PrintDialogHook hook);

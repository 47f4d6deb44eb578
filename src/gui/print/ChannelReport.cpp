// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/ChannelReport.h"

#include "files/SafeFiles.h"
#include "grid/CellTexts.h"
#include "grid/ChannelTable.h"
#include "image/SettingsBlock.h"
#include "radio/ModelTable.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using norvik::BiText;
using norvik::Lang;

namespace {

QString pick(const BiText &text, Lang lang)
{
    return QString::fromUtf8(text.pick(lang));
}

// Page 1: the type-setting bar where the model has one, then its radio-wide options.
norvik::DescribedValues describeRadio(const norvik::ModelInfo &info,
                                      std::span<const std::uint8_t> bytes, Lang lang)
{
    // The type bar's values come first, so they head the value block on page 1; a model without a
    // type bar starts straight with its options.
    norvik::DescribedValues values;
    if (info.typeBar()) {
        // The image has a fixed size while the bytes may be shorter or longer. Only the smaller of
        // the two sizes is copied, so a short input leaves the tail of the image zeroed and a long
        // one is cut off.
        norvik::RadioImage image{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
        values = norvik::DescribeTypeBar(image, lang);
    }
    for (auto &value : norvik::DescribeOptions(info.model(), bytes, lang))
        values.push_back(std::move(value));
    return values;
}

constexpr BiText kScratchFailed{
    "The report could not be laid out in a temporary folder; check that TMPDIR is writable.",
    "无法在临时文件夹中生成报表；请检查 TMPDIR 是否可写。"};
constexpr BiText kFileCaption{"File: %1", "文件：%1"};
constexpr BiText kPageOf{"Page %1 of %2", "第 %1 页，共 %2 页"};
// The three channel-count texts below are chosen in paintPage by the count: 0, 1 or more. Only the
// last has a %1 for the number, because the other two already spell it out.
constexpr BiText kRadioValues{"Radio-wide values", "整机参数"};
constexpr BiText kChannels{"Channels", "频道"};
constexpr BiText kNoChannels{"No channel is in use.", "没有使用中的频道。"};
constexpr BiText kOneChannel{"1 channel in use.", "使用中的频道：1 个。"};
constexpr BiText kSomeChannels{"%1 channels in use.", "使用中的频道：%1 个。"};
// The %1 takes the program name from the report content, so the suggested command line matches the
// program that is running.
constexpr BiText kNoPrinter{
    "There is no printer to print on. Install a printer, then print again, or write the report "
    "to a PDF file: %1 --print-to-pdf OUT.pdf FILE",
    "没有可用的打印机，请先安装打印机再打印，或把报表写成 PDF 文件：%1 --print-to-pdf "
    "OUT.pdf FILE"};
constexpr BiText kPrintFailed{"The report could not be printed on %1.", "无法在 %1 上打印报表。"};

// Type sizes in points; the table shrinks to the page's width down to the smallest.
constexpr double kHeadingPt = 9.0;
constexpr double kSectionPt = 10.5;
constexpr double kValuePt = 9.0;
constexpr double kTablePt = 9.5;
// measure stops shrinking here even if the table is still too wide; the columns are then squeezed
// to the page and paintPage elides the texts that no longer fit.
constexpr double kSmallestTablePt = 6.0;
constexpr int kMostValueColumns = 4;

// Builds every font of the report from one ordered family list. Both languages carry both lists
// and differ only in which comes first, so a Chinese file name in an English report still finds
// its glyphs.
QFont reportFont(Lang lang, double points, bool bold = false)
{
    QFont font;
    // The CJK face first in Chinese, so Latin and Chinese glyphs come from one family. Each
    // glyph comes from the first family of the list that has it: Debian's Noto CJK (what the
    // package recommends) or another CJK family Linux distributions ship, Windows' own Chinese
    // fonts; the Latin ones of Linux and Windows.
    const QStringList chinese = ReportChineseFamilies();
    const QStringList latin{QStringLiteral("DejaVu Sans"), QStringLiteral("Segoe UI"),
                            QStringLiteral("Arial")};
    font.setFamilies(lang == Lang::Chinese ? chinese + latin : latin + chinese);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QStringList ReportChineseFamilies()
{
    return {QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Microsoft YaHei"),
            QStringLiteral("SimSun"),
            QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Source Han Sans SC"),
            QStringLiteral("Droid Sans Fallback"),
            QStringLiteral("AR PL UMing CN")};
}

namespace {

// Holds the replacement for the print dialog in a function-local static, returned by reference so
// that setPrintDialogHook can exchange what runPrintDialog reads. An empty hook means the real
// dialog is shown.
PrintDialogHook &printDialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

// A caption without the colon a dialog label may end in; the report adds its own.
QString bareCaption(QString caption)
{
    caption = caption.trimmed();
    // Takes off ASCII and full-width (U+FF1A) colons alike, in a loop, so several in a row all go:
    // "Squelch::" becomes "Squelch".
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
        caption.chop(1);
    return caption;
}

} // namespace

// The layout measure works out for one device and area, in device pixels apart from the fonts.
// paginate decides the page breaks from these heights and paintPage advances by the same ones, so
// a height changed here without its counterpart in paintPage makes rows overlap or run off the
// page.
struct CChannelReport::Metrics
{
    QRectF area;
    double mm = 1; // device pixels per millimetre
    QFont heading, section, caption, value, table, tableHeader;
    // Text height plus 5 mm; paintPage draws the rule 1.5 mm below the text, which leaves 3.5 mm
    // before the content.
    double headingHeight = 0;
    double sectionHeight = 0;
    double valueLine = 0;
    int valueColumns = 1;
    int valueRows = 0;
    // Includes 3 mm of space between the widest caption and the values.
    double valueCaptionWidth = 0;
    double valueCellWidth = 0;
    double valuesHeight = 0; // the whole block of page 1, with its gap below
    double headerRow = 0;
    double row = 0;
    // The 2 mm gap above the end line and the line itself.
    double endHeight = 0;
    // One width per header, scaled so that together they span the area's width.
    QList<double> columns;
};

CChannelReport::CChannelReport(ReportContent content) : m_content(std::move(content)) {}

// Turns a radio image into the texts of a report, with no device involved. The model table decides
// between two forms: fixed pages listing every row of given ranges, or a flowing list of just the
// rows in use, whose page breaks are left to paginate.
ReportContent CChannelReport::FromImage(norvik::RadioModel model,
                                        std::span<const std::uint8_t> image,
                                        const QString &fileTitle, Lang lang)
{
    // What differs between models comes from the model table.
    const norvik::ModelInfo &info = norvik::ModelInfoFor(model);
    ReportContent content;
    content.lang = lang;
    content.title = pick(info.reportTitle, lang);
    content.program = QString::fromStdString(info.program);
    content.fileName = fileTitle;
    for (const auto &[caption, value] : describeRadio(info, image, lang))
        content.radioValues.append(
            {bareCaption(QString::fromStdString(caption)), QString::fromStdString(value)});

    // Row 0 of this table holds the column headers; channels start at row 1.
    const norvik::ChannelTable table = norvik::ImageTable(norvik::GridFor(model), image, lang);
    for (int col = 0; col < table.cols(); ++col)
        content.headers << QString::fromStdString(table.text(0, col)).trimmed();
    auto add = [&](int row) {
        QStringList cells;
        for (int col = 0; col < table.cols(); ++col)
            cells << QString::fromStdString(table.text(row, col));
        content.channels.append(cells);
    };
    if (!info.reportPages.empty()) {
        // Every channel, on its page, as the grid's cells show it.
        content.inUse = 0;
        for (const auto &[first, last] : info.reportPages) {
            // Each entry is the index of the page's first row in channels and its number of rows,
            // and must be appended before the rows are. Ranges 1 to 16 and 17 to 32 give {0, 16}
            // and {16, 16}.
            content.fixedPages.append({int(content.channels.size()), last - first + 1});
            for (int row = first; row <= last; ++row) {
                add(row);
                content.inUse += norvik::RowInUse(table, row) ? 1 : 0;
            }
        }
        return content;
    }
    // Only rows in use are added, so the size of channels is itself the number in use and inUse is
    // left alone.
    for (int row = 1; row < norvik::kGridRows; ++row) {
        if (norvik::RowInUse(table, row))
            add(row);
    }
    return content;
}

QPageLayout CChannelReport::DefaultLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

// Computes all sizes before anything is drawn, from the device's resolution and the content alone.
// It goes from the heading to the value block to the table, and ends with the row height, because
// fixed pages need all the other heights to know what room is left.
CChannelReport::Metrics CChannelReport::measure(const QPaintDevice *device,
                                                const QRectF &area) const
{
    const Lang lang = m_content.lang;
    Metrics m;
    m.area = area;
    m.mm = device->logicalDpiY() / 25.4;
    auto height = [device](const QFont &font) { return QFontMetricsF(font, device).height(); };
    // Line spacing by the type size, not by the face's own line height, which is much taller
    // in the CJK faces than in the Latin ones.
    const double pixelsPerPoint = device->logicalDpiY() / 72.0;
    // Takes the larger of 1.08 times the font's own height and the type size times ems, so that
    // lines never get lower than the glyphs need. At 300 dpi a 9 pt font with 1.5 ems asks for 9 *
    // 300 / 72 * 1.5 = 56.25 pixels.
    auto line = [&](const QFont &font, double ems) {
        return std::max(height(font) * 1.08, font.pointSizeF() * pixelsPerPoint * ems);
    };
    auto width = [device](const QFont &font, const QString &text) {
        return QFontMetricsF(font, device).horizontalAdvance(text);
    };

    m.heading = reportFont(lang, kHeadingPt);
    m.headingHeight = height(m.heading) + 5 * m.mm;
    m.section = reportFont(lang, kSectionPt, true);
    m.sectionHeight = line(m.section, 2.0);

    // Radio-wide values: caption and value in as many columns as the width holds.
    m.caption = reportFont(lang, kValuePt);
    m.value = reportFont(lang, kValuePt, true);
    m.valueLine = line(m.value, 1.5);
    double valueWidth = 0;
    for (const auto &[caption, value] : m_content.radioValues) {
        m.valueCaptionWidth = std::max(m.valueCaptionWidth, width(m.caption, caption));
        valueWidth = std::max(valueWidth, width(m.value, value));
    }
    m.valueCaptionWidth += 3 * m.mm;
    const double columnGap = 8 * m.mm;
    // The gap keeps this above zero even without any values, which the division below relies on.
    m.valueCellWidth = m.valueCaptionWidth + valueWidth + columnGap;
    // The last column needs no gap after it, so one gap is added to the width before dividing.
    // With a width of 1000, a gap of 50 and cells of 350, 1050 / 350 gives 3 columns, where 1000 /
    // 350 would give 2.
    m.valueColumns =
        std::clamp(int((area.width() + columnGap) / m.valueCellWidth), 1, kMostValueColumns);
    // Spreads the columns over the full width. The max matters when not even one cell fits: the
    // cell then keeps its natural width instead of shrinking.
    m.valueCellWidth = std::max(m.valueCellWidth, (area.width() + columnGap) / m.valueColumns);
    const int values = int(m_content.radioValues.size());
    // Rounds up: 10 values in 4 columns take (10 + 3) / 4 = 3 rows. No values give 0 rows, and
    // paintPage divides by this only while it has a value to place.
    m.valueRows = (values + m.valueColumns - 1) / m.valueColumns;
    m.valuesHeight = m.sectionHeight + m.valueRows * m.valueLine + 5 * m.mm;

    // Table: every column as wide as its widest text; smaller type until the page holds them.
    const double pad = 1.6 * m.mm;
    // Tries 9.5, 9.0 and so on down to 6.0 points. Text widths do not scale exactly with the type
    // size, so every size is measured afresh. The condition on the smallest size is what
    // guarantees an end to the loop.
    for (double points = kTablePt;; points -= 0.5) {
        m.table = reportFont(lang, points);
        m.tableHeader = reportFont(lang, points, true);
        m.columns.clear();
        for (int col = 0; col < m_content.headers.size(); ++col) {
            double w = width(m.tableHeader, m_content.headers[col]);
            // value(col) yields an empty string where a row has fewer cells than there are
            // headers, so short rows are allowed.
            for (const QStringList &cells : m_content.channels)
                w = std::max(w, width(m.table, cells.value(col)));
            m.columns << w + 2 * pad;
        }
        double total = 0;
        for (double w : m.columns)
            total += w;
        if (total <= area.width() || points <= kSmallestTablePt) {
            // The spare width goes to the columns in proportion, so the table spans the page.
            const double scale = area.width() / std::max(total, 1.0);
            for (double &w : m.columns)
                w *= scale;
            break;
        }
    }
    m.headerRow = line(m.tableHeader, 1.9);
    m.row = line(m.table, 1.6);
    m.endHeight = 2 * m.mm + line(m.caption, 1.5);
    // Fixed pages take their rows whatever the paper: the rows get lower where they must.
    for (int i = 0; i < m_content.fixedPages.size(); ++i) {
        // The end line's height is reserved on every fixed page although only the last one shows
        // it. The first page also gives up room for the value block and the table's title.
        const double room = area.height() - m.headingHeight - m.headerRow - m.endHeight -
                            (i == 0 ? m.valuesHeight + m.sectionHeight : 0);
        const int rows = std::max(m_content.fixedPages[i].second, 1);
        // The lowest height that any page needs applies to all of them, so rows look the same
        // throughout. With room for 600 pixels and 32 rows, a row is at most 18.75 pixels high.
        m.row = std::min(m.row, std::max(room, 0.0) / rows);
    }
    return m;
}

// Splits the channel rows into pages using only the heights in Metrics. The result always has at
// least one page, exactly one of them, the last, carries the end line, and the value block is on
// the first.
QList<CChannelReport::Page> CChannelReport::paginate(const Metrics &m) const
{
    QList<Page> pages;
    if (!m_content.fixedPages.isEmpty()) {
        // Each range becomes exactly one page, with no check for fit, since measure has already
        // lowered the rows to suit.
        for (const auto &[first, count] : m_content.fixedPages)
            pages.append({pages.isEmpty(), first, count, false});
        pages.last().withEnd = true;
        return pages;
    }
    const int total = int(m_content.channels.size());
    int next = 0;
    for (;;) {
        Page page;
        page.withValues = pages.isEmpty();
        page.firstRow = next;
        double room = m.area.height() - m.headingHeight - (page.withValues ? m.valuesHeight : 0);
        // The table's title goes with its first row (or with the end line when there is none).
        const double title = next == 0 ? m.sectionHeight : 0;
        // Reached when there are no channels at all, or when a single last row filled the previous
        // page and left no room for the end line. The page then has no table.
        if (next == total) {
            page.withEnd = true;
            pages.append(page);
            break;
        }
        room -= title + m.headerRow;
        // The first page may end up with 0 rows when the value block leaves too little room. The
        // table, with its title, then starts on the second page, because next is still 0.
        int fit = std::max(int(std::floor(room / m.row)), 0);
        // A page after the first always takes a row, however small the paper.
        if (!page.withValues)
            fit = std::max(fit, 1);
        int take = std::min(fit, total - next);
        // Only the page that reaches the last row has to find room for the end line. With 410
        // pixels of room, rows of 20 and an end line of 30, 20 rows leave 10 pixels, so 19 are
        // taken and the last row moves on.
        if (next + take == total) {
            if (room - take * m.row >= m.endHeight)
                page.withEnd = true;
            else if (take > 1)
                --take; // the last row carries the end line over to the next page
        }
        page.rowCount = take;
        next += take;
        pages.append(page);
        if (page.withEnd)
            break;
    }
    return pages;
}

// Draws one page from top to bottom, with y as the running position. Each block moves y by the
// height that measure and paginate counted for it. The caller must have sized m_pageTexts to the
// number of pages, since the texts drawn are recorded under the page's index.
void CChannelReport::paintPage(QPainter &painter, const Metrics &m, const QList<Page> &pages,
                               int index)
{
    const Lang lang = m_content.lang;
    const Page &page = pages[index];
    QStringList &texts = m_pageTexts[index];
    const double left = m.area.left();
    const double width = m.area.width();
    double y = m.area.top();

    auto text = [&](const QRectF &rect, int flags, const QFont &font, const QString &s) {
        painter.setFont(font);
        // Text too wide for its box ends in an ellipsis, and it is this shortened form that is
        // recorded, so the record matches the paper.
        const QString shown =
            QFontMetricsF(font, painter.device()).elidedText(s, Qt::ElideRight, rect.width());
        painter.drawText(rect, flags | Qt::TextSingleLine, shown);
        texts << shown;
    };

    // Heading line.
    painter.setPen(Qt::black);
    const double headingText = QFontMetricsF(m.heading, painter.device()).height();
    const QRectF headingRect(left, y, width, headingText);
    text(headingRect, Qt::AlignLeft | Qt::AlignVCenter, m.heading, m_content.title);
    // The file name gets the middle half of the line, so a long one is elided instead of running
    // across the full width.
    text(headingRect.adjusted(width / 4, 0, -width / 4, 0), Qt::AlignHCenter | Qt::AlignVCenter,
         m.heading, pick(kFileCaption, lang).arg(m_content.fileName));
    // The total is that of the whole report, even when only a range of pages is printed.
    text(headingRect, Qt::AlignRight | Qt::AlignVCenter, m.heading,
         pick(kPageOf, lang).arg(index + 1).arg(pages.size()));
    painter.setPen(QPen(Qt::black, 0.3 * m.mm));
    painter.drawLine(QPointF(left, y + headingText + 1.5 * m.mm),
                     QPointF(left + width, y + headingText + 1.5 * m.mm));
    painter.setPen(Qt::black);
    y += m.headingHeight;

    if (page.withValues) {
        text(QRectF(left, y, width, m.sectionHeight), Qt::AlignLeft | Qt::AlignVCenter, m.section,
             pick(kRadioValues, lang));
        y += m.sectionHeight;
        for (int i = 0; i < m_content.radioValues.size(); ++i) {
            const int column = i / m.valueRows;
            const int line = i % m.valueRows;
            const double x = left + column * m.valueCellWidth;
            const QRectF cell(x, y + line * m.valueLine, m.valueCellWidth, m.valueLine);
            const auto &[caption, value] = m_content.radioValues[i];
            painter.setPen(QColor(0x40, 0x40, 0x40));
            text(cell, Qt::AlignLeft | Qt::AlignVCenter, m.caption, caption);
            painter.setPen(Qt::black);
            // Starts after the caption's width and stops 4 mm short of the cell's end, which keeps
            // half of the 8 mm column gap clear.
            text(cell.adjusted(m.valueCaptionWidth, 0, -4 * m.mm, 0),
                 Qt::AlignLeft | Qt::AlignVCenter, m.value, value);
        }
        y += m.valueRows * m.valueLine + 5 * m.mm;
    }

    // A first page that had no room for rows also has firstRow 0. The second half of the condition
    // keeps the title off it, so the title appears once, directly above the table or the end line.
    if (page.firstRow == 0 && (page.rowCount > 0 || page.withEnd)) {
        text(QRectF(left, y, width, m.sectionHeight), Qt::AlignLeft | Qt::AlignVCenter, m.section,
             pick(kChannels, lang));
        y += m.sectionHeight;
    }

    if (page.rowCount > 0) {
        // Kept for the frame and rules, which are drawn once y has reached the table's bottom.
        const double top = y;
        const QPen rule(QColor(0x90, 0x90, 0x90), 0.15 * m.mm);
        painter.fillRect(QRectF(left, y, width, m.headerRow), QColor(0xE4, 0xE8, 0xEE));
        double x = left;
        for (int col = 0; col < m_content.headers.size(); ++col) {
            text(QRectF(x, y, m.columns[col], m.headerRow), Qt::AlignCenter, m.tableHeader,
                 m_content.headers[col]);
            x += m.columns[col];
        }
        y += m.headerRow;
        for (int r = 0; r < page.rowCount; ++r) {
            const QStringList &cells = m_content.channels[page.firstRow + r];
            // Shading follows the position on the page, not the channel, so every page begins with
            // an unshaded row.
            if (r % 2 == 1)
                painter.fillRect(QRectF(left, y, width, m.row), QColor(0xF4, 0xF5, 0xF7));
            x = left;
            for (int col = 0; col < m_content.headers.size(); ++col) {
                text(QRectF(x, y, m.columns[col], m.row), Qt::AlignCenter, m.table,
                     cells.value(col));
                x += m.columns[col];
            }
            y += m.row;
        }
        // Grid lines over the fills: the frame, the header's rule, the column rules.
        painter.setPen(rule);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(left, top, width, y - top));
        painter.drawLine(QPointF(left, top + m.headerRow),
                         QPointF(left + width, top + m.headerRow));
        x = left;
        // Stops before the last column, whose right edge is already part of the frame.
        for (int col = 0; col + 1 < m.columns.size(); ++col) {
            x += m.columns[col];
            painter.drawLine(QPointF(x, top), QPointF(x, y));
        }
        painter.setPen(Qt::black);
    }

    if (page.withEnd) {
        // A negative inUse means the listed rows are exactly the ones in use.
        const int count = m_content.inUse >= 0 ? m_content.inUse : int(m_content.channels.size());
        const QString end = count == 0   ? pick(kNoChannels, lang)
                            : count == 1 ? pick(kOneChannel, lang)
                                         : pick(kSomeChannels, lang).arg(count);
        text(QRectF(left, y + 2 * m.mm, width, m.endHeight - 2 * m.mm),
             Qt::AlignLeft | Qt::AlignVCenter, m.caption, end);
    }
}

// Lays out and prints the report on a paged device, and returns the number of pages printed, or 0
// when painting could not start. The page texts and rows are replaced on each call.
int CChannelReport::print(QPagedPaintDevice *device)
{
    const int dpi = device->logicalDpiY();
    // The painter's origin on the device is the corner of the printable area, so the area starts
    // at (0, 0) and only its size is taken from the page layout.
    const QRectF area(QPointF(0, 0), device->pageLayout().paintRectPixels(dpi).size());
    const Metrics m = measure(device, area);
    const QList<Page> pages = paginate(m);

    // A page range chosen in the print dialog.
    int first = 0;
    int last = int(pages.size()) - 1;
    // Only a QPrinter has a page range; other paged devices print everything.
    if (auto *printer = dynamic_cast<QPrinter *>(device);
        printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        // Printer pages count from 1, indexes from 0: pages 2 to 3 of 5 become indexes 1 to 2. A
        // start past the end is pulled back to the last page, and a missing end page means up to
        // the last one.
        first = std::clamp(printer->fromPage() - 1, 0, last);
        last = std::clamp(printer->toPage() > 0 ? printer->toPage() - 1 : last, first, last);
    }

    // Sized for all pages, not just the printed range, so that indexes stay page numbers; pages
    // outside the range keep an empty list.
    m_pageTexts = QList<QStringList>(pages.size());
    m_pageRows.clear();
    for (const Page &page : pages)
        m_pageRows.append({page.firstRow, page.rowCount});

    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = first; i <= last; ++i) {
        // begin has already opened the first page, so a new one is asked for only between pages;
        // otherwise the output would start with a blank sheet.
        if (i > first)
            device->newPage();
        paintPage(painter, m, pages, i);
    }
    painter.end();
    return last - first + 1;
}

// Draws a single page into an image of the full paper size, margins included. The layout of all
// pages is still worked out, and their rows are recorded, but only the drawn page gets its texts.
// A page number out of range gives a null image.
QImage CChannelReport::renderPage(int page, const QPageLayout &layout, int dpi)
{
    QImage image(layout.fullRectPixels(dpi).size(), QImage::Format_RGB32);
    // measure reads the resolution back from the image, so it must be set before measuring. An
    // inch is 0.0254 m, so 300 dpi becomes 11811 dots per metre.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);

    const QRect paint = layout.paintRectPixels(dpi);
    const Metrics m = measure(&image, QRectF(QPointF(0, 0), paint.size()));
    const QList<Page> pages = paginate(m);
    m_pageTexts = QList<QStringList>(pages.size());
    m_pageRows.clear();
    for (const Page &p : pages)
        m_pageRows.append({p.firstRow, p.rowCount});
    if (page < 0 || page >= pages.size())
        return {};

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The layout starts at (0, 0) of the printable area; this shift puts it inside the margins.
    painter.translate(paint.topLeft());
    paintPage(painter, m, pages, page);
    return image;
}

int CChannelReport::pageCount(const QPageLayout &layout, int dpi)
{
    // Measuring needs a device only for its resolution, so one pixel is enough. Nothing is drawn,
    // and the recorded texts and rows of an earlier run stay as they are.
    QImage probe(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    probe.setDotsPerMeterX(dotsPerMetre);
    probe.setDotsPerMeterY(dotsPerMetre);
    return int(paginate(measure(&probe, QRectF(QPointF(0, 0), layout.paintRectPixels(dpi).size())))
                   .size());
}

// --- the print commands ------------------------------------------------------------------------

QPrinter &ReportPrinter()
{
    // Made once and kept to the end of the run, as the framework keeps its printer settings.
    static QPrinter *printer = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        // Applied only when the printer is made, so a paper size or orientation the user picks
        // later carries over to the next print or preview.
        p->setPageLayout(CChannelReport::DefaultLayout());
        return p;
    }();
    return *printer;
}

bool runPrintDialog(QWidget *parent, QPrinter *printer)
{
    if (printDialogHook())
        return printDialogHook()(printer);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Returns the hook that was in place, so a caller can put it back when done. An empty hook brings
// back the real dialog.
PrintDialogHook setPrintDialogHook(PrintDialogHook hook)
{
    PrintDialogHook previous = std::move(printDialogHook());
    printDialogHook() = std::move(hook);
    return previous;
}

namespace {

// Prints on a printer that is already set up. Returns nothing on success, otherwise the error
// text, naming the PDF file or the printer, whichever was the destination.
std::optional<QString> printOn(const ReportContent &content, QPrinter &printer)
{
    CChannelReport report(content);
    printer.setDocName(QStringLiteral("%1 - %2").arg(content.program, content.fileName));
    if (report.print(&printer) > 0)
        return std::nullopt;
    const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                        : printer.printerName();
    return pick(kPrintFailed, content.lang).arg(where);
}

// A printer that can take a job: a PDF file named, or an installed printer.
bool printerReady(const QPrinter &printer)
{
    // The installed printers are looked up by name, so a printer that is still set but has since
    // been removed counts as not ready.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() &&
           !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

} // namespace

// A cancelled dialog is not an error: it returns nothing, just as a successful print does, so a
// caller cannot tell the two apart.
std::optional<QString> PrintReportWithDialog(const ReportContent &content, QWidget *parent)
{
    QPrinter &printer = ReportPrinter();
    if (!runPrintDialog(parent, &printer))
        return std::nullopt;
    return printOn(content, printer);
}

void PreviewReport(const ReportContent &content, QWidget *parent)
{
    CChannelReport report(content);
    QPrintPreviewDialog dialog(&ReportPrinter(), parent);
    // The dialog asks for a repaint whenever the user changes paper or orientation, and each time
    // the report is laid out anew for that printer. The lambda holds the report by reference, so
    // the report must outlive the dialog, hence the order of declaration.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter *printer) { report.print(printer); });
    dialog.exec();
}

std::optional<QString> PrintReportDirect(const ReportContent &content)
{
    QPrinter &printer = ReportPrinter();
    if (!printerReady(printer)) {
        // No printer was there when the printer was made; one may have been installed since.
        const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
        if (!fallback.isNull() && printer.outputFileName().isEmpty()) {
            // Without an installed printer Qt sets a new QPrinter to PDF output, so it has to be
            // switched back to native before the job can reach the printer found now.
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(fallback.printerName());
        }
    }
    if (!printerReady(printer))
        return pick(kNoPrinter, content.lang).arg(content.program);
    return printOn(content, printer);
}

// Returns the PDF's bytes, or nothing with error set. It uses a printer of its own, so the PDF
// settings never reach the shared one from ReportPrinter.
std::optional<QByteArray> ReportPdf(const ReportContent &content, QString &error)
{
    // The printer writes a file of its own choosing: a private scratch folder, read back after.
    QTemporaryDir scratch;
    const QString pdfPath = scratch.filePath(QStringLiteral("report.pdf"));
    if (!scratch.isValid()) {
        error = pick(kScratchFailed, content.lang);
        return std::nullopt;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageLayout(CChannelReport::DefaultLayout());
    if (auto failed = printOn(content, printer)) {
        error = *failed;
        return std::nullopt;
    }
    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly)) {
        error = pick(kScratchFailed, content.lang);
        return std::nullopt;
    }
    // Everything is read into memory here because the scratch folder and the file in it are
    // deleted when the function returns.
    return pdf.readAll();
}

// Returns nothing on success, otherwise the error text. The target is checked first, so an
// unwritable one is reported before any layout work, and it is written only once the PDF is
// complete, so a failed layout leaves an existing file as it was.
std::optional<QString> PrintReportToPdf(const ReportContent &content, const std::string &target)
{
    auto error = norvik::CheckWritable(target);
    if (!error) {
        QString failed;
        const std::optional<QByteArray> pdf = ReportPdf(content, failed);
        if (!pdf)
            return failed;
        error = norvik::WriteFileAtomically(
            target, std::span(reinterpret_cast<const std::uint8_t *>(pdf->constData()),
                              std::size_t(pdf->size())));
    }
    if (error)
        return QString::fromStdString(norvik::FileWriteErrorText(*error, content.lang));
    return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The channel report as the File menu and the command line print it: the demonstration plan to a
// PDF file through the Print command (the print dialog answered by a hook), the texts and page
// breaks the report draws, an unsaved edit in the grid, a fresh document, Print Preview, and
// --print without a printer. Runs on the offscreen platform.

#include "CommandIds.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "NorvikColumns.h"
#include "ScratchInstall.h"
#include "app/ProgramApp.h"
#include "document/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "frame/PrintController.h"
#include "grid/CellTexts.h"
#include "grid/MSFlexGrid.h"
#include "image/RadioImage.h"
#include "sim/DemoPlan.h"
#include "view/ProgramView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <span>

using norvik::test::MessageRecorder;
using norvik::test::readFile;

namespace {

norvik::RadioImage demoImage()
{
    const std::vector<std::uint8_t> bytes = norvik::DemoImage(norvik::RadioModel::Norvik);
    norvik::RadioImage image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
}

// The page objects of a PDF file (not the page tree, /Type /Pages).
int pdfPageCount(const QString &path)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(readFile(path)).count(page));
}

// Ink on a rendered page below its heading line.
bool hasInkBelowHeading(const QImage &image)
{
    for (int y = image.height() / 8; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Answers the print dialog: print to the given PDF file, or cancel when it is empty.
struct PrintDialogAnswer
{
    int asked = 0;
    explicit PrintDialogAnswer(const QString &pdf)
    {
        setPrintDialogHook([this, pdf](QPrinter *printer) {
            ++asked;
            if (pdf.isEmpty())
                return false;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        });
    }
    ~PrintDialogAnswer() { setPrintDialogHook({}); }
};

} // namespace

class PrintTest : public QObject, protected norvik::test::MainWindowFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    // The channels in use as the grid shows them, rows 1 to 128.
    QList<QStringList> gridChannels() const
    {
        QList<QStringList> rows;
        for (int row = 1; row < norvik::kGridRows; ++row) {
            if (m_grid->TextMatrix(row, 1).isEmpty() && m_grid->TextMatrix(row, 2).isEmpty())
                continue;
            QStringList cells;
            for (int col = 0; col < norvik::kGridCols; ++col)
                cells << m_grid->TextMatrix(row, col);
            rows << cells;
        }
        return rows;
    }

    // Prints through File > Print into a PDF file; the report of the same view, laid out for a
    // printer of the same settings, for its texts.
    QString printToPdf(const QString &name)
    {
        const QString pdf = m_tmp.filePath(name);
        QFile::remove(pdf);
        PrintDialogAnswer answer(pdf);
        m_frame->action(ID_FILE_PRINT)->trigger();
        return answer.asked == 1 ? pdf : QString();
    }

    // The checks every printed report passes: pages numbered "n of m", every page with content,
    // the channels in grid order exactly once, the header row on every page with channels, the
    // page breaks as late as the paper allows.
    void checkReport(CChannelReport &report, int pdfPages)
    {
        const QList<QStringList> &pages = report.pageTexts();
        const auto &rows = report.pageRows();
        QCOMPARE(int(pages.size()), pdfPages);
        const bool zh = report.content().lang == norvik::Lang::Chinese;
        const QStringList headers = report.content().headers;
        int next = 0;
        int fullPage = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QString pageOf =
                zh ? QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(pages.size())
                   : QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size());
            QVERIFY2(pages[i].contains(pageOf), qPrintable(pages[i].join('|')));
            QCOMPARE(rows[i].first, next);
            // Content beyond the three texts of the heading line.
            QVERIFY(pages[i].size() > 3);
            if (i > 0)
                QVERIFY(rows[i].second > 0 || i == pages.size() - 1);
            if (rows[i].second > 0)
                for (const QString &header : headers)
                    QVERIFY2(pages[i].contains(header), qPrintable(header));
            for (int r = 0; r < rows[i].second; ++r)
                for (const QString &cell : report.content().channels[next + r])
                    QVERIFY2(cell.isEmpty() || pages[i].contains(cell), qPrintable(cell));
            // Pages between the first and the last hold the same, largest number of rows.
            if (i > 0 && i < pages.size() - 1) {
                if (fullPage == 0)
                    fullPage = rows[i].second;
                QCOMPARE(rows[i].second, fullPage);
            }
            next += rows[i].second;
        }
        QCOMPARE(next, int(report.content().channels.size()));
        if (fullPage > 0) {
            QVERIFY(rows.last().second <= fullPage);
            QVERIFY(rows.first().second < fullPage); // the radio-wide values take room
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_print"));
    }

    void cleanup()
    {
        stop();
        setPrintDialogHook({});
        ReportPrinter().setOutputFileName(QString());
        ReportPrinter().setPrintRange(QPrinter::AllPages);
    }

    // The demonstration plan through File > Print, in both languages.
    void demoPlanToPdf_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("English") << 0 << QStringList{"Norvik channel report",
                                                     "Radio-wide values",
                                                     "Type",
                                                     "Band (MHz)",
                                                     "Time-out Timer",
                                                     "Channels",
                                                     "Rx Frequency",
                                                     "Tx Power",
                                                     "Name"};
        QTest::newRow("Chinese") << 1 << QStringList{"Norvik 频道报表", "整机参数", "机型",
                                                     "频段 (MHz)",      "发射限时", "频道",
                                                     "接收频率",        "发射功率", "名称"};
    }
    void demoPlanToPdf()
    {
        QFETCH(int, languageMode);
        QFETCH(QStringList, expected);
        MessageRecorder messages;
        QVERIFY(start(languageMode, norvik::FreshImage()));
        // Opened from a file, so the heading names it.
        const QString plan = m_tmp.filePath(QStringLiteral("demo-plan.nvk"));
        {
            const norvik::RadioImage image = demoImage();
            QFile out(plan);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
        }
        QVERIFY(m_doc->OpenDocumentFile(plan));
        const QList<QStringList> channels = gridChannels();
        QVERIFY(channels.size() > 5);

        const QString pdf = printToPdf(QStringLiteral("demo.pdf"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(messages.texts(), QStringList{});
        const int pdfPages = pdfPageCount(pdf);
        QVERIFY(pdfPages >= 1);

        CChannelReport report(CPrintController::FromDocument(*m_doc));
        QCOMPARE(report.content().channels, channels);
        QCOMPARE(report.print(&ReportPrinter()), pdfPages);
        checkReport(report, pdfPages);
        for (const QStringList &page : report.pageTexts())
            QVERIFY(page.contains(languageMode ? QStringLiteral("文件：demo-plan.nvk")
                                               : QStringLiteral("File: demo-plan.nvk")));
        const QStringList page1 = report.pageTexts().first();
        for (const QString &text : expected)
            QVERIFY2(page1.contains(text), qPrintable(text));
        QVERIFY(page1.contains(m_view->typeList()->currentText()));

        // Every page, drawn on an image, has ink below its heading line.
        const QPageLayout layout = ReportPrinter().pageLayout();
        for (int i = 0; i < pdfPages; ++i)
            QVERIFY(hasInkBelowHeading(report.renderPage(i, layout, 100)));

        // NORVIK_REPORT_PNG names a directory for images of the pages, to look at.
        const QString shots = qEnvironmentVariable("NORVIK_REPORT_PNG");
        if (!shots.isEmpty())
            for (int i = 0; i < pdfPages; ++i)
                report.renderPage(i, layout, 110)
                    .save(QDir(shots).filePath(QStringLiteral("report-%1-%2.png")
                                                   .arg(languageMode ? "zh" : "en")
                                                   .arg(i + 1)));
    }

    // The report is made from the document's image alone: what the type bar and the grid show
    // (a changed bar not saved yet), and the same report the image saved to a file gives with
    // no window at all, as norvik-cli report makes it.
    void reportOfTheImageIsWhatTheWindowShows_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void reportOfTheImageIsWhatTheWindowShows()
    {
        QFETCH(int, languageMode);
        MessageRecorder messages;
        QVERIFY(start(languageMode, demoImage()));
        QComboBox *type = m_view->typeList();
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentIndex(), 1);
        for (auto [edit, text] :
             {std::pair{m_view->bandLowEdit(), "136"}, std::pair{m_view->bandHighEdit(), "174"}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QLatin1String(text));
        }

        const ReportContent content = CPrintController::FromDocument(*m_doc);
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(content.radioValues.size() > 3);
        const QString band = QStringLiteral("136 – 174");
        QCOMPARE(content.radioValues[0].second, type->currentText());
        QCOMPARE(content.radioValues[1].second, band);
        QCOMPARE(content.radioValues[2].second, m_view->manualList()->currentText());
        QCOMPARE(content.channels, gridChannels());
        QCOMPARE(content.lang, languageMode ? norvik::Lang::Chinese : norvik::Lang::English);

        const QString file = m_tmp.filePath(QStringLiteral("bar.nvk"));
        QVERIFY(m_doc->OnSaveDocument(file));
        const QByteArray saved = readFile(file);
        const ReportContent alone = CChannelReport::FromImage(
            norvik::RadioModel::Norvik,
            std::span(reinterpret_cast<const std::uint8_t *>(saved.constData()),
                      std::size_t(saved.size())),
            m_doc->GetTitle(), content.lang);
        QCOMPARE(alone.title, content.title);
        QCOMPARE(alone.program, content.program);
        QCOMPARE(alone.radioValues, content.radioValues);
        QCOMPARE(alone.headers, content.headers);
        QCOMPARE(alone.channels, content.channels);
        QCOMPARE(alone.inUse, content.inUse);
    }

    // A full table breaks over several pages, each with its header row, none empty.
    void fullTableBreaksOverPages()
    {
        MessageRecorder messages;
        QVERIFY(start(0, demoImage()));
        for (int row = 1; row < norvik::kGridRows; ++row) {
            m_grid->SetTextMatrix(row, 1,
                                  QStringLiteral("446.%1").arg(row * 1000, 5, 10, QChar('0')));
            m_grid->SetTextMatrix(row, 2,
                                  QStringLiteral("446.%1").arg(row * 1000, 5, 10, QChar('0')));
            m_grid->SetTextMatrix(row, 13, QStringLiteral("CH%1").arg(row));
        }
        const QString pdf = printToPdf(QStringLiteral("full.pdf"));
        QVERIFY(!pdf.isEmpty());
        const int pdfPages = pdfPageCount(pdf);
        QVERIFY(pdfPages >= 3);
        CChannelReport report(CPrintController::FromDocument(*m_doc));
        QCOMPARE(int(report.content().channels.size()), 128);
        QCOMPARE(report.print(&ReportPrinter()), pdfPages);
        checkReport(report, pdfPages);
        QVERIFY(report.pageTexts().last().contains(QStringLiteral("128 channels in use.")));

        // A page range prints those pages only.
        ReportPrinter().setPrintRange(QPrinter::PageRange);
        ReportPrinter().setFromTo(2, 2);
        const QString second = m_tmp.filePath(QStringLiteral("second.pdf"));
        ReportPrinter().setOutputFileName(second);
        QCOMPARE(report.print(&ReportPrinter()), 1);
        QCOMPARE(pdfPageCount(second), 1);
    }

    // What the grid shows is printed: an edit still open in its editor, a channel entered and
    // not saved.
    void unsavedEditsArePrinted()
    {
        MessageRecorder messages;
        QVERIFY(start(0, demoImage()));
        const int before = int(gridChannels().size());
        int emptyRow = 1;
        while (!m_grid->TextMatrix(emptyRow, 1).isEmpty())
            ++emptyRow;

        // A new channel: a frequency typed into an empty row and stored with Enter.
        m_grid->scrollTo(m_grid->model()->index(emptyRow - 1, 0));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(emptyRow, 1).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("435.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(m_grid->TextMatrix(emptyRow, 1), QStringLiteral("435.50000"));

        // A name typed and left open in its editor.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(emptyRow, 13).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NEWCH"));

        const QString pdf = printToPdf(QStringLiteral("edited.pdf"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(m_grid->TextMatrix(emptyRow, 13), QStringLiteral("NEWCH"));
        CChannelReport report(CPrintController::FromDocument(*m_doc));
        QCOMPARE(int(report.content().channels.size()), before + 1);
        QCOMPARE(report.print(&ReportPrinter()), pdfPageCount(pdf));
        bool found = false;
        for (const QStringList &page : report.pageTexts())
            found = found || (page.contains(QStringLiteral("NEWCH")) &&
                              page.contains(QStringLiteral("435.50000")));
        QVERIFY(found);
        QVERIFY(m_doc->IsModified());
    }

    // A fresh document: one page that says no channel is in use.
    void freshDocumentPrintsOnePage_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("none");
        QTest::newRow("English") << 0 << "No channel is in use.";
        QTest::newRow("Chinese") << 1 << "没有使用中的频道。";
    }
    void freshDocumentPrintsOnePage()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, none);
        MessageRecorder messages;
        QVERIFY(start(languageMode, norvik::FreshImage()));
        const QString pdf = printToPdf(QStringLiteral("fresh.pdf"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfPageCount(pdf), 1);
        CChannelReport report(CPrintController::FromDocument(*m_doc));
        QCOMPARE(report.print(&ReportPrinter()), 1);
        QVERIFY(report.pageTexts()[0].contains(none));
        QCOMPARE(report.pageRows()[0].second, 0);
    }

    // Cancel in the print dialog prints nothing and says nothing.
    void cancelledDialogPrintsNothing()
    {
        MessageRecorder messages;
        QVERIFY(start(0, demoImage()));
        PrintDialogAnswer answer{QString()};
        m_frame->action(ID_FILE_PRINT)->trigger();
        QCOMPARE(answer.asked, 1);
        QCOMPARE(messages.texts(), QStringList{});
    }

    // Print Preview opens on the report's pages and closes.
    void previewOpensAndCloses()
    {
        MessageRecorder messages;
        QVERIFY(start(0, demoImage()));
        ReportPrinter().setOutputFormat(QPrinter::PdfFormat);
        int previewPages = -1;
        bool seen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *widget = dialog->findChild<QPrintPreviewWidget *>();
            if (!widget || widget->pageCount() == 0)
                return;
            seen = true;
            previewPages = widget->pageCount();
            dialog->reject();
        });
        poll.start(50);
        m_frame->action(ID_FILE_PRINT_PREVIEW)->trigger();
        poll.stop();
        QVERIFY(seen);
        CChannelReport report(CPrintController::FromDocument(*m_doc));
        QCOMPARE(previewPages,
                 report.pageCount(ReportPrinter().pageLayout(), ReportPrinter().resolution()));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(messages.texts(), QStringList{});
    }

    // Printing without the dialog goes to the printer as set up: here a PDF file.
    void directPrintToTheSetUpPrinter()
    {
        MessageRecorder messages;
        QVERIFY(start(1, demoImage()));
        const QString pdf = m_tmp.filePath(QStringLiteral("direct.pdf"));
        ReportPrinter().setOutputFormat(QPrinter::PdfFormat);
        ReportPrinter().setOutputFileName(pdf);
        QVERIFY(m_frame->printController()->OnFilePrintDirect());
        QCOMPARE(messages.texts(), QStringList{});
        CChannelReport report(CPrintController::FromDocument(*m_doc));
        QCOMPARE(pdfPageCount(pdf),
                 report.pageCount(ReportPrinter().pageLayout(), ReportPrinter().resolution()));
    }

    // --print-to-pdf OUT FILE needs no printer: the report of FILE in OUT, exit status 0,
    // nothing asked; an OUT that cannot be written is reported, exit status 2.
    void commandLinePrintToPdf_data()
    {
        QTest::addColumn<QString>("out"); // under the scratch directory
        QTest::addColumn<int>("exitCode");
        QTest::newRow("written") << "report.pdf" << 0;
        QTest::newRow("no such folder") << "missing/report.pdf" << int(CProgramApp::kExitPdfFailed);
    }
    void commandLinePrintToPdf()
    {
        QFETCH(QString, out);
        QFETCH(int, exitCode);
        MessageRecorder messages;
        const norvik::test::ScratchInstall install(QStringList{});
        QVERIFY(install.copyData(QStringLiteral("English.qm"), QStringLiteral("English.qm")));
        const QString file = install.tmp.filePath(QStringLiteral("plan.nvk"));
        {
            const norvik::RadioImage image = demoImage();
            QFile plan(file);
            QVERIFY(plan.open(QIODevice::WriteOnly));
            plan.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
        }
        const QString pdf = install.tmp.filePath(out);
        auto app = std::make_unique<CProgramApp>(install.options(
            QStringLiteral("en_US"), {QStringLiteral("--print-to-pdf"), pdf, file}));
        QVERIFY(!app->InitInstance());
        QCOMPARE(app->ExitCode(), exitCode);
        if (exitCode != 0) {
            QCOMPARE(messages.asked.size(), 1);
            QVERIFY2(messages.asked[0].text.contains(pdf), qPrintable(messages.asked[0].text));
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QVERIFY(messages.asked.isEmpty());
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
        written.close();
        CChannelReport report(CPrintController::FromDocument(*app->mainFrame()->GetDocument()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QCOMPARE(pdfPageCount(pdf),
                 report.pageCount(CChannelReport::DefaultLayout(), printer.resolution()));
        QVERIFY(report.content().channels.size() > 0);
    }

    // --print FILE with no printer installed: the message, and exit status 3.
    void commandLinePrintWithoutPrinter_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("message");
        QTest::newRow("English")
            << "en_US"
            << "There is no printer to print on. Install a printer, then print again, or write "
               "the report to a PDF file: norvik --print-to-pdf OUT.pdf FILE";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "没有可用的打印机，请先安装打印机再打印，或把报表写成 PDF "
                                    "文件：norvik --print-to-pdf OUT.pdf FILE";
    }
    void commandLinePrintWithoutPrinter()
    {
        QFETCH(QString, locale);
        QFETCH(QString, message);
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed on this machine");
        MessageRecorder messages;
        const norvik::test::ScratchInstall install(QStringList{});
        for (const char *name : {"English.qm", "Chinese.qm"})
            QVERIFY(install.copyData(QLatin1String(name), QLatin1String(name)));
        const QString file = install.tmp.filePath(QStringLiteral("plan.nvk"));
        {
            const norvik::RadioImage image = demoImage();
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
        }
        const StartupOptions options =
            install.options(locale, QStringList{QStringLiteral("--print"), file});
        auto app = std::make_unique<CProgramApp>(options);
        QVERIFY(!app->InitInstance());
        QCOMPARE(app->ExitCode(), int(CProgramApp::kExitPrintFailed));
        QCOMPARE(messages.texts(), QStringList{message});
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"

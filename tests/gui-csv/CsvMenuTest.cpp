// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Channels... and Export Channels... of the norvik window, chosen from the menu
// bar with keys as a user does; the file dialogs are answered by the hook, the import's report
// is read from its dialog and closed with Enter. The CSV files are written by hand.
#include "CommandIds.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "ReportReader.h"
#include "files/SafeFiles.h"
#include "grid/ChannelTable.h"
#include "grid/CsvChannels.h"
#include "grid/GridModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;

namespace {

// Channels 1 (simplex), 2 (repeater) and 4 (transmit only); a type bar of 400-480 MHz.
norvik::RadioImage fixtureImage()
{
    norvik::ChannelTable table;
    const QList<QPair<int, QStringList>> rows = {
        {1,
         {"446.00625", "446.00625", "67.0", "67.0", "Narrow", "Yes", "Low", "None", "OFF", "Close",
          "Forward", "Off", "PMR-1"}},
        {2,
         {"439.12500", "431.52500", "OFF", "123.0", "Wide", "Yes", "High", "None", "ON", "Carrier",
          "Forward", "Off", "RPT-A"}},
        {4,
         {"", "445.50000", "OFF", "OFF", "Wide", "Yes", "Low", "DTMF", "OFF", "Close", "Forward",
          "Off", "TXONLY"}},
    };
    for (const auto &[row, cells] : rows)
        for (int col = 1; col <= 13; ++col)
            table.setText(row, col, cells[col - 1].toStdString());
    norvik::RadioImage image = norvik::FreshImage();
    norvik::GridToImage(table, norvik::TypeBar{0, 0, {400, 480}}, image);
    return image;
}

const char kHeader[] = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                       "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n";
// Line 2 stores channel 5; line 3 lies outside the type bar's band and is skipped.
const char kGoodAndBad[] = "5,NEWCH,446.100000,,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,"
                           "NFM,12.50,,High,\n"
                           "6,BAD,999.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,"
                           "High,\n";

} // namespace

class CsvMenuTest : public QObject, public norvik::test::MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    norvik::test::ReportReader m_reader;

    // File menu from the menu bar (Alt+F), then the item's mnemonic.
    void chooseFileCommand(Qt::Key mnemonic)
    {
        QTest::keyClick(m_frame.get(), Qt::Key_F, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu == m_frame->menus().at(0));
        QTest::keyClick(menu, mnemonic);
    }

    QString cell(int row, int col) const { return m_grid->TextMatrix(row, col); }

    bool writeText(const QString &name, const QByteArray &text)
    {
        QFile file(m_tmp.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private slots:
    void cleanup() { stop(); }

    void exportWritesTheGridWithAnOpenEdit_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("leftOut");
        QTest::newRow("English") << 0 << QStringLiteral("4");
        QTest::newRow("Chinese") << 1 << QStringLiteral("4");
    }
    void exportWritesTheGridWithAnOpenEdit()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, leftOut);
        QVERIFY(start(languageMode, fixtureImage()));
        MessageRecorder messages;
        FileDialogRecorder files;
        // A name typed into channel 1 but not yet stored (typing replaces the name): export
        // stores it first, as Save does.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(1, 13).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        const QString path = m_tmp.filePath(QStringLiteral("out%1.csv").arg(languageMode));
        files.answers.push_back(path);
        chooseFileCommand(Qt::Key_E);
        QCOMPARE(files.asked.size(), 1);
        QCOMPARE(files.asked[0].kind, norvik::gui::FileDialogKind::Save);
        QVERIFY(files.asked[0].filter.contains(QStringLiteral("*.csv")));

        std::string text;
        QVERIFY(!norvik::ReadWholeFile(path.toStdString(), text, 1 << 20));
        const QStringList lines = QString::fromStdString(text).split(
            QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // header, channels 1 and 2
        QVERIFY(lines[0].startsWith(QStringLiteral("Location,Name,Frequency,Duplex,Offset,")));
        QVERIFY2(lines[1].startsWith(QStringLiteral("1,Z,446.006250,")), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("2,RPT-A,439.125000,-,7.600000,")),
                 qPrintable(lines[2]));
        // The transmit-only channel is named in a message; the document is unchanged by export
        // except for the stored edit.
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.contains(leftOut), qPrintable(messages.asked[0].text));
        QCOMPARE(cell(1, 13), QStringLiteral("Z"));
        // How many channels it wrote, in the status bar.
        QCOMPARE(m_frame->statusBar()->currentMessage(),
                 (languageMode == 0 ? QStringLiteral("2 channels written to %1.")
                                    : QStringLiteral("已将 2 个频道写到 %1。"))
                     .arg(QDir::toNativeSeparators(path)));
    }

    void exportToAFolderIsReported()
    {
        QVERIFY(start(0, fixtureImage()));
        MessageRecorder messages;
        FileDialogRecorder files;
        files.answers.push_back(m_tmp.path());
        chooseFileCommand(Qt::Key_E);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].icon, QMessageBox::Warning);
        QVERIFY2(messages.asked[0].text.contains(QStringLiteral("not written")),
                 qPrintable(messages.asked[0].text));
    }

    void importStoresGoodRowsReportsBadOnesAndSaves_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("skippedWord");
        QTest::newRow("English") << 0 << QStringLiteral("skipped");
        QTest::newRow("Chinese") << 1 << QStringLiteral("跳过");
    }
    void importStoresGoodRowsReportsBadOnesAndSaves()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, skippedWord);
        QVERIFY(start(languageMode, fixtureImage()));
        MessageRecorder messages;
        FileDialogRecorder files;
        QVERIFY(writeText(QStringLiteral("in.csv"), QByteArray(kHeader) + kGoodAndBad));
        files.answers.push_back(m_tmp.filePath(QStringLiteral("in.csv")));
        m_reader.forget();
        m_reader.expect();
        chooseFileCommand(Qt::Key_I);
        QCOMPARE(m_reader.reports, 1);
        QVERIFY(messages.asked.isEmpty());

        QCOMPARE(cell(5, 1), QStringLiteral("446.10000"));
        QCOMPARE(cell(5, 2), QStringLiteral("446.10000"));
        QCOMPARE(cell(5, 13), QStringLiteral("NEWCH"));
        // A file without our own columns: the channel it brings into use sends no ID.
        const bool english = languageMode == 0;
        QCOMPARE(cell(5, 8), english ? QStringLiteral("None") : QStringLiteral("无"));
        QCOMPARE(cell(5, 9), english ? QStringLiteral("OFF") : QStringLiteral("关"));
        for (int col = 1; col <= 13; ++col)
            QCOMPARE(cell(6, col), QString());
        QCOMPARE(cell(1, 13), QStringLiteral("PMR-1")); // untouched
        QVERIFY(m_doc->IsModified());

        // The report: the summary, the skipped line by its number and channel, then the values
        // the new channel took.
        const QStringList lines = m_reader.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], english ? QStringLiteral("rows stored: 1, skipped: 1, warnings: 0")
                                   : QStringLiteral("已存入 1 行，跳过 1 行，警告 0 条"));
        QVERIFY2(lines[1].startsWith(english ? QStringLiteral("line 3, channel 6 'BAD': skipped")
                                             : QStringLiteral("第 3 行，频道 6“BAD”：已跳过")),
                 qPrintable(m_reader.text));
        QVERIFY2(lines[1].contains(skippedWord), qPrintable(m_reader.text));
        QVERIFY2(lines[2].contains(english ? QStringLiteral("Opt Signal None")
                                           : QStringLiteral("可选信令 无")),
                 qPrintable(m_reader.text));
        QCOMPARE(m_reader.copied, m_reader.text);

        // Saved, the channel is in the file's image as the grid shows it.
        const QString saved = m_tmp.filePath(QStringLiteral("saved%1.nvk").arg(languageMode));
        files.answers.push_back(saved);
        QApplication::setActiveWindow(m_frame.get());
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(files.asked.size(), 2);
        QVERIFY(!m_doc->IsModified());
        std::string bytes;
        QVERIFY(!norvik::ReadWholeFile(saved.toStdString(), bytes, 1 << 20));
        QCOMPARE(bytes.size(), m_doc->m_Image.size());
        norvik::ChannelTable table;
        norvik::ImageToGrid(
            std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()), table,
            norvik::LangFromMode(languageMode));
        for (int col = 1; col <= 13; ++col)
            QCOMPARE(QString::fromStdString(table.text(5, col)), cell(5, col));
        QCOMPARE(QString::fromStdString(table.text(1, 13)), QStringLiteral("PMR-1"));
    }

    // Nothing stored: the grid and the modified flag stay as they were; the report says why.
    void importWithNoGoodRowChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reportShown");
        QTest::newRow("only a bad row")
            << QByteArray(kHeader) +
                   "6,BAD,999.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,\n"
            << true;
        QTest::newRow("not a channel plan") << QByteArray("hello,world\n1,2\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void importWithNoGoodRowChangesNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reportShown);
        QVERIFY(start(0, fixtureImage()));
        MessageRecorder messages;
        FileDialogRecorder files;
        QVERIFY(writeText(QStringLiteral("none.csv"), text));
        files.answers.push_back(m_tmp.filePath(QStringLiteral("none.csv")));
        m_reader.forget();
        if (reportShown)
            m_reader.expect();
        chooseFileCommand(Qt::Key_I);
        QCOMPARE(m_reader.reports, reportShown ? 1 : 0);
        QCOMPARE(messages.asked.size(), reportShown ? 0 : 1);
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(cell(1, 13), QStringLiteral("PMR-1"));
        QCOMPARE(cell(6, 1), QString());
    }

    // What is not a plain file of a plan's size is refused with a message before anything is
    // read; a FIFO would otherwise block the program.
    void importRefusesWhatIsNotAPlan_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("missing") << "missing"
                                 << "No such file";
        QTest::newRow("too large") << "large"
                                   << "large";
#ifdef Q_OS_UNIX
        QTest::newRow("fifo") << "fifo"
                              << "pipe";
#endif
    }
    void importRefusesWhatIsNotAPlan()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path = m_tmp.filePath(kind);
        if (kind == QLatin1String("folder")) {
            path = m_tmp.path();
        } else if (kind == QLatin1String("large")) {
            QVERIFY(writeText(kind, QByteArray(kHeader) + QByteArray(5 << 20, ' ')));
#ifdef Q_OS_UNIX
        } else if (kind == QLatin1String("fifo")) {
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        }
        QVERIFY(start(0, fixtureImage()));
        MessageRecorder messages;
        FileDialogRecorder files;
        files.answers.push_back(path);
        chooseFileCommand(Qt::Key_I);
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.contains(reason, Qt::CaseInsensitive),
                 qPrintable(messages.asked[0].text));
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(cell(1, 13), QStringLiteral("PMR-1"));
    }

    // Channel 2's Opt Signal byte holds code 3, which has no name (the grid shows it empty):
    // Export Channels, New, Import Channels gives the record back byte for byte, and so does
    // the saved file.
    void anOptSignalCodeWithoutANameSurvivesExportAndImport()
    {
        norvik::RadioImage image = fixtureImage();
        const std::size_t at = norvik::RecordAddress(1) + norvik::kOffOptSignalScram;
        image[at] = static_cast<std::uint8_t>((image[at] & 0xF0) | 0x03);
        QVERIFY(start(0, image));
        QCOMPARE(cell(2, 8), QString());
        MessageRecorder messages;
        FileDialogRecorder files;
        const QString csv = m_tmp.filePath(QStringLiteral("code.csv"));
        files.answers.push_back(csv);
        chooseFileCommand(Qt::Key_E);
        std::string text;
        QVERIFY(!norvik::ReadWholeFile(csv.toStdString(), text, 1 << 20));

        QTest::keyClick(m_frame.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(cell(2, 1), QString());
        files.answers.push_back(csv);
        m_reader.forget();
        m_reader.expect();
        chooseFileCommand(Qt::Key_I);
        QCOMPARE(m_reader.reports, 1);
        QCOMPARE(cell(2, 8), QString());
        const auto record = [](const auto &bytes) {
            const auto begin = bytes.begin() + std::ptrdiff_t(norvik::RecordAddress(1));
            return QByteArray(reinterpret_cast<const char *>(&*begin), 16);
        };
        QCOMPARE(record(m_doc->m_Image), record(image));

        const QString saved = m_tmp.filePath(QStringLiteral("code.nvk"));
        files.answers.push_back(saved);
        QApplication::setActiveWindow(m_frame.get());
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        std::string bytes;
        QVERIFY(!norvik::ReadWholeFile(saved.toStdString(), bytes, 1 << 20));
        QCOMPARE(record(bytes), record(image));
    }
};

QTEST_MAIN(CsvMenuTest)
#include "CsvMenuTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav program as a user meets it: start-up with its own settings file and language
// files, the twelve-column grid edited with keys, .nvn files saved and opened, Read and Write
// against the built-in virtual radio (the version box both ways, Cancel) and the language
// switch. Message boxes and file dialogs are answered by the hooks.
#include "GridTexts.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "NavWindow.h"
#include "ScratchDataHome.h"
#include "app/NavApp.h"
#include "document/NavDoc.h"
#include "files/SafeFiles.h"
#include "frame/AppGlobals.h"
#include "frame/CommandIds.h"
#include "frame/LanguageResources.h"
#include "frame/PrintController.h"
#include "grid/ChannelTable.h"
#include "grid/MSFlexGrid.h"
#include "image/NavImage.h"
#include "safety/WriteSettings.h"
#include "transfer/HostQuestions.h"
#include "transfer/PortMenu.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"
#include "view/NavView.h"

#include "radio/ModelProfile.h"
#include "radio/PortOpener.h"
#include "radio/TransferEngine.h"
#include "sim/DemoPlan.h"
#include "sim/InProcessLink.h"
#include "sim/VirtualRadio.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;

namespace {

// Upper limit, in milliseconds, for waiting on a whole transfer; a wait ends as soon as its signal
// or condition comes, so a quick run costs none of it.
constexpr int kTimeoutMs = 60000;

// Image and radio memory are held in different types; turning the image into a plain byte vector
// lets QCOMPARE set it against DemoImage(), a file's bytes or the radio's memory.
Bytes bytesOf(const norvik::NavImage &image)
{
    return Bytes(image.begin(), image.end());
}

// A file that can't be opened gives the same empty array as an empty file, so a caller comparing
// with known bytes or a size fails on its own compare and needs no separate check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the file opened and took the full length, so a short write fails the case at its
// set-up. The QFile closes on return, before the caller hands the path to the program.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The nav protocol with a few blocks, for cases that are not about the block count.
norvik::ModelProfile shortNavProfile()
{
    norvik::ModelProfile profile = norvik::NavProfile();
    // Six blocks keep a transfer short. Memory past them isn't moved, so a case using this profile
    // may compare just the first kBlockSize * 6 bytes.
    profile.blockCount = 6;
    return profile;
}

} // namespace

// A case first calls start(), which sets up window, view and grid; a transfer case then calls
// useRadio(), which needs that window, and startTransfer(). Qt Test runs cleanup() after every
// data row, also when a check failed halfway, so no case closes the nav window itself. Cases that
// build their own CNavApp leave these members alone.
class NavTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_frame: members are destroyed in reverse order, so the frame would go
    // before the document even without cleanup().
    std::unique_ptr<CNavDoc> m_doc;
    std::unique_ptr<CNavFrame> m_frame;
    // Borrowed from m_frame and set by start() alone. cleanup() doesn't clear m_view or m_grid, so
    // a case has to call start() before it uses either.
    CNavView *m_view = nullptr;
    CMSFlexGrid *m_grid = nullptr;
    // Shared with the port opener, so a case can read the radio's memory after the transfer has
    // ended.
    std::shared_ptr<norvik::VirtualRadio> m_radio;
    std::unique_ptr<norvik::test::ScratchDataHome> m_dataHome;

    // The nav window in a language, showing image, active.
    bool start(int languageMode, const norvik::NavImage &image = norvik::FreshNavImage())
    {
        // The result tells whether the window became active. The pointers below are fetched in
        // either case, so m_frame must be filled even when this is false; callers wrap start() in
        // QVERIFY, since key presses depend on an active window.
        const bool active = norvik::test::StartNavWindow(languageMode, image, m_doc, m_frame);
        m_view = m_frame->GetActiveView();
        m_grid = m_view->grid();
        return active;
    }

    // The port "sim" serves a nav radio holding memory, reporting version.
    void useRadio(std::uint8_t version, norvik::ModelProfile profile = shortNavProfile(),
                  Bytes memory = norvik::DemoImage(norvik::RadioModel::Nav))
    {
        norvik::VirtualRadioConfig config;
        config.model = norvik::RadioModel::Nav;
        // memory was taken by value, so it can be moved; the caller's own copy, such as
        // radioBefore in the version cases, stays as it was for later comparison.
        config.memory = std::move(memory);
        config.version = version;
        m_radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
        // The profile and the opener are in place before the port is chosen, so that selecting it
        // can't meet the link's former settings.
        m_frame->transfers()->RadioLink()->setProfile(std::move(profile));
        m_frame->transfers()->RadioLink()->setPortOpener(
            norvik::MakePortOpener(norvik::InProcessRadioOpener(norvik::RadioModel::Nav, m_radio)));
        m_frame->transfers()->OnSelectPort(VirtualRadioPortName());
    }

    // Ctrl+R or Ctrl+W on the main window, then Start in the progress dialog.
    CProgressDlg *startTransfer(bool writing)
    {
        m_frame->activateWindow();
        // The key goes to the frame and not to the focused widget, so the shortcut is found even
        // if an editor was left open by typeIntoCell().
        QTest::keyClick(m_frame.get(), writing ? Qt::Key_W : Qt::Key_R, Qt::ControlModifier);
        CProgressDlg *dialog = m_frame->transfers()->progressDialog();
        // Null tells the caller that no transfer began; callers check it before they wait for the
        // finished signal, which would otherwise run into the full timeout.
        if (!dialog || !dialog->isVisible())
            return nullptr;
        // Returns with the transfer still under way. A caller sets up its QSignalSpy before
        // startTransfer(), or an early finish would go unrecorded.
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        return dialog;
    }

    QStringList gridTexts() const { return norvik::test::GridTexts(m_grid); }

    // Rows here count as in TextMatrix(), with the headings as row 0, while header sections start
    // at 0: row 16 is section 15. The click lands in the middle of that section and selects the
    // whole channel; with Shift it extends the selection from the number clicked before.
    static void clickChannelNumber(CMSFlexGrid *grid, int row,
                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QHeaderView *header = grid->verticalHeader();
        const QPoint at(header->width() / 2, header->sectionViewportPosition(row - 1) +
                                                 header->sectionSize(row - 1) / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    static void clickCell(CMSFlexGrid *grid, int row, int col,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The model has neither the heading row nor the channel number column, so cell (18, 1) is
        // index (17, 0). Scrolling comes before CellRect(), because a click at the place of a cell
        // outside the viewport would miss it.
        grid->scrollTo(grid->model()->index(row - 1, col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->CellRect(row, col).center());
    }

    // Sends the key where real typing would go: to the open editor if there is one, otherwise to
    // the focused grid. With two windows up, call activate() first, as the focus widget belongs to
    // the active window.
    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    }

    // Activation may arrive later through the event loop, so this waits for it and gives false if
    // it doesn't come within the default time of qWaitFor().
    static bool activate(QWidget *window)
    {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    // The editor open over the grid's current cell, or null.
    QWidget *openEditor() const
    {
        // A column's editor widget is there whether or not it is in use, so being visible is what
        // tells an open one. It is looked up by the current column, which makes this an answer
        // about the current cell and no other.
        QWidget *editor = m_view->EditorForColumn(int(m_grid->Col()));
        return editor->isVisible() ? editor : nullptr;
    }

    // Works out the cell texts from the image alone, through a fresh table that has nothing to do
    // with the window, in the language now in force. Comparing it with gridTexts() shows whether
    // the window and the image agree.
    QStringList expectedGrid(const norvik::NavImage &image) const
    {
        norvik::ChannelTable table(norvik::NavGrid());
        norvik::ImageToGrid(image, table, currentLang());
        QStringList texts;
        // Starts at 1 both ways to leave out the headings and channel numbers. The order, row by
        // row, must stay that of GridTexts(), since the two lists are compared entry by entry.
        for (int row = 1; row < norvik::kGridRows; ++row)
            for (int col = 1; col < table.cols(); ++col)
                texts << QString::fromStdString(table.text(row, col));
        return texts;
    }

    // Clicks cell (row, col) and types text into its editor, then Enter.
    void typeIntoCell(int row, int col, const QString &text)
    {
        m_grid->SetRow(row);
        m_grid->SetCol(col);
        const QRect cell = m_grid->CellRect(row, col);
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The click has opened the cell's editor and given it the focus, so the editor is found
        // without knowing whether the column uses a text field or a list.
        QWidget *editor = QApplication::focusWidget();
        // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
        // case carries on with its next line.
        QVERIFY(editor);
        // A text field may hold the cell's old value, which the typed text must replace and not
        // extend. Other editors pick their entry from the keys, as "67" picks "67.0" in the tone
        // list.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->selectAll();
        QTest::keyClicks(editor, text);
        // Enter stores the cell and walks on, so when this returns the editor of the next column
        // can be open and hold the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // Moves the standard paths to Qt's test locations, so settings and data of a real
        // installation aren't touched. The two names below become part of those paths, so they are
        // set before anything looks one up.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_nav"));
        // Every good read keeps a backup: never in the real home.
        m_dataHome = std::make_unique<norvik::test::ScratchDataHome>();
        // The cases here are about the transfers themselves; the safe write has its own.
        SetVerifyAfterWriting(false);
        // With these two steps off, a write case sees only the questions and progress of the
        // transfer itself; several cases count the message boxes or compare the progress bar with
        // an exact number.
        SetBackUpBeforeWriting(false);
    }

    // Also runs after cases that never called start(), where both pointers are null. The window is
    // taken down before the case lets go of its radio, since the window's link may still hold the
    // port opener.
    void cleanup()
    {
        norvik::test::StopNavWindow(m_doc, m_frame);
        m_radio.reset();
    }

    // --- start-up ------------------------------------------------------------------------

    void startUpTakesItsOwnSettingsAndLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("nameHeader");
        QTest::newRow("English") << "en_US"
                                 << "Norvik-Nav"
                                 << "Name";
        QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("Norvik-Nav 写频软件")
                                 << QString::fromUtf8("名称");
    }

    void startUpTakesItsOwnSettingsAndLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, nameHeader);
        QTemporaryDir tmp;
        // The program keeps its settings file beside programPath, so this folder has to exist
        // before the program starts.
        QDir(tmp.path()).mkpath(QStringLiteral("bin"));
        StartupOptions options;
        options.programPath = tmp.filePath(QStringLiteral("bin/norvik-nav"));
        options.localeName = locale;
        options.dataDir = QStringLiteral(NAV_TEST_DATA_DIR);
        options.configDir = tmp.filePath(QStringLiteral("config"));
        options.showWindow = false;
        {
            // The surrounding block ends the program before the settings files are looked for, so
            // the checks below see what is left on disk once it has shut down.
            CNavApp app(options);
            QVERIFY(app.InitInstance());
            CNavFrame *frame = app.mainFrame();
            QCOMPARE(frame->windowTitle(), title);
            QCOMPARE(frame->size(), QSize(1024, 768));
            CMSFlexGrid *grid = frame->GetActiveView()->grid();
            // Twelve columns and the channel number make 13; 128 channels and the heading row make
            // 129.
            QCOMPARE(grid->Cols(), 13);
            QCOMPARE(grid->Rows(), 129);
            // Row 0 holds the headings, so this shows that the column names came from the language
            // file of the chosen locale.
            QCOMPARE(grid->TextMatrix(0, 12), nameHeader);
            QVERIFY(frame->menus().at(0)->actions().contains(frame->action(ID_FILE_PRINT)));
            // Its own help page, in its language.
            QVERIFY(QFileInfo::exists(frame->HelpFilePath()));
            QVERIFY(QFileInfo(frame->HelpFilePath()).fileName().startsWith(QStringLiteral("NAV_")));
            // Before anything is opened or read, the document already holds a full valid image and
            // not an empty one.
            QCOMPARE(bytesOf(app.document()->m_Image), bytesOf(norvik::FreshNavImage()));
        }
        // The settings file takes the program's whole name.
        QVERIFY(QFileInfo::exists(tmp.filePath(QStringLiteral("bin/norvik-nav.ini"))));
        // The name isn't cut at its hyphen: a file called norvik.ini here would mean that both
        // programs share one set of settings.
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("bin/norvik.ini"))));
    }

    void helpAndVersionOnTheTerminal()
    {
        QString output;
        // The returned optional carries the exit code: 0 says that the option was dealt with
        // successfully on the terminal. No window is needed, so this case does without start().
        QCOMPARE(TerminalCommandFor(norvik::RadioModel::Nav, {QStringLiteral("--version")},
                                    QStringLiteral("en_US"), output),
                 std::optional<int>(0));
        QVERIFY(output.startsWith(QStringLiteral("norvik-nav ")));
        QCOMPARE(TerminalCommandFor(norvik::RadioModel::Nav, {QStringLiteral("-h")},
                                    QStringLiteral("en_US"), output),
                 std::optional<int>(0));
        // The help must be that of the nav program, and the file type .nvn tells it apart.
        QVERIFY(output.contains(QStringLiteral(".nvn")));
    }

    // --- the grid ------------------------------------------------------------------------

    void typedFrequenciesAreCheckedAndStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        // Stored text has five decimals whatever was typed, so "67" becomes "67.00000".
        QTest::newRow("in band") << "446.00625"
                                 << "446.00625" << false;
        // Both ends of the range belong to it: 67 and 521 are taken, while 66.5 and 521.1 in the
        // rows below are refused.
        QTest::newRow("lowest") << "67"
                                << "67.00000" << false;
        QTest::newRow("highest") << "521"
                                 << "521.00000" << false;
        QTest::newRow("below 67") << "66.5"
                                  << "" << true;
        QTest::newRow("above 521") << "521.1"
                                   << "" << true;
        // 146.001 lies well inside the range, so nothing but the step rule can refuse it.
        QTest::newRow("off step") << "146.001"
                                  << "" << true;
    }

    void typedFrequenciesAreCheckedAndStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        QVERIFY(start(0));
        MessageRecorder boxes;
        typeIntoCell(5, 1, typed);
        // Row 5 is empty in a fresh image, so after a refusal the cell has to be empty again, with
        // nothing left of the typed text.
        QCOMPARE(m_grid->TextMatrix(5, 1), stored);
        // Checks both directions at once: a box must appear for a refused entry, and none may
        // appear for an accepted one.
        QCOMPARE(!boxes.asked.isEmpty(), refused);
        if (!refused) {
            // A new channel takes the settings of a new channel, its Tx the same frequency.
            QCOMPARE(m_grid->TextMatrix(5, 2), stored);
            QCOMPARE(m_grid->TextMatrix(5, 3), QStringLiteral("OFF"));
            QVERIFY(m_doc->IsModified());
        }
    }

    void listAndNameEditorsStoreTheirCells()
    {
        QVERIFY(start(0));
        MessageRecorder boxes;
        typeIntoCell(1, 1, QStringLiteral("145.5"));
        QVERIFY(boxes.asked.isEmpty());
        // Enter walked on to Tx Frequency: Enter again keeps it and opens Rx Tone.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The tone column has a list editor; typing the first characters chooses the entry, so
        // "67" ends up as "67.0".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("67"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(1, 3), QStringLiteral("67.0"));
        // The name column is the twelfth; lower case is taken as capitals.
        typeIntoCell(1, 12, QStringLiteral("base1"));
        QCOMPARE(m_grid->TextMatrix(1, 12), QStringLiteral("BASE1"));
        // Escape drops an edit.
        m_grid->SetCol(12);
        // Clicks by hand instead of calling typeIntoCell(), because that helper ends with Enter
        // and would store the edit that Escape is meant to drop.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(1, 12).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XX"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_grid->TextMatrix(1, 12), QStringLiteral("BASE1"));

        // What the grid shows is what the image gets.
        m_view->GridToImage();
        // The image is decoded afresh for the right-hand side, so a cell whose text doesn't
        // survive being packed into the image and read back shows up here.
        QCOMPARE(gridTexts(), expectedGrid(m_doc->m_Image));
    }

    // --- files ---------------------------------------------------------------------------

    // File > Import Channels... with a hand-written file (a VHF channel, which the whole band
    // takes, and a row above it), then Export Channels... and Save: the keys of the File menu,
    // the report read from its dialog and closed with Enter.
    void csvImportThenExportAndSave_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void csvImportThenExportAndSave()
    {
        QFETCH(int, languageMode);
        QVERIFY(start(languageMode));
        QTemporaryDir tmp;
        MessageRecorder boxes;
        FileDialogRecorder files;
        const QString in = tmp.filePath(QStringLiteral("plan.csv"));
        // Location is the channel number. The first channel, at 146.52, is in range and has a
        // lower-case name; the second, at 600, is above the upper limit of 521, so its row must be
        // skipped without stopping the import.
        QVERIFY(writeFile(in, "Location,Name,Frequency,Duplex,Offset,Mode,Power\r\n"
                              "3,hills,146.520000,,0,NFM,Low\r\n"
                              "4,SKY,600.000000,,0,FM,High\r\n"));
        // Opens the File menu with Alt+F and picks an entry by its mnemonic, as a keyboard user
        // would. The window has to be active first, or Alt+F wouldn't reach the menu bar. A failed
        // check in here leaves just the lambda, not the case.
        const auto fileMenu = [this](Qt::Key mnemonic) {
            QApplication::setActiveWindow(m_frame.get());
            QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
            QTest::keyClick(m_frame.get(), Qt::Key_F, Qt::AltModifier);
            // Casting a null popup gives null again, so a menu that didn't open fails the
            // comparison below before any key is sent to it.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu == m_frame->menus().at(0));
            QTest::keyClick(menu, mnemonic);
        };
        QString report;
        // The report is a modal dialog whose own event loop runs inside the key press that starts
        // the import, so the case can't reach it by going on to its next line. A timer still fires
        // in that loop, reads the text and closes the dialog.
        QTimer reader;
        reader.setInterval(10);
        connect(&reader, &QTimer::timeout, this, [&] {
            // Checks the object name as well, so that another modal window which happens to be up
            // isn't mistaken for the report.
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QLatin1String("csvReportDialog"))
                return;
            // Stopped before the dialog is handled, so a later tick can't come back to it while
            // Enter is closing it.
            reader.stop();
            report = dialog->findChild<QPlainTextEdit *>()->toPlainText();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        reader.start();
        // The answer is queued before the menu is used, because the file dialog asks for it during
        // the key press itself.
        files.answers.push_back(in);
        fileMenu(Qt::Key_I);
        // By now the report has been opened, read and closed, so an empty text means that the
        // timer never found the dialog.
        QVERIFY2(!report.isEmpty(), "no report dialog");
        QVERIFY(boxes.asked.isEmpty());
        QCOMPARE(m_grid->TextMatrix(3, 1), QStringLiteral("146.52000"));
        QCOMPARE(m_grid->TextMatrix(3, 12), QStringLiteral("HILLS"));
        // The skipped channel leaves its row as it was, with no half-filled cells.
        QCOMPARE(m_grid->TextMatrix(4, 1), QString());
        QVERIFY(m_doc->IsModified());
        // The file says nothing of signalling: the channel sends no ID.
        const bool english = languageMode == 0;
        QCOMPARE(m_grid->TextMatrix(3, 8), english ? QStringLiteral("None") : QStringLiteral("无"));
        QCOMPARE(m_grid->TextMatrix(3, 9), english ? QStringLiteral("OFF") : QStringLiteral("关"));
        const QStringList lines = report.split(QLatin1Char('\n'));
        // The summary, a warning on file line 2 (channel 3, the name raised), line 3 (channel
        // 4) skipped, then the values the new channel took.
        QCOMPARE(lines.size(), 4);
        // A loose check on the summary, which must mention the one channel taken. The whole report
        // is printed on failure, here and below, to show what was said instead.
        QVERIFY2(lines[0].contains(QLatin1Char('1')), qPrintable(report));
        QVERIFY2(lines[1].startsWith(english ? QStringLiteral("line 2, channel 3 'hills'")
                                             : QStringLiteral("第 2 行，频道 3“hills”")) &&
                     lines[1].contains(QStringLiteral("HILLS")),
                 qPrintable(report));
        QVERIFY2(lines[2].startsWith(english ? QStringLiteral("line 3, channel 4 'SKY'")
                                             : QStringLiteral("第 3 行，频道 4“SKY”")) &&
                     lines[2].contains(QStringLiteral("600")),
                 qPrintable(report));
        QVERIFY2(
            lines[3].contains(english ? QStringLiteral("PTTID OFF") : QStringLiteral("PTTID 关")),
            qPrintable(report));

        const QString out = tmp.filePath(QStringLiteral("out.csv"));
        files.answers.push_back(out);
        fileMenu(Qt::Key_E);
        std::string text;
        // The result is false on success, hence the negation. The last argument, 1 << 20, is
        // 1048576, far more than this export needs.
        QVERIFY(!norvik::ReadWholeFile(out.toStdString(), text, 1 << 20));
        // The line break in front ties the match to the start of a row: channel 13 with the same
        // name would give "13,HILLS" and not match.
        QVERIFY2(QString::fromStdString(text).contains(QStringLiteral("\n3,HILLS,146.520000,")),
                 text.c_str());

        const QString saved = tmp.filePath(QStringLiteral("plan.nvn"));
        files.answers.push_back(saved);
        // The document has no path yet, so Ctrl+S asks for a file name and takes the answer queued
        // just above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_doc->IsModified());
        norvik::ChannelTable table(norvik::NavGrid());
        const QByteArray bytes = readFile(saved);
        // The size is checked before the bytes are decoded, so ImageToGrid() below gets a full
        // image and not a short or empty read.
        QCOMPARE(std::size_t(bytes.size()), m_doc->m_Image.size());
        // Decodes the saved file without the window, so the comparison is between what is on disk
        // and what the grid shows.
        norvik::ImageToGrid(
            std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bytes.size()),
            table, norvik::LangFromMode(languageMode));
        for (int col = 1; col < 13; ++col)
            QCOMPARE(QString::fromStdString(table.text(3, col)), m_grid->TextMatrix(3, col));
    }

    void saveAndOpenRoundTripByteForByte()
    {
        QVERIFY(start(0));
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("plan.nvn"));
        MessageRecorder boxes;
        typeIntoCell(3, 1, QStringLiteral("438.5"));
        typeIntoCell(3, 12, QStringLiteral("RPT"));
        {
            FileDialogRecorder dialogs;
            dialogs.answers.push_back(path);
            QTest::keyClick(m_frame.get(), Qt::Key_S, Qt::ControlModifier);
            // One question, because the new document had no name. The later Ctrl+S has its path
            // already and runs with no file dialog answer prepared.
            QCOMPARE(dialogs.asked.size(), 1);
            QCOMPARE(dialogs.asked[0].defaultSuffix, QStringLiteral("nvn"));
        }
        QVERIFY(boxes.asked.isEmpty());
        QVERIFY(!m_doc->IsModified());
        const QByteArray saved = readFile(path);
        // 3168 bytes are 396 times 8, the same span that the full write case compares.
        QCOMPARE(saved.size(), 3168);
        QCOMPARE(Bytes(saved.begin(), saved.end()), bytesOf(m_doc->m_Image));
        // Taken before New, as it is what the reopened file has to show again.
        const QStringList shown = gridTexts();

        // New empties the grid; Open brings back every byte and every cell.
        QTest::keyClick(m_frame.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
        QCOMPARE(m_grid->TextMatrix(3, 1), QString());
        {
            FileDialogRecorder dialogs;
            dialogs.answers.push_back(path);
            QTest::keyClick(m_frame.get(), Qt::Key_O, Qt::ControlModifier);
        }
        QCOMPARE(Bytes(saved.begin(), saved.end()), bytesOf(m_doc->m_Image));
        QCOMPARE(gridTexts(), shown);
        QCOMPARE(m_grid->TextMatrix(3, 12), QStringLiteral("RPT"));
        // The newest file stands first, with its absolute path; value(0) gives an empty text if
        // the list is empty, so the check fails without reading past its end.
        QCOMPARE(m_frame->recentFiles().Files().value(0), QFileInfo(path).absoluteFilePath());

        // Saved again unchanged, the file stays the same byte for byte.
        QTest::keyClick(m_frame.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readFile(path), saved);
    }

    void openRefusesFilesThatAreNotNavFiles_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("says");
        // Every row is filled with the same byte, so the length is the one thing that differs:
        // 4096 is known as the other program's file, and other sizes are reported with their byte
        // count.
        QTest::newRow("a norvik file") << 4096 << "norvik file";
        QTest::newRow("too short") << 3000 << "3000 bytes";
        QTest::newRow("empty") << 0 << "0 bytes";
    }

    void openRefusesFilesThatAreNotNavFiles()
    {
        QFETCH(int, size);
        QFETCH(QString, says);
        QVERIFY(start(0, norvik::FreshNavImage()));
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("other.nvk"));
        QVERIFY(writeFile(path, QByteArray(size, char(0x11))));
        MessageRecorder boxes;
        // Calls the document directly, so no file dialog takes part and the box recorded next can
        // come only from the refusal.
        QVERIFY(!m_doc->OpenDocumentFile(path));
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.contains(says), qPrintable(boxes.asked[0].text));
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
        // With the path still empty, a later Save asks for a name and doesn't write over the file
        // that was refused.
        QVERIFY(m_doc->GetPathName().isEmpty());
    }

    void droppedFileOpensOrIsRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a nav file") << 3168 << true;
        QTest::newRow("a norvik file") << 4096 << false;
    }

    void droppedFileOpensOrIsRefused()
    {
        QFETCH(int, size);
        QFETCH(bool, opened);
        QVERIFY(start(0));
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("dropped.nvn"));
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Nav);
        QByteArray bytes(reinterpret_cast<const char *>(demo.data()), qsizetype(demo.size()));
        // At 3168 the demo image keeps its length; at 4096 it gains 928 filler bytes, so the
        // refused file even begins like a good one and is turned down for its size.
        bytes.resize(size, char(0x11));
        QVERIFY(writeFile(path, bytes));
        MessageRecorder boxes;
        // The events below keep just a pointer to this object, so it has to outlive both of them.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint centre = m_frame->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame.get(), &enter);
        // Entering is accepted in both rows: while dragging, a local file is enough, and its size
        // is judged after the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame.get(), &drop);
        if (opened) {
            // Tried repeatedly, because the file may be opened from the event loop after the drop
            // event has returned. The same goes for the message box in the other branch.
            QTRY_COMPARE(m_doc->GetPathName(), QFileInfo(path).absoluteFilePath());
            QCOMPARE(bytesOf(m_doc->m_Image), demo);
            QCOMPARE(gridTexts(), expectedGrid(m_doc->m_Image));
            QVERIFY(boxes.asked.isEmpty());
        } else {
            QTRY_COMPARE(boxes.asked.size(), 1);
            QVERIFY(boxes.asked[0].text.contains(QStringLiteral("norvik file")));
            // A refused drop leaves the open document's image untouched.
            QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
        }
    }

    void unsavedChangesAreAskedAbout()
    {
        QVERIFY(start(0));
        MessageRecorder boxes;
        typeIntoCell(2, 1, QStringLiteral("462.5625"));
        // Cancel gives up on New itself, so the edit must still be in the grid; No, queued further
        // down, lets New go on and drops the edit.
        boxes.answers.push_back(QMessageBox::Cancel);
        QTest::keyClick(m_frame.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(m_grid->TextMatrix(2, 1), QStringLiteral("462.56250"));
        boxes.answers.push_back(QMessageBox::No);
        QTest::keyClick(m_frame.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_grid->TextMatrix(2, 1), QString());
        // After No the new document starts out unmodified, so the next New or close has nothing to
        // ask about.
        QVERIFY(!m_doc->IsModified());
    }

    // --- transfers -----------------------------------------------------------------------

    void readFillsTheGridFromTheRadio()
    {
        QVERIFY(start(0));
        // Uses the full profile instead of the short one, so that the whole image is read and can
        // be compared to the last byte.
        useRadio(norvik::kNavSimVersion, norvik::NavProfile());
        MessageRecorder boxes;
        QSignalSpy finished(m_frame->transfers()->RadioLink(), &CRadioLink::finished);
        CProgressDlg *dialog = startTransfer(false);
        QVERIFY(dialog);
        // wait() reports only signals that arrive after it is called. The full read needs the
        // event loop to make progress, so it can't have finished before this line.
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.constFirst().at(0).toInt(), int(norvik::TransferOutcome::Completed));
        QVERIFY(boxes.asked.isEmpty());
        // Maximum and value are both checked, so a bar that stops short, or one scaled to another
        // count, fails.
        QCOMPARE(dialog->progressBar()->maximum(), 394);
        QCOMPARE(dialog->progressBar()->value(), 394);
        QCOMPARE(bytesOf(m_doc->m_Image), norvik::DemoImage(norvik::RadioModel::Nav));
        QCOMPARE(gridTexts(), expectedGrid(m_doc->m_Image));
        // A read counts as a change: the data exists only in memory until it is saved.
        QVERIFY(m_doc->IsModified());
    }

    void cancelledReadChangesNothing()
    {
        QVERIFY(start(0));
        useRadio(norvik::kNavSimVersion, norvik::NavProfile());
        const QStringList before = gridTexts();
        QSignalSpy finished(m_frame->transfers()->RadioLink(), &CRadioLink::finished);
        CProgressDlg *dialog = startTransfer(false);
        QVERIFY(dialog);
        // Waits for some progress so that Cancel comes in the middle of the read, with part of the
        // data already received; stopping before the first block would prove little.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->progressBar()->value() >= 5, kTimeoutMs);
        // NAV_SCREENSHOT_DIR: the README's picture of the window with a read under way.
        if (const QString dir = qEnvironmentVariable("NAV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            // The dialog is a window of its own and isn't part of the frame's picture, so it is
            // painted on top at its place relative to the frame.
            QPixmap shot = m_frame->grab();
            QPainter painter(&shot);
            const QPoint at = m_frame->mapFromGlobal(dialog->frameGeometry().topLeft());
            painter.drawPixmap(at, dialog->grab());
            // Painting has to be finished before the pixmap it works on is saved.
            painter.end();
            QVERIFY(shot.save(QDir(dir).filePath(QStringLiteral("nav-progress-en.png"))));
        }
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // The click may already have ended the transfer, and wait() doesn't see a signal that came
        // before it; so the count is looked at first and waiting is the second choice.
        QVERIFY(finished.count() > 0 || finished.wait(kTimeoutMs));
        QCOMPARE(finished.constFirst().at(0).toInt(), int(norvik::TransferOutcome::Cancelled));
        // What was received before Cancel is thrown away: the document changes after a complete
        // read and not block by block.
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
        QCOMPARE(gridTexts(), before);
        QVERIFY(!m_doc->IsModified());
    }

    void writeAsksAboutAnotherVersion_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<int>("radioVersion");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("question"); // naming the radio's version and the data's
        // %1 is the radio's version and differs by row. The data's version is written out as 1,
        // which the case confirms in the image before it relies on this text.
        const QString english = QStringLiteral(
            "The radio's firmware version is %1, but this data is made for firmware version 1. "
            "Write anyway?");
        const QString chinese =
            QString::fromUtf8("对讲机的固件版本为 %1，但此数据适用于固件版本 1。是否继续写入？");
        QTest::newRow("OK writes") << 0 << 2 << int(QMessageBox::Ok) << true << english.arg(2);
        QTest::newRow("Cancel stops")
            << 0 << 2 << int(QMessageBox::Cancel) << false << english.arg(2);
        QTest::newRow("OK writes, Chinese")
            << 1 << 0 << int(QMessageBox::Ok) << true << chinese.arg(0);
        // Versions 0, 2 and 254 stand on both sides of the data's 1: an older radio is asked about
        // just like a newer one.
        QTest::newRow("Cancel stops, Chinese")
            << 1 << 254 << int(QMessageBox::Cancel) << false << chinese.arg(254);
    }

    void writeAsksAboutAnotherVersion()
    {
        QFETCH(int, languageMode);
        QFETCH(int, radioVersion);
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(QString, question);
        QVERIFY(start(languageMode));
        // The expected questions name version 1, so this fails early and plainly if a fresh image
        // should ever carry another one.
        QCOMPARE(m_doc->m_Image[norvik::kAddrNavVersion], 1);
        const Bytes radioBefore = norvik::DemoImage(norvik::RadioModel::Nav);
        useRadio(std::uint8_t(radioVersion), shortNavProfile(), radioBefore);
        typeIntoCell(1, 1, QStringLiteral("151.625"));
        MessageRecorder boxes;
        // The hook answers the box at once, so the transfer goes on, or stops, without anyone
        // clicking.
        boxes.answers.push_back(QMessageBox::StandardButton(answer));
        QSignalSpy finished(m_frame->transfers()->RadioLink(), &CRadioLink::finished);
        QVERIFY(startTransfer(true));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // Cancel is the default, so pressing Enter without reading doesn't write data made for
        // another version.
        QCOMPARE(boxes.asked[0].defaultButton, QMessageBox::Cancel);
        QCOMPARE(boxes.texts().first(), question);
        QCOMPARE(
            finished.constFirst().at(0).toInt(),
            int(written ? norvik::TransferOutcome::Completed : norvik::TransferOutcome::Failed));
        const Bytes radio = m_radio->memory();
        const Bytes image = bytesOf(m_doc->m_Image);
        // The six blocks of shortNavProfile(). Past them the radio keeps its old memory even after
        // a completed write, so those bytes would differ from the image.
        const std::size_t moved = norvik::kBlockSize * 6;
        // After OK the radio holds the image's blocks; after Cancel it must still hold what it had
        // before, which shows that the question comes before the first block is written.
        QCOMPARE(Bytes(radio.begin(), radio.begin() + moved),
                 written ? Bytes(image.begin(), image.begin() + moved)
                         : Bytes(radioBefore.begin(), radioBefore.begin() + moved));
    }

    // The language switched while the question was on its way: it is asked in the new
    // language, with both versions still named.
    void versionQuestionFollowsALanguageSwitch()
    {
        // The window is in Chinese while the question below is asked with English as its language,
        // which is the state after a switch made in between.
        QVERIFY(start(1));
        MessageRecorder boxes;
        boxes.answers.push_back(QMessageBox::Ok);
        // The message carries its text in both languages, with the versions 7 and 1 already filled
        // in, so the choice of language can wait until the box is shown.
        const norvik::TransferMessage message{
            norvik::MessageId::VersionMismatch, norvik::MessageKind::View,
            norvik::MessageButtons::OkCancel,
            norvik::VersionMismatchText(7, 1, norvik::Lang::English),
            norvik::VersionMismatchText(7, 1, norvik::Lang::Chinese)};
        QCOMPARE(AskTransferQuestion(m_frame.get(), message, norvik::Lang::English),
                 norvik::MessageAnswer::Ok);
        QCOMPARE(boxes.texts(),
                 QStringList{QString::fromUtf8(
                     "对讲机的固件版本为 7，但此数据适用于固件版本 1。是否继续写入？")});
    }

    void writeOfTheSameVersionAsksNothing()
    {
        QVERIFY(start(0));
        // The radio starts with every byte at 0xFF, unlike the edited document, so matching memory
        // afterwards must come from the write.
        useRadio(norvik::kNavSimVersion, norvik::NavProfile(), Bytes(3168, 0xFF));
        typeIntoCell(7, 1, QStringLiteral("433.075"));
        MessageRecorder boxes;
        QSignalSpy finished(m_frame->transfers()->RadioLink(), &CRadioLink::finished);
        CProgressDlg *dialog = startTransfer(true);
        QVERIFY(dialog);
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.constFirst().at(0).toInt(), int(norvik::TransferOutcome::Completed));
        QVERIFY(boxes.asked.isEmpty());
        QCOMPARE(dialog->progressBar()->value(), 394);
        const Bytes radio = m_radio->memory();
        const Bytes image = bytesOf(m_doc->m_Image);
        // 396 times 8 is 3168, the size of the whole image, so here no part is left out of the
        // comparison.
        QCOMPARE(Bytes(radio.begin(), radio.begin() + 396 * 8),
                 Bytes(image.begin(), image.begin() + 396 * 8));
    }

    // --- the report ----------------------------------------------------------------------

    void reportHasFivePagesOfFixedChannels_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("value");
        QTest::newRow("English") << 0 << "Norvik-Nav channel report"
                                 << "Squelch Level";
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("Norvik-Nav 频道报表")
                                 << QString::fromUtf8("静噪等级");
    }

    void reportHasFivePagesOfFixedChannels()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        norvik::NavImage image{};
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Nav);
        // image must be as long as the demo data, as std::copy doesn't check the target's length.
        std::copy(demo.begin(), demo.end(), image.begin());
        QVERIFY(start(languageMode, image));
        CChannelReport report(CPrintController::FromDocument(*m_doc));
        const QPageLayout layout = CChannelReport::DefaultLayout();
        // Page count, pictures and the printed file use the same layout, so they must agree on
        // five pages.
        QCOMPARE(report.pageCount(layout, 300), 5);
        for (int page = 0; page < 5; ++page) {
            // Drawn at 300 dpi to show that each page can be rendered. The optional saved pictures
            // use 60 dpi to keep them small, and number the pages from 1.
            const QImage shot = report.renderPage(page, layout, 300);
            QVERIFY(!shot.isNull());
            if (const QString dir = qEnvironmentVariable("NAV_SCREENSHOT_DIR"); !dir.isEmpty())
                report.renderPage(page, layout, 60)
                    .save(QDir(dir).filePath(QStringLiteral("nav-report-%1-p%2.png")
                                                 .arg(languageMode ? "zh" : "en")
                                                 .arg(page + 1)));
        }
        // Printed whole, every page's texts are known.
        QTemporaryDir tmp;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tmp.filePath(QStringLiteral("report.pdf")));
        // The same layout as above is given to the printer; with another paper or other margins
        // the channels would break across pages differently.
        printer.setPageLayout(layout);
        QCOMPARE(report.print(&printer), 5);
        // Pairs of first row, counted from 0, and number of rows: 22 + 32 + 32 + 32 + 10 = 128, so
        // every channel is printed once. The first page has fewer rows, as it also holds the
        // settings checked below.
        const QList<QPair<int, int>> rows{{0, 22}, {22, 32}, {54, 32}, {86, 32}, {118, 10}};
        QCOMPARE(report.pageRows(), rows);
        const QList<QStringList> &texts = report.pageTexts();
        // Channel numbers count from 1, so the page starting at row 22 with 32 rows runs from
        // channel 23 to channel 54.
        const int firsts[] = {1, 23, 55, 87, 119};
        const int lasts[] = {22, 54, 86, 118, 128};
        for (int page = 0; page < 5; ++page) {
            // A heading line on every page; the channels of the page and no other.
            QVERIFY(texts[page].contains(heading));
            QVERIFY(texts[page].contains(QString::number(firsts[page])));
            QVERIFY(texts[page].contains(QString::number(lasts[page])));
            QVERIFY(!texts[page].contains(QString::number(lasts[page] + 1)));
            // Settings such as the squelch level stand on the first page and aren't repeated on
            // the others.
            QCOMPARE(texts[page].contains(value), page == 0);
        }
        // The cells as the grid shows them.
        QVERIFY(texts[0].contains(m_grid->TextMatrix(5, 1)));
        QVERIFY(texts[0].contains(m_grid->TextMatrix(5, 12)));
    }

    void printToPdfFromTheCommandLine()
    {
        QTemporaryDir tmp;
        const QString plan = tmp.filePath(QStringLiteral("plan.nvn"));
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Nav);
        // The program reads the plan from disk, so the demo image is written out first as an
        // ordinary .nvn file.
        QVERIFY(writeFile(
            plan, QByteArray(reinterpret_cast<const char *>(demo.data()), qsizetype(demo.size()))));
        const QString pdf = tmp.filePath(QStringLiteral("report.pdf"));
        QDir(tmp.path()).mkpath(QStringLiteral("bin"));
        StartupOptions options;
        options.programPath = tmp.filePath(QStringLiteral("bin/norvik-nav"));
        options.localeName = QStringLiteral("en_US");
        options.dataDir = QStringLiteral(NAV_TEST_DATA_DIR);
        options.configDir = tmp.filePath(QStringLiteral("config"));
        // The PDF path follows its option directly, and the plan to print comes last.
        options.arguments = {QStringLiteral("--print-to-pdf"), pdf, plan};
        options.showWindow = false;
        MessageRecorder boxes;
        CNavApp app(options);
        // False here means that there is no event loop to run, not that something went wrong; the
        // exit code of 0 is what tells success.
        QVERIFY(!app.InitInstance());
        QCOMPARE(app.ExitCode(), 0);
        QVERIFY(boxes.asked.isEmpty());
        const QByteArray written = readFile(pdf);
        QVERIFY(written.startsWith("%PDF"));
        // A PDF also has a page tree, written "/Type /Pages". Asking for a line break or a space
        // after "Page" leaves it out, so just the page objects are counted.
        QCOMPARE(written.count("/Type /Page\n") + written.count("/Type /Page "), 5);
    }

    // --- the language switch -------------------------------------------------------------

    void languageSwitchTurnsTheWindowOver()
    {
        norvik::NavImage image = norvik::FreshNavImage();
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Nav);
        std::copy(demo.begin(), demo.end(), image.begin());
        QVERIFY(start(0, image));
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Norvik-Nav"));
        const QStringList english = gridTexts();
        MessageRecorder boxes;
        // The switch asks for confirmation first; the answer is queued before the action is
        // triggered.
        boxes.answers.push_back(QMessageBox::Yes);
        m_frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        QCOMPARE(LanguageMode, 1);
        QCOMPARE(m_frame->windowTitle(), QString::fromUtf8("Norvik-Nav 写频软件"));
        QCOMPARE(m_grid->TextMatrix(0, 12), QString::fromUtf8("名称"));
        QVERIFY(gridTexts() != english);
        // Turning the texts over is a matter of display, so it mustn't mark the document as
        // changed or lead to a question about saving.
        QVERIFY(!m_doc->IsModified());
        // The image shows the same in the new language, and nothing in it changed.
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(image));

        boxes.answers.push_back(QMessageBox::Yes);
        m_frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        QCOMPARE(LanguageMode, 0);
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Norvik-Nav"));
    }

    // --- spreadsheet editing ---------------------------------------------------------------

    // Whole channels copied in one program and pasted into the other land by column meaning:
    // norvik-nav drops Scram, norvik gives a channel in use Scram "Off". Both windows run in the
    // same process, driven by keys and clicks: Ctrl+A (or channel numbers) and Ctrl+C in one,
    // a click on a channel number or a cell and Ctrl+V in the other.
    void channelsPasteBetweenTheProgramsByColumn_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<bool>("navIntoNorvik");
        QTest::newRow("nav into norvik, English") << 0 << true;
        QTest::newRow("nav into norvik, Chinese") << 1 << true;
        QTest::newRow("norvik into nav, English") << 0 << false;
        QTest::newRow("norvik into nav, Chinese") << 1 << false;
    }

    void channelsPasteBetweenTheProgramsByColumn()
    {
        QFETCH(int, languageMode);
        QFETCH(bool, navIntoNorvik);
        norvik::NavImage navImage = norvik::FreshNavImage();
        // Nav gets data only when it is the source. As the target it starts empty, so every text
        // found after the paste was brought by it.
        if (navIntoNorvik) {
            const Bytes demo = norvik::DemoImage(norvik::RadioModel::Nav);
            std::copy(demo.begin(), demo.end(), navImage.begin());
        }
        QVERIFY(start(languageMode, navImage));
        norvik::RadioImage norvikImage = norvik::FreshImage();
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Norvik);
        std::copy(demo.begin(), demo.end(), norvikImage.begin());
        // Scram 5 on channel 2, Scram 3 on channel 1 (which the paste from nav must turn Off).
        norvikImage[norvik::RecordAddress(1) + norvik::kOffOptSignalScram] = 0x51;
        norvikImage[norvik::RecordAddress(0) + norvik::kOffOptSignalScram] = 0x31;
        // Local to this case, so cleanup() doesn't know them. The frame is declared after the
        // document and so goes first even if a check returns early.
        std::unique_ptr<CProgramDoc> norvikDoc;
        std::unique_ptr<CMainFrame> norvikFrame;
        QVERIFY(norvik::test::StartMainWindow(languageMode, norvikImage, norvikDoc, norvikFrame));
        CMSFlexGrid *norvikGrid = norvikFrame->GetActiveView()->grid();
        MessageRecorder boxes;

        CMSFlexGrid *from = navIntoNorvik ? m_grid : norvikGrid;
        CMSFlexGrid *to = navIntoNorvik ? norvikGrid : m_grid;
        const norvik::GridModel &fromModel =
            navIntoNorvik ? norvik::NavGrid() : norvik::NorvikGrid();
        const norvik::GridModel &toModel = navIntoNorvik ? norvik::NorvikGrid() : norvik::NavGrid();
        QWidget *fromWindow = navIntoNorvik ? static_cast<QWidget *>(m_frame.get())
                                            : static_cast<QWidget *>(norvikFrame.get());
        QWidget *toWindow = navIntoNorvik ? static_cast<QWidget *>(norvikFrame.get())
                                          : static_cast<QWidget *>(m_frame.get());
        int firstRow = 1; // where the copy starts in the source
        int rows = norvik::kChannelCount;
        int atRow = 1; // where the paste lands
        QVERIFY(activate(fromWindow));
        if (navIntoNorvik) {
            // Clicking the number gives the grid the focus without opening a cell's editor, which
            // would otherwise take Ctrl+A for its own text.
            clickChannelNumber(from, 1);
            key(Qt::Key_A, Qt::ControlModifier);
        } else {
            // Channels 1 to 16 by their numbers, pasted at a cell of nav's channel 18.
            rows = 16;
            atRow = 18;
            clickChannelNumber(from, 1);
            clickChannelNumber(from, rows, Qt::ShiftModifier);
        }
        QVERIFY(from->WholeRowsSelected());
        key(Qt::Key_C, Qt::ControlModifier);
        // The copied text has one line break per channel, the last one included, so counting them
        // gives the number of rows copied.
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), rows);
        // Taken before the paste as one flat list, row after row. Columns start at 0 here to
        // include the channel number, so a field's column is also its offset within the row: with
        // nav's 13 columns, column 12 of the third row is entry 2 * 13 + 12 = 38.
        QStringList source;
        for (int row = firstRow; row < firstRow + rows; ++row)
            for (int col = 0; col < fromModel.cols(); ++col)
                source << from->TextMatrix(row, col);

        QVERIFY(activate(toWindow));
        if (navIntoNorvik)
            clickChannelNumber(to, atRow);
        else
            clickCell(to, atRow, 1); // the click opens the cell's editor
        key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.asked.value(0).text));
        const QString off = QString::fromUtf8(norvik::kTextScramOff.pick(currentLang()));
        for (int i = 0; i < rows; ++i) {
            const int row = atRow + i;
            // A channel counts as in use when its Rx frequency isn't empty; this decides below
            // whether a missing Scram becomes "Off" or stays blank.
            const QString rx =
                source[i * fromModel.cols() + fromModel.columnOf(norvik::kColRxFreq)];
            for (int col = 1; col < toModel.cols(); ++col) {
                const norvik::GridColumn field = toModel.field(col);
                // Looks the target column up in the source by its meaning, since the two programs
                // number their columns differently. The result is negative if the source has no
                // such column, as with Scram when copying from nav.
                const int at = fromModel.columnOf(field);
                // Going the other way Scram is simply dropped: the loop walks the target's
                // columns, and nav has none for it.
                const QString want =
                    at >= 0 ? source[i * fromModel.cols() + at] : (rx.isEmpty() ? QString() : off);
                QVERIFY2(to->TextMatrix(row, col) == want,
                         qPrintable(QStringLiteral("channel %1, column %2: '%3', not '%4'")
                                        .arg(row)
                                        .arg(col)
                                        .arg(to->TextMatrix(row, col), want)));
            }
        }
        // One step of the target's history.
        QVERIFY((navIntoNorvik ? static_cast<CImageDoc *>(norvikDoc.get())
                               : static_cast<CImageDoc *>(m_doc.get()))
                    ->IsModified());
        // The window goes before the document it shows.
        norvikFrame.reset();
        norvikDoc.reset();
    }

    // Tab and Shift+Tab move through norvik-nav's grid (its form has no other control): one
    // cell on or back, row to row; from an open editor the edit is stored and the next cell's
    // editor opens, as the Enter walk does.
    void tabMovesThroughTheGrid()
    {
        QVERIFY(start(0));
        MessageRecorder boxes;
        clickCell(m_grid, 3, 1);
        QVERIFY(openEditor());
        // The cell was empty, so the typed text needs no selecting first. It is stored by the Tab
        // that follows, not by Enter.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("446.1"));
        key(Qt::Key_Tab);
        QCOMPARE(m_grid->TextMatrix(3, 1), QStringLiteral("446.10000"));
        QCOMPARE(m_grid->Row(), 3);
        QCOMPARE(m_grid->Col(), 2);
        QVERIFY(openEditor());
        // Shift+Tab is sent here as Tab with Shift, and further down as Backtab, which is what Qt
        // usually delivers; the editor and the grid each have to move back.
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(m_grid->Col(), 1);
        QVERIFY(openEditor());
        key(Qt::Key_Escape);
        QVERIFY(!openEditor());
        // Escape must hand the focus back to the grid, or the Tab that follows would go to a
        // closed editor.
        QCOMPARE(QApplication::focusWidget(), m_grid);
        // With no editor open the current cell moves alone; the end of a row goes on to the
        // next, and back.
        key(Qt::Key_Tab);
        QCOMPARE(m_grid->Col(), 2);
        QVERIFY(!openEditor());
        // Placed on the last column, so one Tab leaves (3, 12) for (4, 1), and the step back
        // returns to (3, 12).
        m_grid->SetCol(12);
        key(Qt::Key_Tab);
        QCOMPARE(m_grid->Row(), 4);
        QCOMPARE(m_grid->Col(), 1);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(m_grid->Row(), 3);
        QCOMPARE(m_grid->Col(), 12);
        QCOMPARE(QApplication::focusWidget(), m_grid);
        QVERIFY(boxes.asked.isEmpty());
    }

    // A click opens the cell's editor; Ctrl+V of several cells then pastes into the grid at that
    // cell, the editor closed unstored. One cell still goes into the open editor.
    void pasteOfSeveralCellsAfterAClickGoesToTheGrid()
    {
        QVERIFY(start(0));
        MessageRecorder boxes;
        // A tab separates columns and a line break ends a row, so this is a block of two by two,
        // pasted at (5, 1) to (6, 2).
        QApplication::clipboard()->setText(QStringLiteral("446.1\t446.2\n447.1\t447.2\n"));
        clickCell(m_grid, 5, 1);
        QVERIFY(openEditor());
        key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.asked.value(0).text));
        // The editor has to close without storing, or its own text would land over the first
        // pasted cell.
        QVERIFY(!openEditor());
        QCOMPARE(m_grid->TextMatrix(5, 1), QStringLiteral("446.10000"));
        QCOMPARE(m_grid->TextMatrix(5, 2), QStringLiteral("446.20000"));
        QCOMPARE(m_grid->TextMatrix(6, 1), QStringLiteral("447.10000"));
        QCOMPARE(m_grid->TextMatrix(6, 2), QStringLiteral("447.20000"));
        QCOMPARE(m_frame->action(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Paste"));
        // A name editor too: a tone and a name land in their cells.
        QApplication::clipboard()->setText(QStringLiteral("ABC\n"
                                                          "XYZ"));
        clickCell(m_grid, 5, 12);
        QVERIFY(openEditor());
        key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!openEditor());
        QCOMPARE(m_grid->TextMatrix(5, 12), QStringLiteral("ABC"));
        QCOMPARE(m_grid->TextMatrix(6, 12), QStringLiteral("XYZ"));
        // One cell goes into the open editor, as typed there.
        QApplication::clipboard()->setText(QStringLiteral("448.5"));
        clickCell(m_grid, 8, 1);
        // With no editor open the cast gives null as well, so the check below covers both a closed
        // editor and one that isn't a text field.
        auto *edit = qobject_cast<QLineEdit *>(openEditor());
        QVERIFY(edit);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("448.5"));
        // The paste has reached the editor alone; the cell stays empty until Enter stores it in
        // the usual checked form.
        QCOMPARE(m_grid->TextMatrix(8, 1), QString());
        key(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(8, 1), QStringLiteral("448.50000"));
        QVERIFY(boxes.asked.isEmpty());
    }

    void editMenuAndContextMenuWorkTheNavGrid()
    {
        norvik::NavImage image = norvik::FreshNavImage();
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Nav);
        std::copy(demo.begin(), demo.end(), image.begin());
        QVERIFY(start(0, image));
        const QStringList before = gridTexts();
        const QString first = m_grid->TextMatrix(1, 1);
        // If the demo's first channel were empty, finding its text in row 2 later would prove
        // nothing.
        QVERIFY(!first.isEmpty());
        // Channel 1 by its number, then Move Down from the context menu.
        QHeaderView *header = m_grid->verticalHeader();
        // Half of the first section's height is the middle of channel 1's number while the grid is
        // scrolled to the top, as it is after start-up.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->width() / 2, header->sectionSize(0) / 2));
        QVERIFY(m_grid->WholeRowsSelected());
        const QPoint at = m_grid->CellRect(1, 3).center();
        // Sent by hand with both positions: the local one tells the grid which cell was hit, the
        // global one where on the screen the menu belongs.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_grid->viewport(), &event);
        QMenu *menu = m_frame->gridContextMenu();
        QTRY_VERIFY(menu->isVisible());
        QAction *moveDown = m_frame->action(ID_EDIT_MOVE_DOWN);
        // The entry is clicked at its own place in the popup, so the action must really be in this
        // menu; triggering it directly wouldn't show that.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(moveDown).center());
        QCOMPARE(m_grid->TextMatrix(2, 1), first);
        QVERIFY(m_doc->IsModified());
        QCOMPARE(m_frame->action(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Move Down"));

        // The switch turns the Edit menu over too; Undo still takes the step back.
        MessageRecorder boxes;
        // The first of two queued answers for the language question; the second is added just
        // before switching back.
        boxes.answers.push_back(QMessageBox::Yes);
        m_frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        QCOMPARE(m_frame->editMenu()->title(), QString::fromUtf8("编辑(&E)"));
        QCOMPARE(m_frame->action(ID_EDIT_UNDO)->text(), QString::fromUtf8("撤销 下移(&U)"));
        // The keyboard shortcut below needs the frame to be active again after the menu and the
        // switch.
        m_frame->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_frame.get());
        QTest::keyClick(m_frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(image));
        // Undo returned to the state in which the document was opened, so it no longer counts as
        // modified.
        QVERIFY(!m_doc->IsModified());
        // Both sides are now in Chinese, as expectedGrid() uses the language in force. The English
        // list taken at the start wouldn't match here.
        QCOMPARE(gridTexts(), expectedGrid(image));

        // A paste with a bad cell names it in the language shown; the good one is stored.
        QApplication::clipboard()->setText(QStringLiteral("446.1\tbad"));
        m_grid->SelectCells({10}, {1});
        m_grid->setFocus();
        QTest::keyClick(m_grid, Qt::Key_V, Qt::ControlModifier);
        // The recorder has been up since the switch, so the first entry is the language question
        // and the second, at index 1, is the message about the paste.
        QCOMPARE(boxes.asked.size(), 2);
        QVERIFY2(boxes.asked[1].text.contains(QString::fromUtf8("频道 10，发射频率：“bad”")),
                 qPrintable(boxes.asked[1].text));
        // A bad cell doesn't hold back the rest of the paste: the first value is stored although
        // the one beside it was refused.
        QCOMPARE(m_grid->TextMatrix(10, 1), QStringLiteral("446.10000"));
        boxes.answers.push_back(QMessageBox::Yes);
        m_frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        // Channel 10 was filled in between, so the texts can't be equal to the earlier list; what
        // is compared is the number of cells.
        QVERIFY(before.size() == gridTexts().size());
    }
};

// Supplies main() with a QApplication, which widgets need. The include below brings in the moc
// output, necessary because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(NavTest)
#include "NavTest.moc"

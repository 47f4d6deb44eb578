// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Plan... and Export Plan... of both programs' windows, chosen from the menu bar
// with keys as a user does, and plans dropped on the window. The file dialogs are answered by the
// hook; the report of a refused plan is read from its window and closed with Enter.
#include "CommandIds.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "NavWindow.h"
#include "ReportReader.h"
#include "app/NavApp.h"
#include "document/AppGlobals.h"
#include "document/NavDoc.h"
#include "files/SafeFiles.h"
#include "frame/FrameBase.h"
#include "frame/LanguageResources.h"
#include "grid/ChannelView.h"
#include "grid/GridModel.h"
#include "grid/MSFlexGrid.h"
#include "model/ModelTable.h"
#include "plan/Plan.h"
#include "view/ProgramView.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <algorithm>
#include <memory>

using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;

// The data columns of this test carry a RadioModel in a QVariant, so the type must be declared as
// a metatype here, outside any namespace and before the first addColumn or QFETCH uses it.
Q_DECLARE_METATYPE(norvik::RadioModel)

namespace {

// The two programs are told apart by their place in the model table: entry 0 goes with the main
// window's fixture and entry 1 with the nav window's. start() relies on this order.
const norvik::RadioModel kNorvik = norvik::AllModels()[0]->model();
const norvik::RadioModel kNav = norvik::AllModels()[1]->model();

// The radio a demonstration plan describes, as the model table holds it.
std::vector<std::uint8_t> demoImage(norvik::RadioModel model)
{
    // A model without a demonstration image falls back to its fresh one, so a new model in the
    // table needs no change here.
    const norvik::ModelInfo &info = norvik::ModelInfoFor(model);
    return info.demoImage ? info.demoImage() : info.freshImage();
}

QByteArray bytesOf(const std::vector<std::uint8_t> &image)
{
    // The size is passed along, so zero bytes inside the image do not end the copy, and the result
    // no longer depends on the vector.
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. The callers compare the result with text that
    // is not empty, so a missing file shows up as a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // An existing file is truncated first. The QFile is closed when the function returns, so the
    // text is on disk before the program under test is asked to read it.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The line of channel ch in a plan's text.
QString channelLine(const QByteArray &plan, int ch)
{
    // The comma after the number keeps channel 1 from matching channel 10 or 100, and the
    // multiline option lets ^ and $ stop at each line of the plan. With no such channel the result
    // is an empty string.
    const QRegularExpression line(QStringLiteral("^  - \\{ch: %1,.*$").arg(ch),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(plan)).captured(0);
}

} // namespace

// Each test opens one window with start(), drives it with key, mouse or drop events, and then
// judges the result by saved(), the grid, the status bar and the recorded dialogs. The test bodies
// use the common base pointers, so one body serves both programs; cleanup() takes the window down
// again after every row.
class PlanMenuTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // One window at a time, of either program.
    std::unique_ptr<CProgramDoc> m_norvikDoc;
    // Declared after its document so that it is destroyed before it, the same order cleanup()
    // keeps.
    std::unique_ptr<CMainFrame> m_norvikFrame;
    std::unique_ptr<CNavDoc> m_navDoc;
    std::unique_ptr<CNavFrame> m_navFrame;
    // These three own nothing. start() points them into whichever window it opened, and cleanup()
    // clears them before the owners are reset.
    CFrameBase *m_frame = nullptr;
    CImageDoc *m_doc = nullptr;
    CMSFlexGrid *m_grid = nullptr;
    // One reader serves all tests. expect() must be called before the step that opens the report,
    // and cleanup() calls forget() so that a test does not begin with what an earlier one read.
    norvik::test::ReportReader m_reader;

    // The window of model's program in the language (its language file loaded), showing image.
    bool start(norvik::RadioModel model, int languageMode, const std::vector<std::uint8_t> &image)
    {
        bool active = false;
        if (model == kNav) {
            norvik::NavImage bytes{};
            // std::copy does not check the target's size: the image must not be longer than the
            // model's array. A shorter one would leave zeros at the end.
            std::copy(image.begin(), image.end(), bytes.begin());
            // The fixture fills the two owners, so the plain pointers can be taken only after this
            // call.
            active = norvik::test::StartNavWindow(languageMode, bytes, m_navDoc, m_navFrame);
            m_frame = m_navFrame.get();
            m_doc = m_navDoc.get();
        } else {
            g_strDataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
            g_strLanguage = languageMode ? QStringLiteral("Chinese") : QStringLiteral("English");
            // The language is loaded before the window is built, and the globals are set first
            // because this call takes its language and folder from them.
            LoadLanguageResources(g_strLanguage, languageMode, g_strDataDir);
            norvik::RadioImage bytes{};
            std::copy(image.begin(), image.end(), bytes.begin());
            active = norvik::test::StartMainWindow(languageMode, bytes, m_norvikDoc, m_norvikFrame);
            // Puts the texts of the language loaded above into the finished window, before a test
            // reads any menu or status text.
            m_norvikFrame->RetranslateUi();
            m_frame = m_norvikFrame.get();
            m_doc = m_norvikDoc.get();
        }
        // Fetched once for each window; the tests use this pointer across imports, undo and a new
        // document.
        m_grid = m_frame->channelView()->grid();
        return active;
    }

    // What Save would write now.
    QByteArray saved() { return bytesOf(m_doc->StoredImage()); }

    // The column is looked up for the model of the open document, so the tests hold no column
    // number of either program. It needs a document, that is, a start() before it.
    int nameColumn() const { return norvik::GridFor(m_doc->model()).columnOf(norvik::Field::Name); }

    // File menu from the menu bar (Alt+F), then the item's mnemonic.
    void chooseFileCommand(Qt::Key mnemonic)
    {
        QApplication::setActiveWindow(m_frame);
        // Key events for menus and shortcuts depend on the active window, hence the wait. A
        // QVERIFY that fails in a helper returns from the helper alone: the test is marked as
        // failed, but its caller goes on.
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
        QTest::keyClick(m_frame, Qt::Key_F, Qt::AltModifier);
        // Null when no popup opened or when it is not a menu. The comparison with the first menu
        // of the bar then fails before a key is sent to a null pointer.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu == m_frame->menus().at(0));
        QTest::keyClick(menu, mnemonic);
    }
    void exportPlan(FileDialogRecorder &files, const QString &path)
    {
        // The answer has to be queued before the command is chosen, because the file dialog is
        // asked for and answered while the key is still being handled.
        files.answers.push_back(path);
        // L is the mnemonic in both languages: "Export P&lan..." and the Chinese text with (&L).
        // menuEntries() checks that no other visible item of the menu shares it.
        chooseFileCommand(Qt::Key_L);
    }
    void importPlan(FileDialogRecorder &files, const QString &path)
    {
        files.answers.push_back(path);
        // T is the mnemonic of the import in both languages, as L is for the export.
        chooseFileCommand(Qt::Key_T);
    }

    // A file dropped on the window as a file manager drops it.
    void drop(const QString &path)
    {
        // The events keep only a pointer to this object, so it has to live until both have been
        // delivered.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint centre = m_frame->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The events are sent straight to the window, with no drag by the platform behind them, so
        // the enter that must come before a drop is sent by hand.
        QCoreApplication::sendEvent(m_frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The drop is delivered at once, but its effect may come after the handler has returned.
        // Callers therefore wait for the outcome with QTRY_ macros and don't check it directly.
        QCoreApplication::sendEvent(m_frame, &dropped);
        QVERIFY(dropped.isAccepted());
    }

    // Both programs in both languages.
    static void programsAndLanguages()
    {
        QTest::addColumn<norvik::RadioModel>("model");
        // 0 stands for English and 1 for Chinese, the same values start() hands on to the fixtures
        // and the language loader.
        QTest::addColumn<int>("languageMode");
        QTest::newRow("norvik English") << kNorvik << 0;
        QTest::newRow("norvik Chinese") << kNorvik << 1;
        QTest::newRow("norvik-nav English") << kNav << 0;
        QTest::newRow("norvik-nav Chinese") << kNav << 1;
    }

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the test functions, so they can use the folder
        // without checking it.
        QVERIFY(m_tmp.isValid());
        // Turns on Qt's accessibility for the whole run, as a screen reader would; menuEntries()
        // and the report's accessible name are read through it.
        QAccessible::setActive(true);
    }

    // Qt Test calls this after every row, also after one that failed or was skipped, so the next
    // start() finds no window left over.
    void cleanup()
    {
        m_reader.forget();
        m_frame = nullptr;
        m_doc = nullptr;
        m_grid = nullptr;
        // The window goes before the document it shows. For the nav program StopNavWindow is given
        // both owners.
        m_norvikFrame.reset();
        m_norvikDoc.reset();
        norvik::test::StopNavWindow(m_navDoc, m_navFrame);
    }

    // Export with an edit still open writes it too; clearing a channel and importing the plan
    // gives back what Save wrote before, as one step that Undo takes back and Redo does again;
    // the plan of the result is the same text.
    void exportThenImportGivesTheSameImage_data() { programsAndLanguages(); }
    void exportThenImportGivesTheSameImage()
    {
        QFETCH(norvik::RadioModel, model);
        QFETCH(int, languageMode);
        QVERIFY(start(model, languageMode, demoImage(model)));
        MessageRecorder messages;
        FileDialogRecorder files;
        // A name typed over channel 1's but not yet stored.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(1, nameColumn()).center());
        // The key goes to whatever holds the focus after the click, and no Enter follows, so the
        // edit is still open when the export begins. No Shift is sent either, yet the name is
        // expected as a capital Z.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        const QString plan = m_tmp.filePath(QStringLiteral("round%1.yaml").arg(languageMode));
        // Both programs use the same file name for a language, round0.yaml for English. Removing
        // what the other program's row left makes sure that the text read below comes from this
        // export.
        QFile::remove(plan);
        exportPlan(files, plan);
        QCOMPARE(files.asked.size(), 1);
        QCOMPARE(files.asked[0].kind, norvik::gui::FileDialogKind::Save);
        QVERIFY(files.asked[0].filter.contains(QStringLiteral("*.yaml *.yml")));
        QCOMPARE(files.asked[0].defaultSuffix, QStringLiteral("yaml"));
        // On failure the recorded texts are printed, so an unexpected message can be read in the
        // test log.
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        const QByteArray text = readText(plan);
        QVERIFY(text.contains("\nmodel: " +
                              QByteArray::fromStdString(norvik::ModelInfoFor(model).name())));
        // The name is the last entry of a channel's line, so the check includes the closing brace.
        // This shows that the open edit reached the file, and the next check that it reached the
        // grid too.
        QVERIFY2(channelLine(text, 1).endsWith(QStringLiteral("name: \"Z\"}")),
                 qPrintable(channelLine(text, 1)));
        QCOMPARE(m_grid->TextMatrix(1, nameColumn()), QStringLiteral("Z"));
        QCOMPARE(m_frame->statusBar()->currentMessage(),
                 (languageMode == 0 ? QStringLiteral("Plan written to %1.")
                                    : QStringLiteral("已将计划写到 %1。"))
                     .arg(QDir::toNativeSeparators(plan)));
        // Taken after the export has stored the typed name, so the image to be restored by the
        // import contains the Z.
        const QByteArray exported = saved();

        // Channel 2 cleared with the Delete key of the grid.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(2, 1).center());
        // Escape and the focus on the grid make sure that Delete acts on the channel and not on an
        // editor in the clicked cell.
        QTest::keyClick(m_grid, Qt::Key_Escape);
        m_grid->setFocus();
        QTest::keyClick(m_grid, Qt::Key_Delete);
        QCOMPARE(m_grid->TextMatrix(2, 1), QString());
        const QByteArray cleared = saved();
        // Without this difference the comparison after the import would prove nothing.
        QVERIFY(cleared != exported);

        importPlan(files, plan);
        QCOMPARE(files.asked.size(), 2);
        QCOMPARE(files.asked[1].kind, norvik::gui::FileDialogKind::Open);
        QVERIFY(files.asked[1].filter.contains(QStringLiteral("*.yaml *.yml")));
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        // Compared byte by byte over the whole stored image, not only for the channel that was
        // cleared.
        QCOMPARE(saved(), exported);
        QVERIFY(m_doc->IsModified());
        QVERIFY(m_grid->TextMatrix(2, 1) != QString());
        QCOMPARE(m_frame->statusBar()->currentMessage(),
                 (languageMode == 0 ? QStringLiteral("Plan %1 imported.")
                                    : QStringLiteral("已导入计划 %1。"))
                     .arg(QDir::toNativeSeparators(plan)));
        // The Undo item names the step it would take back, which shows that the import was
        // recorded under its own name.
        QAction *undo = m_frame->action(ID_EDIT_UNDO);
        QVERIFY2(undo->text().contains(languageMode == 0 ? QStringLiteral("Import Plan")
                                                         : QStringLiteral("导入计划")),
                 qPrintable(undo->text()));

        m_grid->setFocus();
        // One Undo must lead back to the cleared channel. Had the import been split into several
        // steps, a single Ctrl+Z would stop somewhere between the two images.
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(saved(), cleared);
        QCOMPARE(m_grid->TextMatrix(2, 1), QString());
        QTest::keyClick(m_grid, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(saved(), exported);

        // The same plan again: nothing to do, and no step that Undo would have to take back.
        importPlan(files, plan);
        QCOMPARE(saved(), exported);
        QCOMPARE(m_frame->statusBar()->currentMessage(),
                 (languageMode == 0
                      ? QStringLiteral("Plan %1 holds what the document holds already; nothing "
                                       "was changed.")
                      : QStringLiteral("计划 %1 与当前文档的内容相同，没有做任何改动。"))
                     .arg(QDir::toNativeSeparators(plan)));
        m_grid->setFocus();
        // This Undo must take back the first import and give the cleared image. If the repeated
        // import had left an empty step, Ctrl+Z would remove just that and saved() would still
        // equal the exported image.
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(saved(), cleared);
        // Brings the imported state back, since the export below must describe the same radio as
        // the first plan.
        QTest::keyClick(m_grid, Qt::Key_Y, Qt::ControlModifier);

        const QString again = m_tmp.filePath(QStringLiteral("again%1.yaml").arg(languageMode));
        exportPlan(files, again);
        // Export, import and export again give the same text, byte for byte.
        QCOMPARE(readText(again), text);
    }

    // A plan into a new document shows the radio it describes: the grid as it showed it.
    void importIntoANewDocument_data()
    {
        QTest::addColumn<norvik::RadioModel>("model");
        QTest::newRow("norvik") << kNorvik;
        QTest::newRow("norvik-nav") << kNav;
    }
    void importIntoANewDocument()
    {
        QFETCH(norvik::RadioModel, model);
        QVERIFY(start(model, 0, demoImage(model)));
        MessageRecorder messages;
        FileDialogRecorder files;
        QStringList shown;
        // Rows are channels 1 to 128, and columns start at 1 up to the last one the model's grid
        // has. The same loop runs after the import, so the two lists line up cell by cell.
        for (int row = 1; row <= 128; ++row)
            for (int col = 1; col < m_grid->Cols(); ++col)
                shown << m_grid->TextMatrix(row, col);
        const QByteArray before = saved();
        const QString plan = m_tmp.filePath(QStringLiteral("new.yaml"));
        exportPlan(files, plan);
        // The document has only been exported, not edited. A question about saving it would count
        // as a message and fail the check after the import.
        QTest::keyClick(m_frame, Qt::Key_N, Qt::ControlModifier);
        // Makes sure that the new document really differs, so the grid compared below can only
        // come from the plan.
        QVERIFY(saved() != before);
        QVERIFY(!m_doc->IsModified());
        importPlan(files, plan);
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        QStringList after;
        for (int row = 1; row <= 128; ++row)
            for (int col = 1; col < m_grid->Cols(); ++col)
                after << m_grid->TextMatrix(row, col);
        // The displayed texts are compared, not the stored bytes: what counts here is that the
        // user sees the same radio.
        QCOMPARE(after, shown);
        // Importing changes the new document, so it now has something to save.
        QVERIFY(m_doc->IsModified());
    }

    // The document's own plan, imported into it as it came from its file, is no change: no
    // step, nothing to save (the bytes a save rewrites in empty channels are no change either).
    void importOfTheDocumentsOwnPlanIsNoStep_data()
    {
        QTest::addColumn<norvik::RadioModel>("model");
        QTest::newRow("norvik") << kNorvik;
        QTest::newRow("norvik-nav") << kNav;
    }
    void importOfTheDocumentsOwnPlanIsNoStep()
    {
        QFETCH(norvik::RadioModel, model);
        // No edit may come between here and the import: the test is about a document still as it
        // was loaded.
        QVERIFY(start(model, 0, demoImage(model)));
        MessageRecorder messages;
        FileDialogRecorder files;
        const QString plan = m_tmp.filePath(QStringLiteral("own.yaml"));
        exportPlan(files, plan);
        importPlan(files, plan);
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        QVERIFY(
            m_frame->statusBar()->currentMessage().contains(QStringLiteral("nothing was changed")));
        // The status text alone is not enough; the undo list and the modified mark must be
        // untouched as well.
        QVERIFY(!m_doc->CanUndo());
        QVERIFY(!m_doc->IsModified());
    }

    // The type bar shows what the plan sets, and Undo puts it back.
    void typeBarFollowsTheImport()
    {
        QVERIFY(start(kNorvik, 0, demoImage(kNorvik)));
        MessageRecorder messages;
        FileDialogRecorder files;
        // The view stays the same through import and undo, so its list can be read again to see
        // whether it was refreshed.
        CProgramView *view = m_norvikFrame->GetActiveView();
        QCOMPARE(view->manualList()->currentText(), QStringLiteral("YES"));
        QByteArray text =
            QByteArray::fromStdString(norvik::ExportPlan(kNorvik, demoImage(kNorvik)));
        // replace() does nothing, without a word, when the text is not found. This check makes
        // sure that the next line really changes the setting.
        QVERIFY(text.contains("\n  manul_setting: \"YES\"\n"));
        text.replace("\n  manul_setting: \"YES\"\n", "\n  manul_setting: \"NO\"\n");
        const QString plan = m_tmp.filePath(QStringLiteral("manual.yaml"));
        QVERIFY(writeText(plan, text));
        importPlan(files, plan);
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(view->manualList()->currentText(), QStringLiteral("NO"));
        m_grid->setFocus();
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(view->manualList()->currentText(), QStringLiteral("YES"));
        // Undoing the only step returns the document to its unmodified state.
        QVERIFY(!m_doc->IsModified());
    }

    // Every error of a plan is listed by its line and column, selectable and copyable; the
    // document is left exactly as it was, with nothing to undo.
    void importWithErrorsChangesNothing_data() { programsAndLanguages(); }
    void importWithErrorsChangesNothing()
    {
        QFETCH(norvik::RadioModel, model);
        QFETCH(int, languageMode);
        QVERIFY(start(model, languageMode, demoImage(model)));
        MessageRecorder messages;
        FileDialogRecorder files;
        // Two faults: channel 1's frequency no radio takes, a key nobody knows.
        QByteArray text = QByteArray::fromStdString(norvik::ExportPlan(model, demoImage(model)));
        const QString first = channelLine(text, 1);
        // An empty line would mean that the demonstration image has no channel 1, and there would
        // be nothing to spoil.
        QVERIFY(!first.isEmpty());
        QString bad = first;
        bad.replace(QRegularExpression(QStringLiteral("rx_frequency: \"[0-9.]+\"")),
                    QStringLiteral("rx_frequency: \"999.00000\""));
        // The whole line is replaced, not just the frequency, because another channel could hold
        // the same frequency text.
        text.replace(first.toUtf8(), bad.toUtf8());
        text.replace("\nsettings:\n", "\nsettings:\n  squelsh_level: 3\n");
        const int badLine = int(text.left(text.indexOf(bad.toUtf8())).count('\n')) + 1;
        const QString plan = m_tmp.filePath(QStringLiteral("bad.yaml"));
        QVERIFY(writeText(plan, text));
        const QByteArray before = saved();
        // Kept so that the check afterwards compares with the state before the import and does not
        // assume it.
        const bool couldUndo = m_doc->CanUndo();
        // The reader must be ready beforehand, as the report is opened and closed while
        // importPlan() is still running; the count is checked right after it without waiting.
        m_reader.expect();
        importPlan(files, plan);
        QCOMPARE(m_reader.reports, 1);
        // The errors belong in the report window alone; a message box on top of it would be
        // recorded here.
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(saved(), before);
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(m_doc->CanUndo(), couldUndo);

        const QStringList lines = m_reader.text.split(QLatin1Char('\n'));
        // One heading line and at least one line for each of the two faults.
        QVERIFY2(lines.size() >= 3, qPrintable(m_reader.text));
        QVERIFY2(lines[0].contains(languageMode == 0 ? QStringLiteral("Nothing was changed")
                                                     : QStringLiteral("没有做任何改动")),
                 qPrintable(m_reader.text));
        // Exactly one entry for the channel's line: a second one would be a fault reported twice.
        // The column is left open, as only its presence matters.
        QVERIFY2(
            lines.filter(QRegularExpression(QStringLiteral("^bad\\.yaml:%1:\\d+: ").arg(badLine)))
                    .size() == 1,
            qPrintable(m_reader.text));
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^bad\\.yaml:\\d+:\\d+: "
                                                                "squelsh_level")))
                         .size() == 1,
                 qPrintable(m_reader.text));
        // What was copied from the report must be its full text, not a part of it.
        QCOMPARE(m_reader.copied, m_reader.text);
        QCOMPARE(m_reader.accessibleName,
                 languageMode == 0 ? QStringLiteral("Import Plan") : QStringLiteral("导入计划"));
    }

    // A plan of the other radio is named as such, and changes nothing.
    void planOfTheOtherModel_data()
    {
        QTest::addColumn<norvik::RadioModel>("model");
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("other");
        // Two rows cover each program and each language once, without the full set of
        // combinations.
        QTest::newRow("norvik, English") << kNorvik << 0 << "norvik-nav";
        QTest::newRow("norvik-nav, Chinese") << kNav << 1 << "norvik";
    }
    void planOfTheOtherModel()
    {
        QFETCH(norvik::RadioModel, model);
        QFETCH(int, languageMode);
        QFETCH(QString, other);
        QVERIFY(start(model, languageMode, demoImage(model)));
        MessageRecorder messages;
        FileDialogRecorder files;
        const norvik::RadioModel otherModel = model == kNav ? kNorvik : kNav;
        const QString plan = m_tmp.filePath(QStringLiteral("other.yaml"));
        // The plan is a proper export of the other model, so the model is what sets it apart.
        QVERIFY(writeText(plan, QByteArray::fromStdString(
                                    norvik::ExportPlan(otherModel, demoImage(otherModel)))));
        const QByteArray before = saved();
        importPlan(files, plan);
        // Here a single message box answers, not the report window with lines and columns.
        QCOMPARE(m_reader.reports, 0);
        QCOMPARE(messages.asked.size(), 1);
        const QString said = messages.asked[0].text;
        QVERIFY2(said.contains(QStringLiteral(" %1").arg(other)), qPrintable(said));
        QVERIFY2(said.contains(languageMode == 0 ? QStringLiteral("Nothing was changed")
                                                 : QStringLiteral("没有做任何改动")),
                 qPrintable(said));
        QCOMPARE(saved(), before);
        QVERIFY(!m_doc->IsModified());
    }

    // What is not a plan's text is refused with a message or the report, before anything
    // changes; a FIFO would otherwise block the program.
    void importRefusesWhatIsNotAPlan_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("text");
        // True where the refusal is listed in the report window, false where a message box tells
        // it. The rows with false are those where the path or the size is refused; the others
        // write their text to a file.
        QTest::addColumn<bool>("report");
        QTest::newRow("folder") << "folder" << QByteArray() << false;
        QTest::newRow("missing") << "missing" << QByteArray() << false;
        QTest::newRow("too large") << "large" << QByteArray() << false;
        QTest::newRow("empty") << "empty.yaml" << QByteArray() << true;
        QTest::newRow("a list") << "list.yaml" << QByteArray("- 1\n- 2\n") << true;
        QTest::newRow("a scalar") << "scalar.yaml" << QByteArray("hello\n") << true;
        // An open bracket, a control byte and a byte that is not UTF-8, all in one text.
        QTest::newRow("not YAML") << "garbage.yaml" << QByteArray("model: [norvik\n\x01\xff{")
                                  << true;
        // Raw image bytes under a plan's file name: the content has to be refused, since the
        // suffix looks right.
        QTest::newRow("a channel file")
            << "image.yaml" << bytesOf(norvik::FreshImageFor(kNorvik)) << true;
#ifdef Q_OS_UNIX
        QTest::newRow("fifo") << "fifo" << QByteArray() << false;
#endif
    }
    void importRefusesWhatIsNotAPlan()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, text);
        QFETCH(bool, report);
        QString path = m_tmp.filePath(kind);
        // The first four kinds set up their path on their own and ignore the text column; the
        // others use the kind as the file name.
        if (kind == QLatin1String("folder")) {
            path = m_tmp.path();
        } else if (kind == QLatin1String("missing")) {
            path = m_tmp.filePath(QStringLiteral("no-such.yaml"));
        } else if (kind == QLatin1String("large")) {
            // The 14 bytes of the first line come on top of kMaxPlanSize, so the file is 14 bytes
            // over that size. The padding is one long YAML comment.
            QVERIFY(
                writeText(path, "model: norvik\n" + QByteArray(int(norvik::kMaxPlanSize), '#')));
#ifdef Q_OS_UNIX
        } else if (kind == QLatin1String("fifo")) {
            // mkfifo fails when the path exists already, so anything left there is removed first.
            QFile::remove(path);
            // Nothing ever opens the other end, so a plain blocking open for reading would never
            // return and the test would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        } else {
            QVERIFY(writeText(path, text));
        }
        QVERIFY(start(kNorvik, 0, demoImage(kNorvik)));
        MessageRecorder messages;
        FileDialogRecorder files;
        const QByteArray before = saved();
        if (report)
            m_reader.expect();
        importPlan(files, path);
        // Exactly one of the two answers is given: the report or one message. The two counts
        // together rule out both at once and neither.
        QCOMPARE(m_reader.reports, report ? 1 : 0);
        QCOMPARE(messages.asked.size(), report ? 0 : 1);
        // The count was checked just before, so asked[0] exists whenever no report was due.
        const QString said = report ? m_reader.text : messages.asked[0].text;
        QVERIFY2(said.contains(QStringLiteral("Nothing was changed")), qPrintable(said));
        QCOMPARE(saved(), before);
        QVERIFY(!m_doc->IsModified());
    }

    // Export to where no file can be written says so and leaves what is there as it was.
    void exportThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("read-only folder") << "read-only";
    }
    void exportThatCannotBeWritten()
    {
        QFETCH(QString, kind);
        // The row "folder" keeps this path: the export is told to write to a folder itself.
        QString path = m_tmp.path();
        if (kind == QLatin1String("missing"))
            path = m_tmp.filePath(QStringLiteral("no-such-folder/plan.yaml"));
        QDir locked(m_tmp.filePath(QStringLiteral("locked")));
        if (kind == QLatin1String("read-only")) {
            QVERIFY(QDir(m_tmp.path()).mkpath(QStringLiteral("locked")));
            path = locked.filePath(QStringLiteral("plan.yaml"));
            // The file is put there while the folder is still writable; its text shows later
            // whether the failed export touched it.
            QVERIFY(writeText(path, "kept\n"));
            // Read and enter only: files in the folder can be reached, but none can be created,
            // renamed or removed.
            QVERIFY(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
            // Root writes anywhere: nothing to show there.
            if (QFileInfo(locked.path()).isWritable()) {
                // The rights are given back before the skip leaves the test, otherwise the
                // temporary folder could not be emptied at the end.
                QFile::setPermissions(locked.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("the folder stays writable for this user");
            }
        }
        QVERIFY(start(kNav, 0, demoImage(kNav)));
        MessageRecorder messages;
        FileDialogRecorder files;
        exportPlan(files, path);
        // Done before the first check, because a check that fails returns at once and would leave
        // the folder locked.
        if (kind == QLatin1String("read-only"))
            QFile::setPermissions(locked.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].icon, QMessageBox::Warning);
        QVERIFY2(messages.asked[0].text.contains(QStringLiteral("not written")),
                 qPrintable(messages.asked[0].text));
        if (kind == QLatin1String("read-only"))
            QCOMPARE(readText(path), QByteArray("kept\n"));
    }

    // A plan dropped on the window (.yaml or .yml, any case) is imported as one step; a channel
    // file dropped is opened as before; a dropped plan with an error changes nothing.
    void droppedFiles_data()
    {
        QTest::addColumn<norvik::RadioModel>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("norvik .yaml") << kNorvik << "dropped.yaml";
        QTest::newRow("norvik-nav .YML") << kNav << "dropped.YML";
    }
    void droppedFiles()
    {
        QFETCH(norvik::RadioModel, model);
        QFETCH(QString, name);
        // Starts from a fresh radio, so the demonstration plan dropped below is certain to bring a
        // change.
        QVERIFY(start(model, 0, norvik::FreshImageFor(model)));
        MessageRecorder messages;
        const QString plan = m_tmp.filePath(name);
        QVERIFY(writeText(plan,
                          QByteArray::fromStdString(norvik::ExportPlan(model, demoImage(model)))));
        const QByteArray fresh = saved();
        drop(plan);
        // Waits for the import, which may run only after the drop has been handled.
        QTRY_VERIFY(m_doc->IsModified());
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join('\n')));
        QVERIFY(m_grid->TextMatrix(1, 1) != QString());
        QCOMPARE(m_doc->GetPathName(), QString()); // imported, not opened
        m_grid->setFocus();
        // A single Undo has to bring back the fresh image, which shows that the dropped plan was
        // one step.
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(saved(), fresh);
        QVERIFY(!m_doc->IsModified());

        // A plan with an error, dropped: the report, and nothing changed.
        const QString bad = m_tmp.filePath(QStringLiteral("bad-") + name);
        // Model and format are given, so the unknown key is the entry this plan is meant to be
        // refused for.
        QVERIFY(writeText(bad, QByteArray("model: ") +
                                   QByteArray::fromStdString(norvik::ModelInfoFor(model).name()) +
                                   "\nformat: 1\nno_such_key: 1\n"));
        m_reader.expect();
        drop(bad);
        // Waits for the report, as the drop may return before it opens; the reader's count goes to
        // 1 when it has been read.
        QTRY_COMPARE(m_reader.reports, 1);
        QVERIFY2(m_reader.text.contains(QStringLiteral("no_such_key")), qPrintable(m_reader.text));
        QCOMPARE(saved(), fresh);
        QVERIFY(!m_doc->IsModified());

        // A channel file is still opened as a document.
        const QString file =
            m_tmp.filePath(QStringLiteral("radio") +
                           QString::fromStdString(norvik::ModelInfoFor(model).extension));
        QVERIFY(writeText(file, bytesOf(demoImage(model))));
        drop(file);
        // A path name is what tells opening from importing: after the plan's drop it stayed empty,
        // here it becomes the file's. The document is unmodified at this point, and no message may
        // appear.
        QTRY_COMPARE(m_doc->GetPathName(), QFileInfo(file).absoluteFilePath());
        QVERIFY(messages.asked.isEmpty());
    }

    // The two commands in the File menu of both programs in both languages: their texts, their
    // status-bar prompts as the keyboard reaches them, mnemonics no other item of the menu
    // takes, and the names a screen reader reads.
    void menuEntries_data()
    {
        programsAndLanguages();
    }
    void menuEntries()
    {
        QFETCH(norvik::RadioModel, model);
        QFETCH(int, languageMode);
        QVERIFY(start(model, languageMode, norvik::FreshImageFor(model)));
        const bool english = languageMode == 0;
        // The texts are written out in full, so any change to a menu text or prompt in a language
        // file has to be made here too.
        const struct
        {
            int id;
            QString text;
            QString prompt;
        } kEntries[] = {
            {ID_FILE_IMPORT_PLAN, english ? "Impor&t Plan..." : "导入计划(&T)...",
             english ? "Read the whole radio from a YAML plan: its settings and its channels"
                     : "从 YAML 计划读入整部对讲机：设置和频道"},
            {ID_FILE_EXPORT_PLAN, english ? "Export P&lan..." : "导出计划(&L)...",
             english ? "Write the whole radio to a YAML plan: its settings and its channels"
                     : "把整部对讲机写到 YAML 计划：设置和频道"},
        };
        QMenu *file = m_frame->menus().at(0);
        QStringList mnemonics;
        // Collects the letter after the & of each visible item, in upper case so that &t and &T
        // count as the same key. Items without a mnemonic, such as separators, add nothing.
        for (QAction *item : file->actions()) {
            const QRegularExpressionMatch key =
                QRegularExpression(QStringLiteral("&(\\w)")).match(item->text());
            if (item->isVisible() && key.hasMatch())
                mnemonics << key.captured(1).toUpper();
        }
        QStringList unique = mnemonics;
        unique.removeDuplicates();
        // A repeated letter makes the list without duplicates shorter. A shared mnemonic would
        // only move between the items and not choose one, and chooseFileCommand() depends on a
        // single key.
        QCOMPARE(mnemonics.size(), unique.size());

        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(file);
        QVERIFY(menu);
        for (const auto &entry : kEntries) {
            QAction *command = m_frame->action(entry.id);
            QVERIFY(file->actions().contains(command));
            QCOMPARE(command->text(), entry.text);
            QCOMPARE(command->statusTip(), entry.prompt);
            QString name;
            // The entry is found by its action, not by its position or text; if it is missing, the
            // name stays empty and the comparison fails.
            for (int i = 0; i < menu->childCount(); ++i) {
                if (menu->child(i)->object() == command)
                    name = menu->child(i)->text(QAccessible::Name);
            }
            // The expected name is the text without its mnemonic: "Impor&t Plan..." becomes
            // "Import Plan...", and in Chinese the whole "(&T)" goes, not just the &.
            QCOMPARE(name,
                     QString(entry.text).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))));

            // Down through the open menu to the command: its prompt in the status bar.
            QApplication::setActiveWindow(m_frame);
            QVERIFY(QTest::qWaitForWindowActive(m_frame));
            QTest::keyClick(m_frame, Qt::Key_F, Qt::AltModifier);
            QCOMPARE(QApplication::activePopupWidget(), file);
            // Stops at the command or after as many steps as the menu has actions, so a command
            // the keyboard cannot reach ends in a failed comparison and not in an endless loop.
            for (int i = 0; i < file->actions().size() && file->activeAction() != command; ++i)
                QTest::keyClick(file, Qt::Key_Down);
            QCOMPARE(file->activeAction(), command);
            QCOMPARE(m_frame->statusBar()->currentMessage(), entry.prompt);
            // Closes the menu, so that Alt+F opens it anew for the next entry.
            QTest::keyClick(file, Qt::Key_Escape);
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PlanMenuTest)
#include "PlanMenuTest.moc"

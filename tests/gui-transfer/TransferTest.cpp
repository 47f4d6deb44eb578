// SPDX-License-Identifier: GPL-3.0-or-later
// Read From Radio and Write To Radio in the real norvik window: the Port menu, the progress
// dialog's states, the transfer on its worker thread against the built-in virtual radio (and
// once over a pseudo-terminal), the boxes it asks and what the answers do, and what reaches the
// document and the grid. Message boxes are answered by the hook; Start and Cancel are clicked.
#include "GridTexts.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "PortMenuKeys.h"
#include "ScratchDataHome.h"
#include "document/ProgramDoc.h"
#include "frame/AppGlobals.h"
#include "frame/CommandIds.h"
#include "frame/MainFrame.h"
#include "grid/ChannelTable.h"
#include "grid/MSFlexGrid.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"
#include "safety/WriteSettings.h"
#include "transfer/PortMenu.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"
#include "view/ProgramView.h"

#include "PtyRadioServer.h"
#include "radio/ModelProfile.h"
#include "radio/PortOpener.h"
#include "radio/TransferHost.h"
#include "sim/DemoPlan.h"
#include "sim/InProcessLink.h"
#include "sim/VirtualRadio.h"

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

using norvik::gui::MessageRequest;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Expected as the second box of a write that had begun and then failed, and as the sole box of a
// cancelled one. The comparison is for the exact text, so a change of wording in the program has
// to be repeated here.
const QString kPartlyWrittenEn = QStringLiteral(
    "The write stopped before it was complete: the radio now holds a partly written memory, "
    "part new and part old. Write to the radio again before you use it.");

namespace text = norvik::transfer_text;

// The line that follows the box of a transfer that broke off in the middle.
const QString kBrokenOffEn = QStringLiteral(
    "\nCheck that the cable is plugged in firmly at both ends and that the radio is still "
    "switched on, then try again. Check Connection... finds out what is wrong.");

// With six blocks a transfer is over quickly; cases that must interrupt one or watch its progress
// pass the full profile instead, which counts up to 397.
constexpr int kShortBlocks = 6;
constexpr int kFullTimeoutMs = 60000;
constexpr int kShortTimeoutMs = 20000;

// The texts compared here hold Chinese characters and full-width commas, so their bytes must be
// decoded as UTF-8; a Latin-1 conversion would never match the box.
QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The norvik protocol with fewer blocks, for cases that are not about the block count.
norvik::ModelProfile shortProfile()
{
    // Starts from the full profile and changes the block count alone, so the handshake, the
    // commands and any closing step stay as the real protocol has them.
    norvik::ModelProfile profile = norvik::NorvikProfile();
    profile.blockCount = kShortBlocks;
    return profile;
}

// True for the addresses a transfer of profile moves.
bool moved(const norvik::ModelProfile &profile, std::size_t address)
{
    // The first region runs from address 0 up to, but not including, block size times block count.
    // The cast makes the product unsigned, like the address it is compared with.
    if (address < norvik::kBlockSize * std::size_t(profile.blockCount))
        return true;
    // The second region is the half-open range of copyLength bytes from the closing address. The
    // test of closing comes first because a profile may have none, and reading through it would
    // then be invalid.
    return profile.closing && address >= profile.closing->address &&
           address < profile.closing->address + profile.closing->copyLength;
}

// Brings an image to the same type as the radio's memory, so that QCOMPARE can set the two side by
// side.
Bytes bytesOf(const norvik::RadioImage &image)
{
    return Bytes(image.begin(), image.end());
}

// An image whose channels differ from the demonstration plan's everywhere a read lands.
norvik::RadioImage otherImage()
{
    // The copy starts 64 bytes in, so the first four channels keep the fresh image's empty
    // content. Cases rely on that: cell (1, 1) is empty before typing, and a write visibly
    // replaces the radio's first channels. The last byte copied is demo[1983], which lands at
    // image[2047], just below 0x800.
    norvik::RadioImage image = norvik::FreshImage();
    const Bytes demo = norvik::DemoImage(norvik::RadioModel::Norvik);
    // The demonstration plan shifted by four channels: every shown row changes.
    for (std::size_t a = 0; a + 64 < 0x800; ++a)
        image[a + 64] = demo[a];
    return image;
}

// Reads the label the user sees and not a stored state, so a status text that never reached the
// window makes a case fail.
QString statusOf(const CProgressDlg *dialog)
{
    return dialog->statusLabel()->text();
}

} // namespace

class TransferTest : public QObject, protected norvik::test::MainWindowFixture
{
    Q_OBJECT

private:
    // Not owned: it comes from the frame's transfer controller, is fetched by start() and is set
    // to null in cleanup() once the window has been stopped.
    CRadioLink *m_link = nullptr;
    // Shared with the port opener, so a case can still look at the memory and the counters when
    // the transfer has ended and its connection is closed.
    std::shared_ptr<norvik::VirtualRadio> m_radio;
    // Created once in initTestCase() and kept by the test object, so it outlasts the windows of
    // the separate cases.
    std::unique_ptr<norvik::test::ScratchDataHome> m_dataHome;

    // Message boxes asked, the scripted answers, and something to do while a box is up.
    QList<MessageRequest> m_boxes;
    // Taken from the front, one for each box. When the queue is empty the hook falls back to OK or
    // Cancel.
    std::deque<QMessageBox::StandardButton> m_answers;
    // Runs once, inside the hook, before the box that triggered it gets its answer.
    std::function<void()> m_duringBox;
    // Once true it stays true until the next init(), so a single box from the worker thread is
    // enough to fail the case in cleanup().
    bool m_boxOffUiThread = false;

    bool start(const norvik::RadioImage &image, int languageMode = 0)
    {
        // The qualified name is needed because this overload hides the fixture's. The fixture must
        // run first: the frame and its controller do not exist before it, so the link could not be
        // fetched.
        const bool active = MainWindowFixture::start(languageMode, image);
        m_link = m_frame->transfers()->RadioLink();
        return active;
    }

    // The port "sim" serves this radio, with the profile given.
    void useRadio(norvik::VirtualRadioConfig config, norvik::ModelProfile profile = shortProfile())
    {
        // Set here whatever the caller passed, so that the simulated model agrees with the one
        // given to the opener below.
        config.model = norvik::RadioModel::Norvik;
        m_radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
        // The profile decides how many blocks are moved, and afterRead() and moved() later ask the
        // link for it. Expected results therefore follow the profile the case chose.
        m_link->setProfile(std::move(profile));
        m_link->setPortOpener(norvik::MakePortOpener(
            norvik::InProcessRadioOpener(norvik::RadioModel::Norvik, m_radio)));
        // Selecting the port is part of the setup: a new window is on COM1, and without this line
        // the command would not go to the virtual radio.
        m_frame->transfers()->OnSelectPort(VirtualRadioPortName());
    }

    // The memory is the demonstration plan, so a case knows the radio's bytes before a transfer
    // and can tell which ones a write replaced. Faults are optional; by default the radio has
    // none.
    static norvik::VirtualRadioConfig demoRadio(norvik::SimFaults faults = {})
    {
        norvik::VirtualRadioConfig config;
        config.memory = norvik::DemoImage(norvik::RadioModel::Norvik);
        config.faults = std::move(faults);
        return config;
    }

    // Asks the controller at each call and is valid only after a command has been given. Cases go
    // on reading the progress bar and the status text after the dialog has been hidden.
    CProgressDlg *dialog() const { return m_frame->transfers()->progressDialog(); }

    // The main window active again, as after a click on it (a dialog had the keyboard).
    void activateFrame() { norvik::test::ActivateFrame(m_frame.get()); }

    // The command as the user gives it: Ctrl+R or Ctrl+W on the main window.
    void command(int id)
    {
        // A dialog left open by an earlier command holds the keyboard, and the shortcut must be
        // sent to an active main window.
        activateFrame();
        // Any id other than ID_RADIO_READ is sent as Ctrl+W, so this helper serves only the two
        // transfer commands.
        QTest::keyClick(m_frame.get(), id == ID_RADIO_READ ? Qt::Key_R : Qt::Key_W,
                        Qt::ControlModifier);
    }

    // A failed QVERIFY leaves this helper only; the calling case is marked as failed but runs on
    // to its next line.
    void click(QPushButton *button)
    {
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QStringList gridTexts() const { return norvik::test::GridTexts(m_view->grid()); }

    // Works out the cell texts through a table of its own, without the grid widget, so the
    // comparison with gridTexts() also checks that the widget was refreshed. Row 0 and column 0
    // are skipped. The language is the current one, so call it while the window under test is up.
    static QStringList expectedGrid(const norvik::RadioImage &image)
    {
        norvik::ChannelTable table;
        norvik::ImageToGrid(image, table, currentLang());
        QStringList texts;
        for (int row = 1; row < norvik::kGridRows; ++row)
            for (int col = 1; col < norvik::kGridCols; ++col)
                texts << QString::fromStdString(table.text(row, col));
        return texts;
    }

    // The document's image with what the radio sent put in.
    norvik::RadioImage afterRead(const norvik::RadioImage &before) const
    {
        // Begins with the document and replaces only the addresses the link's profile moves. The
        // remainder must survive a read, so an implementation that overwrote the whole image would
        // not match. The radio's memory is taken at the moment of the call.
        norvik::RadioImage image = before;
        const Bytes radio = m_radio->memory();
        for (std::size_t a = 0; a < image.size(); ++a)
            if (moved(m_link->profile(), a))
                image[a] = radio[a];
        return image;
    }

    // Opens the Port menu from the menu bar (Alt+O), as a user does.
    QMenu *openPortMenu() { return norvik::test::OpenPortMenu(m_frame.get()); }

    // Which Port menu item carries the check mark, by its text without the shortcut hint.
    QString checkedPort()
    {
        QMenu *menu = openPortMenu();
        // A readable text in place of a null pointer: the comparison in the case then fails and
        // shows this value, and nothing crashes.
        if (!menu)
            return QStringLiteral("<no menu>");
        // Collects the checked items instead of stopping at the first. Two checks would give a
        // text such as "COM1(&P)+COM3(&S)", which equals none of the expected values.
        QStringList checked;
        for (QAction *action : menu->actions())
            if (action->isChecked())
                checked << action->text().section(QLatin1Char('\t'), 0, 0);
        // The first Escape goes to the menu. The second goes to a popup that is still open, or
        // else to the main window, so that later keys are not taken by the menu.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : m_frame.get(),
                        Qt::Key_Escape);
        return checked.join(QLatin1Char('+'));
    }

    // Chooses Port > Other... and types path into the question (Escape when path is empty).
    void chooseOtherPort(const QString &path)
    {
        norvik::test::ChooseOtherPort(m_frame.get(), path);
    }

    // Waits until the transfer has ended and its end is shown.
    bool waitFinished(QSignalSpy &spy, int timeoutMs)
    {
        // The count is looked at first because wait() waits for a new signal: if the transfer had
        // already ended, it would run into the timeout although the signal was there.
        return spy.count() > 0 || spy.wait(timeoutMs);
    }

    // The outcome is the signal's first argument. The list must not be empty, so call this only
    // after waitFinished() has returned true.
    int outcomeOf(const QSignalSpy &spy) const { return spy.constFirst().at(0).toInt(); }

private slots:
    void initTestCase()
    {
        // Test mode and the names below are set before a window exists, so that standard paths and
        // settings looked up later belong to the test and not to an installed program.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_transfer"));
        // Every good read keeps a backup: never in the real home.
        m_dataHome = std::make_unique<norvik::test::ScratchDataHome>();
        // The cases here are about the transfers themselves; the safe write has its own.
        SetVerifyAfterWriting(false);
        // Both switches are set once for the run and init() does not repeat them, so a case that
        // turned one on would have to turn it off again for the cases after it.
        SetBackUpBeforeWriting(false);
    }

    void init()
    {
        // The portMenu case also calls this by hand in the middle of its run, so it has to clear
        // what earlier steps left behind.
        m_boxes.clear();
        m_answers.clear();
        m_duringBox = nullptr;
        m_boxOffUiThread = false;
        // The hook captures this test object and answers at once, so no real box appears and no
        // case blocks. It stays installed until cleanup() replaces it with an empty one.
        norvik::gui::setMessageBoxHook([this](const MessageRequest &request) {
            // Transfers run on a worker thread while widgets belong to the application's thread.
            // The result is only noted here and checked in cleanup(), which is back on the test's
            // own path.
            m_boxOffUiThread = m_boxOffUiThread || QThread::currentThread() != qApp->thread();
            // Recorded before the callback below runs. If that callback brings up another box, the
            // outer one is at index 0 and the inner one at index 1.
            m_boxes.append(request);
            // The exchange empties the member before the call. A box asked from within the
            // callback enters this hook again, finds nothing to run, and so the recursion ends.
            if (m_duringBox)
                std::exchange(m_duringBox, nullptr)();
            // Read after the callback, so a box nested in it takes the front answer and the outer
            // box takes the next one.
            if (!m_answers.empty()) {
                const auto answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            }
            // Unscripted boxes get the answer that ends the matter: OK where it is offered,
            // otherwise Cancel. A Retry box therefore cannot loop for ever, and a question about
            // unsaved changes keeps the window open.
            return (request.buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
        });
    }

    void cleanup()
    {
        QVERIFY2(!m_boxOffUiThread, "a message box was shown off the user-interface thread");
        // The window goes first, while the radio and the hook still exist, because closing it may
        // still involve a running transfer or a box. Only then are the link pointer, the radio and
        // the hook dropped.
        stop();
        m_link = nullptr;
        m_radio.reset();
        norvik::gui::setMessageBoxHook({});
    }

    // --- the Port menu ---------------------------------------------------------------------

    void portMenuStartsOnCom1AndFollowsTheChoice()
    {
        QVERIFY(start(norvik::FreshImage()));
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("COM1"));
        QMenu *menu = openPortMenu();
        QVERIFY(menu);
        QStringList items;
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isVisible() &&
                action->objectName() != QLatin1String("foundPort") &&
                action->objectName() != QLatin1String("adapterWithoutPort"))
                items << action->text();
        // No shortcut hints: no key is bound to a port.
        QCOMPARE(items, QStringList({"COM1(&P)", "COM2(&Q)", "COM3(&S)", "COM4(&T)",
                                     "&Virtual radio", "&Other...", "Check &Connection..."}));
        auto *portPane = m_frame->findChild<QLabel *>(QStringLiteral("portPane"));
        QVERIFY(portPane);
        QCOMPARE(portPane->text(), QStringLiteral("Port: COM1"));
        QTest::keyClick(menu, Qt::Key_V);
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("sim"));
        QCOMPARE(checkedPort(), QStringLiteral("&Virtual radio"));
        QCOMPARE(portPane->text(), QStringLiteral("Port: Virtual radio"));

        m_frame->action(ID_PORT_COM3)->trigger();
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("COM3"));
        QCOMPARE(checkedPort(), QStringLiteral("COM3(&S)"));
        QCOMPARE(portPane->text(), QStringLiteral("Port: COM3"));

        // The path chosen under Other... shows in its item and in the status bar.
        chooseOtherPort(QStringLiteral("/dev/ttyNorvikCable"));
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("/dev/ttyNorvikCable"));
        QCOMPARE(checkedPort(), QStringLiteral("&Other (/dev/ttyNorvikCable)..."));
        QCOMPARE(portPane->text(), QStringLiteral("Port: /dev/ttyNorvikCable"));
        // Cancelled: the port stays, and so does the check mark.
        chooseOtherPort(QString());
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("/dev/ttyNorvikCable"));
        QCOMPARE(checkedPort(), QStringLiteral("&Other (/dev/ttyNorvikCable)..."));
        // Another choice gives the item its plain text back.
        m_frame->action(ID_PORT_COM2)->trigger();
        QCOMPARE(m_frame->action(ID_PORT_OTHER)->text(), QStringLiteral("&Other..."));
        QCOMPARE(portPane->text(), QStringLiteral("Port: COM2"));

        // The choice is not kept: a new start is on COM1 again.
        cleanup();
        init();
        QVERIFY(start(norvik::FreshImage()));
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("COM1"));
        QCOMPARE(checkedPort(), QStringLiteral("COM1(&P)"));
    }

    // --- complete transfers ----------------------------------------------------------------

    void readShowsTheRadiosChannelsInTheGrid()
    {
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before));
        useRadio(demoRadio(), norvik::NorvikProfile());
        // Guards the case itself: if the grid already showed the expected channels, the comparison
        // after the read would prove nothing.
        QVERIFY(gridTexts() != expectedGrid(afterRead(before)));

        command(ID_RADIO_READ);
        // The command returns with the dialog still open, so the case can look at it and click in
        // it. Nothing is sent before Start.
        CProgressDlg *dlg = dialog();
        QVERIFY(dlg && dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Reading Data Progress"));
        QCOMPARE(statusOf(dlg), QStringLiteral("   Not start yet"));
        QCOMPARE(dlg->progressBar()->value(), 0);
        QVERIFY(dlg->IsStartEnabled());

        // What the window shows while the transfer runs, seen from the user-interface thread.
        QStringList statuses;
        int positions = 0;
        // Begins below the bar's range so that the first sample, 0, is counted as a position too.
        int lastPosition = -1;
        bool startDisabledThroughout = true;
        QTimer watch;
        // Runs in the user-interface thread between other events, so it samples what a user could
        // see. Statuses and positions are added only when they change, and short-lived ones may be
        // missed; hence the loose limit of more than 20 below, not an exact count.
        connect(&watch, &QTimer::timeout, this, [&] {
            // Once the dialog has closed, Start may be enabled again, which must not count against
            // the check that it was disabled throughout.
            if (!dlg->isVisible())
                return;
            if (statuses.isEmpty() || statuses.constLast() != statusOf(dlg))
                statuses << statusOf(dlg);
            if (dlg->progressBar()->value() != lastPosition) {
                lastPosition = dlg->progressBar()->value();
                ++positions;
            }
            startDisabledThroughout = startDisabledThroughout && !dlg->IsStartEnabled();
        });
        // The spy is in place before the click, so even a transfer that ended at once would be
        // recorded.
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QVERIFY(!dlg->IsStartEnabled());
        watch.start(0);
        // The menus work meanwhile: a port chosen now is for the next transfer.
        QTRY_VERIFY_WITH_TIMEOUT(dlg->progressBar()->value() >= 10, kShortTimeoutMs);
        // The proof comes later: although COM3 is now selected, the running transfer still
        // completes with the virtual radio's data.
        QMenu *menu = openPortMenu();
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_S); // COM3(&S)
        QCOMPARE(m_frame->transfers()->port(), QStringLiteral("COM3"));

        QVERIFY(waitFinished(finished, kFullTimeoutMs));
        watch.stop();
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!dlg->isVisible());
        // The bar and the label keep their last values when the dialog is hidden, so the final
        // position can be checked afterwards.
        QCOMPARE(dlg->progressBar()->value(), 397);
        QCOMPARE(statusOf(dlg), QStringLiteral("397"));
        QVERIFY(startDisabledThroughout);
        // Many different values mean that the window was updated along the way. A transfer
        // blocking the user-interface thread would show only a few.
        QVERIFY2(statuses.size() > 20 && positions > 20, qPrintable(statuses.join(", ")));
        QVERIFY(statuses.indexOf(qs(text::kWaiting)) >= 0);
        // If "1" had never been seen, its index would be -1 and this comparison would fail, so the
        // line checks both presence and order.
        QVERIFY(statuses.indexOf(qs(text::kWaiting)) < statuses.indexOf(QStringLiteral("1")));

        const norvik::RadioImage expected = afterRead(before);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(expected));
        QCOMPARE(gridTexts(), expectedGrid(expected));
        QVERIFY(m_doc->IsModified());
        QCOMPARE(m_radio->completedReads(), 1);
    }

    void writeLeavesTheRadioHoldingTheStoredImage()
    {
        QVERIFY(start(otherImage()));
        // Kept for comparison: addresses that a write does not move must still hold these bytes
        // afterwards.
        const Bytes radioBefore = norvik::DemoImage(norvik::RadioModel::Norvik);
        useRadio(demoRadio(), norvik::NorvikProfile());
        // An edit still open when the command comes is written too.
        CMSFlexGrid *grid = m_view->grid();
        // The click makes (1, 1) the current cell; the keys below go to whichever widget has the
        // focus, as real typing would.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->CellRect(1, 1).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("450.125"));
        // The cell still reads as empty while the edit is open. This shows that the text found
        // after the command was stored by the command and not by the typing.
        QCOMPARE(grid->TextMatrix(1, 1), QString());

        command(ID_RADIO_WRITE);
        CProgressDlg *dlg = dialog();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Writing Data Progress"));
        // The command ended the edit and stored it before Start was clicked. The typed 450.125
        // comes back with five decimals, as 450.12500.
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("450.12500"));
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QVERIFY(waitFinished(finished, kFullTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!dlg->isVisible());
        QCOMPARE(m_radio->completedWrites(), 1);

        // The document's image is what the grid stored, and the radio holds it.
        const Bytes stored = bytesOf(m_doc->m_Image);
        QCOMPARE(gridTexts(), expectedGrid(m_doc->m_Image));
        const Bytes radio = m_radio->memory();
        // Goes over the whole memory, not just the written part: a moved address must equal the
        // document, any other must equal the radio's earlier content. The message names the first
        // address that differs, in hexadecimal.
        for (std::size_t a = 0; a < radio.size(); ++a) {
            const bool same =
                radio[a] == (moved(m_link->profile(), a) ? stored[a] : radioBefore[a]);
            QVERIFY2(same, qPrintable(QStringLiteral("address 0x%1").arg(a, 3, 16)));
        }
    }

    // --- failures --------------------------------------------------------------------------

    void silentRadioGivesSynchronizationErrorAndTheDialogWaits_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("message");
        // The radio software's own words, then what a user without a radio does next.
        QTest::newRow("English") << 0
                                 << QStringLiteral("Synchronization Error\nCheck the cable and the "
                                                   "port chosen in the Port menu, or choose Port "
                                                   "> Virtual radio to try the program without a "
                                                   "radio.");
        QTest::newRow("Chinese") << 1
                                 << qs("同步过程出错\n请检查写频线和“端口”菜单中选择的端口；没有"
                                       "对讲机时，可选择“端口 > 虚拟对讲机”试用本程序。");
    }

    void silentRadioGivesSynchronizationErrorAndTheDialogWaits()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, message);
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before, languageMode));
        norvik::SimFaults faults;
        faults.silent = 4; // one handshake pass
        useRadio(demoRadio(faults));

        command(ID_RADIO_READ);
        CProgressDlg *dlg = dialog();
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Failed));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, message);
        QCOMPARE(m_boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The box stands over the dialog the user is in, which keeps the keys after it.
        QCOMPARE(m_boxes[0].shownOver, static_cast<QWidget *>(dlg));
        // Ready again, with the English status text in both languages.
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->IsStartEnabled());
        QCOMPARE(statusOf(dlg), QStringLiteral("Not start..."));
        QCOMPARE(dlg->m_bCancel.load(), 0);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(before));
        QVERIFY(!m_doc->IsModified());

        // Start again: the radio answers now.
        finished.clear();
        click(dlg->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(afterRead(before)));
        QVERIFY(m_doc->IsModified());
    }

    void communicationErrorRetryAndCancel_data()
    {
        QTest::addColumn<int>("unanswered"); // identification acknowledgements not answered
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("outcome");
        QTest::newRow("Cancel") << 1 << QList<int>{QMessageBox::Cancel}
                                << int(norvik::TransferOutcome::Failed);
        // One acknowledgement is withheld, so the first attempt brings up the box and Retry
        // succeeds. In the last row two are withheld: Retry meets the second one, a new box
        // appears, and Cancel ends the transfer as failed.
        QTest::newRow("Retry, then the radio answers")
            << 1 << QList<int>{QMessageBox::Retry} << int(norvik::TransferOutcome::Completed);
        QTest::newRow("Retry, then Cancel")
            << 2 << QList<int>{QMessageBox::Retry, QMessageBox::Cancel}
            << int(norvik::TransferOutcome::Failed);
    }

    void communicationErrorRetryAndCancel()
    {
        QFETCH(int, unanswered);
        QFETCH(QList<int>, answers);
        QFETCH(int, outcome);
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before));
        norvik::SimFaults faults;
        faults.noFinalAck = unanswered;
        useRadio(demoRadio(faults));
        // Queued before the command, in the order in which the boxes will appear.
        for (int answer : answers)
            m_answers.push_back(QMessageBox::StandardButton(answer));

        command(ID_RADIO_READ);
        CProgressDlg *dlg = dialog();
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), outcome);
        // As many boxes as scripted answers: none was left over and none was answered by the
        // hook's default.
        QCOMPARE(m_boxes.size(), answers.size());
        for (const MessageRequest &box : std::as_const(m_boxes)) {
            QCOMPARE(box.text, qs("Communication Error，Please check all the connections and "
                                  "the radio power"));
            QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
        }
        QVERIFY(!dlg->isVisible());
        // Just the completed row may change the document or mark it as modified; in the other rows
        // both must be as before.
        const bool completed = outcome == int(norvik::TransferOutcome::Completed);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(completed ? afterRead(before) : before));
        QCOMPARE(m_doc->IsModified(), completed);
    }

    void theTransfersBoxesReachTheUser_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("then"); // a second box, after the one that ended it
        const int failed = int(norvik::TransferOutcome::Failed);
        QTest::newRow("another model") << int(ID_RADIO_READ) << "wrong-model" << -1
                                       << "Radio model does not match" << failed << QString();
        QTest::newRow("earlier version, then read")
            << int(ID_RADIO_READ) << "" << 54
            << "Radio is an earlier version, Some features do not work"
            << int(norvik::TransferOutcome::Completed) << QString();
        // A transfer that broke off: the radio software's words, then the advice.
        QTest::newRow("short reply")
            << int(ID_RADIO_READ) << "short-reply=2:4" << -1
            << "not received enough  byte" + kBrokenOffEn << failed << QString();
        QTest::newRow("read block not acknowledged")
            << int(ID_RADIO_READ) << "no-ack=3" << -1
            << "Error had happen,please try again" + kBrokenOffEn << failed << QString();
        QTest::newRow("block not acknowledged on writing")
            << int(ID_RADIO_WRITE) << "no-ack=0" << -1
            << qs(" Program Interrupt，Please reset the radio and try again") + kBrokenOffEn
            << failed << kPartlyWrittenEn;
        QTest::newRow("block 5 not acknowledged on writing")
            << int(ID_RADIO_WRITE) << "no-ack=5" << -1
            << qs(" Program Interrupt，Please reset the radio and try again") + kBrokenOffEn
            << failed << kPartlyWrittenEn;
        QTest::newRow("another model, writing")
            << int(ID_RADIO_WRITE) << "wrong-model" << -1 << "Radio model does not match" << failed
            << QString();
    }

    // The box, with an OK button only; the dialog closes; a read changes the document only
    // when it completed.
    void theTransfersBoxesReachTheUser()
    {
        QFETCH(int, command);
        QFETCH(QString, fault);
        QFETCH(int, version);
        QFETCH(QString, message);
        QFETCH(int, outcome);
        QFETCH(QString, then);
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before));
        norvik::VirtualRadioConfig config = demoRadio();
        std::string error;
        // ParseFault() adds the fault to the configuration's own faults and explains a text it
        // cannot read in error. It runs before the configuration is moved away below.
        if (!fault.isEmpty())
            QVERIFY2(norvik::ParseFault(fault.toStdString(), config.faults, error), error.c_str());
        // -1 keeps the simulator's own version, so only the row that names one overrides it.
        if (version >= 0)
            config.version = std::uint8_t(version);
        useRadio(std::move(config));

        // The fetched parameter hides the member function of the same name, so this-> is required.
        this->command(command);
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dialog()->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), outcome);
        QCOMPARE(m_boxes.size(), then.isEmpty() ? 1 : 2);
        QCOMPARE(m_boxes[0].text, message);
        QCOMPARE(m_boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        if (!then.isEmpty())
            QCOMPARE(m_boxes[1].text, then);
        QVERIFY(!dialog()->isVisible());
        if (command == ID_RADIO_READ) {
            const bool completed = outcome == int(norvik::TransferOutcome::Completed);
            QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(completed ? afterRead(before) : before));
            QCOMPARE(m_doc->IsModified(), completed);
        }
    }

    void portThatCannotBeOpenedIsReported()
    {
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before));
        // No useRadio() here: the program's own opener has to try the path and fail. The path must
        // not exist on the machine running the test.
        chooseOtherPort(QStringLiteral("/dev/norvik-no-such-port"));
        command(ID_RADIO_READ);
        CProgressDlg *dlg = dialog();
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Failed));
        QCOMPARE(m_boxes.size(), 1);
        // The program's own text, then the device and the system's reason, then what takes
        // ports away on Linux and what to do, then the way to try the program without a radio.
        const QStringList lines = m_boxes[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Could not Open the Port,Please check whether "
                                          "the Port are occupied or the device are ok"));
        // The expected reason comes from strerror() and not from a literal, because the system's
        // wording depends on the platform and locale.
        QCOMPARE(lines[1], QStringLiteral("/dev/norvik-no-such-port: ") +
                               QString::fromLocal8Bit(std::strerror(ENOENT)));
        // Only the start of the line and the two service names are fixed, so the advice between
        // them can be reworded without touching this case.
        QVERIFY2(lines[2].startsWith(QStringLiteral("There is no port /dev/norvik-no-such-port")) &&
                     lines[2].contains(QStringLiteral("brltty")) &&
                     lines[2].contains(QStringLiteral("ModemManager")),
                 qPrintable(lines[2]));
        QCOMPARE(lines[3], QStringLiteral("Check the cable and the port chosen in the Port menu, "
                                          "or choose Port > Virtual radio to try the program "
                                          "without a radio."));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(before));
        QVERIFY(!m_doc->IsModified());
    }

    // --- Cancel ----------------------------------------------------------------------------

    void cancelBeforeStartClosesAndSendsNothing()
    {
        QVERIFY(start(otherImage()));
        useRadio(demoRadio());
        for (int id : {ID_RADIO_READ, ID_RADIO_WRITE}) {
            command(id);
            CProgressDlg *dlg = dialog();
            QVERIFY(dlg->isVisible());
            click(dlg->cancelButton());
            QVERIFY(!dlg->isVisible());
            // Before Start no transfer is running that could close the dialog, so Cancel both sets
            // the flag and hides it straight away.
            QCOMPARE(dlg->m_bCancel.load(), 1);
        }
        // Escape is Cancel too.
        command(ID_RADIO_READ);
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(!dialog()->isVisible());
        // Gives a wrongly started worker or a queued event time to show itself; checking at once
        // could pass too early.
        QTest::qWait(50);
        QVERIFY(!m_link->isRunning());
        // Stronger than checking the counters: not even the first handshake byte may have reached
        // the radio.
        QVERIFY(m_radio->received().empty());
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!m_doc->IsModified());

        // A new window starts afresh.
        command(ID_RADIO_WRITE);
        QCOMPARE(dialog()->windowTitle(), QStringLiteral("Writing Data Progress"));
        QCOMPARE(statusOf(dialog()), QStringLiteral("   Not start yet"));
        // The cancellations above left the flag at 1. If the next window kept it, its transfer
        // would stop as soon as it started.
        QCOMPARE(dialog()->m_bCancel.load(), 0);
        QVERIFY(dialog()->IsStartEnabled());
    }

    void cancelDuringATransferStopsIt_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("read") << int(ID_RADIO_READ);
        QTest::newRow("write") << int(ID_RADIO_WRITE);
    }

    void cancelDuringATransferStopsIt()
    {
        QFETCH(int, command);
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before));
        // The full block count leaves plenty of transfer after the third block. With the short
        // profile of six it could finish before the click on Cancel took effect.
        useRadio(demoRadio(), norvik::NorvikProfile());
        const QStringList gridBefore = gridTexts();

        this->command(command);
        CProgressDlg *dlg = dialog();
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QTRY_VERIFY_WITH_TIMEOUT(dlg->progressBar()->value() >= 3, kShortTimeoutMs);
        click(dlg->cancelButton());
        // Cancel only asks; the transfer closes the dialog when it has stopped.
        QVERIFY(dlg->isVisible());
        // The click sets a flag that the worker looks at between its steps. The dialog must stay
        // until the worker has really stopped, since the radio is still being spoken to.
        QCOMPARE(dlg->m_bCancel.load(), 1);
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Cancelled));
        QVERIFY(!dlg->isVisible());
        QVERIFY(dlg->progressBar()->value() < 397);
        QCOMPARE(gridTexts(), gridBefore);
        QVERIFY(!m_doc->IsModified());
        // The sum covers both directions of this data-driven case: the radio saw neither a read
        // nor a write through to its end.
        QCOMPARE(m_radio->completedReads() + m_radio->completedWrites(), 0);
        if (command == ID_RADIO_READ) {
            // A cancelled read changes nothing and says nothing.
            QVERIFY(m_boxes.isEmpty());
            QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(before));
            return;
        }
        // A cancelled write is no success: the user is told the radio is half written.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, kPartlyWrittenEn);
        QCOMPARE(m_boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The radio holds the blocks written before Cancel, then its own memory; no closing
        // command followed.
        const Bytes stored = bytesOf(m_doc->m_Image);
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Norvik);
        const Bytes radio = m_radio->memory();
        // Counts whole 8-byte blocks that agree with the document, from address 0 to the first
        // difference. A block that is alike in the document and the old memory is counted too,
        // even if it was never sent; that is harmless, as it also fits the comparison with the old
        // content.
        std::size_t written = 0;
        while (written < radio.size() &&
               std::equal(radio.begin() + long(written), radio.begin() + long(written + 8),
                          stored.begin() + long(written)))
            written += 8;
        // The bar had reached 3, so at least 3 * 8 = 24 bytes must have arrived. The upper limit
        // 0xC68 is 3176, or 397 * 8, the length of a full write.
        QVERIFY(written >= 3 * 8 && written < 0xC68);
        QVERIFY(
            std::equal(radio.begin() + long(written), radio.end(), demo.begin() + long(written)));
    }

    // --- the dialog's states ---------------------------------------------------------------

    void secondCommandOnlyChangesTheDirection()
    {
        QVERIFY(start(otherImage()));
        useRadio(demoRadio());
        command(ID_RADIO_READ);
        CProgressDlg *dlg = dialog();
        QCOMPARE(m_frame->transfers()->transferMode(), 0);
        // Chosen from the main window, the open dialog comes back to the front with the keys.
        command(ID_RADIO_WRITE);
        QTRY_VERIFY(dlg->isActiveWindow());
        QCOMPARE(m_frame->transfers()->transferMode(), 1);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Reading Data Progress"));
        command(ID_RADIO_READ);
        QTRY_VERIFY(dlg->isActiveWindow());
        QCOMPARE(m_frame->transfers()->transferMode(), 0);
        command(ID_RADIO_WRITE);
        QCOMPARE(statusOf(dlg), QStringLiteral("   Not start yet"));
        QVERIFY(dlg->IsStartEnabled());

        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dlg->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QCOMPARE(finished.constFirst().at(1).toBool(), true);
        // The document's first channels (empty) went to the radio.
        const Bytes radio = m_radio->memory();
        const std::size_t length = norvik::kBlockSize * kShortBlocks;
        QVERIFY(std::equal(radio.begin(), radio.begin() + long(length), m_doc->m_Image.begin()));
        QVERIFY(!std::equal(radio.begin(), radio.begin() + long(length),
                            norvik::DemoImage(norvik::RadioModel::Norvik).begin()));
        QVERIFY(!m_doc->IsModified());
    }

    void statusLineHoldsEveryStatusText_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }

    void statusLineHoldsEveryStatusText()
    {
        QFETCH(int, languageMode);
        QVERIFY(start(norvik::FreshImage(), languageMode));
        command(ID_RADIO_READ);
        QLabel *status = dialog()->statusLabel();
        // The texts are set directly, with no transfer. They include the longest ones, the last
        // block number and the initial text, which comes from the dialog and not from the
        // transfer.
        for (const char *line : {text::kDetecting, text::kWaiting, text::kNotStart, "397",
                                 CProgressDlg::kNotStartYet}) {
            dialog()->SetStatusText(qs(line));
            // Asks the label how high the text would be when wrapped to its present width. A
            // greater height than the label has would mean that lines are cut off.
            QVERIFY2(status->heightForWidth(status->width()) <= status->height(), line);
        }
        // Nothing of the dialog is cut off.
        for (QWidget *child : dialog()->findChildren<QWidget *>())
            QVERIFY2(dialog()->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    // --- closing the window ----------------------------------------------------------------

    // A read-back that brings what the file holds (Compare With would find no difference)
    // leaves nothing to save, even after an edit in between; Exit asks nothing. A read that
    // brings something else is a change.
    void aReadOfWhatTheFileHoldsLeavesNothingToSave_data()
    {
        QTest::addColumn<bool>("editFirst");
        QTest::addColumn<bool>("radioDiffers");
        QTest::newRow("read-back") << false << false;
        QTest::newRow("edit, then read-back") << true << false;
        QTest::newRow("another radio") << false << true;
    }
    void aReadOfWhatTheFileHoldsLeavesNothingToSave()
    {
        QFETCH(bool, editFirst);
        QFETCH(bool, radioDiffers);
        norvik::RadioImage file{};
        const Bytes demo = norvik::DemoImage(norvik::RadioModel::Norvik);
        std::copy(demo.begin(), demo.end(), file.begin());
        QVERIFY(start(file));
        norvik::VirtualRadioConfig radio = demoRadio();
        if (radioDiffers)
            radio.memory[norvik::kOffRxFreq] ^= 0x01; // channel 1's Rx Frequency
        useRadio(radio);
        if (editFirst) {
            QTest::mouseClick(m_view->grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              m_view->grid()->CellRect(1, norvik::kColTxFreq).center());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("440"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(m_doc->IsModified());
        }
        command(ID_RADIO_READ);
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dialog()->startButton());
        QVERIFY(waitFinished(finished, kFullTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QCOMPARE(m_doc->IsModified(), radioDiffers);
        m_boxes.clear();
        m_answers.push_back(QMessageBox::No);
        QVERIFY(m_frame->close());
        QCOMPARE(m_boxes.size(), radioDiffers ? 1 : 0);
    }

    void closingTheWindowStopsTheTransfer()
    {
        QVERIFY(start(otherImage()));
        useRadio(demoRadio(), norvik::NorvikProfile());
        command(ID_RADIO_READ);
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dialog()->startButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialog()->progressBar()->value() >= 3, kShortTimeoutMs);
        // close() must itself stop the worker and wait for it: the signal is counted right below
        // without any waiting. The link can still be asked, as the window is closed but not
        // destroyed before cleanup().
        QVERIFY(m_frame->close());
        // Stopped and finished before the window went: nothing is left running.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Cancelled));
        QVERIFY(!m_link->isRunning());
        QVERIFY(!dialog()->isVisible());
        QVERIFY(!m_doc->IsModified());
    }

    void closingWhileABoxWaitsStillAsksAboutUnsavedChanges()
    {
        QVERIFY(start(otherImage()));
        norvik::SimFaults faults;
        faults.noFinalAck = 1;
        useRadio(demoRadio(faults));
        // Without unsaved changes the window would close without a question, and the second box
        // would never come.
        m_doc->SetModifiedFlag();
        // While the communication error box is up the user closes the window and, asked
        // about the unsaved changes, cancels the close.
        m_duringBox = [this] { QVERIFY(!m_frame->close()); };
        // The inner box is answered first: the question about changes takes Retry, which is
        // neither Yes nor No, so the close is refused. The communication error then takes Cancel
        // and the transfer ends as failed. Had it taken Retry, the radio would have answered and
        // the read completed.
        m_answers = {QMessageBox::Retry, QMessageBox::Cancel};
        command(ID_RADIO_READ);
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dialog()->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Failed));
        QCOMPARE(m_boxes.size(), 2);
        QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Communication Error")));
        // The three buttons identify the question about unsaved changes without depending on its
        // wording.
        QCOMPARE(m_boxes[1].buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); // save changes?
        QVERIFY(m_frame->isVisible());
        QVERIFY(m_doc->IsModified());
        QVERIFY(!dialog()->isVisible());
        QTest::qWait(50);
        QVERIFY(!m_link->isRunning());
    }

    // --- the real serial port --------------------------------------------------------------

    // The transfer controller needs no channel view and no main window: Start reaches it from
    // the progress dialog, and a read goes into the document as one step of its history.
    void controllerReadsIntoTheDocumentWithoutAView()
    {
        CProgramDoc doc;
        // Empties the history first, so that CanUndo() at the end can be true only because of the
        // read.
        doc.ResetHistory();
        QWidget host;
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Declared after the document and the host, so it is destroyed before them and never
        // outlives what it points to.
        CTransferController transfers(&doc, &host, &host, nullptr);
        norvik::VirtualRadioConfig config = demoRadio();
        config.model = norvik::RadioModel::Norvik;
        auto radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
        const norvik::ModelProfile profile = shortProfile();
        transfers.RadioLink()->setProfile(profile);
        transfers.RadioLink()->setPortOpener(norvik::MakePortOpener(
            norvik::InProcessRadioOpener(norvik::RadioModel::Norvik, radio)));
        transfers.OnSelectPort(VirtualRadioPortName());
        QSignalSpy finished(transfers.RadioLink(), &CRadioLink::finished);
        // Called directly, because without a main window there is no shortcut or menu to send the
        // command through.
        transfers.OnRadioRead();
        CProgressDlg *progress = transfers.progressDialog();
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(progress->windowTitle(), QStringLiteral("Reading Data Progress"));
        click(progress->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QVERIFY(!progress->isVisible());

        // The new document is expected to start as a fresh image, so only the moved addresses take
        // the radio's bytes.
        norvik::RadioImage expected = norvik::FreshImage();
        const Bytes memory = radio->memory();
        for (std::size_t a = 0; a < expected.size(); ++a)
            if (moved(profile, a))
                expected[a] = memory[a];
        QCOMPARE(bytesOf(doc.m_Image), bytesOf(expected));
        QVERIFY(doc.IsModified());
        QVERIFY(doc.CanUndo());
        QVERIFY(m_boxes.isEmpty());
    }

    void readOverAPseudoTerminal()
    {
        const norvik::RadioImage before = otherImage();
        QVERIFY(start(before));
        m_radio = std::make_shared<norvik::VirtualRadio>(demoRadio());
        std::string error;
        auto server = norvik::PtyRadioServer::start(m_radio, false, error);
        // On failure the text tells why, for instance that the system gave no pseudo-terminal.
        QVERIFY2(server, error.c_str());
        m_link->setProfile(shortProfile());
        // The program's own opener: a device path goes to the serial port.
        chooseOtherPort(QString::fromStdString(server->devicePath()));

        command(ID_RADIO_READ);
        QSignalSpy finished(m_link, &CRadioLink::finished);
        click(dialog()->startButton());
        QVERIFY(waitFinished(finished, kShortTimeoutMs));
        QCOMPARE(outcomeOf(finished), int(norvik::TransferOutcome::Completed));
        QVERIFY(m_boxes.isEmpty());
        const norvik::RadioImage expected = afterRead(before);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(expected));
        QCOMPARE(gridTexts(), expectedGrid(expected));
        // Shows that the read really changed the grid, which the equality above would not reveal
        // if both images had looked alike.
        QVERIFY(gridTexts() != expectedGrid(before));
        // Stopped only after the last look at the radio, and before cleanup() drops this object's
        // hold on it.
        server->stop();
    }
};

// Creates the QApplication that widgets need and runs the private slots. The include below is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TransferTest)
#include "TransferTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Port > Check Connection... in both programs and both languages, driven with keys and clicks:
// the dialog checks the port the transfers use (a virtual radio on a real pseudo-terminal),
// shows each step and the verdict, copies the report, checks again and stops when closed; the
// boxes of a failed Read or Write offer Check Connection... and open the same dialog once the
// transfer has let the port go.
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "NavWindow.h"
#include "PortMenuKeys.h"

#include "frame/LanguageResources.h"
#include "transfer/ConnectionCheckDlg.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"

#include "PtyRadioServer.h"
#include "image/NavImage.h"
#include "radio/PosixSerialPort.h"
#include "sim/VirtualRadio.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

using norvik::RadioModel;
using norvik::gui::MessageRequest;

namespace {

QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The protocol with time-outs short enough that a silent radio is found out quickly.
norvik::ModelProfile quietProfile(RadioModel model)
{
    norvik::ModelProfile profile = norvik::ProfileFor(model);
    profile.blockCount = 4;
    profile.timeouts = norvik::CommTimeouts{30, 100, 50, 50, 50};
    return profile;
}

QString accessibleName(QWidget *widget)
{
    // Qt owns the interface, so it is not deleted here. A widget without one gives an empty name,
    // which the callers' isEmpty checks turn into a failure.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// Each test starts one of the two programs, points its transfers at a virtual radio and drives the
// window by keys and clicks. The dialog does its work inside an event loop that runs while the
// test function is still busy, so the checks on it are connected first, run as callbacks, and
// leave a flag the test reads afterwards.
class ConnectionCheckTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CProgramDoc> m_doc;
    // One pair of document and frame is filled per test, the norvik one or the norvik-nav one. The
    // other pair stays null, and frame() tells the programs apart by that.
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CNavDoc> m_navDoc;
    std::unique_ptr<CNavFrame> m_navFrame;
    std::unique_ptr<norvik::PtyRadioServer> m_server;
    std::shared_ptr<norvik::VirtualRadio> m_radio;

    CFrameBase *frame() const
    {
        // The cast gives both branches of the conditional the common type CFrameBase *. The norvik
        // frame is taken when it exists; before startWindow has run the result is null.
        return m_frame ? static_cast<CFrameBase *>(m_frame.get()) : m_navFrame.get();
    }

    bool startWindow(bool nav, int languageMode)
    {
        // The norvik-nav window returns here, so the language files below are loaded for the
        // norvik window alone. Both paths return whether the window started properly, which the
        // tests verify before going on.
        if (nav)
            return norvik::test::StartNavWindow(languageMode, norvik::FreshNavImage(), m_navDoc,
                                                m_navFrame);
        const bool active =
            norvik::test::StartMainWindow(languageMode, norvik::FreshImage(), m_doc, m_frame);
        // The norvik window's texts from its language files, as the program loads them.
        g_strDataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
        // The window already exists when its texts are loaded, so RetranslateUi has to follow to
        // put them on the screen.
        LoadLanguageResources(g_strLanguage, LanguageMode, g_strDataDir);
        m_frame->RetranslateUi();
        return active;
    }

    // A virtual radio of model on a pseudo-terminal, the port of the window's transfers.
    void useRadio(RadioModel model, norvik::SimFaults faults = {})
    {
        norvik::VirtualRadioConfig config;
        config.model = model;
        config.faults = std::move(faults);
        // The radio is shared with the server but also kept here, so that a test can ask it
        // afterwards what reached it, as with completedWrites().
        m_radio = std::make_shared<norvik::VirtualRadio>(config);
        std::string error;
        m_server = norvik::PtyRadioServer::start(m_radio, false, error);
        QVERIFY2(m_server, error.c_str());
        // The pseudo-terminal has a path only once the server has started, so the port is selected
        // last. This also replaces an earlier selection: a test that wants another port has to
        // choose it after this call.
        frame()->transfers()->OnSelectPort(QString::fromStdString(m_server->devicePath()));
    }

    // Answers the dialog when it opens: waits for the check's end, runs inspect, closes it
    // with a click.
    void whenTheDialogOpens(std::function<void(CConnectionCheckDlg *)> inspect, bool *seen)
    {
        // Call this before the action that opens the dialog, or the signal is missed. The
        // connection serves one opening and then removes itself. inspect and seen usually refer to
        // the test's locals, so the test must not return before the dialog has closed.
        connect(
            frame()->transfers(), &CTransferController::connectionCheckOpened, this,
            [inspect, seen](CConnectionCheckDlg *dialog) {
                // The work is put off to the next turn of the event loop, so that the signal's
                // sender can carry on and show the dialog. With the dialog as context, the call is
                // dropped if the dialog is destroyed first.
                QTimer::singleShot(0, dialog, [dialog, inspect, seen] {
                    QSignalSpy finished(dialog, &CConnectionCheckDlg::checkFinished);
                    // The check may have ended before the spy existed, and waiting for a signal
                    // that has already gone by would run into the time limit. So it waits only
                    // when there is no result yet or a check is still running.
                    if (!dialog->Result() || dialog->IsChecking())
                        QVERIFY(finished.wait(30000));
                    // A failed QVERIFY or QCOMPARE inside inspect leaves only that callback. The
                    // lines below still close the dialog, so the test is not left hanging in it,
                    // and the failure is already recorded.
                    inspect(dialog);
                    *seen = true;
                    auto *close = dialog->findChild<QPushButton *>(QStringLiteral("close"));
                    QVERIFY(close);
                    QTest::mouseClick(close, Qt::LeftButton);
                });
            },
            Qt::SingleShotConnection);
    }

    // Port > Check Connection... from the keyboard (Alt+O, C).
    void chooseCheckConnection()
    {
        QMenu *menu = norvik::test::OpenPortMenu(frame());
        QVERIFY(menu);
        // The callers read their flags straight after this key, so they count on it returning only
        // when the dialog has been closed.
        QTest::keyClick(menu, Qt::Key_C);
    }

private slots:
    void cleanup()
    {
        // Qt Test runs this after each data row, also after a failed one, so members may still be
        // null here. The server goes before the radio it serves, and the norvik frame before its
        // document.
        m_server.reset();
        m_radio.reset();
        if (m_navFrame)
            norvik::test::StopNavWindow(m_navDoc, m_navFrame);
        m_frame.reset();
        m_doc.reset();
        ReleaseLanguageResources();
        // The language is held in globals that outlive the windows. Without this reset a Chinese
        // row would leave its language to the next test.
        LanguageMode = 0;
        g_strLanguage = QStringLiteral("English");
    }

    void checkFromThePortMenu_data()
    {
        QTest::addColumn<bool>("nav");
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<int>("radio"); // the model on the line
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("firstState");
        QTest::newRow("norvik, English, a healthy radio")
            << false << 0 << int(RadioModel::Norvik) << false << "Check Connection"
            << "The radio answered: a norvik radio with firmware version 55. The connection "
               "works."
            << qs("\u2714 ok");
        // The silent radio is still reached through a port that opens, so the first step succeeds
        // although the verdict is a failure.
        QTest::newRow("norvik, Chinese, a silent radio")
            << false << 1 << int(RadioModel::Norvik) << true << qs("检测连接")
            << qs("对讲机没有应答。") << qs("\u2714 成功");
        QTest::newRow("norvik-nav, English, a healthy radio")
            << true << 0 << int(RadioModel::Nav) << false << "Check Connection"
            << "The radio answered: a norvik-nav radio with firmware version 1. The connection "
               "works."
            << qs("\u2714 ok");
        // Here the program and the radio differ: the profile is norvik-nav's while the virtual
        // radio is a norvik one, and the verdict has to send the user to the other program.
        QTest::newRow("norvik-nav, Chinese, a norvik radio")
            << true << 1 << int(RadioModel::Norvik) << false << qs("检测连接")
            << qs("这是 norvik 对讲机：请在 norvik 中打开它。") << qs("\u2714 成功");
    }

    void checkFromThePortMenu()
    {
        QFETCH(bool, nav);
        QFETCH(int, languageMode);
        QFETCH(int, radio);
        QFETCH(bool, silent);
        QFETCH(QString, title);
        QFETCH(QString, verdict);
        QFETCH(QString, firstState);
        QVERIFY(startWindow(nav, languageMode));
        // The profile follows the program and not the radio on the line, as the program cannot
        // know beforehand what is connected.
        const RadioModel own = nav ? RadioModel::Nav : RadioModel::Norvik;
        frame()->transfers()->RadioLink()->setProfile(quietProfile(own));
        norvik::SimFaults faults;
        faults.silent = silent ? -1 : 0;
        useRadio(RadioModel(radio), faults);
        const QString port = frame()->transfers()->port();

        bool seen = false;
        whenTheDialogOpens(
            [&](CConnectionCheckDlg *dialog) {
                QCOMPARE(dialog->windowTitle(), title);
                auto *heading = dialog->findChild<QLabel *>(QStringLiteral("heading"));
                QVERIFY(heading->text().contains(port));
                auto *steps = dialog->findChild<QTreeWidget *>(QStringLiteral("steps"));
                // The step list has its full length in each row, also when a silent radio keeps
                // the check from getting through.
                QCOMPARE(steps->topLevelItemCount(), norvik::kCheckStepCount);
                QCOMPARE(steps->topLevelItem(0)->text(0), firstState);
                QVERIFY(steps->topLevelItem(0)->childCount() > 0); // what the step found
                auto *shown = dialog->findChild<QLabel *>(QStringLiteral("verdict"));
                QCOMPARE(shown->text(), verdict);
                auto *advice = dialog->findChild<QLabel *>(QStringLiteral("advice"));
                QVERIFY(!advice->text().isEmpty());
                // What a screen reader says of the results.
                QVERIFY(!accessibleName(steps).isEmpty());
                QVERIFY(!accessibleName(shown).isEmpty());
                // Two truth values are compared: in English (mode 0) the name must be "Verdict",
                // in Chinese (mode 1) it must be something else. A name left untranslated gives
                // true == false and fails.
                QCOMPARE(accessibleName(shown) == QStringLiteral("Verdict"), languageMode == 0);

                // Copy Report: the plain text with the raw bytes, on the clipboard.
                QGuiApplication::clipboard()->clear();
                auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("copyReport"));
                QTest::mouseClick(copy, Qt::LeftButton);
                // The clipboard was emptied before the click, so a report left by an earlier row
                // cannot pass for this one.
                const QString report = QGuiApplication::clipboard()->text();
                QVERIFY2(report.contains(verdict), qPrintable(report));
                // The request is expected with the silent radio too: what was sent is reported
                // even when no answer comes.
                QVERIFY2(report.contains(languageMode
                                             ? qs("唤醒请求 1：发送 02")
                                             : QStringLiteral("wake-up request 1: sent 02")),
                         qPrintable(report));
                QVERIFY(report.contains(port));

                // Check Again runs it once more, with the same verdict.
                QSignalSpy again(dialog, &CConnectionCheckDlg::checkFinished);
                auto *checkAgain = dialog->findChild<QPushButton *>(QStringLiteral("checkAgain"));
                QTest::mouseClick(checkAgain, Qt::LeftButton);
                // A quick check may be over before the click returns, so either a running check or
                // a counted signal shows that it started again.
                QVERIFY(dialog->IsChecking() || again.count() > 0);
                QVERIFY(again.count() > 0 || again.wait(30000));
                QCOMPARE(shown->text(), verdict);
            },
            &seen);
        chooseCheckConnection();
        // If the dialog never opened, none of the checks above ran; this flag keeps such a run
        // from passing.
        QVERIFY(seen);
        // Nothing was written to the radio, and the port is free again.
        QCOMPARE(m_radio->completedWrites(), 0);
        // Opening the device from the test shows that the program has let it go. The returned port
        // is a temporary and closes again at the end of the statement.
        QVERIFY(norvik::OpenPosixSerialPort(m_server->devicePath()).port);
    }

    void boxesOfAFailedTransferOfferTheCheck_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("badPort");
        QTest::addColumn<QString>("starts"); // the box's text begins with the radio's own words
        QTest::addColumn<QString>("button");
        QTest::newRow("Synchronization Error")
            << 0 << "silent" << false << "Synchronization Error\n"
            << "Check Connection...";
        // No fault is given here: the radio is healthy, and the transfer fails because another
        // port is selected.
        QTest::newRow("the port cannot be opened")
            << 0 << "" << true
            << "Could not Open the Port,Please check whether the Port are occupied or the device "
               "are ok"
            << "Check Connection...";
        QTest::newRow("the read broke off, Chinese")
            << 1 << "short-reply=2:5" << false << qs("未收到足够字节\n请检查写频线两端是否插牢")
            << qs("检测连接...");
    }

    void boxesOfAFailedTransferOfferTheCheck()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, fault);
        QFETCH(bool, badPort);
        QFETCH(QString, starts);
        QFETCH(QString, button);
        QVERIFY(startWindow(false, languageMode));
        CRadioLink *link = frame()->transfers()->RadioLink();
        link->setProfile(quietProfile(RadioModel::Norvik));
        norvik::SimFaults faults;
        if (!fault.isEmpty()) {
            std::string error;
            QVERIFY2(norvik::ParseFault(fault.toStdString(), faults, error), error.c_str());
        }
        useRadio(RadioModel::Norvik, faults);
        // This has to come after useRadio, which selects the virtual radio's port itself.
        if (badPort)
            frame()->transfers()->OnSelectPort(QStringLiteral("/dev/norvik-no-such-port"));
        const QString port = frame()->transfers()->port();

        norvik::test::MessageRecorder boxes;
        // The answer is queued before the transfer starts, since the box is asked for while the
        // test waits. Check Connection... counts as the Help button with a text of its own.
        boxes.answers.push_back(QMessageBox::Help); // Check Connection...
        bool seen = false;
        QString checkedPort;
        whenTheDialogOpens(
            [&](CConnectionCheckDlg *dialog) {
                // Without a result the port stays empty and the comparison at the end fails.
                checkedPort =
                    dialog->Result() ? QString::fromStdString(dialog->Result()->port) : QString();
            },
            &seen);
        norvik::test::ActivateFrame(frame());
        // Ctrl+R opens the progress dialog only; the transfer itself begins with the click on its
        // start button, which leaves time to set up the spy.
        QTest::keyClick(frame(), Qt::Key_R, Qt::ControlModifier);
        CProgressDlg *progress = frame()->transfers()->progressDialog();
        QVERIFY(progress);
        QSignalSpy finished(link, &CRadioLink::finished);
        QTest::mouseClick(progress->startButton(), Qt::LeftButton);
        QVERIFY(finished.count() > 0 || finished.wait(30000));
        // The end of the transfer comes before the box is answered and the check has run, so the
        // test keeps the event loop going until the callback has set its flag.
        QTRY_VERIFY_WITH_TIMEOUT(seen, 30000);
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.startsWith(starts), qPrintable(boxes.asked[0].text));
        QCOMPARE(boxes.asked[0].helpButtonText, button);
        // The box's ordinary buttons are OK alone; the check is offered through helpButtonText and
        // not as part of this set.
        QCOMPARE(boxes.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(checkedPort, port);
    }

    // A box answered with OK opens nothing.
    void okOpensNoCheck()
    {
        QVERIFY(startWindow(false, 0));
        CRadioLink *link = frame()->transfers()->RadioLink();
        link->setProfile(quietProfile(RadioModel::Norvik));
        norvik::SimFaults faults;
        faults.silent = -1;
        useRadio(RadioModel::Norvik, faults);
        norvik::test::MessageRecorder boxes;
        QSignalSpy opened(frame()->transfers(), &CTransferController::connectionCheckOpened);
        norvik::test::ActivateFrame(frame());
        QTest::keyClick(frame(), Qt::Key_R, Qt::ControlModifier);
        QSignalSpy finished(link, &CRadioLink::finished);
        QTest::mouseClick(frame()->transfers()->progressDialog()->startButton(), Qt::LeftButton);
        QVERIFY(finished.count() > 0 || finished.wait(30000));
        // A dialog opened late, after the transfer's finished signal, gets the chance to show up
        // before the openings are counted.
        QTest::qWait(50);
        // One box must have been asked, or zero openings would prove nothing.
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(opened.count(), 0);
    }

    // Closing the dialog while it waits for a silent radio stops the check and frees the port.
    void closeStopsARunningCheck()
    {
        QVERIFY(startWindow(false, 0));
        norvik::SimFaults faults;
        faults.silent = -1;
        // quietProfile is left out on purpose: with short time-outs the check could end before the
        // click on close catches it running.
        useRadio(RadioModel::Norvik, faults); // the protocol's full time-outs
        bool closed = false;
        connect(
            frame()->transfers(), &CTransferController::connectionCheckOpened, this,
            [&closed](CConnectionCheckDlg *dialog) {
                QTimer::singleShot(0, dialog, [dialog, &closed] {
                    auto *steps = dialog->findChild<QTreeWidget *>(QStringLiteral("steps"));
                    const QString running = steps->topLevelItem(5)->text(0);
                    // Rows count from 0, so this waits for the sixth step to be under way. The
                    // word is the English one, as the window was started in language mode 0.
                    QTRY_VERIFY_WITH_TIMEOUT(steps->topLevelItem(5)->text(0).contains("running"),
                                             10000);
                    QVERIFY(dialog->IsChecking());
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("close")),
                                      Qt::LeftButton);
                    // Both are read right after the click, with no waiting: closing has to hide
                    // the dialog and stop the check before it returns. If an earlier check fails,
                    // closed stays false and the test fails too.
                    closed = !dialog->isVisible() && !dialog->IsChecking();
                    Q_UNUSED(running);
                });
            },
            Qt::SingleShotConnection);
        chooseCheckConnection();
        QVERIFY(closed);
        QVERIFY(norvik::OpenPosixSerialPort(m_server->devicePath()).port);
    }
};

// Makes the main function with a QApplication and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ConnectionCheckTest)
#include "ConnectionCheckDlgTest.moc"

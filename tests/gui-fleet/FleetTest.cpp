// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Program Several Radios... in both desktop programs as a user meets it: the table of
// radios filled by keys or from a roster file, Start, each radio's state, progress and result,
// Cancel All, Retry Failed, the programming log, a roster refused with its line and column, and
// the names a screen reader reads. Each radio is a virtual radio behind a real pseudo-terminal
// (its faults as norvik-sim takes them); the log and backups go to a scratch data folder.
#include "CommandIds.h"
#include "GuiRecorders.h"
#include "PlanImages.h"
#include "RadioHold.h"
#include "ScratchDataHome.h"
#include "app/NavApp.h"
#include "document/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "frame/LanguageResources.h"
#include "frame/MainFrame.h"
#include "safety/WriteSettings.h"
#include "transfer/FleetDlg.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"
#include "view/ProgramView.h"

#include "PtyRadioServer.h"
#include "fleet/ProgrammingLog.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "model/ModelTable.h"
#include "plan/ValueKeys.h"
#include "radio/ModelProfile.h"
#include "sim/VirtualRadio.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using norvik::RadioModel;
using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;
using norvik::test::PlanImage;
using norvik::test::WhenModal;

namespace {

constexpr int kTimeoutMs = 60000;

QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The protocol up to the first channels' names (0x850-0x85F), where the unit IDs (0x820-0x84F)
// lie too, without the read's pauses: the values of a row reach the radio, quickly.
norvik::ModelProfile fleetProfile(RadioModel model)
{
    norvik::ModelProfile profile = norvik::ProfileFor(model);
    profile.blockCount = 0x860 / 8;
    profile.readAckDelayMs = 0;
    profile.readAfterPumpMs = 0;
    return profile;
}

bool moved(const norvik::ModelProfile &profile, std::size_t address)
{
    if (address < norvik::kBlockSize * std::size_t(profile.blockCount))
        return true;
    return profile.closing && address >= profile.closing->address &&
           address < profile.closing->address + profile.closing->copyLength;
}

// The plan with values stored, as the dialogs store them.
Bytes withValues(RadioModel model, Bytes image,
                 const std::vector<std::pair<std::string, std::string>> &values)
{
    for (const auto &[key, text] : values) {
        const auto parsed = norvik::ParseValueKey(model, key);
        const auto *value = std::get_if<norvik::ValueKey>(&parsed);
        if (!value || norvik::StoreValue(model, image, *value, text))
            return {};
    }
    return image;
}

std::vector<norvik::LogEntry> logEntries()
{
    auto read = norvik::ReadLog(norvik::DefaultLogPath());
    if (auto *entries = std::get_if<std::vector<norvik::LogEntry>>(&read))
        return *entries;
    return {};
}

std::string unitValue(const norvik::LogEntry &entry, const std::string &key)
{
    for (const auto &[k, v] : entry.unitValues)
        if (k == key)
            return v;
    return {};
}

struct Radio
{
    std::shared_ptr<norvik::VirtualRadio> radio;
    std::unique_ptr<norvik::PtyRadioServer> server;
    QString path() const { return QString::fromStdString(server->devicePath()); }
};

} // namespace

class FleetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<norvik::test::ScratchDataHome> m_dataHome;
    std::unique_ptr<CImageDoc> m_doc;
    std::unique_ptr<CFrameBase> m_frame;
    std::vector<Radio> m_radios;
    QTemporaryDir m_files;

    bool start(RadioModel model, const Bytes &image, int languageMode = 0)
    {
        LanguageMode = languageMode;
        g_strLanguage = languageMode ? QStringLiteral("Chinese") : QStringLiteral("English");
        g_strDataDir = model == RadioModel::Nav ? QStringLiteral(NAV_TEST_DATA_DIR)
                                                : QStringLiteral(NORVIK_TEST_DATA_DIR);
        LoadLanguageResources(g_strLanguage, LanguageMode, g_strDataDir);
        if (model == RadioModel::Nav) {
            auto doc = std::make_unique<CNavDoc>();
            m_frame = std::make_unique<CNavFrame>(doc.get());
            m_doc = std::move(doc);
        } else {
            auto doc = std::make_unique<CProgramDoc>();
            m_frame = std::make_unique<CMainFrame>(doc.get());
            m_doc = std::move(doc);
        }
        m_frame->RetranslateUi();
        std::copy(image.begin(), image.end(), m_doc->ImageBytes().begin());
        m_frame->channelView()->OnInitialUpdate();
        m_frame->resize(1400, 900);
        m_frame->show();
        m_frame->transfers()->RadioLink()->setProfile(fleetProfile(model));
        return QTest::qWaitForWindowActive(m_frame.get());
    }

    // count virtual radios of the window's model, fresh, behind pseudo-terminals; faults by
    // index, as norvik-sim's --fault takes them.
    void makeRadios(int count, const std::map<int, QString> &faults = {})
    {
        for (int i = 0; i < count; ++i) {
            norvik::VirtualRadioConfig config;
            config.model = m_doc->model();
            config.memory = norvik::FreshImageFor(config.model);
            std::string error;
            if (faults.count(i))
                QVERIFY2(norvik::ParseFault(faults.at(i).toStdString(), config.faults, error),
                         error.c_str());
            Radio radio;
            radio.radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
            radio.server = norvik::PtyRadioServer::start(radio.radio, false, error);
            QVERIFY2(radio.server, error.c_str());
            m_radios.push_back(std::move(radio));
        }
    }

    // Program > Program Several Radios... with its keys; the window.
    CFleetDlg *openFleet()
    {
        m_frame->activateWindow();
        if (!QTest::qWaitForWindowActive(m_frame.get()))
            return nullptr;
        QTest::keyClick(m_frame.get(), Qt::Key_P, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu != m_frame->menus().at(1))
            return nullptr;
        QTest::keyClick(menu, Qt::Key_P);
        CFleetDlg *dialog = m_frame->fleetDialog();
        if (!dialog || !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        for (int i = 0; i < 500 && QApplication::activeWindow() != dialog; ++i)
            QTest::qWait(10);
        return QApplication::activeWindow() == dialog ? dialog : nullptr;
    }

    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(text);
        return path;
    }

    // Load Roster... with its key, the file dialog answered with path.
    void loadWithKeys(CFleetDlg *dialog, const QString &path)
    {
        FileDialogRecorder files;
        files.answers.push_back(path);
        // A button's mnemonic clicks it as a mouse would, after a moment.
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(files.asked.size(), 1);
    }

    // Start (Alt+S) or Retry Failed (Alt+F), and the end of the run.
    bool run(CFleetDlg *dialog, Qt::Key key = Qt::Key_S)
    {
        QSignalSpy finished(dialog, &CFleetDlg::finished);
        QTest::keyClick(dialog, key, Qt::AltModifier);
        return finished.wait(kTimeoutMs);
    }

    // Typed over the table's current cell: the first key opens its editor, which takes the rest;
    // Return stores it.
    static void typeIntoCell(CFleetDlg *dialog, const QString &typed)
    {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->table()));
        QTest::keyClick(dialog->table(), typed.at(0).toLatin1());
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->table()));
    }

    static QString text(CFleetDlg *dialog, int row, int col)
    {
        QTableWidgetItem *item = dialog->table()->item(row, col);
        return item ? item->text() : QString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_fleet"));
        QVERIFY2(QFileInfo::exists(QStringLiteral(NORVIK_TEST_DATA_DIR "/Chinese.qm")) &&
                     QFileInfo::exists(QStringLiteral(NAV_TEST_DATA_DIR "/Chinese.qm")),
                 "build norvik and norvik-nav first: the language files are missing");
    }

    void init()
    {
        m_dataHome.reset();
        m_dataHome = std::make_unique<norvik::test::ScratchDataHome>();
        SetVerifyAfterWriting(false);
        SetBackUpBeforeWriting(false);
    }

    void cleanup()
    {
        m_frame.reset();
        m_doc.reset();
        for (Radio &radio : m_radios)
            radio.server->stop();
        m_radios.clear();
        LanguageMode = 0;
        g_strLanguage = QStringLiteral("English");
        g_IniFile.Free();
    }

    // Eight radios from a roster: each holds the plan plus exactly its row's values (an ID
    // counted on from 2001, a name on two of them), and the log has a line for each.
    void eightRadiosEachGetTheirRow()
    {
        const RadioModel model = RadioModel::Norvik;
        const Bytes plan = PlanImage(model, {{1, "446.00625"}, {2, "446.10000"}});
        QVERIFY(start(model, plan));
        makeRadios(8);
        QByteArray roster = "port,id,ch1.name\n";
        for (int i = 0; i < 8; ++i)
            roster += m_radios[i].path().toUtf8() + (i == 0 ? ",2001+" : ",") +
                      (i == 2   ? ",GATE"
                       : i == 5 ? ",YARD 2"
                                : ",") +
                      "\n";
        const QString path = writeFile(QStringLiteral("roster.csv"), roster);
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        MessageRecorder boxes;
        loadWithKeys(dialog, path);
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(dialog->table()->rowCount(), 8);
        QCOMPARE(text(dialog, 7, 1), QStringLiteral("2008"));
        // The progress of each radio shows while it is written.
        int seenMoving = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (int row = 0; row < 8; ++row)
                if (QProgressBar *bar = dialog->progressBar(row);
                    bar && bar->value() > 0 && bar->value() < bar->maximum())
                    ++seenMoving;
        });
        watch.start(5);
        QVERIFY(run(dialog));
        watch.stop();
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QVERIFY(seenMoving > 0);

        const norvik::ModelProfile &profile = m_frame->transfers()->RadioLink()->profile();
        const auto entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(8));
        for (int i = 0; i < 8; ++i) {
            std::vector<std::pair<std::string, std::string>> values{
                {"id", std::to_string(2001 + i)}};
            if (i == 2)
                values.emplace_back("ch1.name", "GATE");
            if (i == 5)
                values.emplace_back("ch1.name", "YARD 2");
            const Bytes expected = withValues(model, plan, values);
            QVERIFY(!expected.empty());
            const Bytes radio = m_radios[i].radio->memory();
            for (std::size_t a = 0; a < radio.size(); ++a)
                if (moved(profile, a))
                    QVERIFY2(radio[a] == expected[a],
                             qPrintable(QStringLiteral("radio %1, 0x%2").arg(i + 1).arg(a, 0, 16)));
            QCOMPARE(text(dialog, i, dialog->resultColumn()), QStringLiteral("Programmed"));
            QCOMPARE(text(dialog, i, dialog->stateColumn()), QStringLiteral("ok"));
            const norvik::LogEntry &entry = entries[std::size_t(i)];
            QCOMPARE(QString::fromStdString(entry.port), m_radios[i].path());
            QCOMPARE(unitValue(entry, "id"), std::to_string(2001 + i));
            QCOMPARE(entry.outcome, std::string("ok"));
            QCOMPARE(entry.program, std::string("norvik"));
            QCOMPARE(entry.imageHash, norvik::LogImageHash(expected));
        }
        QVERIFY(!dialog->retryButton()->isEnabled());
        QVERIFY2(dialog->summaryLabel()->text().startsWith("Done: every radio programmed (8)"),
                 qPrintable(dialog->summaryLabel()->text()));
    }

    // By keys alone: a radio added from the Add Radio menu with a typed path, an ID typed, a
    // column added and a name typed, Start; the focus moves as the window reads.
    void byKeysAlone()
    {
        const RadioModel model = RadioModel::Norvik;
        const Bytes plan = PlanImage(model, {{1, "446.00625"}});
        QVERIFY(start(model, plan));
        makeRadios(2);
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->table()));
        MessageRecorder boxes;
        for (int i = 0; i < 2; ++i) {
            const QString path = m_radios[i].path();
            WhenModal<QInputDialog>(this, [path](QInputDialog *input) {
                QTest::keyClicks(input->findChild<QLineEdit *>(), path);
                QTest::keyClick(input->findChild<QLineEdit *>(), Qt::Key_Return);
            });
            // Insert opens the Add Radio menu; O is Other...
            bool menuSeen = false;
            QTimer inMenu;
            connect(&inMenu, &QTimer::timeout, this, [&] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    inMenu.stop();
                    menuSeen = menu->objectName() == "addRadioMenu";
                    QTest::keyClick(menu, Qt::Key_O);
                }
            });
            inMenu.start(10);
            QTest::keyClick(dialog->table(), Qt::Key_Insert);
            QTRY_VERIFY(menuSeen);
            QTRY_COMPARE(dialog->table()->rowCount(), i + 1);
            QCOMPARE(text(dialog, i, 0), path);
            // The new row's ID cell is current: typing fills it.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->table()));
            QCOMPARE(dialog->table()->currentColumn(), 1);
            typeIntoCell(dialog, i == 0 ? QStringLiteral("31") : QStringLiteral("a7"));
        }
        // Add Column... with its key: the name of channel 1.
        WhenModal<QInputDialog>(this, [](QInputDialog *input) {
            QLineEdit *edit = input->findChild<QComboBox *>()->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("ch1.name"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(dialog->valueColumns(), 2);
        QCOMPARE(dialog->table()->horizontalHeaderItem(2)->text(),
                 QStringLiteral("Name, channel 1"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->table()));
        QCOMPARE(dialog->table()->currentColumn(), 2);
        QTest::keyClick(dialog->table(), Qt::Key_Down);
        typeIntoCell(dialog, QStringLiteral("dock"));
        QCOMPARE(text(dialog, 1, 2), QStringLiteral("dock"));
        // Tab leaves the table for the buttons, in the order they are read.
        dialog->table()->setFocus();
        QTest::keyClick(dialog->table(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->addRadioButton()));
        QVERIFY(run(dialog));
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        const Bytes first = m_radios[0].radio->memory();
        const Bytes wantFirst = withValues(model, plan, {{"id", "31"}});
        QVERIFY(std::equal(first.begin(), first.begin() + 0x860, wantFirst.begin()));
        const Bytes second = m_radios[1].radio->memory();
        const Bytes want = withValues(model, plan, {{"id", "A7"}, {"ch1.name", "DOCK"}});
        QVERIFY(std::equal(second.begin(), second.begin() + 0x860, want.begin()));
        const auto entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(unitValue(entries[1], "ch1.name"), std::string("DOCK"));
    }

    // One radio of eight that stops acknowledging: its row says why, the others are
    // programmed; with a good radio on its row's port, Retry Failed programs only that one.
    void oneFailsThenRetryFailedRepeatsOnlyIt()
    {
        const RadioModel model = RadioModel::Norvik;
        const Bytes plan = PlanImage(model, {{1, "446.00625"}});
        QVERIFY(start(model, plan));
        makeRadios(8, {{4, QStringLiteral("no-ack=5")}});
        QByteArray roster = "port,id\n";
        for (int i = 0; i < 8; ++i)
            roster += m_radios[i].path().toUtf8() + (i == 0 ? ",2001+\n" : ",\n");
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        MessageRecorder boxes;
        loadWithKeys(dialog, writeFile(QStringLiteral("roster.csv"), roster));
        QVERIFY(run(dialog));
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        std::vector<std::size_t> received;
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(text(dialog, i, dialog->stateColumn()),
                     i == 4 ? QStringLiteral("failed") : QStringLiteral("ok"));
            received.push_back(m_radios[i].radio->receivedCount());
        }
        QVERIFY(!text(dialog, 4, dialog->resultColumn()).isEmpty());
        QVERIFY(dialog->retryButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->retryButton()));
        auto entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(8));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(unitValue(entries[std::size_t(i)], "id"), std::to_string(2001 + i));
            QCOMPARE(entries[std::size_t(i)].outcome.rfind("failed: ", 0) == 0, i == 4);
        }

        // The radio on another port now: its cell retyped by keys.
        Radio good;
        {
            norvik::VirtualRadioConfig config;
            config.model = model;
            config.memory = norvik::FreshImageFor(model);
            std::string error;
            good.radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
            good.server = norvik::PtyRadioServer::start(good.radio, false, error);
            QVERIFY2(good.server, error.c_str());
        }
        dialog->table()->setFocus();
        dialog->table()->setCurrentCell(4, 0);
        QTest::keyClick(dialog->table(), Qt::Key_F2);
        QLineEdit *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, good.path());
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(run(dialog, Qt::Key_F));
        // Only the failed radio's row ran: the others heard nothing more.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(m_radios[i].radio->receivedCount(), received[std::size_t(i)]);
        QCOMPARE(text(dialog, 4, dialog->stateColumn()), QStringLiteral("ok"));
        QVERIFY(!dialog->retryButton()->isEnabled());
        const Bytes radio = good.radio->memory();
        const Bytes want = withValues(model, plan, {{"id", "2005"}});
        QVERIFY(std::equal(radio.begin(), radio.begin() + 0x860, want.begin()));
        entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(9));
        QCOMPARE(QString::fromStdString(entries[8].port), good.path());
        QCOMPARE(unitValue(entries[8], "id"), std::string("2005"));
        QCOMPARE(entries[8].outcome, std::string("ok"));
        m_radios.push_back(std::move(good));
    }

    // Cancel All stops every radio at its next step; each row and log line says so.
    void cancelAll()
    {
        const RadioModel model = RadioModel::Norvik;
        QVERIFY(start(model, PlanImage(model, {{1, "446.00625"}})));
        makeRadios(3);
        QByteArray roster = "port,id\n";
        for (int i = 0; i < 3; ++i)
            roster += m_radios[i].path().toUtf8() + "," + QByteArray::number(501 + i) + "\n";
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        MessageRecorder boxes;
        loadWithKeys(dialog, writeFile(QStringLiteral("roster.csv"), roster));
        // Each radio is held within its write, after the request, identification and 10
        // blocks.
        std::vector<std::unique_ptr<norvik::test::RadioHold>> holds;
        for (Radio &radio : m_radios)
            holds.push_back(
                std::make_unique<norvik::test::RadioHold>(*radio.radio, 7 + 3 + 10 * 12));
        QSignalSpy finished(dialog, &CFleetDlg::finished);
        QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(dialog->isRunning());
        for (auto &hold : holds)
            QVERIFY(hold->waitUntilHeld());
        // Only Cancel All works while the radios are programmed, and it has the focus.
        QVERIFY(!dialog->startButton()->isEnabled());
        QVERIFY(!dialog->retryButton()->isEnabled());
        QVERIFY(!dialog->loadButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->cancelButton()));
        QTest::keyClick(dialog->cancelButton(), Qt::Key_Space);
        for (auto &hold : holds)
            hold->release();
        QVERIFY(finished.wait(kTimeoutMs));
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        const auto entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(text(dialog, i, dialog->stateColumn()), QStringLiteral("cancelled"));
            QVERIFY(text(dialog, i, dialog->resultColumn()).startsWith("Cancelled"));
            QVERIFY(entries[std::size_t(i)].outcome.rfind("failed: cancelled", 0) == 0);
        }
        QVERIFY(dialog->retryButton()->isEnabled());
        QVERIFY(dialog->startButton()->isEnabled());
    }

    // A roster with an error is refused with its line and column, and no radio is touched;
    // so is a table whose typed value a dialog would refuse.
    void badRostersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("roster"); // RADIO stands for the radio's port
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown key")
            << QByteArray("port,id,colour\nRADIO,1,red\n") << "roster.csv:1:3: colour";
        QTest::newRow("refused value")
            << QByteArray("port,id\nRADIO,TOOLONGFORANID\n") << "roster.csv:2:2: id: ";
        QTest::newRow("duplicate ids")
            << QByteArray("port,id\nRADIO,7\nsim,7\n") << "roster.csv:3:2: id: 7 is also the ID";
        QTest::newRow("empty port")
            << QByteArray("port,id\nRADIO,7\n,8\n") << "roster.csv:3:1: port: ";
        QTest::newRow("same port twice")
            << QByteArray("port,id\nRADIO,7\nRADIO,8\n") << "roster.csv:3:1: port: ";
        QTest::newRow("counter past the field")
            << QByteArray("port,id\nRADIO,99999998+\nsim\n/dev/null\n") << "roster.csv:4:2: id: ";
    }
    void badRostersAreRefused()
    {
        QFETCH(QByteArray, roster);
        QFETCH(QString, said);
        const RadioModel model = RadioModel::Norvik;
        QVERIFY(start(model, PlanImage(model, {{1, "446.00625"}})));
        makeRadios(1);
        roster.replace("RADIO", m_radios[0].path().toUtf8());
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        MessageRecorder boxes;
        loadWithKeys(dialog, writeFile(QStringLiteral("roster.csv"), roster));
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.contains(said), qPrintable(boxes.asked[0].text));
        QCOMPARE(dialog->table()->rowCount(), 0);
        QCOMPARE(m_radios[0].radio->receivedCount(), std::size_t(0));
        QVERIFY(logEntries().empty());
    }

    // Files that are no roster: a clear message, the table as it was.
    void filesThatAreNoRoster()
    {
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik)));
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        MessageRecorder boxes;
        loadWithKeys(dialog, m_files.filePath(QStringLiteral("missing.csv")));
        loadWithKeys(dialog, m_files.path());
        loadWithKeys(dialog, writeFile(QStringLiteral("empty.csv"), QByteArray()));
        QCOMPARE(boxes.asked.size(), 3);
        QVERIFY2(boxes.asked[0].text.contains("missing.csv"), qPrintable(boxes.asked[0].text));
        QVERIFY2(boxes.asked[1].text.contains(m_files.path()), qPrintable(boxes.asked[1].text));
        QVERIFY2(boxes.asked[2].text.contains("empty.csv: the roster is empty"),
                 qPrintable(boxes.asked[2].text));
        QCOMPARE(dialog->table()->rowCount(), 0);
    }

    // A typed value the dialogs refuse: Start says which radio and column, the cell becomes
    // current, and nothing is sent.
    void typedValueRefusedAtStart()
    {
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik), 1));
        makeRadios(2);
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        dialog->addRadio(m_radios[0].path());
        typeIntoCell(dialog, QStringLiteral("12"));
        dialog->addRadio(m_radios[1].path());
        typeIntoCell(dialog, QStringLiteral("1234567890"));
        dialog->table()->setCurrentCell(0, 0);
        MessageRecorder boxes;
        QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.contains(qs("对讲机 2：")), qPrintable(boxes.asked[0].text));
        QCOMPARE(dialog->table()->currentRow(), 1);
        QCOMPARE(dialog->table()->currentColumn(), 1);
        for (const Radio &radio : m_radios)
            QCOMPARE(radio.radio->receivedCount(), std::size_t(0));
        QVERIFY(!dialog->isRunning());
    }

    // Every cell is named by its column and radio, in the language of the window; an editor
    // as its cell.
    void cellsAreNamedByColumnAndRadio_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("idName");
        QTest::addColumn<QString>("portName");
        QTest::addColumn<QString>("progressName");
        QTest::newRow("English") << 0 << "ID, radio 3"
                                 << "Port, radio 1"
                                 << "Progress, radio 2";
        QTest::newRow("Chinese") << 1 << qs("ID，对讲机 3") << qs("端口，对讲机 1")
                                 << qs("进度，对讲机 2");
    }
    void cellsAreNamedByColumnAndRadio()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, idName);
        QFETCH(QString, portName);
        QFETCH(QString, progressName);
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik), languageMode));
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        for (const char *port : {"/dev/ttyUSB0", "/dev/ttyUSB1", "sim"})
            dialog->addRadio(QString::fromLatin1(port));
        dialog->table()->item(2, 1)->setText(QStringLiteral("2003"));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(dialog->table());
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface *id = table->tableInterface()->cellAt(2, 1);
        QVERIFY(id);
        QCOMPARE(id->text(QAccessible::Name), idName);
        QCOMPARE(id->text(QAccessible::Description), QStringLiteral("2003"));
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), portName);
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Description),
                 QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(dialog->progressBar(1))->text(QAccessible::Name),
            progressName);
        // The editor opened over a cell has the cell's name.
        dialog->table()->setFocus();
        dialog->table()->setCurrentCell(2, 1);
        QTest::keyClick(dialog->table(), Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name), idName);
        QTest::keyClick(editor, Qt::Key_Escape);
        // The buttons and choices have names without their mnemonic markers.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 dialog->startButton(), dialog->retryButton(), dialog->verifyBox()}) {
            const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && !name.contains('&'), qPrintable(name));
        }
        // Small screens: the whole window fits 1024 x 600.
        QVERIFY(dialog->minimumSizeHint().width() <= 1000);
        QVERIFY(dialog->minimumSizeHint().height() <= 560);
    }

    // norvik-nav: the same window from its Program menu, with a channel name a radio.
    void navProgramsSeveralRadios()
    {
        const RadioModel model = RadioModel::Nav;
        const Bytes plan = PlanImage(model, {{3, "446.10000"}});
        QVERIFY(start(model, plan));
        makeRadios(2);
        CFleetDlg *dialog = openFleet();
        QVERIFY(dialog);
        // The nav radio has no unit IDs: the table starts with the port alone.
        QCOMPARE(dialog->valueColumns(), 0);
        const QByteArray roster = "port,ch3.name\n" + m_radios[0].path().toUtf8() + ",NORTH\n" +
                                  m_radios[1].path().toUtf8() + ",SOUTH\n";
        MessageRecorder boxes;
        loadWithKeys(dialog, writeFile(QStringLiteral("nav.csv"), roster));
        QVERIFY(run(dialog));
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        const char *names[] = {"NORTH", "SOUTH"};
        const auto entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(2));
        for (int i = 0; i < 2; ++i) {
            const Bytes want = withValues(model, plan, {{"ch3.name", names[i]}});
            const Bytes radio = m_radios[i].radio->memory();
            QVERIFY(std::equal(radio.begin(), radio.begin() + 0x860, want.begin()));
            QCOMPARE(entries[std::size_t(i)].program, std::string("norvik-nav"));
            QCOMPARE(entries[std::size_t(i)].model, std::string("nav"));
        }
    }

    // A write from the Program menu leaves its line in the log; a log that cannot be written
    // is a warning after the write, which stays a success.
    void menuWriteIsLogged()
    {
        const RadioModel model = RadioModel::Norvik;
        const Bytes plan = PlanImage(model, {{1, "446.00625"}});
        QVERIFY(start(model, plan));
        makeRadios(1);
        SetVerifyAfterWriting(true);
        CTransferController *transfers = m_frame->transfers();
        transfers->OnSelectPort(m_radios[0].path());
        MessageRecorder boxes;
        auto write = [&] {
            m_frame->activateWindow();
            QTest::keyClick(m_frame.get(), Qt::Key_W, Qt::ControlModifier);
            QSignalSpy finished(transfers->RadioLink(), &CRadioLink::finished);
            QTest::mouseClick(transfers->progressDialog()->startButton(), Qt::LeftButton);
            return finished.wait(kTimeoutMs) ? finished.constFirst().at(0).toInt() : -1;
        };
        QCOMPARE(write(), int(norvik::TransferOutcome::Completed));
        auto entries = logEntries();
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(entries[0].port), m_radios[0].path());
        QCOMPARE(entries[0].verify, std::string("ok"));
        QCOMPARE(entries[0].outcome, std::string("ok"));
        QCOMPARE(entries[0].firmware, std::to_string(int(norvik::ModelInfoFor(model).simVersion)));
        QCOMPARE(boxes.asked.size(), 1); // "The write was verified"

        // The log's place taken by a folder.
        const QString log = QString::fromStdString(norvik::DefaultLogPath());
        QVERIFY(QFile::remove(log));
        QVERIFY(QDir().mkpath(log));
        boxes.asked.clear();
        const std::size_t before = m_radios[0].radio->receivedCount();
        QCOMPARE(write(), int(norvik::TransferOutcome::Completed));
        QVERIFY(m_radios[0].radio->receivedCount() > before);
        QCOMPARE(boxes.asked.size(), 2);
        QVERIFY2(boxes.asked[1].text.startsWith(
                     "The write's line could not be added to the programming log:"),
                 qPrintable(boxes.asked[1].text));
        QCOMPARE(boxes.asked[1].icon, QMessageBox::Warning);
    }
};

QTEST_MAIN(FleetTest)
#include "FleetTest.moc"

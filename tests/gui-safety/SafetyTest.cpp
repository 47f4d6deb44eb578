// SPDX-License-Identifier: GPL-3.0-or-later
// Safe programming in the desktop programs as a user meets it: the two settings of the Program
// menu, the write that backs the radio up first and reads it back afterwards, the backup every
// good read keeps, File > Open Backup..., File > Compare With... and Program > Changes Since Last
// Read... The radio is the virtual radio behind a real pseudo-terminal (its faults as norvik-sim
// takes them); backups go to a scratch data folder. Boxes and file dialogs are answered by the
// hooks; menus are opened with their keys.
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
#include "grid/MSFlexGrid.h"
#include "safety/BackupDlg.h"
#include "safety/CompareDlg.h"
#include "safety/WriteSettings.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"
#include "view/ProgramView.h"

#include "PtyRadioServer.h"
#include "files/SafeFiles.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "radio/ModelProfile.h"
#include "radio/TransferHost.h"
#include "safety/Backups.h"
#include "sim/VirtualRadio.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using norvik::RadioModel;
using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;
using norvik::test::PlanImage;
using norvik::test::WhenModal;

namespace {

constexpr int kTimeoutMs = 30000;

QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The protocol with a few blocks (channels 1-3 of the norvik radio and 1-3 of the nav radio),
// for cases that are not about the block count.
norvik::ModelProfile shortProfile(RadioModel model)
{
    norvik::ModelProfile profile = norvik::ProfileFor(model);
    profile.blockCount = 6;
    return profile;
}

// What a read of profile keeps of the radio's memory: the bytes it moves, over a fresh image.
Bytes keptOf(const norvik::ModelProfile &profile, const Bytes &memory)
{
    Bytes kept = norvik::FreshImageFor(profile.model);
    kept.resize(profile.imageSize);
    norvik::CopyReadAddresses(profile, memory, kept);
    return kept;
}

Bytes fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

std::vector<norvik::BackupInfo> backupsOf(RadioModel model)
{
    std::vector<norvik::BackupInfo> mine;
    for (norvik::BackupInfo &info : norvik::ListBackups())
        if (info.model == model)
            mine.push_back(std::move(info));
    return mine;
}

} // namespace

class SafetyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<norvik::test::ScratchDataHome> m_dataHome;
    std::unique_ptr<CImageDoc> m_doc;
    std::unique_ptr<CFrameBase> m_frame;
    CChannelView *m_view = nullptr;
    std::shared_ptr<norvik::VirtualRadio> m_radio;
    std::unique_ptr<norvik::PtyRadioServer> m_server;

    // The program of model in a language, showing image, active.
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
        m_view = m_frame->channelView();
        m_view->OnInitialUpdate();
        m_frame->resize(1400, 900);
        m_frame->show();
        return QTest::qWaitForWindowActive(m_frame.get());
    }

    // A virtual radio of the window's model holding memory, behind a pseudo-terminal that the
    // window's port names, for a transfer of the short profile; fault as norvik-sim's --fault
    // takes it.
    void useRadio(const Bytes &memory, const QString &fault = QString())
    {
        norvik::VirtualRadioConfig config;
        config.model = m_doc->model();
        config.memory = memory;
        std::string error;
        if (!fault.isEmpty())
            QVERIFY2(norvik::ParseFault(fault.toStdString(), config.faults, error), error.c_str());
        m_radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
        m_server = norvik::PtyRadioServer::start(m_radio, false, error);
        QVERIFY2(m_server, error.c_str());
        m_frame->transfers()->RadioLink()->setProfile(shortProfile(m_doc->model()));
        m_frame->transfers()->OnSelectPort(QString::fromStdString(m_server->devicePath()));
    }

    const norvik::ModelProfile &profile() const
    {
        return m_frame->transfers()->RadioLink()->profile();
    }

    // Ctrl+R or Ctrl+W, Start, and the end of the transfer; the outcome.
    int transfer(bool writing)
    {
        m_frame->activateWindow();
        if (!QTest::qWaitForWindowActive(m_frame.get()))
            return -1;
        QTest::keyClick(m_frame.get(), writing ? Qt::Key_W : Qt::Key_R, Qt::ControlModifier);
        CProgressDlg *dialog = m_frame->transfers()->progressDialog();
        if (!dialog || !dialog->isVisible())
            return -1;
        QSignalSpy finished(m_frame->transfers()->RadioLink(), &CRadioLink::finished);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        if (!finished.wait(kTimeoutMs))
            return -1;
        return finished.constFirst().at(0).toInt();
    }

    // Opens a top-level menu with its Alt key; null when another popup came up.
    QMenu *openMenu(int index, Qt::Key key)
    {
        m_frame->activateWindow();
        QTest::keyClick(m_frame.get(), key, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu == m_frame->menus().at(index) ? menu : nullptr;
    }

    static QStringList column(QTreeWidget *list, int col)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(col);
        return texts;
    }

    CCompareDlg *compareWindow() const { return m_frame->findChild<CCompareDlg *>(); }

    // A channel file of the window's model in the scratch folder.
    QString writeChannelFile(const QString &name, const Bytes &image)
    {
        const QString path =
            QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
        return path;
    }

    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_safety"));
        QVERIFY2(QFileInfo::exists(QStringLiteral(NORVIK_TEST_DATA_DIR "/Chinese.qm")) &&
                     QFileInfo::exists(QStringLiteral(NAV_TEST_DATA_DIR "/Chinese.qm")),
                 "build norvik and norvik-nav first: the language files are missing");
    }

    void init()
    {
        // A fresh data folder for every case: each starts without backups.
        m_dataHome.reset();
        m_dataHome = std::make_unique<norvik::test::ScratchDataHome>();
    }

    void cleanup()
    {
        m_frame.reset();
        m_doc.reset();
        m_view = nullptr;
        if (m_server)
            m_server->stop();
        m_server.reset();
        m_radio.reset();
        LanguageMode = 0;
        g_strLanguage = QStringLiteral("English");
        g_IniFile.Free();
    }

    // --- the settings ----------------------------------------------------------------------

    // Both on until turned off; the Program menu's check marks follow them and its keys turn
    // them off and on; the settings file keeps the choice.
    void writeSettingsInTheProgramMenu()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("norvik.ini"));
        QVERIFY(QFile(ini).open(QIODevice::WriteOnly));
        QVERIFY(g_IniFile.Load(ini.toStdString(), false, true, true, false));
        QVERIFY(VerifyAfterWriting());
        QVERIFY(BackUpBeforeWriting());
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik)));
        QAction *verify = m_frame->action(ID_RADIO_VERIFY_AFTER_WRITE);
        QAction *backup = m_frame->action(ID_RADIO_BACKUP_BEFORE_WRITE);

        QMenu *menu = openMenu(1, Qt::Key_P);
        QVERIFY(menu);
        QVERIFY(verify->isCheckable() && verify->isChecked());
        QVERIFY(backup->isCheckable() && backup->isChecked());
        QTest::keyClick(menu, Qt::Key_V);
        QVERIFY(!VerifyAfterWriting());
        QCOMPARE(g_IniFile.GetString("PROGRAMMING", "VERIFY_AFTER_WRITE"), std::string("0"));
        menu = openMenu(1, Qt::Key_P);
        QVERIFY(menu);
        QVERIFY(!verify->isChecked());
        QTest::keyClick(menu, Qt::Key_B);
        QVERIFY(!BackUpBeforeWriting());
        QCOMPARE(g_IniFile.GetString("PROGRAMMING", "BACKUP_BEFORE_WRITE"), std::string("0"));

        // Read from the settings file when the menu opens.
        g_IniFile.SetString("PROGRAMMING", "VERIFY_AFTER_WRITE", "1");
        g_IniFile.SetString("PROGRAMMING", "BACKUP_BEFORE_WRITE", "1");
        menu = openMenu(1, Qt::Key_P);
        QVERIFY(menu);
        QVERIFY(verify->isChecked() && backup->isChecked());
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(VerifyAfterWriting() && BackUpBeforeWriting());
    }

    // --- the write -------------------------------------------------------------------------

    void verifyAfterWriting_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("said"); // parts of the one box
        QTest::newRow("good radio") << 0 << QString() << QStringList{"The write was verified"};
        QTest::newRow("good radio, Chinese") << 1 << QString() << QStringList{qs("写入已校验")};
        // Byte 0x12 is channel 2's receive frequency.
        QTest::newRow("faulty radio")
            << 0 << "bad-store=0x12"
            << QStringList{"Verify failed: the radio holds other bytes than were written at "
                           "channel 2 (0x0012)",
                           "\nchannel 2: Rx Frequency 446.10000 -> "};
        QTest::newRow("faulty radio, Chinese")
            << 1 << "bad-store=0x12"
            << QStringList{qs("校验失败：对讲机在频道 2（0x0012）"),
                           qs("\n频道 2：接收频率 446.10000 -> ")};
    }

    void verifyAfterWriting()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, fault);
        QFETCH(QStringList, said);
        SetVerifyAfterWriting(true);
        SetBackUpBeforeWriting(false);
        const Bytes plan =
            PlanImage(RadioModel::Norvik, {{1, "446.00625"}, {2, "446.10000"}, {3, "446.20000"}});
        QVERIFY(start(RadioModel::Norvik, plan, languageMode));
        const Bytes before = norvik::FreshImageFor(RadioModel::Norvik);
        useRadio(before, fault);
        MessageRecorder boxes;
        const int outcome = transfer(true);
        QCOMPARE(outcome, int(fault.isEmpty() ? norvik::TransferOutcome::Completed
                                              : norvik::TransferOutcome::Failed));
        QCOMPARE(boxes.asked.size(), 1);
        for (const QString &part : said)
            QVERIFY2(boxes.asked[0].text.contains(part), qPrintable(boxes.asked[0].text));
        QCOMPARE(boxes.asked[0].icon,
                 fault.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
        // The radio holds what was written, but for the byte it stores wrongly.
        Bytes expected = before;
        std::copy_n(plan.begin(), 48, expected.begin());
        if (!fault.isEmpty())
            expected[0x12] = std::uint8_t(~expected[0x12]);
        const Bytes radio = m_radio->memory();
        QVERIFY(std::equal(radio.begin(), radio.begin() + 48, expected.begin()));
        QVERIFY(!m_frame->transfers()->progressDialog()->isVisible());
        // A read-back that passed is the radio's newest memory; one that failed is not kept.
        const auto kept = backupsOf(RadioModel::Norvik);
        QCOMPARE(kept.size(), std::size_t(fault.isEmpty() ? 1 : 0));
    }

    // The read-back of a verified write is copied into the backups folder; when that copy
    // cannot be made (the folder is a file here), the result box says so, in both languages.
    void aCopyThatCannotBeKeptIsSaidInTheResult_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("English") << 0
                                 << QStringList{"The write was verified",
                                                "The radio's memory was read, but its backup "
                                                "could not be kept: "};
        QTest::newRow("Chinese") << 1
                                 << QStringList{qs("写入已校验"),
                                                qs("已读取对讲机的数据，但无法保存其备份：")};
    }
    void aCopyThatCannotBeKeptIsSaidInTheResult()
    {
        QFETCH(int, languageMode);
        QFETCH(QStringList, said);
        SetVerifyAfterWriting(true);
        SetBackUpBeforeWriting(false);
        QVERIFY(QDir().mkpath(QFileInfo(m_dataHome->backupDir()).path()));
        QFile blocker(m_dataHome->backupDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Bytes plan = PlanImage(RadioModel::Norvik, {{1, "446.00625"}});
        QVERIFY(start(RadioModel::Norvik, plan, languageMode));
        useRadio(norvik::FreshImageFor(RadioModel::Norvik));
        MessageRecorder boxes;
        QCOMPARE(transfer(true), int(norvik::TransferOutcome::Completed));
        QCOMPARE(boxes.asked.size(), 1);
        for (const QString &part : said)
            QVERIFY2(boxes.asked[0].text.contains(part), qPrintable(boxes.asked[0].text));
        QCOMPARE(boxes.asked[0].icon, QMessageBox::Warning);
    }

    // The radio's memory is read and kept before anything is written; the steps show.
    void backupBeforeWritingKeepsTheRadiosMemory()
    {
        SetVerifyAfterWriting(false);
        SetBackUpBeforeWriting(true);
        const Bytes radioBefore =
            PlanImage(RadioModel::Norvik, {{1, "440.00000"}, {3, "441.00000"}});
        const Bytes plan = PlanImage(RadioModel::Norvik, {{2, "446.10000"}});
        QVERIFY(start(RadioModel::Norvik, plan));
        useRadio(radioBefore);
        MessageRecorder boxes;
        QStringList steps;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString step = m_frame->transfers()->progressDialog() &&
                                         m_frame->transfers()->progressDialog()->stageLabel()
                                     ? m_frame->transfers()->progressDialog()->stageLabel()->text()
                                     : QString();
            if (!step.isEmpty() && (steps.isEmpty() || steps.constLast() != step))
                steps << step;
        });
        watch.start(0);
        QCOMPARE(transfer(true), int(norvik::TransferOutcome::Completed));
        watch.stop();
        QVERIFY2(boxes.asked.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(steps, (QStringList{"Step: reading the radio's memory to back it up",
                                     "Step: writing to the radio"}));
        const auto kept = backupsOf(RadioModel::Norvik);
        QCOMPARE(kept.size(), std::size_t(1));
        QVERIFY(QFileInfo(QString::fromStdString(kept[0].path)).fileName().endsWith(".nvk"));
        QCOMPARE(fileBytes(QString::fromStdString(kept[0].path)), keptOf(profile(), radioBefore));
        QCOMPARE(kept[0].channelsInUse, 2);
        // And the radio holds the document now.
        const Bytes radio = m_radio->memory();
        QVERIFY(std::equal(radio.begin(), radio.begin() + 48, plan.begin()));
    }

    // A radio that cannot be read for the backup is not written, and the user is told so.
    void failedBackupReadLeavesTheRadioUnwritten_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("said");
        QTest::newRow("English")
            << 0
            << "The radio's memory could not be read for its backup, so the radio was not "
               "written.";
        QTest::newRow("Chinese") << 1 << qs("无法读取对讲机的数据进行备份，因此没有写入对讲机。");
    }

    void failedBackupReadLeavesTheRadioUnwritten()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, said);
        SetVerifyAfterWriting(true);
        SetBackUpBeforeWriting(true);
        const Bytes radioBefore = PlanImage(RadioModel::Norvik, {{1, "440.00000"}});
        QVERIFY(start(RadioModel::Norvik, PlanImage(RadioModel::Norvik, {{2, "446.10000"}}),
                      languageMode));
        useRadio(radioBefore, QStringLiteral("short-reply=2:4"));
        MessageRecorder boxes;
        QCOMPARE(transfer(true), int(norvik::TransferOutcome::Failed));
        // One box: the engine's words, and what they mean for the write.
        QCOMPARE(boxes.asked.size(), 1);
        const QString text = boxes.asked[0].text;
        QVERIFY2(text.startsWith(QString::fromStdString(norvik::MessageText(
                     norvik::MessageId::NotEnoughBytes, norvik::LangFromMode(languageMode)))),
                 qPrintable(text));
        QVERIFY2(text.endsWith(said), qPrintable(text));
        QCOMPARE(m_radio->completedWrites(), 0);
        QCOMPARE(m_radio->memory(), radioBefore);
        QVERIFY(backupsOf(RadioModel::Norvik).empty());
    }

    // Cancel works in every step; what it leaves is said.
    void cancelInAStep_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("written");
        QTest::newRow("backup") << 0 << "Step: reading the radio's memory to back it up"
                                << "Cancelled before writing: the radio is unchanged" << false;
        // The user stopped the check: no radio fault, the radio is written.
        QTest::newRow("verify")
            << 0 << "Step: reading the radio back to verify the write"
            << "You stopped the check read: the radio was written, but the write is not verified"
            << true;
        QTest::newRow("verify, Chinese")
            << 1 << qs("步骤：读回对讲机的数据以校验写入")
            << qs("您停止了校验读取：对讲机已写入，但写入未经校验") << true;
    }

    void cancelInAStep()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, step);
        QFETCH(QString, said);
        QFETCH(bool, written);
        SetVerifyAfterWriting(true);
        SetBackUpBeforeWriting(true);
        const Bytes radioBefore = PlanImage(RadioModel::Norvik, {{1, "440.00000"}});
        const Bytes plan = PlanImage(RadioModel::Norvik, {{2, "446.10000"}, {100, "450.0"}});
        QVERIFY(start(RadioModel::Norvik, plan, languageMode));
        useRadio(radioBefore);
        // The radio holds its reply to block 5 of the step's read (the backup read is opened by
        // the first program-mode request, the verify read by the third, after the write's), so
        // that Cancel comes while the step is under way.
        const std::size_t request = written ? 3 : 1;
        std::size_t opened = 0;
        norvik::test::RadioHold hold(
            *m_radio, [radio = m_radio.get(), request, opened](std::size_t count) mutable {
                if (!opened && radio->requests().size() == request)
                    opened = count;
                // After the request: the identification, its acknowledgement, five whole blocks
                // and the header of the sixth.
                return opened && count == opened + 3 + 5 * 5 + 4;
            });
        MessageRecorder boxes;
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_frame.get(), Qt::Key_W, Qt::ControlModifier);
        CProgressDlg *dialog = m_frame->transfers()->progressDialog();
        QVERIFY(dialog && dialog->isVisible());
        QSignalSpy finished(m_frame->transfers()->RadioLink(), &CRadioLink::finished);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            dialog->stageLabel()->text() == step && dialog->progressBar()->value() >= 5, 60000);
        QVERIFY(hold.waitUntilHeld());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(finished.wait(kTimeoutMs));
        hold.release();
        QCOMPARE(finished.constFirst().at(0).toInt(), int(norvik::TransferOutcome::Cancelled));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(boxes.texts(), QStringList{said});
        const Bytes radio = m_radio->memory();
        QCOMPARE(radio == radioBefore, !written);
        if (written)
            QVERIFY(
                std::equal(radio.begin(), radio.begin() + 8 * profile().blockCount, plan.begin()));
    }

    // --- reads keep backups ----------------------------------------------------------------

    void goodReadKeepsABackup()
    {
        const Bytes radioMemory = PlanImage(RadioModel::Norvik, {{1, "440.00000"}, {2, "441.0"}});
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik)));
        useRadio(radioMemory);
        MessageRecorder boxes;
        QCOMPARE(transfer(false), int(norvik::TransferOutcome::Completed));
        QVERIFY(boxes.asked.isEmpty());
        auto kept = backupsOf(RadioModel::Norvik);
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(fileBytes(QString::fromStdString(kept[0].path)), keptOf(profile(), radioMemory));
        // The device's name without /dev/, its other slashes as dashes ("pts-3").
        QCOMPARE(QString::fromStdString(kept[0].port),
                 QString::fromStdString(m_server->devicePath()).mid(5).replace('/', '-'));
        // The same memory again is not kept twice.
        QCOMPARE(transfer(false), int(norvik::TransferOutcome::Completed));
        QCOMPARE(backupsOf(RadioModel::Norvik).size(), std::size_t(1));
    }

    // --- File > Open Backup... -------------------------------------------------------------

    void openBackupListsAndOpens()
    {
        const Bytes older = PlanImage(RadioModel::Norvik, {{1, "440.00000"}, {2, "441.00000"}});
        const Bytes newer = PlanImage(RadioModel::Norvik, {{5, "450.00000"}});
        const auto now = std::chrono::system_clock::now();
        const std::string dir = m_dataHome->backupDir().toStdString();
        QVERIFY(!norvik::WriteBackup(dir, RadioModel::Norvik, "/dev/ttyUSB0", older,
                                     now - std::chrono::hours(30))
                     .error);
        QVERIFY(!norvik::WriteBackup(dir, RadioModel::Norvik, "/dev/ttyUSB1", newer,
                                     now - std::chrono::hours(1))
                     .error);
        // Another model's backup is not this program's.
        QVERIFY(!norvik::WriteBackup(dir, RadioModel::Nav, "/dev/ttyUSB0",
                                     norvik::FreshImageFor(RadioModel::Nav), now)
                     .error);
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik)));
        m_doc->SetModifiedFlag(false);

        QStringList dates, models, ports, channels;
        bool seen = false;
        WhenModal<CBackupDlg>(this, [&](CBackupDlg *dialog) {
            dates = column(dialog->list(), 0);
            models = column(dialog->list(), 1);
            ports = column(dialog->list(), 2);
            channels = column(dialog->list(), 3);
            seen = true;
            // The older one, with the keys.
            QTest::keyClick(dialog->list(), Qt::Key_Down);
            QTest::keyClick(dialog->list(), Qt::Key_Return);
        });
        QMenu *menu = openMenu(0, Qt::Key_F);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_B);
        QTRY_VERIFY(seen);
        QCOMPARE(models, (QStringList{"Norvik", "Norvik"}));
        QCOMPARE(ports, (QStringList{"ttyUSB1", "ttyUSB0"}));
        QCOMPARE(channels, (QStringList{"1", "2"}));
        QCOMPARE(dates[1],
                 QString::fromStdString(
                     norvik::BackupFileName(RadioModel::Norvik, now - std::chrono::hours(30), "x"))
                         .mid(7, 8)
                         .insert(4, '-')
                         .insert(7, '-') +
                     dates[1].mid(10));
        QVERIFY(dates[0] > dates[1]);

        // Opened as an untitled copy: the document holds it, Save asks for a name.
        const auto image = m_doc->ImageBytes();
        QCOMPARE(Bytes(image.begin(), image.end()), older);
        QCOMPARE(m_doc->GetPathName(), QString());
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(m_view->grid()->TextMatrix(2, 1), QStringLiteral("441.00000"));
        FileDialogRecorder files;
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_frame.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(files.asked.size(), 1);
        QCOMPARE(files.asked[0].kind, norvik::gui::FileDialogKind::Save);
    }

    void openBackupWithoutBackupsSaysWhere()
    {
        QVERIFY(start(RadioModel::Norvik, norvik::FreshImageFor(RadioModel::Norvik), 1));
        QString text;
        bool openEnabled = true;
        WhenModal<CBackupDlg>(this, [&](CBackupDlg *dialog) {
            text = dialog->findChild<QLabel *>(QStringLiteral("backupFolder"))->text();
            openEnabled = dialog->openButton()->isEnabled();
            QTest::keyClick(dialog->list(), Qt::Key_Escape);
        });
        m_frame->action(ID_FILE_OPEN_BACKUP)->trigger();
        QVERIFY2(text.startsWith(qs("还没有这种机型的备份")), qPrintable(text));
        QVERIFY(text.contains(m_dataHome->backupDir()));
        QVERIFY(!openEnabled);
    }

    // --- File > Compare With... ------------------------------------------------------------

    void compareWithNamesTheDifferingChannels_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("norvik") << int(RadioModel::Norvik) << 0
                                << QStringList{"Channel", "Item", "This document", "other.nvk"};
        QTest::newRow("norvik, Chinese")
            << int(RadioModel::Norvik) << 1
            << QStringList{qs("频道"), qs("项目"), qs("本文档"), "other.nvk"};
        QTest::newRow("nav") << int(RadioModel::Nav) << 0
                             << QStringList{"Channel", "Item", "This document", "other.nvn"};
    }

    void compareWithNamesTheDifferingChannels()
    {
        QFETCH(int, model);
        QFETCH(int, languageMode);
        QFETCH(QStringList, headers);
        const auto radioModel = RadioModel(model);
        const Bytes mine = PlanImage(radioModel, {{1, "440.00000"}, {3, "441.00000"}});
        const Bytes other =
            PlanImage(radioModel, {{1, "440.00000"}, {3, "441.50000"}, {7, "446.00000"}});
        const QString path = m_files.filePath(headers.last());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char *>(other.data()), qint64(other.size()));
        }
        QVERIFY(start(radioModel, mine, languageMode));
        // An edit still open in the grid is part of the document: channel 10.
        CMSFlexGrid *grid = m_view->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->CellRect(10, 1).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("450.125"));

        FileDialogRecorder files;
        files.answers.push_back(path);
        MessageRecorder boxes;
        QMenu *menu = openMenu(0, Qt::Key_F);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_M);
        QCOMPARE(files.asked.size(), 1);
        QTRY_VERIFY(compareWindow() && compareWindow()->isVisible());
        CCompareDlg *window = compareWindow();
        QTreeWidget *list = window->list();
        QStringList shown;
        for (int col = 0; col < list->columnCount(); ++col)
            shown << list->headerItem()->text(col);
        QCOMPARE(shown, headers);
        const QStringList channels = column(list, 0);
        QCOMPARE(QSet<QString>(channels.begin(), channels.end()), (QSet<QString>{"3", "7", "10"}));
        // In the grid's words: channel 3's frequencies as the grid shows them.
        const int row3 = channels.indexOf("3");
        QCOMPARE(list->topLevelItem(row3)->text(2), QStringLiteral("441.00000"));
        QCOMPARE(list->topLevelItem(row3)->text(3), QStringLiteral("441.50000"));
        QCOMPARE(list->topLevelItem(row3)->text(1),
                 languageMode ? qs("接收频率") : QStringLiteral("Rx Frequency"));
        // Channel 10 in the document, empty in the file.
        const int row10 = channels.indexOf("10");
        QCOMPARE(list->topLevelItem(row10)->text(2), QStringLiteral("450.12500"));
        QVERIFY(boxes.asked.isEmpty());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!compareWindow());
    }

    // --- Program > Changes Since Last Read... ------------------------------------------------

    void changesSinceLastRead()
    {
        QVERIFY(start(RadioModel::Norvik, PlanImage(RadioModel::Norvik, {{2, "446.10000"}})));
        MessageRecorder boxes;
        m_frame->action(ID_RADIO_CHANGES)->trigger();
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.startsWith("No memory of this radio model has been read"),
                 qPrintable(boxes.asked[0].text));
        QVERIFY(!compareWindow());

        // After a read: what the write will change against the radio's memory.
        useRadio(PlanImage(RadioModel::Norvik, {{1, "440.00000"}, {2, "446.10000"}}));
        m_doc->SetModifiedFlag(false);
        // The read fills the grid; then the user edits channel 2.
        QCOMPARE(transfer(false), int(norvik::TransferOutcome::Completed));
        CMSFlexGrid *grid = m_view->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->CellRect(2, 1).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("446.2"));
        QMenu *menu = openMenu(1, Qt::Key_P);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_C);
        QTRY_VERIFY(compareWindow() && compareWindow()->isVisible());
        QTreeWidget *list = compareWindow()->list();
        QCOMPARE(column(list, 0), QStringList{"2"});
        QCOMPARE(column(list, 2), QStringList{"446.10000"});
        QCOMPARE(column(list, 3), QStringList{"446.20000"});
        QVERIFY(list->headerItem()->text(2).startsWith("Radio ("));
        QTest::keyClick(compareWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!compareWindow());

        // The same from the write's progress dialog, before Start; a read does not offer it.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_frame.get(), Qt::Key_W, Qt::ControlModifier);
        CProgressDlg *dialog = m_frame->transfers()->progressDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(dialog->changesButton()->isVisible());
        // With the keys, from the dialog the user is in.
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog));
        dialog->changesButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->changesButton(), Qt::Key_Space);
        QTRY_VERIFY(compareWindow() && compareWindow()->isVisible());
        QCOMPARE(column(compareWindow()->list(), 3), QStringList{"446.20000"});
        // Over the progress dialog, so that closing it gives the keys back there and the
        // dialog cannot fall behind the main window.
        QCOMPARE(compareWindow()->parentWidget(), static_cast<QWidget *>(dialog));
        QTest::keyClick(compareWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!compareWindow());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_frame.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->changesButton()->isVisible());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(boxes.asked.size(), 1);
    }

    // --- the nav program -------------------------------------------------------------------

    // Backup, write and verify in norvik-nav: the backup is the nav radio's memory as an .nvn
    // file, and a faulty radio is named by channel.
    void navBacksUpAndVerifies()
    {
        SetVerifyAfterWriting(true);
        SetBackUpBeforeWriting(true);
        const Bytes radioBefore = PlanImage(RadioModel::Nav, {{1, "440.00000"}});
        const Bytes plan = PlanImage(RadioModel::Nav, {{3, "446.10000"}});
        QVERIFY(start(RadioModel::Nav, plan));
        // Byte 0x22 is channel 3's receive frequency.
        useRadio(radioBefore, QStringLiteral("bad-store=0x22"));
        MessageRecorder boxes;
        QCOMPARE(transfer(true), int(norvik::TransferOutcome::Failed));
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY2(boxes.asked[0].text.startsWith("Verify failed: the radio holds other bytes than "
                                                "were written at channel 3 (0x0022)"),
                 qPrintable(boxes.asked[0].text));
        const auto kept = backupsOf(RadioModel::Nav);
        QCOMPARE(kept.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(kept[0].path).endsWith(".nvn"));
        QCOMPARE(fileBytes(QString::fromStdString(kept[0].path)), keptOf(profile(), radioBefore));
        // Written: channel 3 is in the radio, but for the byte it stores wrongly.
        const Bytes radio = m_radio->memory();
        QVERIFY(std::equal(radio.begin(), radio.begin() + 0x22, plan.begin()));
        QCOMPARE(radio[0x22], std::uint8_t(~plan[0x22]));
    }
};

QTEST_MAIN(SafetyTest)
#include "SafetyTest.moc"

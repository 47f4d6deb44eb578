// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop programs as a Windows user meets them, run under Wine by scripts/test-windows (and
// on Linux, where the same cases check what stays as it is there): the settings in the user's
// profile with old settings carried over, a settings file that cannot be written told with its
// path, Qt's Chinese buttons wherever the installer puts Qt's translations, Print without a
// printer, the Port menu of the ports Windows names, help pages that speak of the system, and
// norvik-nav's data found in a copy of the program's folder.

#include "GuiRecorders.h"
#include "LanguageFiles.h"
#include "MainWindowFixture.h"
#include "NavWindow.h"
#include "ScratchDataHome.h"
#include "ScratchInstall.h"
#include "frame/AppGlobals.h"
#include "frame/CommandIds.h"
#include "frame/LanguageResources.h"
#include "frame/PrintController.h"
#include "frame/SettingsSave.h"
#include "frame/Startup.h"
#include "settings/IniFile.h"
#include "transfer/PortMenu.h"
#include "transfer/TransferController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

using norvik::test::readFile;
using norvik::test::writeFile;

class WindowsDesktopTest : public QObject, protected norvik::test::MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    std::unique_ptr<norvik::test::ScratchDataHome> m_dataHome;
    std::unique_ptr<CNavDoc> m_navDoc;
    std::unique_ptr<CNavFrame> m_navFrame;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());
        m_dataHome = std::make_unique<norvik::test::ScratchDataHome>();
    }

    void cleanup()
    {
        stop();
        norvik::test::StopNavWindow(m_navDoc, m_navFrame);
        ReleaseLanguageResources();
        g_IniFile.Free();
    }

    // An administrator's old settings file beside the program (C:\Program Files\Norvik) is read
    // once into the user's profile and never written; the profile's file wins from then on.
    void settingsLiveInTheUsersProfile()
    {
        const QString programDir = m_tmp.filePath(QStringLiteral("Program Files/Norvik"));
        const QString profile = m_tmp.filePath(QStringLiteral("profile/Norvik"));
        QVERIFY(QDir().mkpath(programDir));
        const QString program = QDir(programDir).filePath(QStringLiteral("norvik.exe"));
        const QString old = QDir(programDir).filePath(QStringLiteral("norvik.ini"));
        const QByteArray oldBytes("[MAIN]\nPORT=COM7\nLANGUAGE_FORCE=1\nLANGUAGE=Chinese\n");
        QVERIFY(writeFile(old, oldBytes));

        norvik::CIniFile ini(4);
        const StartupDecision first = StartupConfig(ini, program, QStringLiteral("en_US"),
                                                    QStringLiteral(NORVIK_TEST_DATA_DIR), profile);
#ifdef Q_OS_WIN
        const QString inProfile = QDir(profile).filePath(QStringLiteral("norvik.ini"));
        QCOMPARE(QDir::cleanPath(first.settingsPath), QDir::cleanPath(inProfile));
        QCOMPARE(first.choice.languageMode, 1); // the old choice carried over
        QCOMPARE(ini.GetString("MAIN", "PORT", ""), std::string("COM7"));
        ini.SetString("MAIN", "PORT", "COM3");
        ini.Save(false);
        QCOMPARE(readFile(old), oldBytes);
        QVERIFY(readFile(inProfile).contains("PORT=COM3"));
        ini.Free();

        // Read once: an old file changed later does not come over again.
        QVERIFY(writeFile(old, "[MAIN]\nPORT=COM8\n"));
        StartupConfig(ini, program, QStringLiteral("en_US"), QStringLiteral(NORVIK_TEST_DATA_DIR),
                      profile);
        QCOMPARE(ini.GetString("MAIN", "PORT", ""), std::string("COM3"));
        // The --version line names the profile's file, with backslashes.
        StartupOptions places;
        places.programPath = program;
        places.dataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
        places.configDir = profile;
        QString version;
        TerminalCommandFor(norvik::RadioModel::Norvik, {QStringLiteral("--version")},
                           QStringLiteral("en_US"), version, &places);
        QVERIFY2(
            version.contains(QStringLiteral("Settings: ") + QDir::toNativeSeparators(inProfile)),
            qPrintable(version));
#else
        // A program folder that can be written keeps its settings beside the program here.
        QCOMPARE(first.settingsPath, old);
        QVERIFY(!QFileInfo::exists(profile));
#endif
        ini.Free();
        // The carrying over itself, on every system: copied only while the new file is missing.
        const QString copy = m_tmp.filePath(QStringLiteral("carried/norvik.ini"));
        QVERIFY(CarryOverOldSettings(old, copy));
        QCOMPARE(readFile(copy), readFile(old));
        QVERIFY(writeFile(copy, "[MAIN]\n"));
        QVERIFY(!CarryOverOldSettings(old, copy));
        QCOMPARE(readFile(copy), QByteArray("[MAIN]\n"));
        QVERIFY(!CarryOverOldSettings(m_tmp.filePath(QStringLiteral("none.ini")),
                                      m_tmp.filePath(QStringLiteral("new.ini"))));
    }

    // A choice that cannot be written (the port, here) is said once, naming the file as the
    // system writes paths; in both languages.
    void unwritableSettingsFileIsToldWithItsPath_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << 0 << QStringLiteral("cannot be written");
        QTest::newRow("Chinese") << 1 << QStringLiteral("无法写入设置文件");
    }
    void unwritableSettingsFileIsToldWithItsPath()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, words);
        norvik::test::MessageRecorder messages;
        const QString path =
            m_tmp.filePath(QStringLiteral("unwritable-%1/norvik.ini").arg(languageMode));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(g_IniFile.Load(path.toStdString(), true, true, true, false));
        QVERIFY(start(languageMode, norvik::FreshImage()));
        // Something that is not a file now stands where the settings are kept.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        m_frame->transfers()->OnSelectPort(QStringLiteral("COM3"));
        QCOMPARE(messages.asked.size(), 1);
        const QString told = messages.asked[0].text;
        QVERIFY2(told.contains(words), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
#ifdef Q_OS_WIN
        QVERIFY2(!told.contains(QLatin1Char('/')), qPrintable(told));
#endif
        // Once: the next choice is not told again.
        m_frame->transfers()->OnSelectPort(QStringLiteral("COM4"));
        QCOMPARE(messages.asked.size(), 1);
    }

    // norvik-nav's data folder holds no Qt translations; Qt's Chinese button texts still come,
    // from beside the program (where the installer puts them) or Qt's own folder.
    void qtChineseButtonsForBothPrograms_data()
    {
        QTest::addColumn<QString>("dataDir");
        QTest::newRow("norvik") << QStringLiteral(NORVIK_TEST_DATA_DIR);
        QTest::newRow("norvik-nav") << QStringLiteral(NAV_TEST_DATA_DIR);
    }
    void qtChineseButtonsForBothPrograms()
    {
        QFETCH(QString, dataDir);
        QVERIFY(LoadLanguageResources(QStringLiteral("Chinese"), 1, dataDir));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Norvik"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const QString yes = box.button(QMessageBox::Yes)->text();
        const QString no = box.button(QMessageBox::No)->text();
        const QString cancel = box.button(QMessageBox::Cancel)->text();
        QVERIFY2(yes.startsWith(QStringLiteral("是")), qPrintable(yes));
        QVERIFY2(no.startsWith(QStringLiteral("否")), qPrintable(no));
        QVERIFY2(cancel.startsWith(QStringLiteral("取消")), qPrintable(cancel));
        QVERIFY(!norvik::gui::qtTranslationFolders(dataDir, QCoreApplication::applicationDirPath())
                     .isEmpty());
    }

    // Print with no printer installed says so and offers Print Preview or a PDF file, where the
    // system's print dialog would do nothing (Windows).
    void printWithoutAPrinter_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << 0 << QStringLiteral("There is no printer to print on.");
        QTest::newRow("Chinese") << 1 << QStringLiteral("没有可用的打印机。");
    }
    void printWithoutAPrinter()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, words);
        if (!NoPrinterForThePrintDialog())
            QSKIP("the print dialog can print here (a printer is installed, or it offers a PDF)");
        QVERIFY(start(languageMode, norvik::FreshImage()));
        norvik::test::MessageRecorder messages;
        norvik::test::FileDialogRecorder files;
        const QString pdf = m_tmp.filePath(QStringLiteral("report-%1.pdf").arg(languageMode));
        messages.answers = {QMessageBox::Save};
        files.answers = {pdf};
        m_frame->action(ID_FILE_PRINT)->trigger();
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.startsWith(words), qPrintable(messages.asked[0].text));
        QCOMPARE(messages.asked[0].buttons,
                 QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel);
        QCOMPARE(messages.asked[0].buttonTexts.size(), 2);
        QCOMPARE(files.asked.size(), 1);
        QVERIFY(readFile(pdf).startsWith("%PDF"));

        // Print Preview from the same box opens the preview.
        messages.answers = {QMessageBox::Yes};
        bool previewed = false;
        QTimer::singleShot(0, this, [&previewed] {
            QTRY_VERIFY(qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget()));
            previewed = true;
            QApplication::activeModalWidget()->close();
        });
        m_frame->action(ID_FILE_PRINT)->trigger();
        QVERIFY(previewed);
        QCOMPARE(messages.asked.size(), 2);

        // Cancel does nothing more.
        messages.answers = {QMessageBox::Cancel};
        m_frame->action(ID_FILE_PRINT)->trigger();
        QCOMPARE(messages.asked.size(), 3);
        QCOMPARE(files.asked.size(), 1);
    }

    // The Port menu on Windows lists the ports the system names, each with its device's name,
    // and offers the fixed COM1 to COM4 only when it names none. Elsewhere COM1 to COM4 stay.
    void portMenuListsThePortsTheSystemNames()
    {
        norvik::SerialPortInfo adapter;
        adapter.device = adapter.comName = "COM7";
        adapter.manufacturer = "wch.cn";
        adapter.product = "USB-SERIAL CH340";
        adapter.vendorId = "1a86";
        adapter.productId = "7523";
        const PortLister before =
            SetPortLister([adapter] { return std::vector<norvik::SerialPortInfo>{adapter}; });
        QVERIFY(start(0, norvik::FreshImage()));
        QMenu *portMenu = m_frame->menus().at(2);
        auto texts = [portMenu] {
            emit portMenu->aboutToShow();
            QStringList shown;
            for (QAction *action : portMenu->actions())
                if (action->isVisible() && !action->isSeparator())
                    shown << action->text();
            return shown;
        };
        const QStringList withAdapter = texts();
        QVERIFY2(withAdapter.contains(QStringLiteral("COM7 - wch.cn USB-SERIAL CH340 (1a86:7523)")),
                 qPrintable(withAdapter.join(QLatin1Char('|'))));
        const bool fixedShown = m_frame->action(ID_PORT_COM1)->isVisible();
#ifdef Q_OS_WIN
        QVERIFY(!fixedShown);
#else
        QVERIFY(fixedShown);
#endif
        SetPortLister([] { return std::vector<norvik::SerialPortInfo>{}; });
        texts();
        QVERIFY(m_frame->action(ID_PORT_COM1)->isVisible());
        QVERIFY(m_frame->action(ID_PORT_COM4)->isVisible());

        // The system's own list (under Wine: the ports scripts/test-windows registered): no
        // port named by its driver's kernel device ("COM5 - Serial4").
        SetPortLister(before);
        const QRegularExpression kernelName(QStringLiteral("Serial\\d"));
        for (const QString &text : texts())
            QVERIFY2(!text.contains(kernelName), qPrintable(text));
    }

    // A copy of the program's folder elsewhere takes norvik-nav's data along (share/norvik-nav
    // inside it), and the program finds it there, not norvik's files of the same names beside
    // it; an installation's <prefix>/share comes first.
    void copiedProgramFolderKeepsItsData()
    {
        const QString copy = m_tmp.filePath(QStringLiteral("copied"));
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/share/norvik-nav")));
        QVERIFY(writeFile(copy + QStringLiteral("/English.qm"), "norvik's"));
        QVERIFY(writeFile(copy + QStringLiteral("/share/norvik-nav/NAV_EN.html"), "<p>nav</p>"));
        const QString nav = copy + QStringLiteral("/norvik-nav");
        QCOMPARE(norvik::gui::programDataDirectory(nav, QStringLiteral("norvik-nav")),
                 QDir::cleanPath(copy + QStringLiteral("/share/norvik-nav")));
        QCOMPARE(norvik::gui::programDataDirectory(copy + QStringLiteral("/norvik"),
                                                   QStringLiteral("norvik")),
                 QDir::cleanPath(copy));
#ifndef Q_OS_WIN
        // Not an installation: the settings stay beside such a copy (on Windows this is the
        // installed layout, and the settings are in the profile anyway).
        QVERIFY(!norvik::gui::isInstalledProgram(nav, copy + QStringLiteral("/share/norvik-nav")));
        const QString prefix = m_tmp.filePath(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin/share/norvik-nav")));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/norvik-nav")));
        QCOMPARE(norvik::gui::programDataDirectory(prefix + QStringLiteral("/bin/norvik-nav"),
                                                   QStringLiteral("norvik-nav")),
                 QDir::cleanPath(prefix + QStringLiteral("/share/norvik-nav")));
#endif
        // The build's own norvik-nav finds its help pages beside itself, in share/norvik-nav.
        QVERIFY(QFileInfo::exists(QStringLiteral(NAV_TEST_DATA_DIR "/NAV_EN.html")));
        QCOMPARE(QDir::cleanPath(QStringLiteral(NAV_TEST_DATA_DIR "/../..")),
                 QDir::cleanPath(QStringLiteral(NORVIK_TEST_DATA_DIR)));
    }

    // The help pages speak of the system they run on: both programs, both languages.
    void helpPagesSpeakOfTheSystem_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("systemWords");
        const QString data = QStringLiteral(NORVIK_TEST_DATA_DIR);
        const QString nav = QStringLiteral(NAV_TEST_DATA_DIR);
#ifdef Q_OS_WIN
        const QString en = QStringLiteral("Device Manager");
        const QString zh = QStringLiteral("设备管理器");
#else
        const QString en = QStringLiteral("dialout");
        const QString zh = QStringLiteral("dialout");
#endif
        QTest::newRow("norvik English") << data + QStringLiteral("/TR4410_EN.html") << en;
        QTest::newRow("norvik Chinese") << data + QStringLiteral("/TR4410_CH.html") << zh;
        QTest::newRow("norvik-nav English") << nav + QStringLiteral("/NAV_EN.html") << en;
        QTest::newRow("norvik-nav Chinese") << nav + QStringLiteral("/NAV_CH.html") << zh;
    }
    void helpPagesSpeakOfTheSystem()
    {
        QFETCH(QString, page);
        QFETCH(QString, systemWords);
        const QString text = QString::fromUtf8(readFile(page));
        QVERIFY2(!text.isEmpty(), qPrintable(page));
        QVERIFY2(text.contains(systemWords), qPrintable(page));
        QVERIFY(!text.contains(QStringLiteral("<!--posix-->")));
        QVERIFY(!text.contains(QStringLiteral("<!--windows-->")));
#ifdef Q_OS_WIN
        for (const char *other : {"/dev/tty", "dialout", "~/.local", "Linux"})
            QVERIFY2(!text.contains(QLatin1String(other)), other);
        QVERIFY(text.contains(QStringLiteral("%LOCALAPPDATA%\\Norvik\\backups")));
#else
        QVERIFY(!text.contains(QStringLiteral("Device Manager")));
        QVERIFY(!text.contains(QStringLiteral("设备管理器")));
        QVERIFY(text.contains(QStringLiteral("~/.local/share/Norvik/backups")));
#endif
    }
};

QTEST_MAIN(WindowsDesktopTest)
#include "WindowsDesktopTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time language switch of the norvik program, driven as a user drives it: the View menu
// opened and its item clicked with the mouse, the confirmation answered through the message-box
// hook. The program is started with the same start-up function as the application tests, in a
// scratch installation holding the built language files, so the settings file and the next
// start can be checked too. Runs on the offscreen platform.

#include "CommandIds.h"
#include "GuiRecorders.h"
#include "MessageBox.h"
#include "NorvikColumns.h"
#include "ScratchInstall.h"
#include "app/ProgramApp.h"
#include "document/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "frame/PrintController.h"
#include "grid/CellTexts.h"
#include "grid/ChannelTable.h"
#include "grid/MSFlexGrid.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"
#include "settings/IniFile.h"
#include "sim/DemoPlan.h"
#include "view/ProgramView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <memory>

using norvik::gui::MessageRequest;

using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;
using norvik::test::readFile;
using norvik::test::writeFile;

namespace {

const QString kDataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
const QString kConfirmEn = QStringLiteral("Confirm change language");
const QString kConfirmZh = QStringLiteral(" 请确认是否修改语言");
const QString kLoadFailed = QStringLiteral("Load Dll Resources fail");

// Channels of the test image (columns 1 to 13). Row 1 is the channel every language check
// looks at; the others bring every other translated text, and texts that no language changes.
const QList<QPair<int, QStringList>> kFixtureRows = {
    {1,
     {"446.00625", "446.00625", "67.0", "D023N", "Wide", "Yes", "High", "DTMF", "ON", "Close",
      "Forward", "Off", "BASE"}},
    {2,
     {"439.12500", "431.52500", "OFF", "123.0", "Narrow", "No", "Low", "None", "OFF", "Carrier",
      "Reverse", "3", "RPT-A"}},
    {3,
     {"462.56250", "462.56250", "D023N", "D754I", "Wide", "No", "High", "CCIR", "ON", "QT/DQT",
      "Reverse", "8", "SEC"}},
    {4,
     {"440.00000", "440.00000", "OFF", "OFF", "Narrow", "Yes", "Low", "MSK", "OFF", "Close",
      "Forward", "Off", "MSK-1"}},
    {128,
     {"470.00000", "", "OFF", "OFF", "Wide", "Yes", "High", "None", "OFF", "Close", "Forward",
      "Off", "LAST"}},
};

QByteArray bytesOf(const norvik::RadioImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

// The test image; a cell can be given another text.
QByteArray fixtureBytes(int changedRow = 0, int changedCol = 0, const char *changedText = "")
{
    norvik::ChannelTable table;
    for (const auto &[row, cells] : kFixtureRows) {
        for (int col = 1; col <= 13; ++col)
            table.setText(row, col, cells[col - 1].toStdString());
    }
    if (changedRow > 0)
        table.setText(changedRow, changedCol, changedText);
    norvik::RadioImage image = norvik::FreshImage();
    // Manul Setting on its second entry, so that keeping the selection shows.
    norvik::GridToImage(table, {1, 1, {400, 480}}, image);
    return bytesOf(image);
}

QByteArray demoBytes()
{
    const std::vector<std::uint8_t> demo = norvik::DemoImage(norvik::RadioModel::Norvik);
    return QByteArray(reinterpret_cast<const char *>(demo.data()), int(demo.size()));
}

// A scratch installation with norvik.ini beside the program and a channel file in <tmp>.
struct Install : norvik::test::ScratchInstall
{
    QString channelFile = tmp.filePath(QStringLiteral("plan.nvk"));
    QString settingsFile = tmp.filePath(QStringLiteral("bin/norvik.ini"));

    bool removeData(const QString &name) const
    {
        return QFile::remove(QDir(dataDir).filePath(name));
    }

    QString setting(const char *key) const
    {
        norvik::CIniFile ini;
        if (!ini.Load(settingsFile.toStdString(), false, true, true, false))
            return QStringLiteral("<unreadable>");
        return QString::fromStdString(ini.GetString("MAIN", key, "<missing>"));
    }
};

// Qt's own word for a standard button, as a dialog built now shows it.
QString standardCancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Install> m_install;
    std::unique_ptr<CProgramApp> m_app;
    CMainFrame *m_frame = nullptr;
    CProgramView *m_view = nullptr;
    CMSFlexGrid *m_grid = nullptr;

    // Starts the program on the installation's channel file; a second call is the next start.
    bool start(const QString &locale = QStringLiteral("en_US"))
    {
        m_frame = nullptr;
        m_app.reset();
        m_app = std::make_unique<CProgramApp>(m_install->options(locale, {m_install->channelFile}));
        if (!m_app->InitInstance())
            return false;
        m_frame = m_app->mainFrame();
        m_view = m_frame->GetActiveView();
        m_grid = m_view->grid();
        m_frame->resize(1400, 900);
        return QTest::qWaitForWindowActive(m_frame);
    }

    bool install(const QByteArray &image, const QString &locale = QStringLiteral("en_US"))
    {
        m_install = std::make_unique<Install>();
        return writeFile(m_install->channelFile, image) && start(locale);
    }

    // Closes the program as the user does and lets the application object go.
    void exitProgram()
    {
        m_frame->close();
        m_frame = nullptr;
        m_app.reset();
    }

    // View menu, then its language item, with the mouse.
    void switchThroughMenu()
    {
        QMenuBar *bar = m_frame->menuBar();
        QMenu *viewMenu = m_frame->menus().at(3);
        const QPoint title = bar->actionGeometry(viewMenu->menuAction()).center();
        QTest::mouseMove(bar, title);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title);
        QTRY_VERIFY(viewMenu->isVisible());
        QAction *item = m_frame->action(ID_VIEW_SWITCH_LANGUAGE);
        QTest::mouseClick(viewMenu, Qt::LeftButton, Qt::NoModifier,
                          viewMenu->actionGeometry(item).center());
        QTRY_VERIFY(!viewMenu->isVisible());
        // The offscreen platform leaves the closed popup's activation behind; a desktop gives it
        // back to the main window.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
    }

    void clickCell(int row, int col)
    {
        m_grid->scrollTo(m_grid->model()->index(row - 1, col - 1));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_grid->CellRect(row, col).center());
    }

    QComboBox *list(int col) const
    {
        return qobject_cast<QComboBox *>(m_view->EditorForColumn(col));
    }

    QStringList entries(const QComboBox *box) const
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    QStringList cells() const
    {
        QStringList texts;
        for (int row = 1; row < norvik::kGridRows; ++row) {
            for (int col = 1; col < norvik::kGridCols; ++col)
                texts << m_grid->TextMatrix(row, col);
        }
        return texts;
    }

    QStringList columnCells(std::initializer_list<int> columns) const
    {
        QStringList texts;
        for (int row = 1; row < norvik::kGridRows; ++row) {
            for (int col : columns)
                texts << m_grid->TextMatrix(row, col);
        }
        return texts;
    }

    QStringList rowCells(int row, int first, int last) const
    {
        QStringList texts;
        for (int col = first; col <= last; ++col)
            texts << m_grid->TextMatrix(row, col);
        return texts;
    }

    QStringList headers() const
    {
        QStringList texts;
        for (int col = 0; col < norvik::kGridCols; ++col)
            texts << m_grid->TextMatrix(0, col);
        return texts;
    }

    static QStringList switchHeaders(norvik::Lang lang)
    {
        QStringList texts;
        for (const norvik::Field field : norvik::NorvikGrid().fields)
            texts << QString::fromStdString(norvik::HeaderText(field, lang, true));
        return texts;
    }

    QStringList barLabels() const
    {
        return {m_view->findChild<QGroupBox *>(QStringLiteral("typeSettingGroup"))->title(),
                m_view->findChild<QLabel *>(QStringLiteral("typeLabel"))->text(),
                m_view->findChild<QLabel *>(QStringLiteral("fieldLabel"))->text(),
                m_view->findChild<QLabel *>(QStringLiteral("manualLabel"))->text()};
    }

    // Every text of the frame: caption, menu titles and items, tips, status-bar panes.
    QStringList frameTexts() const
    {
        QStringList texts{m_frame->windowTitle()};
        for (QMenu *menu : m_frame->menus()) {
            texts << menu->title();
            for (QAction *a : menu->actions())
                texts << a->text() << a->toolTip() << a->statusTip();
        }
        for (const char *pane : {"messagePane", "capsPane", "numPane", "scrollPane"})
            texts << m_frame->findChild<QLabel *>(QLatin1String(pane))->text();
        return texts;
    }

    QString menuItem(int id) const { return m_frame->action(id)->text(); }
    QString pane(const char *name) const
    {
        return m_frame->findChild<QLabel *>(QLatin1String(name))->text();
    }

    bool saveWithKeys()
    {
        QTest::keyClick(m_frame, Qt::Key_S, Qt::ControlModifier);
        return !m_app->document()->IsModified();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_language"));
        QVERIFY2(QFileInfo::exists(QDir(kDataDir).filePath(QStringLiteral("Chinese.qm"))),
                 "build the norvik target first: the language files are missing");
    }

    void init() { QSettings().remove(QStringLiteral("Recent File List")); }

    void cleanup()
    {
        m_frame = nullptr;
        m_app.reset();
        m_install.reset();
    }

    void englishToChineseAndBack()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        const QStringList before = cells();
        QCOMPARE(rowCells(1, 5, 12),
                 (QStringList{"Wide", "Yes", "High", "DTMF", "ON", "Close", "Forward", "Off"}));
        QCOMPARE(menuItem(ID_VIEW_SWITCH_LANGUAGE), QStringLiteral("Switch to Chinese"));
        QCOMPARE(standardCancelText(), QStringLiteral("Cancel"));
        // The lists as a click left them: W/N of row 2 ("Narrow"), Manul Setting "NO".
        clickCell(2, norvik::kColWidth);
        QCOMPARE(list(norvik::kColWidth)->currentIndex(), 1);
        QCOMPARE(m_view->manualList()->currentIndex(), 1);

        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(messages.texts(), QStringList{kConfirmEn});
        QCOMPARE(messages.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(LanguageMode, 1);
        QCOMPARE(g_strLanguage, QStringLiteral("Chinese"));
        QVERIFY(g_hLanguageLib);

        QCOMPARE(rowCells(1, 5, 12),
                 (QStringList{"宽", "是", "高", "DTMF", "开", "关闭", "正向", "关"}));
        QCOMPARE(rowCells(2, 5, 12),
                 (QStringList{"窄", "否", "低", "无", "关", "载波", "反向", "3"}));
        QCOMPARE(rowCells(3, 5, 12),
                 (QStringList{"宽", "否", "高", "CCIR", "开", "QT/DQT", "反向", "8"}));
        QCOMPARE(rowCells(4, 8, 8), QStringList{"MSK"});
        QCOMPARE(headers(), switchHeaders(norvik::Lang::Chinese));
        QCOMPARE(barLabels(), (QStringList{"整机设置", "机型", "频段", "手动设置"}));
        // Menus, caption, status bar and Qt's own standard buttons.
        QCOMPARE(m_frame->menus().at(0)->title(), QStringLiteral("文件(&F)"));
        QCOMPARE(menuItem(ID_VIEW_SWITCH_LANGUAGE), QStringLiteral("切换到英文"));
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Norvik 写频软件"));
        QCOMPARE(pane("messagePane"), QStringLiteral("就绪"));
        QCOMPARE(pane("capsPane"), QStringLiteral("大写"));
        QCOMPARE(standardCancelText(), QStringLiteral("取消"));
        // The lists in Chinese, their choices kept.
        QCOMPARE(entries(m_view->manualList()), (QStringList{"是", "否"}));
        QCOMPARE(m_view->manualList()->currentIndex(), 1);
        for (int col = norvik::kColWidth; col <= norvik::kColScram; ++col) {
            QStringList expected;
            for (const std::string &entry : norvik::SwitchedEditorEntries(
                     norvik::NorvikGrid().field(col), norvik::Lang::Chinese))
                expected << QString::fromStdString(entry);
            QCOMPARE(entries(list(col)), expected);
        }
        QCOMPARE(list(norvik::kColWidth)->currentText(), QStringLiteral("窄"));
        QCOMPARE(list(norvik::kColRepeatInvert)->currentIndex(), -1);
        QCOMPARE(list(norvik::kColScram)->currentIndex(), -1);
        QVERIFY(!m_app->document()->IsModified());

        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(messages.texts(), (QStringList{kConfirmEn, kConfirmZh}));
        QCOMPARE(LanguageMode, 0);
        QCOMPARE(g_strLanguage, QStringLiteral("English"));
        QCOMPARE(cells(), before);
        QCOMPARE(headers(), switchHeaders(norvik::Lang::English));
        QCOMPARE(headers().mid(1, 2), (QStringList{"Receive(MHz)", "Transmit(MHz)"}));
        // The report prints the header row as the grid shows it.
        QStringList shown = headers();
        for (QString &header : shown)
            header = header.trimmed();
        QCOMPARE(CPrintController::FromDocument(*m_app->document()).headers, shown);
        QCOMPARE(barLabels(), (QStringList{"Type Setting", "TYPE", "Field", "Manul Setting"}));
        QCOMPARE(m_frame->menus().at(0)->title(), QStringLiteral("&File"));
        QCOMPARE(menuItem(ID_VIEW_SWITCH_LANGUAGE), QStringLiteral("Switch to Chinese"));
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Norvik"));
        QCOMPARE(pane("messagePane"), QStringLiteral("Ready"));
        QCOMPARE(standardCancelText(), QStringLiteral("Cancel"));
        QCOMPARE(entries(m_view->manualList()), (QStringList{"YES", "NO"}));
        QCOMPARE(list(norvik::kColWidth)->currentText(), QStringLiteral("Narrow"));
        QVERIFY(!m_app->document()->IsModified());
        QCOMPARE(messages.asked.size(), 2);
    }

    // Editors first needed after a switch carry the lists the switch gives and the value of the
    // cell they open over.
    void editorsFirstMadeAfterSwitch()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(LanguageMode, 1);
        QCOMPARE(int(m_grid->viewport()->children().size()), 0); // none made yet
        clickCell(2, norvik::kColWidth);
        QCOMPARE(list(norvik::kColWidth)->currentText(), QStringLiteral("窄"));
        QVERIFY(list(norvik::kColWidth)->isVisible());
        for (int col = norvik::kColWidth; col <= norvik::kColScram; ++col) {
            QStringList expected;
            for (const std::string &entry : norvik::SwitchedEditorEntries(
                     norvik::NorvikGrid().field(col), norvik::Lang::Chinese))
                expected << QString::fromStdString(entry);
            QCOMPARE(entries(list(col)), expected);
        }
        QCOMPARE(entries(m_view->manualList()), (QStringList{"是", "否"}));
    }

    // The switch reads a cell as text of its own column only; anything else stays.
    void onlyKnownTextsOfTheColumnChange_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("PTTID OFF") << int(norvik::kColPttId) << "OFF"
                                   << "关";
        QTest::newRow("Scram Off") << int(norvik::kColScram) << "Off"
                                   << "关";
        QTest::newRow("Scram OFF belongs to PTTID") << int(norvik::kColScram) << "OFF"
                                                    << "OFF";
        QTest::newRow("PTTID Off belongs to Scram") << int(norvik::kColPttId) << "Off"
                                                    << "Off";
        QTest::newRow("Scan Wide belongs to W/N") << int(norvik::kColScan) << "Wide"
                                                  << "Wide";
        QTest::newRow("letter case counts") << int(norvik::kColWidth) << "wide"
                                            << "wide";
        QTest::newRow("MSK") << int(norvik::kColOptSignal) << "MSK"
                             << "MSK";
        QTest::newRow("Scram number") << int(norvik::kColScram) << "5"
                                      << "5";
        QTest::newRow("empty") << int(norvik::kColPower) << ""
                               << "";
    }
    void onlyKnownTextsOfTheColumnChange()
    {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, chinese);
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        m_grid->SetTextMatrix(60, col, text);
        messages.answers = {QMessageBox::Yes, QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(m_grid->TextMatrix(60, col), chinese);
        switchThroughMenu();
        QCOMPARE(m_grid->TextMatrix(60, col), text);
    }

    // Frequencies, tones and names are never touched, and a save after any number of switches
    // stores the image a save before them stored.
    void valuesSurviveSwitches_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("locale");
        QTest::newRow("fixture, English") << fixtureBytes() << "en_US";
        QTest::newRow("demonstration plan, English") << demoBytes() << "en_US";
        QTest::newRow("demonstration plan, Chinese") << demoBytes() << "zh_CN";
    }
    void valuesSurviveSwitches()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, locale);
        MessageRecorder messages;
        QVERIFY(install(image, locale));
        QVERIFY(saveWithKeys());
        const QByteArray saved = readFile(m_install->channelFile);
        QCOMPARE(saved.size(), int(norvik::kImageSize));
        const QStringList fixed = columnCells({1, 2, 3, 4, 13});

        for (int i = 1; i <= 3; ++i) {
            messages.answers = {QMessageBox::Yes};
            switchThroughMenu();
            QCOMPARE(columnCells({1, 2, 3, 4, 13}), fixed);
            QVERIFY(!m_app->document()->IsModified());
            QVERIFY(QFile::remove(m_install->channelFile));
            QVERIFY(saveWithKeys());
            QCOMPARE(readFile(m_install->channelFile), saved);
        }
        QCOMPARE(messages.asked.size(), 3);
    }

    void answeringNoChangesNothing()
    {
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        QVERIFY(writeFile(m_install->settingsFile, "[MAIN]\nLANGUAGE_FORCE=0\nLANGUAGE=English\n"));
        QVERIFY(writeFile(m_install->channelFile, fixtureBytes()));
        QVERIFY(start());
        const QByteArray settings = readFile(m_install->settingsFile);
        const QStringList frame = frameTexts();
        const QStringList bar = barLabels();
        const QStringList heads = headers();
        const QStringList lists = entries(list(norvik::kColOptSignal));

        // An open edit is stored before the question, whatever the answer.
        clickCell(1, norvik::kColWidth);
        QTest::keyClick(list(norvik::kColWidth), Qt::Key_Down);
        QCOMPARE(list(norvik::kColWidth)->currentText(), QStringLiteral("Narrow"));
        messages.answers = {QMessageBox::No};
        switchThroughMenu();
        QCOMPARE(messages.texts(), QStringList{kConfirmEn});
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColWidth), QStringLiteral("Narrow"));
        QVERIFY(list(norvik::kColWidth)->isHidden());

        QCOMPARE(LanguageMode, 0);
        QCOMPARE(g_strLanguage, QStringLiteral("English"));
        QCOMPARE(frameTexts(), frame);
        QCOMPARE(barLabels(), bar);
        QCOMPARE(headers(), heads);
        QCOMPARE(entries(list(norvik::kColOptSignal)), lists);
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColScan), QStringLiteral("Yes"));
        QVERIFY(!g_IniFile.IsDirty());
        m_app->document()->SetModifiedFlag(false); // no question about saving at exit
        exitProgram();
        QCOMPARE(readFile(m_install->settingsFile), settings);
    }

    // The choice is forced for the next start, whatever the system language.
    void choiceKeptForNextStart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("forced"); // LANGUAGE with LANGUAGE_FORCE=1 before; "" none
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("English system to Chinese") << "en_US"
                                                   << ""
                                                   << "Chinese"
                                                   << "文件(&F)";
        QTest::newRow("Chinese system to English") << "zh_CN"
                                                   << ""
                                                   << "English"
                                                   << "&File";
        QTest::newRow("forced Chinese to English") << "en_US"
                                                   << "Chinese"
                                                   << "English"
                                                   << "&File";
        // A third language shows the Chinese texts and switches to English.
        QTest::newRow("third language to English") << "zh_CN"
                                                   << "Klingon"
                                                   << "English"
                                                   << "&File";
    }
    void choiceKeptForNextStart()
    {
        QFETCH(QString, locale);
        QFETCH(QString, forced);
        QFETCH(QString, expected);
        QFETCH(QString, fileMenu);
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        if (!forced.isEmpty()) {
            QVERIFY(writeFile(
                m_install->settingsFile,
                QStringLiteral("[MAIN]\nLANGUAGE_FORCE=1\nLANGUAGE=%1\n").arg(forced).toUtf8()));
            QVERIFY(
                m_install->copyData(QStringLiteral("Chinese.qm"), QStringLiteral("Klingon.qm")));
        }
        QVERIFY(writeFile(m_install->channelFile, fixtureBytes()));
        QVERIFY(start(locale));
        const bool toChinese = expected == QLatin1String("Chinese");
        QCOMPARE(LanguageMode != 0, !toChinese);

        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(messages.texts(), QStringList{toChinese ? kConfirmEn : kConfirmZh});
        QCOMPARE(g_strLanguage, expected);
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColWidth),
                 toChinese ? QStringLiteral("宽") : QStringLiteral("Wide"));
        // Already in the settings file while the window is open: a kill now keeps the choice.
        QCOMPARE(m_install->setting("LANGUAGE"), expected);
        QCOMPARE(m_install->setting("LANGUAGE_FORCE"), QStringLiteral("1"));
        exitProgram();

        QCOMPARE(m_install->setting("LANGUAGE"), expected);
        QCOMPARE(m_install->setting("LANGUAGE_FORCE"), QStringLiteral("1"));

        // The next start, on a system of the other language.
        QVERIFY(start(toChinese ? QStringLiteral("en_US") : QStringLiteral("zh_CN")));
        QCOMPARE(g_strLanguage, expected);
        QCOMPARE(LanguageMode != 0, toChinese);
        QCOMPARE(m_frame->menus().at(0)->title(), fileMenu);
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColWidth),
                 toChinese ? QStringLiteral("宽") : QStringLiteral("Wide"));
        QCOMPARE(messages.asked.size(), 1);
    }

    // A settings file that cannot be written would lose the choice at the next start: that is
    // said once, in the new language; the switch itself is made all the same.
    void choiceThatCannotBeKeptIsSaidOnce()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        // Something that is not a file now stands where the settings are kept.
        QFile::remove(m_install->settingsFile);
        QVERIFY(QDir().mkpath(m_install->settingsFile));

        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(LanguageMode, 1);
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColWidth), QStringLiteral("宽"));
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[0].text, kConfirmEn);
        const QString told = messages.asked[1].text;
        QVERIFY2(
            told.startsWith(QStringLiteral("语言已切换，但无法保留到下次启动：无法写入设置文件 ")),
            qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("norvik.ini")), qPrintable(told));
        QCOMPARE(messages.asked[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        // Once: the way back asks its question only.
        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(LanguageMode, 0);
        QCOMPARE(messages.asked.size(), 3);
        QCOMPARE(messages.asked[2].text, kConfirmZh);
    }

    // The new language's file is gone: the message in English, the view switched all the same,
    // the menus in the program's built-in English, no translator of a released file left; the
    // next start fails as any start without its language file does.
    void missingLanguageFile_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("newMode");
        QTest::newRow("to Chinese, Chinese.qm missing") << "en_US"
                                                        << "Chinese" << 1;
        QTest::newRow("to English, English.qm missing") << "zh_CN"
                                                        << "English" << 0;
    }
    void missingLanguageFile()
    {
        QFETCH(QString, locale);
        QFETCH(QString, missing);
        QFETCH(int, newMode);
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes(), locale));
        QVERIFY(m_install->removeData(missing + QLatin1String(".qm")));
        QVERIFY(saveWithKeys());
        const QByteArray saved = readFile(m_install->channelFile);

        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text, kLoadFailed);
        QCOMPARE(messages.asked[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(LanguageMode, newMode);
        QCOMPARE(g_strLanguage, missing);
        QVERIFY(g_hLanguageLib == nullptr);

        // Built-in English everywhere the language file would have spoken.
        QCOMPARE(m_frame->menus().at(0)->title(), QStringLiteral("&File"));
        QCOMPARE(menuItem(ID_VIEW_SWITCH_LANGUAGE), QStringLiteral("Switch to Chinese"));
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Norvik"));
        QCOMPARE(pane("messagePane"), QStringLiteral("Ready"));
        QCOMPARE(QCoreApplication::translate("CMainFrame", "&File"), QStringLiteral("&File"));
        QCOMPARE(standardCancelText(), QStringLiteral("Cancel"));

        // The view's own texts switched.
        const norvik::Lang lang = newMode ? norvik::Lang::Chinese : norvik::Lang::English;
        QCOMPARE(headers(), switchHeaders(lang));
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColWidth),
                 newMode ? QStringLiteral("宽") : QStringLiteral("Wide"));
        QCOMPARE(barLabels().at(0),
                 newMode ? QStringLiteral("整机设置") : QStringLiteral("Type Setting"));
        QVERIFY(!m_app->document()->IsModified());
        QVERIFY(QFile::remove(m_install->channelFile));
        QVERIFY(saveWithKeys());
        QCOMPARE(readFile(m_install->channelFile), saved);
        exitProgram();

        QCOMPARE(m_install->setting("LANGUAGE"), missing);
        QCOMPARE(m_install->setting("LANGUAGE_FORCE"), QStringLiteral("1"));
        QVERIFY(!start(locale));
        QCOMPARE(m_app->ExitCode(), CProgramApp::kExitLanguageMissing);
        QCOMPARE(messages.asked.size(), 3);
        QVERIFY2(messages.asked[2].text.contains(newMode ? QStringLiteral("无法加载语言资源")
                                                         : QStringLiteral("Cannot load")),
                 qPrintable(messages.asked[2].text));
    }

    // Messages chosen after the switch speak the new language: a frequency out of the band.
    void messagesFollowTheSwitch()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes(), QStringLiteral("zh_CN")));
        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        clickCell(1, norvik::kColRxFreq);
        QWidget *editor = m_view->EditorForColumn(norvik::kColRxFreq);
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("500"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(messages.texts(), (QStringList{kConfirmZh, QStringLiteral("Out Of Range")}));
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColRxFreq), QStringLiteral("446.00625"));
    }

    // A help window that was closed comes back in the new language, page and buttons.
    void helpWindowFollowsTheSwitch()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        QTest::keyClick(m_frame, Qt::Key_F1);
        QVERIFY(m_frame->helpWindow() && m_frame->helpWindow()->isVisible());
        QCOMPARE(QFileInfo(m_frame->helpWindow()->currentPage()).fileName(),
                 QStringLiteral("TR4410_EN.html"));
        m_frame->helpWindow()->close();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));

        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QTest::keyClick(m_frame, Qt::Key_F1);
        QVERIFY(m_frame->helpWindow() && m_frame->helpWindow()->isVisible());
        QCOMPARE(QFileInfo(m_frame->helpWindow()->currentPage()).fileName(),
                 QStringLiteral("TR4410_CH.html"));
        QStringList tips;
        for (QToolButton *button : m_frame->helpWindow()->findChildren<QToolButton *>())
            tips << button->toolTip();
        QVERIFY2(tips.contains(QStringLiteral("后退")), qPrintable(tips.join(QLatin1Char(','))));
        QCOMPARE(messages.asked.size(), 1);
    }

    // A help window left open across the switch takes the new language's button tips.
    void helpWindowLeftOpenFollowsTheSwitch()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        QTest::keyClick(m_frame, Qt::Key_F1);
        QVERIFY(m_frame->helpWindow() && m_frame->helpWindow()->isVisible());
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QVERIFY(m_frame->helpWindow()->isVisible());
        // The language change reaches open windows as a posted event.
        auto tips = [this] {
            QStringList texts;
            for (QToolButton *button : m_frame->helpWindow()->findChildren<QToolButton *>())
                texts << button->toolTip();
            return texts;
        };
        QTRY_VERIFY2(tips().contains(QStringLiteral("后退")),
                     qPrintable(tips().join(QLatin1Char(','))));
    }

    // After a switch the Opt Signal list names MSK's code "MDC1200", in either language; a cell
    // set to it is stored with MSK's code, and a click on an MSK cell keeps that value.
    void optSignalAfterSwitch()
    {
        MessageRecorder messages;
        QVERIFY(install(fixtureBytes()));
        QCOMPARE(entries(list(norvik::kColOptSignal)),
                 (QStringList{"None", "MSK", "DTMF", "CCIR"}));
        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(entries(list(norvik::kColOptSignal)),
                 (QStringList{"无", "MDC1200", "DTMF", "CCIR"}));
        messages.answers = {QMessageBox::Yes};
        switchThroughMenu();
        QCOMPARE(entries(list(norvik::kColOptSignal)),
                 (QStringList{"None", "MDC1200", "DTMF", "CCIR"}));

        // Row 2 ("None") set to MDC1200 with the list; row 4 (MSK) clicked and left.
        clickCell(2, norvik::kColOptSignal);
        QComboBox *box = list(norvik::kColOptSignal);
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("None"));
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QStringLiteral("MDC1200"));
        clickCell(4, norvik::kColOptSignal);
        QCOMPARE(m_grid->TextMatrix(2, norvik::kColOptSignal), QStringLiteral("MDC1200"));
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("MDC1200"));
        clickCell(1, norvik::kColName);
        QVERIFY(box->isHidden());

        // Both stored with MSK's code, 0 in the low nibble of the record's byte 12.
        QVERIFY(saveWithKeys());
        const QByteArray saved = readFile(m_install->channelFile);
        for (int channel : {2, 4})
            QCOMPARE(saved.at(16 * (channel - 1) + int(norvik::kOffOptSignalScram)) & 0x0F, 0);
        QCOMPARE(saved, fixtureBytes(2, norvik::kColOptSignal, "MSK"));
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"

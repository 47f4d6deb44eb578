// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik program from start-up to its main window and document: language choice, language
// files, the settings file, the command table, help, and the channel file with its questions
// about unsaved changes. Runs on the offscreen platform; message boxes and file dialogs are
// answered by hooks.

#include "CommandIds.h"
#include "GuiRecorders.h"
#include "MessageBox.h"
#include "ScratchInstall.h"
#include "app/ProgramApp.h"
#include "document/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "frame/Startup.h"
#include "grid/ChannelTable.h"
#include "image/RadioImage.h"
#include "image/ToneTable.h"
#include "settings/IniFile.h"
#include "text/ProgramVersion.h"
#include "transfer/PortMenu.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferController.h"
#include "view/ProgramView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QXmlStreamReader>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <random>

using norvik::gui::FileDialogRequest;
using norvik::gui::MessageRequest;

using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;
using norvik::test::readFile;
using norvik::test::writeFile;

namespace {

// Holds the language files that initTestCase() looks for and also the built norvik executable that
// terminalCommands() starts, so a build that moves either of them must change NORVIK_TEST_DATA_DIR
// with it.
const QString kDataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);

// Gives a whole image that depends on the seed alone. Tests can therefore write pattern(8) to a
// file and later compare with a fresh pattern(8) instead of keeping a copy, and they use different
// seeds where two images must not be confused.
QByteArray pattern(int seed)
{
    // The term i >> 8 shifts the sequence by one in each block of 256 bytes; without it the blocks
    // would all be alike, and data read from a wrong block could pass. Byte 300 of pattern(3), for
    // instance, is first set to (2100 + 39 + 1) & 0xFF = 0x5C.
    QByteArray bytes(int(norvik::kImageSize), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    // Channels a radio can hold (frequencies of 446 MHz, no tones), so the file opens without
    // the warning about damaged channels; every other byte as the pattern gives it.
    for (int c = 0; c < norvik::kChannelCount; ++c) {
        // Channel records lie one after another from the start of the image, 16 bytes each, so
        // channel 2 begins at byte 32. The cast to unsigned bytes matters because the values
        // written below reach 0xFF.
        auto *record = reinterpret_cast<std::uint8_t *>(bytes.data()) + 16 * c;
        // Frequencies are counted in units of 10 Hz: 44600000 is 446 MHz and each step of 625 is
        // 6.25 kHz. Channel 1 of pattern(3) gets 44600000 + 625 * 4 = 44602500, that is 446.025
        // MHz. Adding the seed makes the channel part differ between seeds too.
        const std::uint32_t tenHz = 44600000 + 625 * std::uint32_t(c + seed);
        for (int i = 0; i < 4; ++i) {
            // Takes the decimal digits two at a time, lowest pair first, by dividing by 1, 100,
            // 10000 and 1000000. 44602500 gives the pairs 0, 25, 60 and 44, so the highest pair
            // ends up in byte 3 of the record.
            const std::uint32_t pair = (tenHz / std::uint32_t(std::pow(100, i))) % 100;
            // Packs the two digits as BCD, one to each half byte: 25 becomes 2 * 16 + 5 = 0x25.
            // The same value goes into both four-byte frequencies of the record, so 446.025 MHz is
            // stored twice as 00 25 60 44.
            record[i] = record[4 + i] = std::uint8_t((pair / 10) * 16 + pair % 10);
        }
        // Covers bytes 8 to 11 of the record. Bytes 12 to 15 keep what the first loop gave them,
        // so they still vary with seed and channel.
        std::fill(record + 8, record + 12, 0xFF);
    }
    return bytes;
}

// Copies the image into an array of its own, zero bytes included because the length is given. The
// result stays as it was when the document's image changes later, and QCOMPARE can set it against
// the bytes of a file.
QByteArray imageBytes(const norvik::RadioImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

// The count comes from the image, so the array must hold at least image.size() bytes; a shorter
// one would be read past its end. This changes the image alone: tests that save afterwards first
// call the view's ImageToGrid(), because saving takes the cells from the grid.
void setImage(norvik::RadioImage &image, const QByteArray &bytes)
{
    std::copy_n(bytes.constData(), image.size(), reinterpret_cast<char *>(image.data()));
}

// What saving stores for an image shown in the grid: the cells and the type-setting bar go back
// into the image through the core's GridToImage.
QByteArray storedFromGrid(const QByteArray &bytes)
{
    // The expected bytes of a save are worked out by the same conversion there and back, not taken
    // from the input, because pattern() also fills fields that the grid may write back in another
    // form.
    norvik::RadioImage image{};
    setImage(image, bytes);
    norvik::ChannelTable table;
    norvik::ImageToGrid(image, table, currentLang());
    // The image is both source and target here. The type bar is taken from it before GridToImage()
    // starts, and bytes that the grid does not cover stay as setImage() put them, which is what
    // saveOpenRoundTrip() checks for the range from 0xC68.
    norvik::GridToImage(table, norvik::TypeBarFromImage(image), image);
    return imageBytes(image);
}

// A scratch installation with its settings file, <tmp>/bin/norvik.ini, written as a test needs.
struct Install : norvik::test::ScratchInstall
{
    using ScratchInstall::ScratchInstall;

    // Writes the file the program looks for beside its executable, so it has to run before the
    // InitInstance() that is to read it. Both values go in just as given, which lets the tests try
    // odd ones such as "1x" or "../data/English".
    void writeSettings(const QString &force, const QString &language) const
    {
        writeFile(tmp.filePath(QStringLiteral("bin/norvik.ini")),
                  QStringLiteral("[MAIN]\nLANGUAGE_FORCE=%1\nLANGUAGE=%2\n")
                      .arg(force, language)
                      .toUtf8());
    }

    // Turns a name relative to the scratch folder into a full path. It creates nothing, so a test
    // can also use it to name a file or folder that must not exist.
    QString file(const QString &name) const { return tmp.filePath(name); }
};

// Renders a menu as text that menuStructure() can compare in one step: "-" for a separator,
// "text|id" for a plain command, and "text<tab>key|id" for one with a shortcut, such as "&New", a
// tab, "Ctrl+N|57600". Hidden actions are left out, so the list is what a user would see.
QStringList menuEntries(QMenu *menu)
{
    QStringList entries;
    // PortableText, used below for the keys, spells them the same in every locale, so the Chinese
    // rows can expect "Ctrl+N" as well.
    for (QAction *a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator())
            entries << QStringLiteral("-");
        else if (a->shortcut().isEmpty())
            entries << QStringLiteral("%1|%2").arg(a->text()).arg(a->data().toInt());
        else // the key the menu shows beside the text, as it is typed
            entries << QStringLiteral("%1\t%2|%3")
                           .arg(a->text(), a->shortcut().toString(QKeySequence::PortableText))
                           .arg(a->data().toInt());
    }
    return entries;
}

} // namespace

// Each private slot is a test, and Qt Test runs name() once for every row that name_data() adds,
// with init() before and cleanup() after each row. Most tests make a MessageRecorder first, then
// start a program in a scratch installation and drive it through its actions. A failed QVERIFY or
// QCOMPARE returns from the function it stands in, so whatever must be undone belongs in cleanup()
// or in a destructor.
class AppTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_app so that it is destroyed after it: the program may still write its
    // settings file while it ends, and the folder for that file belongs to the installation.
    std::unique_ptr<Install> m_install;
    // The system's data folders with the programs' file types in front, as an installed package
    // leaves them.
    QTemporaryDir m_mimeData;
    // Empty between tests. A test that needs a second start resets it and builds a new program on
    // the same m_install, which keeps the files of the first run.
    std::unique_ptr<CProgramApp> m_app;

    // Starts the program in English (or the given locale) with a fresh document.
    CMainFrame *start(const QString &locale = QStringLiteral("en_US"),
                      const QStringList &arguments = {})
    {
        // Each call makes a new installation, so nothing written by an earlier start is found. A
        // test that needs prepared files or a second start therefore builds m_install and m_app
        // itself. The result is null when InitInstance() refuses, which callers check before they
        // use the frame.
        m_install = std::make_unique<Install>();
        m_app = std::make_unique<CProgramApp>(m_install->options(locale, arguments));
        if (!m_app->InitInstance())
            return nullptr;
        return m_app->mainFrame();
    }
    // Reads through m_app, so it may be called only once a test has made the program. The pointer
    // belongs to that program and ends with it.
    CProgramDoc *doc() const { return m_app->document(); }

private slots:
    // Runs once before all tests and sets what they share for the whole process: test locations
    // for the standard paths, the names QSettings goes by, the file types and the list of serial
    // ports.
    void initTestCase()
    {
        // Moves the writable standard locations to test folders, so that a run does not touch the
        // settings and data of the user who starts it.
        QStandardPaths::setTestModeEnabled(true);
        // A QSettings object made without arguments, as in init(), finds its store by the
        // organization and application names, so both must be set before the first test.
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_app"));
        QVERIFY2(QFileInfo::exists(QDir(kDataDir).filePath(QStringLiteral("English.qm"))),
                 "build the norvik target first: the language files are missing");
        // Whether or not the package is installed here, the file types are known as they are
        // where it is (a folder without a cache is read from its packages).
        const QDir mime(m_mimeData.path());
        // QFile::copy() does not create folders, so the path has to exist before the file types
        // are copied into it.
        QVERIFY(mime.mkpath(QStringLiteral("mime/packages")));
        QVERIFY(QFile::copy(QDir(QStringLiteral(NORVIK_TEST_I18N_DIR))
                                .filePath(QStringLiteral("../norvik-mime.xml")),
                            mime.filePath(QStringLiteral("mime/packages/norvik-mime.xml"))));
        // The old value is read before it is replaced, and the system's folders stay in the list
        // behind the test's own. If the variable was unset or empty, the two default folders are
        // spelled out, because setting it to the test folder alone would hide every file type of
        // the system.
        const QByteArray system = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_mimeData.path()) + ':' +
                                     (system.isEmpty() ? "/usr/local/share:/usr/share" : system));
        // A machine with COM1 (it has its own item already), whatever this one has; the cases of
        // a machine without any serial port say so.
        SetPortLister([] {
            norvik::SerialPortInfo com1;
            com1.device = "/dev/ttyS0";
            com1.comName = "COM1";
            return std::vector<norvik::SerialPortInfo>{com1};
        });
    }

    // The default QSettings store is not part of the scratch installation and would outlive a
    // test. Clearing the group before each row keeps files opened by an earlier one out of its
    // list.
    void init() { QSettings().remove(QStringLiteral("Recent File List")); }

    // Runs after a failed test as well. The program goes first, while the folder it may still
    // write to exists; resetting a pointer that a test never filled does nothing.
    void cleanup()
    {
        m_app.reset();
        m_install.reset();
    }

    // The rows fix how the name is built: take what follows the last separator, drop trailing
    // blanks and the last extension, and add ".ini". So "/opt/my.radio.bin" gives "my.radio.ini",
    // and nothing but the last dot counts.
    void settingsFileName_data()
    {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no dot") << "/opt/norvik/bin/norvik"
                                << "norvik.ini";
        QTest::newRow("the sibling program") << "/opt/norvik/bin/norvik-nav"
                                             << "norvik-nav.ini";
        // The extension must be looked for in the file name alone. Cutting the whole path at its
        // last dot would leave "/opt/radio" here and so name the file after the folder.
        QTest::newRow("dot in the directory only") << "/opt/radio.tools/norvik"
                                                   << "norvik.ini";
        QTest::newRow("extension") << "/opt/norvik/norvik.exe"
                                   << "norvik.ini";
        // A path with a drive letter and forward slashes, as Qt writes Windows paths, has to work
        // on every platform the test runs on.
        QTest::newRow("Windows program") << "C:/Program Files/Norvik/norvik.exe"
                                         << "norvik.ini";
        QTest::newRow("two dots") << "/opt/my.radio.bin"
                                  << "my.radio.ini";
        QTest::newRow("trailing blanks") << "/opt/norvik.exe  \t"
                                         << "norvik.ini";
        QTest::newRow("bare name") << "norvik"
                                   << "norvik.ini";
        // With nothing after the last separator there is no name to build on, and the fixed name
        // MAIN takes its place.
        QTest::newRow("no file name") << "/opt/norvik/"
                                      << "MAIN.ini";
    }
    void settingsFileName()
    {
        QFETCH(QString, programPath);
        QFETCH(QString, expected);
        QCOMPARE(SettingsFileName(programPath), expected);
    }

    // The rows describe a lenient reader: skip leading blanks, accept one sign, take digits up to
    // the first other character, and give 0 when there are none. Hence "1x" is 1 while "x1" is 0.
    // startupLanguage() shows the effect, where LANGUAGE_FORCE=1x forces the language as 1 does.
    void decimalPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("1") << "1" << 1LL;
        QTest::newRow("01") << "01" << 1LL;
        QTest::newRow("1x") << "1x" << 1LL;
        QTest::newRow("1 and a blank") << "1 " << 1LL;
        QTest::newRow("leading blank") << " 1" << 1LL;
        QTest::newRow("plus") << "+1" << 1LL;
        QTest::newRow("minus") << "-1" << -1LL;
        QTest::newRow("0") << "0" << 0LL;
        QTest::newRow("2") << "2" << 2LL;
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("yes") << "yes" << 0LL;
        QTest::newRow("x1") << "x1" << 0LL;
        // A number that wraps to 1 in 32 or 64 bits must not force the language.
        QTest::newRow("2^32+1") << "4294967297" << 4294967297LL;
        // The text is 2^64 + 1, which would come out as 1 if the sum wrapped in 64 bits. The
        // reader has to stop at the largest value instead.
        QTest::newRow("huge") << "18446744073709551617" << qlonglong(LLONG_MAX);
    }
    void decimalPrefix()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, expected);
        QCOMPARE(DecimalPrefix(text), expected);
    }

    // The rows pin one rule: LANGUAGE counts when LANGUAGE_FORCE reads as exactly 1, and otherwise
    // the system's locale decides, with Chinese for any zh locale and English for the rest. The
    // rows with 0, 2 or "yes" name Chinese on an English system, so a value wrongly taken as 1
    // would show at once.
    void startupLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("force");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("extraFile"); // copy of English.qm under this name
        QTest::addColumn<bool>("chinese");      // LanguageMode non-zero
        QTest::addColumn<QString>("expectedLanguage");
        QTest::addColumn<QString>("fileMenu"); // as the loaded language file gives it

        const QString en = QStringLiteral("&File");
        const QString zh = QStringLiteral("文件(&F)");
        QTest::newRow("system Chinese (China)") << "zh_CN"
                                                << ""
                                                << ""
                                                << "" << true << "Chinese" << zh;
        QTest::newRow("system Chinese (Taiwan)") << "zh_TW"
                                                 << ""
                                                 << ""
                                                 << "" << true << "Chinese" << zh;
        QTest::newRow("system Chinese (Hong Kong)") << "zh_HK"
                                                    << ""
                                                    << ""
                                                    << "" << true << "Chinese" << zh;
        QTest::newRow("system English") << "en_US"
                                        << ""
                                        << ""
                                        << "" << false << "English" << en;
        QTest::newRow("system German") << "de_DE"
                                       << ""
                                       << ""
                                       << "" << false << "English" << en;
        QTest::newRow("system C") << "C"
                                  << ""
                                  << ""
                                  << "" << false << "English" << en;
        QTest::newRow("force 1") << "en_US"
                                 << "1"
                                 << "Chinese"
                                 << "" << true << "Chinese" << zh;
        QTest::newRow("force 01") << "en_US"
                                  << "01"
                                  << "Chinese"
                                  << "" << true << "Chinese" << zh;
        QTest::newRow("force 1x") << "en_US"
                                  << "1x"
                                  << "Chinese"
                                  << "" << true << "Chinese" << zh;
        QTest::newRow("force 0") << "en_US"
                                 << "0"
                                 << "Chinese"
                                 << "" << false << "English" << en;
        QTest::newRow("force 2") << "en_US"
                                 << "2"
                                 << "Chinese"
                                 << "" << false << "English" << en;
        // LANGUAGE is given, so the settings file is written, with nothing after LANGUAGE_FORCE=.
        // That is another case than the system rows above, which start without a settings file.
        QTest::newRow("force empty") << "en_US"
                                     << ""
                                     << "Chinese"
                                     << "" << false << "English" << en;
        QTest::newRow("force yes") << "en_US"
                                   << "yes"
                                   << "Chinese"
                                   << "" << false << "English" << en;
        QTest::newRow("force wraps to 1") << "en_US"
                                          << "4294967297"
                                          << "Chinese"
                                          << "" << false << "English" << en;
        QTest::newRow("force English on Chinese") << "zh_CN"
                                                  << "1"
                                                  << "English"
                                                  << "" << false << "English" << en;
        // The extra file gives the lower-case name an exact match, so the file loaded is
        // english.qm and not English.qm. LanguageMode must still be 0, since the name counts as
        // English in any case.
        QTest::newRow("force english in lower case") << "zh_CN"
                                                     << "1"
                                                     << "english"
                                                     << "english.qm" << false << "english" << en;
        // Any forced name other than English makes LanguageMode non-zero. The texts the program
        // picks itself are then Chinese, while the menus come from Deutsch.qm, which is a copy of
        // English.qm here and so gives "&File".
        QTest::newRow("force a third language") << "en_US"
                                                << "1"
                                                << "Deutsch"
                                                << "Deutsch.qm" << true << "Deutsch" << en;
    }
    void startupLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, force);
        QFETCH(QString, language);
        QFETCH(QString, extraFile);
        QFETCH(bool, chinese);
        QFETCH(QString, expectedLanguage);
        QFETCH(QString, fileMenu);

        // Made before the program so that a message box during start-up is recorded instead of
        // waiting for a user; the check after InitInstance() then proves that none was shown.
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        // When neither value is given no file is written at all, and the system rows test a real
        // first start.
        if (!force.isEmpty() || !language.isEmpty())
            m_install->writeSettings(force, language);
        if (!extraFile.isEmpty())
            QVERIFY(m_install->copyData(QStringLiteral("English.qm"), extraFile));
        m_app = std::make_unique<CProgramApp>(m_install->options(locale));
        QVERIFY(m_app->InitInstance());
        QVERIFY(messages.asked.isEmpty());

        // Three results of one decision are checked apart: the mode, the name kept in
        // g_strLanguage and the file chosen. The menu title after them shows that the file was
        // loaded and not just picked.
        QCOMPARE(LanguageMode != 0, chinese);
        QCOMPARE(g_strLanguage, expectedLanguage);
        QCOMPARE(QFileInfo(m_app->decision().languageFile).fileName(),
                 expectedLanguage + QStringLiteral(".qm"));
        QCOMPARE(m_app->mainFrame()->menus().at(0)->title(), fileMenu);
        // Texts the program picks itself follow LanguageMode, whatever the file.
        QCOMPARE(pick({"Yes", "是"}), chinese ? QStringLiteral("是") : QStringLiteral("Yes"));
        // The list of tones must not depend on the language, so every row expects the same number
        // of entries and the same first one.
        QCOMPARE(norvik::ToneTexts().size(), std::size_t(261));
        QCOMPARE(norvik::ToneTexts().front(), std::string("OFF"));
    }

    // A language named in the settings file finds its file whatever the letter case, as the
    // file system the settings files come from does; only the data directory is searched.
    void languageNameInAnyCase_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("file"); // empty: start-up stops with its message
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("english on a Chinese system") << "zh_CN"
                                                     << "english" << false << "English.qm"
                                                     << "&File";
        QTest::newRow("CHINESE on an English system") << "en_US"
                                                      << "CHINESE" << true << "Chinese.qm"
                                                      << "文件(&F)";
        // The row expects a refusal, so the test returns after checking the message and the exit
        // code. Its values for chinese and fileMenu are never compared.
        QTest::newRow("a path is still no language") << "en_US"
                                                     << "../data/english" << true << ""
                                                     << "";
    }
    void languageNameInAnyCase()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(bool, chinese);
        QFETCH(QString, file);
        QFETCH(QString, fileMenu);
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        m_install->writeSettings(QStringLiteral("1"), language);
        m_app = std::make_unique<CProgramApp>(m_install->options(locale));
        // One comparison covers both kinds of row: start-up must succeed exactly when the row
        // names a file.
        QCOMPARE(m_app->InitInstance(), !file.isEmpty());
        if (file.isEmpty()) {
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(m_app->ExitCode(), CProgramApp::kExitLanguageMissing);
            return;
        }
        QVERIFY(messages.asked.isEmpty());
        QCOMPARE(LanguageMode != 0, chinese);
        // g_strLanguage keeps the spelling of the settings file, "CHINESE" for example, while the
        // path compared next has the spelling found on the disk, Chinese.qm.
        QCOMPARE(g_strLanguage, language);
        QCOMPARE(QFileInfo(m_app->decision().languageFile).fileName(), file);
        QCOMPARE(m_app->mainFrame()->menus().at(0)->title(), fileMenu);
    }

    // Besides the refusal itself, the rows check which language the message is in. The language
    // files cannot supply it, since their absence is the very thing being reported.
    void missingLanguageFile_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("force");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("removeFile");
        QTest::addColumn<QString>("words"); // part of the failure message

        const QString en = QStringLiteral("Cannot load the language resources");
        const QString zh = QStringLiteral("无法加载语言资源");
        QTest::newRow("Chinese system, no Chinese.qm") << "zh_CN"
                                                       << ""
                                                       << ""
                                                       << "Chinese.qm" << zh;
        QTest::newRow("English system, no English.qm") << "en_US"
                                                       << ""
                                                       << ""
                                                       << "English.qm" << en;
        // Forcing a language without naming one is an error too: the program stops and does not
        // fall back to the system's language.
        QTest::newRow("forced, LANGUAGE empty") << "en_US"
                                                << "1"
                                                << ""
                                                << "" << en;
        // A name that is neither English nor Chinese has no texts of its own: the system's
        // language tells of it.
        QTest::newRow("forced, no such language, Chinese system") << "zh_CN"
                                                                  << "1"
                                                                  << "Klingon"
                                                                  << "" << zh;
        QTest::newRow("forced, no such language") << "en_US"
                                                  << "1"
                                                  << "Klingon"
                                                  << "" << en;
        QTest::newRow("forced, path separator") << "en_US"
                                                << "1"
                                                << "sub/English"
                                                << "" << en;
        QTest::newRow("forced, backslash") << "en_US"
                                           << "1"
                                           << "sub\\English"
                                           << "" << en;
        QTest::newRow("forced, parent directory") << "en_US"
                                                  << "1"
                                                  << "../data/English"
                                                  << "" << en;
        QTest::newRow("forced, dots only") << "en_US"
                                           << "1"
                                           << ".."
                                           << "" << en;
    }
    void missingLanguageFile()
    {
        QFETCH(QString, locale);
        QFETCH(QString, force);
        QFETCH(QString, language);
        QFETCH(QString, removeFile);
        QFETCH(QString, words);

        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        // The files a path in the name would reach do exist: only the name rule refuses them.
        QDir(m_install->dataDir).mkpath(QStringLiteral("sub"));
        m_install->copyData(QStringLiteral("English.qm"), QStringLiteral("sub/English.qm"));
        // On Linux a backslash is an ordinary character, so this makes one file called
        // sub\English.qm directly in the data folder. A plain look-up of the name would find it,
        // and the backslash row would then start instead of being refused.
        m_install->copyData(QStringLiteral("English.qm"), QStringLiteral("sub\\English.qm"));
        m_install->copyData(QStringLiteral("English.qm"), QStringLiteral("..qm"));
        if (!force.isEmpty())
            m_install->writeSettings(force, language);
        if (!removeFile.isEmpty())
            QVERIFY(QFile::remove(QDir(m_install->dataDir).filePath(removeFile)));

        m_app = std::make_unique<CProgramApp>(m_install->options(locale));
        // A refused start must leave nothing behind: an exit code, one message with an OK button
        // alone, no main frame and no loaded language. Each is checked, because the caller goes by
        // the return value and the code.
        QVERIFY(!m_app->InitInstance());
        QCOMPARE(m_app->ExitCode(), CProgramApp::kExitLanguageMissing);
        // The comparison before would also hold if the constant itself were 0, which a shell takes
        // for success.
        QVERIFY(m_app->ExitCode() != 0);
        QVERIFY(m_app->mainFrame() == nullptr);
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.contains(words), qPrintable(messages.asked[0].text));
        QCOMPARE(messages.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(g_hLanguageLib == nullptr);
        // mainFrame() being null does not rule out a window that was built and then left over, so
        // the widgets that really exist are searched.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<CMainFrame *>(w));
    }

    // Starts the program three times on one installation: from a folder that can be written, from
    // one that does not exist, and from an installed layout. It checks where the settings file
    // goes each time, and finally that --version reports the same places.
    void settingsFilePlace()
    {
        MessageRecorder messages;
        // Beside a program whose directory can be written.
        m_install = std::make_unique<Install>();
        m_app = std::make_unique<CProgramApp>(m_install->options(QStringLiteral("en_US")));
        QVERIFY(m_app->InitInstance());
        QCOMPARE(m_app->decision().settingsPath, m_install->file(QStringLiteral("bin/norvik.ini")));
        QVERIFY(QFileInfo::exists(m_install->file(QStringLiteral("bin/norvik.ini"))));
        // Not the name every program without an extension would share.
        QVERIFY(!QFileInfo::exists(m_install->file(QStringLiteral("bin/MAIN.ini"))));
        // The first program has to be gone before the next starts, so that what it writes at its
        // end cannot be mistaken for the work of the second.
        m_app.reset();

        // A program directory that cannot hold a settings file: the user's directory.
        StartupOptions options = m_install->options(QStringLiteral("en_US"));
        // The folder is never created, so no file can be made in it. The name still comes from the
        // program: norvik.bin gives norvik.ini, now in the user's directory.
        options.programPath = m_install->file(QStringLiteral("missing-dir/norvik.bin"));
        m_app = std::make_unique<CProgramApp>(options);
        QVERIFY(m_app->InitInstance());
        QCOMPARE(m_app->decision().settingsPath,
                 QDir(m_install->configDir).filePath(QStringLiteral("norvik.ini")));
        m_app.reset();

        // Installed (<prefix>/bin/norvik with its data in <prefix>/share/norvik): the user's
        // directory, though the program's folder could be written.
        const QString prefix = m_install->file(QStringLiteral("usr"));
        // Builds the layout of an installed package. The language files are copied along because
        // options.dataDir is about to point here, and start-up would stop without them.
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/norvik")));
        for (const QString &name : {QStringLiteral("English.qm"), QStringLiteral("Chinese.qm")})
            QVERIFY(QFile::copy(QDir(m_install->dataDir).filePath(name),
                                prefix + QStringLiteral("/share/norvik/") + name));
        // Takes fresh options, so that the missing folder of the case before does not carry over.
        options = m_install->options(QStringLiteral("en_US"));
        options.programPath = prefix + QStringLiteral("/bin/norvik");
        options.dataDir = prefix + QStringLiteral("/share/norvik");
        m_app = std::make_unique<CProgramApp>(options);
        QVERIFY(m_app->InitInstance());
        QCOMPARE(m_app->decision().settingsPath,
                 QDir(m_install->configDir).filePath(QStringLiteral("norvik.ini")));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/bin/norvik.ini")));
        // Handing over the same options makes the terminal command judge this scratch layout and
        // not the machine's real one. The value 0 in the optional means that the command was
        // handled and succeeded; its output arrives in version.
        QString version;
        QCOMPARE(TerminalCommandFor(norvik::RadioModel::Norvik, {QStringLiteral("--version")},
                                    QStringLiteral("en_US"), version, &options),
                 std::optional<int>(0));
        QVERIFY2(version.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(version));
        QVERIFY2(
            version.contains(QStringLiteral("Data: ") + QDir::toNativeSeparators(options.dataDir)),
            qPrintable(version));
        QVERIFY2(version.contains(QStringLiteral("Settings: ") +
                                  QDir::toNativeSeparators(m_app->decision().settingsPath)),
                 qPrintable(version));
    }

    void recentFilesAndPortSurviveARestart()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QStringList paths;
        // Two files are needed to see an order. They are opened as kept0 and then kept1, so after
        // the restart the list must read kept1, kept0.
        for (int i = 0; i < 2; ++i) {
            paths << m_install->file(QStringLiteral("kept%1.nvk").arg(i));
            QVERIFY(writeFile(paths.last(), pattern(30 + i)));
            QVERIFY(doc()->OpenDocumentFile(paths.last()));
        }
        frame->transfers()->OnSelectPort(QStringLiteral("/dev/ttyUSB7"));
        // Written at once, not only when the program ends.
        const QByteArray ini = readFile(m_install->file(QStringLiteral("bin/norvik.ini")));
        QVERIFY2(ini.contains("[Recent File List]") && ini.contains("PORT=/dev/ttyUSB7"),
                 ini.constData());
        m_app.reset();

        // start() is not used here, because it would make a new installation and lose the settings
        // file that this second run is to read.
        m_app = std::make_unique<CProgramApp>(m_install->options(QStringLiteral("en_US")));
        QVERIFY(m_app->InitInstance());
        frame = m_app->mainFrame();
        QCOMPARE(frame->recentFiles().Files(), QStringList({paths[1], paths[0]}));
        QCOMPARE(frame->transfers()->port(), QStringLiteral("/dev/ttyUSB7"));
        auto *portPane = frame->findChild<QLabel *>(QStringLiteral("portPane"));
        QVERIFY(portPane);
        QCOMPARE(portPane->text(), QStringLiteral("Port: /dev/ttyUSB7"));
        QVERIFY(messages.asked.isEmpty());
    }

    void translationsComplete_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "English.ts";
        QTest::newRow("Chinese") << "Chinese.ts";
    }
    // Reads the translation source as plain XML, so a gap is found even where no test shows the
    // text.
    void translationsComplete()
    {
        QFETCH(QString, file);
        QFile ts(QDir(QStringLiteral(NORVIK_TEST_I18N_DIR)).filePath(file));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        int count = 0;
        QString source;
        // In each message the source element stands before its translation, so the last source
        // read is the one to compare with and to name on failure.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // The attributes have to be read first: readElementText() below moves the reader
                // on to the end of the element. Any type attribute at all, such as "unfinished",
                // makes the entry fail.
                const bool unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
                const QString translation = xml.readElementText();
                ++count;
                QVERIFY2(!translation.isEmpty() && !unfinished, qPrintable(source));
                // A shortcut hint stays the same in every language.
                QCOMPARE(translation.section(QLatin1Char('\t'), 1),
                         source.section(QLatin1Char('\t'), 1));
                // A translation without its %1 would leave the value, such as a file name, out of
                // the finished text, because arg() finds no place to put it.
                QCOMPARE(translation.count(QStringLiteral("%1")),
                         source.count(QStringLiteral("%1")));
            }
        }
        QVERIFY(!xml.hasError());
        // Without a lower limit the test would pass on a file in which the loop found no message.
        // Damaged XML ends the loop early as well, hence the check for a reader error just before.
        QVERIFY(count > 50);
    }

    // --help and --version print on the terminal and end with status 0, without a display;
    // so does --print-to-pdf, whose failure is said on the terminal too.
    void terminalCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // part of stdout
        QTest::addColumn<QString>("err"); // part of stderr
        QTest::addColumn<QString>("pdf"); // a file that must then begin with %PDF
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--print-to-pdf OUT.pdf FILE"
                              << ""
                              << "";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "Usage: norvik"
                                    << ""
                                    << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "norvik " NORVIK_TEST_VERSION
                                 << ""
                                 << "";
        // The option counts wherever it stands, so the file named in front of it does not lead to
        // a window being opened.
        QTest::newRow("help after a file name")
            << QStringList{"plan.nvk", "-v"} << 0 << "norvik " NORVIK_TEST_VERSION << ""
            << "";
        QTest::newRow("report to PDF")
            << QStringList{"--print-to-pdf", "out.pdf", "plan.nvk"} << 0 << ""
            << ""
            << "out.pdf";
        QTest::newRow("report to PDF, folder missing")
            << QStringList{"--print-to-pdf", "missing/out.pdf", "plan.nvk"}
            << int(CProgramApp::kExitPdfFailed) << ""
            << "cannot write missing/out.pdf"
            << "";
        // The report goes through the atomic file writer: never through a folder or a pipe.
        QTest::newRow("report to PDF, a folder") << QStringList{"--print-to-pdf", ".", "plan.nvk"}
                                                 << int(CProgramApp::kExitPdfFailed) << ""
                                                 << "it is a folder"
                                                 << "";
        QTest::newRow("report to PDF, a named pipe")
            << QStringList{"--print-to-pdf", "pipe", "plan.nvk"} << int(CProgramApp::kExitPdfFailed)
            << ""
            << "named pipe (FIFO)"
            << "";
    }
    // Runs the real executable as a process of its own, since exit status and output streams
    // cannot be seen from inside the test. Every row gets a folder with a valid plan.nvk and a
    // pipe, whether it uses them or not.
    void terminalCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, pdf);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plan.nvk")), pattern(40)));
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(),
                         0600) == 0);
        QProcess norvik;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test itself runs on the offscreen platform. If the child inherited that setting, it
        // could create windows unnoticed; with these variables removed, a command that still needs
        // a display fails.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        // The expected words are English. LC_ALL goes before the other locale variables, so the
        // result does not depend on the machine's language.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        norvik.setProcessEnvironment(env);
        // The rows give relative names. They resolve in this folder, and the error text can be
        // compared with the name as it was typed, "missing/out.pdf".
        norvik.setWorkingDirectory(dir.path());
        norvik.start(QDir(kDataDir).filePath(QStringLiteral("norvik")), arguments);
        // The limit of 20 seconds turns a hang, for instance on opening the pipe, into a failed
        // test.
        QVERIFY(norvik.waitForFinished(20000));
        const QString stdOut = QString::fromLocal8Bit(norvik.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(norvik.readAllStandardError());
        // Checked before the exit code, which has no meaning when the process crashed.
        QCOMPARE(norvik.exitStatus(), QProcess::NormalExit);
        QVERIFY2(norvik.exitCode() == exitCode, qPrintable(stdErr));
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        if (!pdf.isEmpty())
            QCOMPARE(readFile(dir.filePath(pdf)).left(5), QByteArray("%PDF-"));
    }

    // The window's caption is the application title alone, in both languages: the platform
    // adds the display name to a caption that does not end in it.
    void captionIsTheTitleOnce_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "en_US"
                                 << "Norvik";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "Norvik 写频软件";
    }
    // Checks the caption at three places that can differ: the widget's title, the application's
    // display name and the title of the platform window. For the last one the end is compared,
    // since that decides whether Qt adds the name once more.
    void captionIsTheTitleOnce()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        MessageRecorder messages;
        CMainFrame *frame = start(locale);
        QVERIFY(frame);
        // The window has to be on the screen before windowHandle() can be asked for the title that
        // the platform got.
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->windowTitle(), title);
        QVERIFY(frame->windowHandle()->title().endsWith(QGuiApplication::applicationDisplayName()));
        QCOMPARE(QGuiApplication::applicationDisplayName(), title);
        // After a switch, the other language's title, still once.
        messages.answers.push_back(QMessageBox::Yes);
        // The switch asks for confirmation, so the Yes has to be queued before the action is
        // triggered; the box is answered while trigger() is still running.
        frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        const QString other = title == QLatin1String("Norvik") ? QStringLiteral("Norvik 写频软件")
                                                               : QStringLiteral("Norvik");
        QCOMPARE(frame->windowTitle(), other);
        QCOMPARE(QGuiApplication::applicationDisplayName(), other);
    }

    // The status bar names the chosen port in the program's language, without mnemonics.
    void portPaneFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("virtualRadio");
        QTest::newRow("English") << "en_US"
                                 << "Port: COM1"
                                 << "Port: Virtual radio";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "端口：COM1"
                                 << "端口：虚拟对讲机";
    }
    // Looks at the pane after start-up and again after another port is chosen, because the text
    // must follow the choice at once, without a restart.
    void portPaneFollowsTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, com);
        QFETCH(QString, virtualRadio);
        MessageRecorder messages;
        CMainFrame *frame = start(locale);
        QVERIFY(frame);
        auto *pane = frame->findChild<QLabel *>(QStringLiteral("portPane"));
        QVERIFY(pane);
        QCOMPARE(pane->text(), com);
        frame->action(ID_PORT_VIRTUAL_RADIO)->trigger();
        QCOMPARE(pane->text(), virtualRadio);
    }

    // A first start on a machine without any serial port: the virtual radio is chosen, so that
    // a newcomer's first Read shows what the program does; the choice is not kept. A port chosen
    // before, or a port on the machine, keeps the usual start.
    void firstStartWithoutSerialPort_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keptPort"); // PORT in the settings file; "" none
        QTest::addColumn<bool>("portFound");   // the machine has a serial port
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("pane");
        QTest::newRow("English, no port") << "en_US"
                                          << "" << false << "sim"
                                          << "Port: Virtual radio";
        QTest::newRow("Chinese, no port") << "zh_CN"
                                          << "" << false << "sim"
                                          << "端口：虚拟对讲机";
        QTest::newRow("port chosen before") << "en_US"
                                            << "COM2" << false << "COM2"
                                            << "Port: COM2";
        QTest::newRow("a USB adapter found") << "en_US"
                                             << "" << true << "COM1"
                                             << "Port: COM1";
    }
    // Each row sets what the machine has and what the settings file holds, then compares four
    // places that must agree: the transfer controller, the status bar, the check marks in the
    // menu, and the file after the program has ended.
    void firstStartWithoutSerialPort()
    {
        QFETCH(QString, locale);
        QFETCH(QString, keptPort);
        QFETCH(bool, portFound);
        QFETCH(QString, port);
        QFETCH(QString, pane);
        MessageRecorder messages;
        // The machine's ports as the case has them, for this case only.
        struct Machine
        {
            // SetPortLister() returns the lister it replaces, and the destructor puts that one
            // back. A QVERIFY that fails returns from the test early, so a call at the end would
            // be skipped and all later tests would see this machine.
            PortLister before;
            ~Machine() { SetPortLister(before); }
        } machine{SetPortLister([portFound] {
            std::vector<norvik::SerialPortInfo> ports;
            // The adapter has no COM name and is not chosen by itself: the row expects COM1, the
            // usual start. Finding any port is enough to keep the virtual radio from being chosen.
            if (portFound) {
                norvik::SerialPortInfo usb;
                usb.device = "/dev/ttyUSB0";
                usb.vendorId = "1a86";
                usb.productId = "7523";
                ports.push_back(usb);
            }
            return ports;
        })};
        m_install = std::make_unique<Install>();
        const QString settings = m_install->file(QStringLiteral("bin/norvik.ini"));
        if (!keptPort.isEmpty())
            QVERIFY(
                writeFile(settings, QStringLiteral("[MAIN]\nPORT=%1\n").arg(keptPort).toUtf8()));
        m_app = std::make_unique<CProgramApp>(m_install->options(locale));
        // The result is kept and tested together with the wait below. When start-up fails, &&
        // stops before a frame that may not exist is waited for.
        const bool started = m_app->InitInstance();
        CMainFrame *frame = m_app->mainFrame();
        QVERIFY(started && QTest::qWaitForWindowActive(frame));
        QCOMPARE(frame->transfers()->port(), port);
        QCOMPARE(frame->findChild<QLabel *>(QStringLiteral("portPane"))->text(), pane);
        // The Port menu opened with the mouse shows the check mark on it.
        QMenu *portMenu = frame->menus().at(2);
        // The menu is opened by a click on its title, as a user would do it. menus().at(2) relies
        // on the order that menuStructure() checks: File, Program, Port.
        QMenuBar *bar = frame->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(portMenu->menuAction()).center());
        QTRY_VERIFY(portMenu->isVisible());
        QCOMPARE(frame->action(ID_PORT_VIRTUAL_RADIO)->isChecked(), port == QLatin1String("sim"));
        QCOMPARE(frame->action(ID_PORT_COM1)->isChecked(), port == QLatin1String("COM1"));
        // An open menu takes all mouse and key input, so it is closed, and seen to be closed,
        // before the program ends.
        QTest::keyClick(portMenu, Qt::Key_Escape);
        QTRY_VERIFY(!portMenu->isVisible());
        // Only a port the user chose is kept for the next start.
        m_app.reset();
        // The program has been destroyed by now, so this reads the final state of the file. Where
        // no port was kept before, the default comes back, which shows that the automatic "sim"
        // was not written.
        norvik::CIniFile ini;
        ini.Load(settings.toStdString(), false, true, true, false);
        QCOMPARE(QString::fromStdString(ini.GetString("MAIN", "PORT", "")), keptPort);
        QVERIFY(messages.asked.isEmpty());
    }

    // A Read that reaches no radio says what to do next in its box, in the program's language:
    // the system's own text first, the advice as the last line.
    void readWithoutRadioAdvises_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("advice");
        QTest::newRow("English") << "en_US"
                                 << "Could not Open the Port,Please check whether the Port are "
                                    "occupied or the device are ok"
                                 << "Check the cable and the port chosen in the Port menu, or "
                                    "choose Port > Virtual radio to try the program without a "
                                    "radio.";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "无法打开串口，请检查该设备是否正常，或是否被占用"
                                 << "请检查写频线和“端口”菜单中选择的端口；没有对讲机时，可选择"
                                    "“端口 > 虚拟对讲机”试用本程序。";
    }
    void readWithoutRadioAdvises()
    {
        QFETCH(QString, locale);
        QFETCH(QString, first);
        QFETCH(QString, advice);
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        // Names a device that exists on no machine, so opening it fails wherever the test runs and
        // no real radio is ever addressed.
        QVERIFY(writeFile(m_install->file(QStringLiteral("bin/norvik.ini")),
                          "[MAIN]\nPORT=/dev/norvik-no-such-port\n"));
        m_app = std::make_unique<CProgramApp>(m_install->options(locale));
        QVERIFY(m_app->InitInstance());
        CMainFrame *frame = m_app->mainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // Ctrl+R merely opens the progress dialog; the transfer, and with it the attempt to open
        // the port, begins with the click on its start button.
        QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
        CProgressDlg *progress = frame->transfers()->progressDialog();
        QVERIFY(progress && progress->isVisible());
        QTest::mouseClick(progress->startButton(), Qt::LeftButton);
        // The failure is reported some time after the click, so the test lets events run until the
        // box has been asked for.
        QTRY_COMPARE(messages.asked.size(), 1);
        // The box has at least three lines: the program's own text, a line that begins with the
        // device name, and the advice. The number of lines is checked before the second one is
        // used.
        const QStringList lines = messages.asked[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), first);
        QVERIFY2(lines.size() >= 3, qPrintable(messages.asked[0].text));
        QVERIFY(lines[1].startsWith(QStringLiteral("/dev/norvik-no-such-port")));
        QCOMPARE(lines.last(), advice);
        QTRY_VERIFY(!progress->isVisible());
    }

    // Qt's standard file dialog speaks Chinese with the program: folder and file types, sizes
    // and dates in Chinese, none of Qt's English words left.
    void fileDialogInChinese()
    {
        // The dialog runs its own event loop and fileDialog() does not return until it closes. The
        // rows are therefore read by a timer callback inside that loop and compared only
        // afterwards.
        MessageRecorder messages;
        CMainFrame *frame = start(QStringLiteral("zh_CN"));
        QVERIFY(frame);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plans")));
        // Short enough for its size in bytes.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("radio.nvk")), pattern(41).left(100)));
        QStringList folderRow;
        QStringList fileRow;
        bool looked = false;
        // The callback uses local variables by reference. With guard as its context it is
        // cancelled if the test leaves before the timer fires, when those variables no longer
        // exist.
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view);
            QAbstractItemModel *model = view->model();
            // Looks the entry up by name on each call and returns the text of all its columns, or
            // an empty list if it is not there yet. Qt fills the file model in the background, so
            // a row number or an earlier result could be out of date.
            auto rowOf = [&](const QString &name) {
                QStringList texts;
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < model->rowCount(root); ++row) {
                    if (model->index(row, 0, root).data().toString() != name)
                        continue;
                    for (int col = 0; col < model->columnCount(root); ++col)
                        texts << model->index(row, col, root).data().toString();
                }
                return texts;
            };
            // Keeps events running until both entries are listed. The date is waited for on its
            // own below, because a file can appear by name before its details are known.
            QTRY_VERIFY(!rowOf(QStringLiteral("radio.nvk")).isEmpty() &&
                        !rowOf(QStringLiteral("plans")).isEmpty());
            QTRY_VERIFY(!rowOf(QStringLiteral("radio.nvk")).at(3).isEmpty());
            folderRow = rowOf(QStringLiteral("plans"));
            fileRow = rowOf(QStringLiteral("radio.nvk"));
            // A QVERIFY that fails in here leaves the callback alone and not the test function.
            // The flag tells the test that the callback came through to this point.
            looked = true;
            // Sent last, because the model goes with the dialog; the texts have been copied by
            // now. Escape cancels, which is why the chosen name must be empty.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const QString chosen = norvik::gui::fileDialog(frame, {norvik::gui::FileDialogKind::Open,
                                                               QStringLiteral("打开"), dir.path(),
                                                               QStringLiteral("*"), QString()});
        QVERIFY(looked);
        QVERIFY(chosen.isEmpty());
        // Columns 1, 2 and 3 are size, type and date. value() gives an empty text for a missing
        // column where at() would abort, so a short row shows up as a failed comparison.
        QCOMPARE(folderRow.value(2), QStringLiteral("文件夹"));
        QVERIFY2(fileRow.value(1).contains(QStringLiteral("字节")), qPrintable(fileRow.join('|')));
        // The file type of the package, whose Chinese name keeps the product's Latin name.
        QCOMPARE(fileRow.value(2), QStringLiteral("Norvik 频道文件"));
        // Two letters or more count as a word, so a single Latin letter in a date or size would
        // pass.
        const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        // The product's name is Latin in every language ("Norvik 频道文件", the file type of an
        // installed package).
        const QRegularExpression productName(QStringLiteral("\\bNorvik(-Nav)?\\b"));
        // The loop variable is a copy because remove() changes the text it is called on. "Norvik
        // 频道文件" loses the product name first and then has no Latin word left; fileRow itself stays
        // whole for the failure message.
        for (QString text :
             {fileRow.value(1), fileRow.value(2), fileRow.value(3), folderRow.value(3)})
            QVERIFY2(!text.remove(productName).contains(latinWord), qPrintable(fileRow.join('|')));
    }

    void menuStructure_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<QStringList>>("entries");
        // Builds the same "text|id" form that menuEntries() produces, with a tab before the key.
        // The command numbers are typed as figures and not taken from CommandIds.h, so a changed
        // constant fails here.
        auto e = [](const char *text, int id) {
            return QStringLiteral("%1|%2").arg(QString::fromUtf8(text)).arg(id);
        };
        const QString sep = QStringLiteral("-");
        QTest::newRow("English")
            << "en_US" << QStringList{"&File", "&Program", "P&ort", "&View", "&Help"}
            << QList<QStringList>{
                   {e("&New\tCtrl+N", 57600), e("&Open...\tCtrl+O", 57601),
                    e("&Save\tCtrl+S", 57603), e("Save &As...\tCtrl+Shift+S", 57604), sep,
                    e("&Import Channels...", 32787), e("&Export Channels...", 32788),
                    e("Impor&t Plan...", 32810), e("Export P&lan...", 32811), sep,
                    e("Open &Backup...", 32800), e("Co&mpare With...", 32801), sep,
                    e("&Print...\tCtrl+P", 57607), e("Print Pre&view", 57609),
                    e("P&rint Setup...", 57606), sep, e("E&xit\tCtrl+Q", 57665)},
                   {e("&Read From Radio\tCtrl+R", 32771), e("&Write To Radio\tCtrl+W", 32772),
                    e("&Program Several Radios...", 32805), sep, e("&Verify After Writing", 32802),
                    e("&Back Up Before Writing", 32803), e("&Changes Since Last Read...", 32804),
                    sep, e("&Optional Features", 32784), e("Side Key", 32786)},
                   {e("COM1(&P)", 32773), e("COM2(&Q)", 32775), e("COM3(&S)", 32776),
                    e("COM4(&T)", 32777), sep, e("&Virtual radio", 32778), e("&Other...", 32779),
                    sep, e("Check &Connection...", 32780)},
                   {e("&Toolbar", 59392), e("&Status Bar", 59393), e("Switch to Chinese", 32785)},
                   {e("&Help Topics", 57667), sep, e("&About Norvik...", 57664)}};
        // Same numbers, separators and order as in the English row; nothing but the texts and
        // their mnemonics differ. A command added to one row has to be added to the other.
        QTest::newRow("Chinese")
            << "zh_CN" << QStringList{"文件(&F)", "写频(&P)", "端口(&O)", "查看(&V)", "帮助(&H)"}
            << QList<QStringList>{
                   {e("新建(&N)\tCtrl+N", 57600), e("打开(&O)...\tCtrl+O", 57601),
                    e("保存(&S)\tCtrl+S", 57603), e("另存为(&A)...\tCtrl+Shift+S", 57604), sep,
                    e("导入频道(&I)...", 32787), e("导出频道(&E)...", 32788),
                    e("导入计划(&T)...", 32810), e("导出计划(&L)...", 32811), sep,
                    e("打开备份(&B)...", 32800), e("比较(&M)...", 32801), sep,
                    e("打印(&P)...\tCtrl+P", 57607), e("打印预览(&V)", 57609),
                    e("打印设置(&R)...", 57606), sep, e("退出(&X)\tCtrl+Q", 57665)},
                   {e("从对讲机读取(&R)\tCtrl+R", 32771), e("写入对讲机(&W)\tCtrl+W", 32772),
                    e("批量写频(&P)...", 32805), sep, e("写入后校验(&V)", 32802),
                    e("写入前备份(&B)", 32803), e("与上次读取相比的更改(&C)...", 32804), sep,
                    e("可选功能(&O)", 32784), e("侧键", 32786)},
                   {e("COM1(&P)", 32773), e("COM2(&Q)", 32775), e("COM3(&S)", 32776),
                    e("COM4(&T)", 32777), sep, e("虚拟对讲机(&V)", 32778), e("其他(&O)...", 32779),
                    sep, e("检测连接(&C)...", 32780)},
                   {e("工具栏(&T)", 59392), e("状态栏(&S)", 59393), e("切换到英文", 32785)},
                   {e("帮助主题(&H)", 57667), sep, e("关于 Norvik(&A)...", 57664)}};
    }
    void menuStructure()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, titles);
        QFETCH(QList<QStringList>, entries);
        MessageRecorder messages;
        CMainFrame *frame = start(locale);
        QVERIFY(frame);
        // The number of menus is compared first, so the loop cannot ask for one that is missing.
        // Every row also serves the last loop, which takes the number behind the "|" of each entry
        // to find its action and status tip.
        QCOMPARE(frame->menus().size(), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(frame->menus().at(i)->title(), titles.at(i));
            QCOMPARE(menuEntries(frame->menus().at(i)), entries.at(i));
        }
        // Every command has a prompt for the status bar.
        for (const QStringList &menu : entries)
            for (const QString &entry : menu)
                if (entry != QLatin1String("-"))
                    QVERIFY2(!frame->action(entry.section('|', 1).toInt())->statusTip().isEmpty(),
                             qPrintable(entry));
    }

    void accelerators()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        // Pairs each command with its one key. Some of these, such as F1 and F6, belong to
        // commands that the menus do not list, so the menu comparison would not notice if they
        // were lost.
        const std::pair<int, QKeySequence> table[] = {
            {ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
            {ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
            {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P)},
            {ID_FILE_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {ID_HELP, QKeySequence(Qt::Key_F1)},
            {ID_HELP_INDEX, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
            {ID_NEXT_PANE, QKeySequence(Qt::Key_F6)},
            {ID_PREV_PANE, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
            {ID_RADIO_READ, QKeySequence(Qt::CTRL | Qt::Key_R)},
            {ID_RADIO_WRITE, QKeySequence(Qt::CTRL | Qt::Key_W)},
            // No key fixed: the platform's standard ones (these on Linux and Windows).
            {ID_FILE_SAVE_AS, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
            {ID_APP_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        };
        QSet<QKeySequence> used;
        for (const auto &[id, keys] : table) {
            QVERIFY(frame->action(id));
            QCOMPARE(frame->action(id)->shortcut(), keys);
            used.insert(keys);
        }
        // No other command holds a key: the other hints in the menus are text only.
        for (int id :
             {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_OPTIONAL_FEATURES, ID_SIDE_KEY,
              ID_PORT_COM1, ID_PORT_COM2, ID_PORT_COM3, ID_PORT_COM4, ID_VIEW_TOOLBAR,
              ID_VIEW_STATUS_BAR, ID_VIEW_SWITCH_LANGUAGE, ID_HELP_FINDER, ID_APP_ABOUT})
            QVERIFY2(frame->action(id)->shortcut().isEmpty(), qPrintable(QString::number(id)));

        // Real key presses reach the right commands: Ctrl+O opens a file, never Optional
        // Features; Ctrl+R and Ctrl+W start Read and Write.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        FileDialogRecorder dialogs;
        // The spies count how often each action fires from here on. They are made before the keys
        // are pressed, because a spy does not see earlier signals.
        QSignalSpy read(frame->action(ID_RADIO_READ), &QAction::triggered);
        QSignalSpy write(frame->action(ID_RADIO_WRITE), &QAction::triggered);
        QSignalSpy optional(frame->action(ID_OPTIONAL_FEATURES), &QAction::triggered);
        QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].kind, norvik::gui::FileDialogKind::Open);
        QCOMPARE(optional.count(), 0);
        // Both keys go to the frame itself, so Ctrl+W reaches it even though Ctrl+R has already
        // brought up the progress dialog.
        QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(read.count(), 1);
        QCOMPARE(write.count(), 1);
    }

    void toolBarAndStatusBar()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QList<int> ids;
        for (QAction *a : frame->toolBar()->actions()) {
            // A separator has no command number and is entered as 0, so the comparison covers the
            // grouping of the buttons as well as their order.
            ids << (a->isSeparator() ? 0 : a->data().toInt());
            if (!a->isSeparator()) {
                QVERIFY(!a->icon().isNull());
                QVERIFY(!a->toolTip().isEmpty());
            }
        }
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as ends of macro arguments.
        QCOMPARE(ids, (QList<int>{57600, 57601, 57603, 0, 32771, 32772, 0, 57607, 57664}));
        QCOMPARE(frame->toolBar()->iconSize(), QSize(18, 18));
        QVERIFY(frame->toolBar()->isMovable());

        QVERIFY(frame->findChild<QLabel *>(QStringLiteral("messagePane")));
        const QStringList indicators{QStringLiteral("capsPane"), QStringLiteral("numPane"),
                                     QStringLiteral("scrollPane")};
        QStringList texts;
        for (const QString &name : indicators) {
            auto *pane = frame->findChild<QLabel *>(name);
            QVERIFY(pane);
            texts << pane->text();
        }
        QCOMPARE(texts, (QStringList{"CAP", "NUM", "SCRL"}));

        // View > Toolbar and View > Status Bar hide and show them.
        frame->action(ID_VIEW_TOOLBAR)->trigger();
        // The same command is a toggle, triggered once to hide the bar and once more to bring it
        // back. The status bar is then hidden in the same way.
        QVERIFY(!frame->toolBar()->isVisible());
        frame->action(ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(frame->toolBar()->isVisible());
        frame->action(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(!frame->statusBar()->isVisible());
    }

    void windowPlaceAndCaption()
    {
        MessageRecorder messages;
        FileDialogRecorder dialogs;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->size(), QSize(1024, 768));
        // The window must be centred in the area that panels leave free. The outer frame is
        // measured, title bar included, and 4 pixels are allowed for rounding and decoration.
        const QRect screen = frame->screen()->availableGeometry();
        QVERIFY(qAbs(frame->frameGeometry().center().x() - screen.center().x()) <= 4);
        QVERIFY(qAbs(frame->frameGeometry().center().y() - screen.center().y()) <= 4);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Norvik"));

        // Opening a file must not bring its name into the caption, so the title is compared again
        // afterwards.
        const QString path = m_install->file(QStringLiteral("caption.nvk"));
        QVERIFY(writeFile(path, pattern(1)));
        QVERIFY(doc()->OpenDocumentFile(path));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Norvik"));
    }

    void help_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("byKey"); // Shift+F1 instead of Help Topics
        QTest::addColumn<QString>("page");
        QTest::newRow("English, Help Topics") << "en_US" << false << "TR4410_EN.html";
        QTest::newRow("English, Shift+F1") << "en_US" << true << "TR4410_EN.html";
        QTest::newRow("Chinese, Help Topics") << "zh_CN" << false << "TR4410_CH.html";
        QTest::newRow("Chinese, Shift+F1") << "zh_CN" << true << "TR4410_CH.html";
    }
    // Two ways lead to the help, the menu command and the key Shift+F1, which belongs to another
    // command (ID_HELP_INDEX). In each language both must open the same page.
    void help()
    {
        QFETCH(QString, locale);
        QFETCH(bool, byKey);
        QFETCH(QString, page);
        MessageRecorder messages;
        CMainFrame *frame = start(locale);
        QVERIFY(frame);
        if (byKey) {
            // Key presses reach the shortcut only when the window is active; triggering the
            // action, as the other branch does, needs no such wait.
            QVERIFY(QTest::qWaitForWindowActive(frame));
            QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
        } else {
            frame->action(ID_HELP_FINDER)->trigger();
        }
        QVERIFY(messages.asked.isEmpty());
        QVERIFY(frame->helpWindow());
        QVERIFY(frame->helpWindow()->isVisible());
        QCOMPARE(QFileInfo(frame->helpWindow()->currentPage()).fileName(), page);
        // A real page, with the sections a user looks for.
        QVERIFY(frame->helpWindow()->browser()->toPlainText().size() > 1200);
        // toHtml() writes the anchors of the page as name="...", which is what the loop searches
        // for. These five names must stay in both language versions of the page.
        const QString html = frame->helpWindow()->browser()->toHtml();
        for (const char *section : {"start", "radio", "channels", "options", "files"})
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(section))),
                     section);
        // Escape closes it, as it closes a dialog, and the main window is left as it was.
        norvik::gui::HelpWindow *help = frame->helpWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help->browser(), Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
        QVERIFY(frame->isVisible());
        QVERIFY(messages.asked.isEmpty());
    }

    void helpFileMissing()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        // Deleted after start-up, so the loss is met when the user asks for help. The program must
        // name the file in one message and go on running.
        QVERIFY(QFile::remove(QDir(m_install->dataDir).filePath(QStringLiteral("TR4410_EN.html"))));
        frame->action(ID_HELP_FINDER)->trigger();
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY(messages.asked[0].text.contains(QStringLiteral("TR4410_EN.html")));
    }

    void aboutBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("licence");
        QTest::newRow("English") << "en_US"
                                 << "About Norvik"
                                 << "This is free software";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "关于 Norvik"
                                 << "本程序是自由软件";
    }
    // The About box is modal, so trigger() returns only after it has closed. A timer set
    // beforehand reads the title and text from inside the box and then presses Return.
    void aboutBox()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, licence);
        MessageRecorder messages;
        CMainFrame *frame = start(locale);
        QVERIFY(frame);
        QString shownTitle;
        QString text;
        QTimer::singleShot(0, this, [&shownTitle, &text] {
            QWidget *modal = QApplication::activeModalWidget();
            // If no dialog is found, both texts stay empty and the comparison of the title fails,
            // so a box that never appeared cannot pass.
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                shownTitle = dialog->windowTitle();
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("aboutText")))
                    text = label->text();
                QTest::keyClick(dialog, Qt::Key_Return);
            }
        });
        frame->action(ID_APP_ABOUT)->trigger();
        QCOMPARE(shownTitle, title);
        // The version of the build and the licence, in the window's language.
        QVERIFY2(text.contains(QString::fromLatin1(norvik::ProgramVersion())), qPrintable(text));
        QVERIFY2(text.contains(licence), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(text));
    }

    // COM3 can be chosen although the test's machine has COM1 alone: the four COM items are there
    // whether or not a port stands behind them. Choosing one must clear the mark of the other.
    void portsAreExclusive()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QCOMPARE(frame->transfers()->port(), QStringLiteral("COM1"));
        QVERIFY(frame->action(ID_PORT_COM1)->isChecked());
        frame->action(ID_PORT_COM3)->trigger();
        QCOMPARE(frame->transfers()->port(), QStringLiteral("COM3"));
        QVERIFY(frame->action(ID_PORT_COM3)->isChecked());
        QVERIFY(!frame->action(ID_PORT_COM1)->isChecked());
    }

    void newGivesFreshImage()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QCOMPARE(doc()->m_Image, norvik::FreshImage());
        // Changes the image without setting the modified flag. The question about unsaved changes
        // goes by that flag, so New replaces the image here without a box.
        setImage(doc()->m_Image, pattern(2));
        frame->action(ID_FILE_NEW)->trigger();
        QCOMPARE(doc()->m_Image, norvik::FreshImage());
        QVERIFY(doc()->GetPathName().isEmpty());
        QVERIFY(!doc()->IsModified());
        QVERIFY(messages.asked.isEmpty());
    }

    void saveOpenRoundTrip()
    {
        MessageRecorder messages;
        FileDialogRecorder dialogs;
        CMainFrame *frame = start();
        QVERIFY(frame);
        const QByteArray bytes = pattern(3);
        // The two steps belong together in this order. Without ImageToGrid() the grid would still
        // show the fresh image, and saving would store those cells.
        setImage(doc()->m_Image, bytes);
        frame->GetActiveView()->ImageToGrid();
        const QString path = m_install->file(QStringLiteral("round.nvk"));

        // Save on a new document asks for a name, proposing the channel-file extension.
        dialogs.answers.push_back(path);
        frame->action(ID_FILE_SAVE)->trigger();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].kind, norvik::gui::FileDialogKind::Save);
        QCOMPARE(dialogs.asked[0].defaultSuffix, QStringLiteral("nvk"));
        QVERIFY(dialogs.asked[0].filter.contains(QStringLiteral("*.nvk")));
        const QByteArray saved = readFile(path);
        QCOMPARE(saved.size(), 4096);
        // Two claims about one file: as a whole it equals what the grid conversion gives, and the
        // 904 bytes from 0xC68 up to but not including 0xFF0 are exactly the original ones. The
        // second does not depend on the conversion code being right.
        QCOMPARE(saved, storedFromGrid(bytes));
        QCOMPARE(saved.mid(0xC68, 0xFF0 - 0xC68), bytes.mid(0xC68, 0xFF0 - 0xC68));
        QCOMPARE(doc()->GetPathName(), path);

        // Empties the document before the file is opened again, so that matching contents must
        // have come from the file.
        frame->action(ID_FILE_NEW)->trigger();
        QCOMPARE(doc()->m_Image, norvik::FreshImage());

        dialogs.answers.push_back(path);
        frame->action(ID_FILE_OPEN)->trigger();
        QCOMPARE(imageBytes(doc()->m_Image), saved);
        QCOMPARE(doc()->GetPathName(), path);
        QVERIFY(!doc()->IsModified());

        // Save again writes to the same file without asking.
        setImage(doc()->m_Image, pattern(4));
        frame->GetActiveView()->ImageToGrid();
        frame->action(ID_FILE_SAVE)->trigger();
        // The count stays at two, the first Save and the Open: with a path known, Save must not
        // ask for a name. The new contents in the file prove that it still wrote.
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(readFile(path), storedFromGrid(pattern(4)));

        // Save As to another name.
        const QString other = m_install->file(QStringLiteral("other.nvk"));
        dialogs.answers.push_back(other);
        frame->action(ID_FILE_SAVE_AS)->trigger();
        QCOMPARE(readFile(other), storedFromGrid(pattern(4)));
        // After Save As the document belongs to the new file, so a later Save would go there and
        // leave round.nvk alone.
        QCOMPARE(doc()->GetPathName(), other);
        QVERIFY(messages.asked.isEmpty());
    }

    void saveFreshImage()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        const QString path = m_install->file(QStringLiteral("fresh.nvk"));
        // Calls the document directly, without the menu or a dialog. The start image goes through
        // the same conversion as any other, so a new document can be saved before anything is
        // entered.
        QVERIFY(doc()->OnSaveDocument(path));
        QCOMPARE(readFile(path), storedFromGrid(imageBytes(norvik::FreshImage())));
    }

    void saveFailureKeepsDocument()
    {
        MessageRecorder messages;
        FileDialogRecorder dialogs;
        CMainFrame *frame = start();
        QVERIFY(frame);
        doc()->SetModifiedFlag();
        // The folder does not exist, so the file cannot be created. Afterwards the document must
        // still have no path and still count as modified, or the user could close it believing
        // that it had been saved.
        dialogs.answers.push_back(m_install->file(QStringLiteral("no-such-dir/x.nvk")));
        frame->action(ID_FILE_SAVE_AS)->trigger();
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY(messages.asked[0].text.contains(QStringLiteral("Cannot save")));
        QVERIFY(doc()->GetPathName().isEmpty());
        QVERIFY(doc()->IsModified());
    }

    void openRefusesWhatIsNotAChannelFile_data()
    {
        QTest::addColumn<int>("size"); // -1: no file; -2: a folder; -3: a FIFO
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << 0 << "holds 0 bytes";
        QTest::newRow("one byte") << 1 << "holds 1 bytes";
        QTest::newRow("one byte short") << 4095 << "holds 4095 bytes";
        QTest::newRow("missing") << -1 << "Cannot open";
        QTest::newRow("folder") << -2 << "it is a folder";
        // Opening a FIFO for reading would wait for a writer for ever.
        QTest::newRow("FIFO") << -3 << "a named pipe";
    }
    // A good file is opened first, because a refused one must leave everything as it was: image,
    // path and the list of recent files. Checking against an empty document would not show a
    // partial change.
    void openRefusesWhatIsNotAChannelFile()
    {
        QFETCH(int, size);
        QFETCH(QString, words);
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        const QString kept = m_install->file(QStringLiteral("kept.nvk"));
        QVERIFY(writeFile(kept, pattern(5)));
        QVERIFY(doc()->OpenDocumentFile(kept));
        // An unsaved document would raise its question first, and the count of one message below
        // would no longer mean the refusal.
        doc()->SetModifiedFlag(false);

        const QString path = m_install->file(QStringLiteral("bad.nvk"));
        // Sizes from 0 up to 4095 write the start of a valid image, so the length is the sole
        // reason to refuse it. For -1 no branch applies and the path stays empty.
        if (size >= 0)
            QVERIFY(writeFile(path, pattern(6).left(size)));
        else if (size == -2)
            QVERIFY(QDir().mkpath(path));
        else if (size == -3)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The image, the path and the recent list must all still be those of kept.nvk after this
        // call.
        QVERIFY(!doc()->OpenDocumentFile(path));
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.contains(words), qPrintable(messages.asked[0].text));
        QCOMPARE(imageBytes(doc()->m_Image), pattern(5));
        QCOMPARE(doc()->GetPathName(), kept);
        QCOMPARE(frame->recentFiles().Files(), QStringList{kept});
    }

    // Any file of the size opens, but one whose channels no radio can hold (random bytes) is
    // opened with a warning that counts them, in the language shown; two odd channels are left
    // to the user, four are named.
    // A settings file that cannot be read (here a folder of its name) loses the language switch
    // and the port: said once, with the file's name, in the language shown.
    void aSettingsFileThatCannotBeLoadedIsSaidOnce_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << "en_US"
                                 << "cannot be read or made";
        QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("无法读取或创建设置文件");
    }
    void aSettingsFileThatCannotBeLoadedIsSaidOnce()
    {
        QFETCH(QString, locale);
        QFETCH(QString, words);
        m_install = std::make_unique<Install>();
        const QString ini = m_install->file(QStringLiteral("bin/norvik.ini"));
        // A folder now stands where the file should be, so it can be neither read nor created.
        // That works even for a user whose rights would get past a write-protected file.
        QVERIFY(QDir().mkpath(ini));
        MessageRecorder messages;
        m_app = std::make_unique<CProgramApp>(m_install->options(locale));
        QVERIFY(m_app->InitInstance());
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.contains(words), qPrintable(messages.asked[0].text));
        QVERIFY2(messages.asked[0].text.contains(QDir::toNativeSeparators(ini)),
                 qPrintable(messages.asked[0].text));
        // The language switch goes on working, and says nothing more of the file.
        messages.answers.push_back(QMessageBox::Yes);
        m_app->mainFrame()->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        // Starts at 1 because the first message is the one already checked. Others may follow from
        // the language switch, but none may name the settings file again.
        for (qsizetype i = 1; i < messages.asked.size(); ++i)
            QVERIFY2(!messages.asked[i].text.contains(QDir::toNativeSeparators(ini)),
                     qPrintable(messages.asked[i].text));
    }

    void openWarnsAboutChannelsNoRadioCanHold_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("damaged"); // -1: random bytes
        QTest::addColumn<QString>("words");
        QTest::newRow("random, English") << "en_US" << -1 << "of its channels look damaged";
        QTest::newRow("random, Chinese")
            << "zh_CN" << -1 << QString::fromUtf8("个频道的数据似乎已损坏");
        QTest::newRow("two channels") << "en_US" << 2 << QString();
        QTest::newRow("four channels") << "en_US" << 4 << "4 of its channels look damaged";
        // Channels are numbered from 1 for the user: records 0 to 3 are reported as the range 1-4
        // and not one by one.
        QTest::newRow("four channels, Chinese") << "zh_CN" << 4 << QString::fromUtf8("频道：1-4。");
    }
    void openWarnsAboutChannelsNoRadioCanHold()
    {
        QFETCH(QString, locale);
        QFETCH(int, damaged);
        QFETCH(QString, words);
        MessageRecorder messages;
        CMainFrame *frame = start(locale);
        QVERIFY(frame);
        QByteArray bytes = pattern(3);
        if (damaged < 0) {
            // The C++ standard fixes the sequence of this generator for a given seed, so the
            // "random" file is the same on every machine and the test cannot fail by chance.
            std::mt19937 rng(4096);
            for (char &b : bytes)
                b = char(rng());
        }
        // Does nothing for -1. Byte 3 holds the highest digit pair of the first frequency, so 0x60
        // in place of 0x44 lifts it far out of the 446 MHz range; the second frequency of the
        // record stays as it was.
        for (int c = 0; c < damaged; ++c)
            bytes[16 * c + 3] = char(0x60); // 600 MHz
        const QString path = m_install->file(QStringLiteral("odd.nvk"));
        QVERIFY(writeFile(path, bytes));
        QVERIFY(doc()->OpenDocumentFile(path));
        // The warning informs and does not repair: the damaged bytes are in the document exactly
        // as in the file.
        QCOMPARE(imageBytes(doc()->m_Image), bytes);
        if (words.isEmpty()) {
            QVERIFY(messages.asked.isEmpty());
            return;
        }
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].icon, QMessageBox::Warning);
        QVERIFY2(messages.asked[0].text.contains(words), qPrintable(messages.asked[0].text));
        QVERIFY(messages.asked[0].text.contains(QDir::toNativeSeparators(path)));
    }

    void openLongFileReadsTheImageOnly_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("4097 bytes") << qint64(4097);
        QTest::newRow("1 MiB") << (qint64(1) << 20);
        // The size passes 2^32, so kept in 32 bits it would come out as 1 GiB. Sparse means that
        // on most file systems the added part takes no disk space, which keeps the row quick.
        QTest::newRow("5 GiB, sparse") << (qint64(5) << 30);
    }
    void openLongFileReadsTheImageOnly()
    {
        QFETCH(qint64, size);
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        const QString path = m_install->file(QStringLiteral("long.nvk"));
        QVERIFY(writeFile(path, pattern(7)));
        {
            // The inner block closes the file before the program opens it. resize() only appends,
            // so the first 4096 bytes are still pattern(7) and are all that the document may take.
            QFile file(path);
            QVERIFY(file.resize(size));
        }
        QVERIFY(doc()->OpenDocumentFile(path));
        QCOMPARE(imageBytes(doc()->m_Image), pattern(7));
        QVERIFY(messages.asked.isEmpty());
    }

    // What each command does to a document with unsaved changes, for each answer.
    void unsavedChanges_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn"); // the command happened
        QTest::addColumn<bool>("saved");  // the changes reached the file
        // Gives twelve rows, each of four commands with each of three answers. Yes saves and goes
        // on, No goes on without saving, and Cancel does neither, whatever the command.
        for (const char *command : {"new", "open", "drop", "exit"}) {
            QTest::addRow("%s, Yes", command) << command << int(QMessageBox::Yes) << true << true;
            QTest::addRow("%s, No", command) << command << int(QMessageBox::No) << true << false;
            QTest::addRow("%s, Cancel", command)
                << command << int(QMessageBox::Cancel) << false << false;
        }
    }
    // Three patterns tell the outcomes apart: 8 is in the file at first, 10 is the unsaved edit
    // and 9 is in the other file. What the file and the document hold at the end shows exactly
    // what happened.
    void unsavedChanges()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        MessageRecorder messages;
        FileDialogRecorder dialogs;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));

        const QString path = m_install->file(QStringLiteral("edited.nvk"));
        const QString other = m_install->file(QStringLiteral("other.nvk"));
        QVERIFY(writeFile(path, pattern(8)));
        QVERIFY(writeFile(other, pattern(9)));
        QVERIFY(doc()->OpenDocumentFile(path));
        // Stands in for an edit by the user: image and grid get the new contents, and the flag is
        // set last, after the opening, which leaves a document unmodified.
        setImage(doc()->m_Image, pattern(10));
        frame->GetActiveView()->ImageToGrid();
        doc()->SetModifiedFlag();

        messages.answers.push_back(QMessageBox::StandardButton(answer));
        bool closed = false;
        if (command == QLatin1String("new")) {
            frame->action(ID_FILE_NEW)->trigger();
        } else if (command == QLatin1String("open")) {
            dialogs.answers.push_back(other);
            frame->action(ID_FILE_OPEN)->trigger();
        } else if (command == QLatin1String("drop")) {
            // Plays a drop from a file manager. The frame must accept the enter event, since
            // otherwise a real drag would never deliver the drop.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(other)});
            const QPoint centre = frame->rect().center();
            QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(frame, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(frame, &drop);
            // After a drop the question need not come within sendEvent(), so events are run until
            // it has been asked.
            QTRY_COMPARE(messages.asked.size(), 1);
        } else {
            // close() returns false when the window refuses to close, which is what Cancel must
            // bring about.
            closed = frame->close();
            QCOMPARE(closed, goesOn);
        }

        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, QStringLiteral("Save changes to edited.nvk?"));
        QCOMPARE(messages.asked[0].buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // After Yes the file holds the edit as the grid stores it. After No or Cancel it must be
        // byte for byte what it was before.
        QCOMPARE(readFile(path), saved ? storedFromGrid(pattern(10)) : pattern(8));

        // Cancel has to leave the user where he was: the edit still in the document, still marked
        // as unsaved, and the window still open.
        if (!goesOn) {
            QCOMPARE(imageBytes(doc()->m_Image), pattern(10));
            QVERIFY(doc()->IsModified());
            QVERIFY(frame->isVisible());
            return;
        }
        // The exit rows are left out, because there the window goes away and the document is not
        // replaced by another.
        if (command != QLatin1String("exit"))
            QVERIFY(!doc()->IsModified());
        if (command == QLatin1String("new"))
            QCOMPARE(doc()->m_Image, norvik::FreshImage());
        else if (command != QLatin1String("exit"))
            QCOMPARE(imageBytes(doc()->m_Image), pattern(9));
        else
            QVERIFY(!frame->isVisible());
    }

    // The counterpart to unsavedChanges(): neither New nor closing may ask anything when nothing
    // was edited.
    void noQuestionWithoutChanges()
    {
        MessageRecorder messages;
        FileDialogRecorder dialogs;
        CMainFrame *frame = start();
        QVERIFY(frame);
        frame->action(ID_FILE_NEW)->trigger();
        QVERIFY(frame->close());
        QVERIFY(messages.asked.isEmpty());
    }

    void recentFiles()
    {
        MessageRecorder messages;
        CMainFrame *frame = start();
        QVERIFY(frame);
        QStringList paths;
        // Five files for a list of four places, so the first one, recent0.nvk, must have dropped
        // out, with the last one opened on top.
        for (int i = 0; i < 5; ++i) {
            paths << m_install->file(QStringLiteral("recent%1.nvk").arg(i));
            QVERIFY(writeFile(paths.last(), pattern(20 + i)));
            QVERIFY(doc()->OpenDocumentFile(paths.last()));
        }
        const QStringList newestFirst{paths[4], paths[3], paths[2], paths[1]};
        QCOMPARE(frame->recentFiles().Files(), newestFirst);
        for (int i = 0; i < 4; ++i) {
            QAction *a = frame->action(ID_FILE_MRU_FILE1 + i);
            QVERIFY(a->isVisible());
            QVERIFY(a->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        }
        // The list outlives the program.
        CRecentFileList reloaded(4);
        // A second list object is loaded while the program is still running, so the entries must
        // have been stored as the files were opened and not just at the end.
        reloaded.Load();
        QCOMPARE(reloaded.Files(), newestFirst);

        // Choosing an entry opens it and moves it to the top.
        frame->action(ID_FILE_MRU_FILE1 + 2)->trigger();
        // The list stood at 4, 3, 2, 1, so the third entry is recent2.nvk with pattern(22).
        // Choosing it makes the order 2, 4, 3, 1.
        QCOMPARE(imageBytes(doc()->m_Image), pattern(22));
        QCOMPARE(frame->recentFiles().Files().first(), paths[2]);

        // A file that is gone is reported and leaves the list.
        QVERIFY(QFile::remove(paths[4]));
        // The position is looked up because the step before has moved the entries: recent4.nvk is
        // now second.
        const int index = int(frame->recentFiles().Files().indexOf(paths[4]));
        frame->action(ID_FILE_MRU_FILE1 + index)->trigger();
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY(!frame->recentFiles().Files().contains(paths[4]));
        // Three files are left, so the fourth menu place has to disappear. The failed opening must
        // not disturb the document, which still shows recent2.nvk.
        QVERIFY(!frame->action(ID_FILE_MRU_FILE1 + 3)->isVisible());
        QCOMPARE(imageBytes(doc()->m_Image), pattern(22));
    }

    // A mode that only prints (a report, a usage error) leaves the settings file as it was: the
    // recent files keep their order, and a settings file that was not there is not made.
    void printModesLeaveTheSettingsFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("settingsThere");
        QTest::addColumn<int>("exitCode");
        const QStringList pdf{"--print-to-pdf", "out.pdf", "given.nvk"};
        const QStringList print{"--print", "given.nvk"};
        const QStringList usage{"given.nvk", "other.nvk"};
        QTest::newRow("PDF") << pdf << true << 0;
        QTest::newRow("PDF, no settings file") << pdf << false << 0;
        QTest::newRow("printer") << print << true << int(CProgramApp::kExitPrintFailed);
        QTest::newRow("printer, no settings file")
            << print << false << int(CProgramApp::kExitPrintFailed);
        QTest::newRow("two files") << usage << true << int(CProgramApp::kExitUsage);
        QTest::newRow("two files, no settings file")
            << usage << false << int(CProgramApp::kExitUsage);
    }
    void printModesLeaveTheSettingsFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, settingsThere);
        QFETCH(int, exitCode);
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        const QString settings = m_install->file(QStringLiteral("bin/norvik.ini"));
        const QString older = m_install->file(QStringLiteral("older.nvk"));
        // Names a file that the command line does not. If a run added given.nvk to the list, or
        // wrote the file out anew, the comparison of bytes at the end would show it.
        const QByteArray before =
            QStringLiteral("[MAIN]\nLANGUAGE_FORCE=0\n[Recent File List]\nFile1=%1\n")
                .arg(older)
                .toUtf8();
        if (settingsThere)
            QVERIFY(writeFile(settings, before));
        // Gives the file names their full paths and leaves the options as they are. The .nvk files
        // are created with valid contents; the PDF is not, since making it is the program's work.
        for (QString &argument : arguments) {
            if (argument.endsWith(QLatin1String(".nvk")) ||
                argument.endsWith(QLatin1String(".pdf"))) {
                argument = m_install->file(argument);
                if (argument.endsWith(QLatin1String(".nvk")))
                    QVERIFY(writeFile(argument, pattern(31)));
            }
        }
        m_app =
            std::make_unique<CProgramApp>(m_install->options(QStringLiteral("en_US"), arguments));
        // These modes do their work inside InitInstance() and return false even on success, so
        // that no event loop is started; the exit code tells success from failure.
        QVERIFY(!m_app->InitInstance());
        QCOMPARE(m_app->ExitCode(), exitCode);
        m_app.reset(); // what the end of the program writes is written now
        // Holds in both directions: a file that was there still exists, and one that was missing
        // has not been created.
        QCOMPARE(QFileInfo::exists(settings), settingsThere);
        if (settingsThere)
            QCOMPARE(readFile(settings), before);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("fileSize"); // of the file named "given.nvk"
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("messageCount");
        QTest::newRow("nothing") << QStringList{} << 4096 << true << 0 << 0;
        QTest::newRow("a file") << QStringList{"given.nvk"} << 4096 << true << 0 << 0;
        QTest::newRow("a file, quit when shown")
            << QStringList{"--quit-when-shown", "given.nvk"} << 4096 << true << 0 << 0;
        // A file given on the command line that cannot be opened ends the program with a code of
        // its own; it does not go on with an empty window.
        QTest::newRow("a short file")
            << QStringList{"given.nvk"} << 100 << false << int(CProgramApp::kExitOpenFailed) << 1;
        QTest::newRow("print") << QStringList{"--print", "given.nvk"} << 4096 << false
                               << int(CProgramApp::kExitPrintFailed) << 1;
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 4096 << false << int(CProgramApp::kExitUsage) << 1;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, fileSize);
        QFETCH(bool, runs);
        QFETCH(int, exitCode);
        QFETCH(int, messageCount);
        MessageRecorder messages;
        m_install = std::make_unique<Install>();
        const QString given = m_install->file(QStringLiteral("given.nvk"));
        QVERIFY(writeFile(given, pattern(30).left(fileSize)));
        // Swaps the bare name for its full path, so the result does not depend on the folder the
        // test is started from. Options do not match and stay as written.
        for (QString &argument : arguments)
            if (argument == QLatin1String("given.nvk"))
                argument = given;
        m_app =
            std::make_unique<CProgramApp>(m_install->options(QStringLiteral("en_US"), arguments));
        QCOMPARE(m_app->InitInstance(), runs);
        QCOMPARE(m_app->ExitCode(), exitCode);
        QCOMPARE(messages.asked.size(), messageCount);
        if (runs) {
            QVERIFY(m_app->mainFrame()->isVisible());
            // The paths have been filled in by now, so this finds the file also behind an option
            // such as --quit-when-shown. Without a file the window must show a fresh, unnamed
            // document.
            const bool opened = arguments.contains(given);
            QCOMPARE(m_app->document()->GetPathName(), opened ? given : QString());
            QCOMPARE(imageBytes(m_app->document()->m_Image),
                     opened ? pattern(30) : imageBytes(norvik::FreshImage()));
        }
    }
};

// Supplies main(), which creates the QApplication and runs the slots. The .moc file is included
// below because the Q_OBJECT class is declared in this source file, and the generated code needs
// to see its full declaration.
QTEST_MAIN(AppTest)
#include "AppTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from outside the code shown as what they are. A language file whose every text is
// markup naming files (a large image, a FIFO) changes no label, status line, tool tip or dialog
// of either program into rich text, and makes none of them read a file; a box quoting a file's
// name shows the name as text; the help window reads images only from its own folder, up to a
// size, and follows no link that leads outside it, starting no program for it.
#include "GuiRecorders.h"
#include "HelpWindow.h"
#include "MainWindowFixture.h"
#include "NavWindow.h"
#include "SystemPath.h"
#include "frame/CommandIds.h"
#include "frame/NavFrame.h"
#include "frame/RecentFileList.h"
#include "settings/IniFile.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferController.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using norvik::test::FileDialogRecorder;
using norvik::test::MessageRecorder;

namespace {

// Taller than any line of text: a label that shows the image is at least this tall.
constexpr int kImageSide = 600;

bool writePng(const QString &path, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, "PNG");
}

// Whether anything opened the FIFO for reading while it was watched: a reader that blocks on it
// is let go by the watcher's write, so the test fails instead of hanging.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path) : m_path(QFile::encodeName(path).toStdString())
    {
        ::mkfifo(m_path.c_str(), 0600);
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    [[maybe_unused]] const auto written = ::write(fd, "x", 1);
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// A language file whose every text begins with markup.
class MarkupTranslator : public QTranslator
{
public:
    explicit MarkupTranslator(QString markup) : m_markup(std::move(markup)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return m_markup + QString::fromUtf8(source);
    }

private:
    QString m_markup;
};

// Every label of every window shown now shows text: none is as tall as the image.
QStringList richLabels()
{
    QStringList rich;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QLabel *> labels = top->findChildren<QLabel *>();
        if (auto *label = qobject_cast<QLabel *>(top))
            labels << label;
        for (QLabel *label : std::as_const(labels)) {
            if (label->isVisible() && label->sizeHint().height() >= kImageSide)
                rich << top->objectName() + QLatin1Char('/') + label->objectName() +
                            QStringLiteral(": ") + label->text().left(60);
        }
    }
    return rich;
}

// Runs check on the modal dialog that trigger opens, then closes it with Escape.
template <class Check> void inModalDialog(const std::function<void()> &trigger, Check check)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || seen)
            return;
        seen = true;
        check(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer.start();
    trigger();
    QTRY_VERIFY(seen);
}

// Stands in for the desktop's handler of addresses (xdg-open): what would have been opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

} // namespace

class PlainTextTest : public QObject, public norvik::test::MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_markup;
    std::unique_ptr<FifoWatch> m_fifo;
    std::unique_ptr<MarkupTranslator> m_translator;

    void installMarkup()
    {
        m_translator = std::make_unique<MarkupTranslator>(m_markup);
        QCoreApplication::installTranslator(m_translator.get());
    }

    void removeMarkup()
    {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }

    // The frame's labels, its status line with a menu prompt, a tool tip and the dialogs of
    // commands, each checked while it is up.
    void verifyFrame(CFrameBase *frame, const QList<int> &dialogs)
    {
        QStringList rich = richLabels();
        QVERIFY2(rich.isEmpty(), qPrintable(rich.join(QLatin1Char('\n'))));

        // The status line's idle text, from the language file.
        QAction *open = frame->action(ID_FILE_OPEN);
        auto *pane = frame->findChild<QLabel *>(QStringLiteral("messagePane"));
        QVERIFY(pane);
        QVERIFY2(pane->text().contains(QLatin1String("<img")), qPrintable(pane->text()));
        QVERIFY(pane->sizeHint().height() < kImageSide);

        QToolTip::showText(frame->mapToGlobal(QPoint(40, 40)), open->toolTip(), frame);
        QLabel *tip = nullptr;
        QTRY_VERIFY((tip = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    return qobject_cast<QLabel *>(w);
            return static_cast<QLabel *>(nullptr);
        }()));
        QVERIFY2(tip->sizeHint().height() < kImageSide, qPrintable(open->toolTip()));
        QToolTip::hideText();

        for (int id : dialogs) {
            inModalDialog([&] { frame->action(id)->trigger(); },
                          [id](QWidget *) {
                              const QStringList found = richLabels();
                              QVERIFY2(found.isEmpty(),
                                       qPrintable(QString::number(id) + QLatin1Char(' ') +
                                                  found.join(QLatin1Char('\n'))));
                          });
        }
        QVERIFY2(!m_fifo->opened(), "a label read the FIFO its text names");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(writePng(m_tmp.filePath(QStringLiteral("big.png")), kImageSide));
        m_fifo = std::make_unique<FifoWatch>(m_tmp.filePath(QStringLiteral("fifo")));
        m_markup = QStringLiteral("<img src=\"%1\"><img src=\"%2\">")
                       .arg(m_tmp.filePath(QStringLiteral("big.png")),
                            m_tmp.filePath(QStringLiteral("fifo")));
    }

    void cleanupTestCase() { m_fifo.reset(); }

    void cleanup()
    {
        removeMarkup();
        stop();
    }

    void norvikWindowShowsTranslatedTextsAsText()
    {
        installMarkup();
        QVERIFY(start(0, norvik::FreshImage()));
        verifyFrame(m_frame.get(),
                    {ID_OPTIONAL_FEATURES, ID_SIDE_KEY, ID_APP_ABOUT, ID_PORT_OTHER});

        // The progress dialog, modeless, with its status line.
        m_frame->action(ID_RADIO_READ)->trigger();
        QTRY_VERIFY(m_frame->transfers()->progressDialog() &&
                    m_frame->transfers()->progressDialog()->isVisible());
        const QStringList rich = richLabels();
        QVERIFY2(rich.isEmpty(), qPrintable(rich.join(QLatin1Char('\n'))));
        QTest::keyClick(m_frame->transfers()->progressDialog(), Qt::Key_Escape);
        QVERIFY(!m_fifo->opened());
    }

    void navWindowShowsTranslatedTextsAsText()
    {
        std::unique_ptr<CNavDoc> doc;
        std::unique_ptr<CNavFrame> frame;
        QVERIFY(norvik::test::StartNavWindow(0, norvik::FreshNavImage(), doc, frame));
        installMarkup(); // after the program's own language file, so that it is asked first
        frame->RetranslateUi();
        verifyFrame(frame.get(), {ID_NAV_SETTINGS, ID_APP_ABOUT});
        removeMarkup();
        norvik::test::StopNavWindow(doc, frame);
    }

    // A name that is no UTF-8 (Latin-1 bytes, as an old system wrote them) is opened from the
    // real file dialog, saved over, kept among the recent files and opened again from there,
    // written and read as CSV through the dialogs, and opened when dropped: always the file of
    // those very bytes, never one of the U+FFFD that Qt reads them as.
    void fileNamesKeepTheirBytes()
    {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        const std::string name = "\xff\xfe-latin1-\xe9.nvk";
        const std::string path = folder + '/' + name;
        const QString listed = QString::fromUtf8(name.c_str()); // as the dialog lists it
        QVERIFY(listed.contains(QChar(QChar::ReplacementCharacter)));
        norvik::RadioImage pattern = norvik::FreshImage();
        // Names of eight channels: bytes of its own that a radio can hold.
        for (std::size_t i = 0; i < 8 * 8; ++i)
            pattern[0x850 + i] = std::uint8_t(i % 36);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(pattern.data()), std::streamsize(pattern.size()));
        auto entries = [&folder] {
            QStringList found;
            for (const auto &entry : std::filesystem::directory_iterator(folder))
                found << QString::fromStdString(entry.path().filename().string());
            found.sort();
            return found;
        };
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(dir.path())); // where the Open dialog starts
        QVERIFY(g_IniFile.Load(folder + "/norvik.ini", false, true, true, false));
        // Qt cannot remove names it cannot read; the settings go, HOME comes back.
        const auto restore = qScopeGuard([&] {
            g_IniFile.Free();
            qputenv("HOME", home);
            std::error_code ec;
            for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
                std::filesystem::remove_all(entry.path(), ec);
        });
        MessageRecorder messages;
        QVERIFY(start(0, norvik::FreshImage()));

        // Open in the real dialog, the name typed (pasted) as the desktop's native dialogs and
        // file managers give it (U+FFFD for each stray byte; Qt's own list leaves such a file
        // out), then Enter.
        bool chosen = false;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || chosen)
                return;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return;
            chosen = true;
            edit->setFocus();
            edit->selectAll();
            QApplication::clipboard()->setText(listed);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        timer.start();
        QTest::keyClick(m_frame.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(chosen);
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(norvik::gui::systemPath(m_doc->GetPathName()), path);
        QCOMPARE(m_doc->m_Image, pattern);
        QCOMPARE(m_doc->GetTitle(), listed);
        const QStringList before = entries();

        // Save As in the real dialog, which proposes the file: Enter, and the question whether
        // to replace it, answered Yes. The file of the bytes is written, no other one made.
        bool proposed = false;
        timer.disconnect();
        connect(&timer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || proposed)
                return;
            proposed = true;
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        messages.answers.push_back(QMessageBox::Yes);
        m_frame->action(ID_FILE_SAVE_AS)->trigger();
        timer.stop();
        QVERIFY(proposed);
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.texts().first().contains(listed), qPrintable(messages.texts().first()));
        messages.asked.clear();
        QCOMPARE(entries(), before);
        QCOMPARE(norvik::gui::systemPath(m_doc->GetPathName()), path);
        FileDialogRecorder files;

        // The recent files keep the bytes in the settings file and open the file again.
        CRecentFileList reloaded(4);
        reloaded.Load();
        QVERIFY(!reloaded.Files().isEmpty());
        QCOMPARE(norvik::gui::systemPath(reloaded.Files().first()), path);
        QVERIFY(m_doc->OnFileNew());
        m_frame->action(ID_FILE_MRU_FILE1)->trigger();
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(norvik::gui::systemPath(m_doc->GetPathName()), path);

        // CSV out over a file whose name is no UTF-8, and in again from it, as the dialog names
        // them (U+FFFD).
        const std::string csv = folder + "/\xe9t\xe9.csv";
        std::ofstream(csv) << "old";
        const QString csvAnswer = dir.filePath(QString::fromUtf8("\xe9t\xe9.csv"));
        const QStringList withCsv = entries();
        files.answers.push_back(csvAnswer);
        m_frame->action(ID_FILE_EXPORT_CHANNELS)->trigger();
        QCOMPARE(entries(), withCsv);
        QVERIFY(std::filesystem::file_size(csv) > 100);
        files.answers.push_back(csvAnswer);
        inModalDialog([&] { m_frame->action(ID_FILE_IMPORT_CHANNELS)->trigger(); },
                      [](QWidget *report) {
                          QCOMPARE(report->objectName(), QStringLiteral("csvReportDialog"));
                      });
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

        // Dropped from a file manager: the address keeps the bytes as %FF.
        QVERIFY(m_doc->OnFileNew());
        QMimeData data;
        data.setUrls({QUrl::fromEncoded("file://" +
                                        QByteArray::fromStdString(path).toPercentEncoding("/"))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(norvik::gui::systemPath(m_doc->GetPathName()), path);
        std::ifstream saved(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
        QCOMPARE(bytes, std::string(m_doc->m_Image.begin(), m_doc->m_Image.end()));
        QVERIFY2(messages.asked.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        stop();
    }

    // The bytes of a name and the text the programs hold it as, both ways.
    void systemPathsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QByteArray("/tmp/plan.nvk");
        QTest::newRow("UTF-8") << QByteArray("/tmp/频道 é.nvk");
        QTest::newRow("Latin-1") << QByteArray("/tmp/\xff\xfe-latin1-\xe9.nvk");
        QTest::newRow("cut character") << QByteArray("/tmp/\xe9\xa2");
        QTest::newRow("overlong") << QByteArray("/tmp/\xc0\xaf");
        QTest::newRow("surrogate in UTF-8") << QByteArray("/tmp/\xed\xb3\xbf");
        QTest::newRow("replacement character itself") << QByteArray("/tmp/\xef\xbf\xbd");
    }
    void systemPathsRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString held = norvik::gui::pathFromSystem(bytes);
        QCOMPARE(QByteArray::fromStdString(norvik::gui::systemPath(held)), bytes);
        // A message shows every stray byte as an escape, and no stray surrogate.
        const QString shown = norvik::gui::shownPath(held);
        for (QChar c : shown)
            QVERIFY(!c.isSurrogate());
    }

    // A box that names a file names it as text, whatever the name holds.
    void boxShowsAFileNameAsText()
    {
        QVERIFY(start(0, norvik::FreshImage()));
        FileDialogRecorder files;
        // A relative image, as a name cannot hold a slash: it is found in the current folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_tmp.path()));
        files.answers.push_back(m_tmp.filePath(QStringLiteral("<img src=\"big.png\">gone.nvk")));
        QString shown;
        int height = 0;
        inModalDialog([&] { QTest::keyClick(m_frame.get(), Qt::Key_O, Qt::ControlModifier); },
                      [&](QWidget *dialog) {
                          auto *label =
                              dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                          QVERIFY(label);
                          shown = label->text();
                          height = label->sizeHint().height();
                      });
        QDir::setCurrent(before);
        QVERIFY2(shown.contains(QLatin1String("<img src=")), qPrintable(shown));
        QVERIFY2(height < kImageSide, qPrintable(shown));
    }

    // The help window reads its own images, and nothing outside its folder, nothing that is not
    // a plain file and nothing larger than a help file can be.
    void helpLoadsOnlyItsOwnImages()
    {
        QTemporaryDir root;
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("help")));
        QVERIFY(writePng(dir.filePath(QStringLiteral("help/small.png")), 32));
        QVERIFY(writePng(dir.filePath(QStringLiteral("outside.png")), kImageSide));
        // Inside the folder but larger than a help file may be: a real image, padded.
        QVERIFY(writePng(dir.filePath(QStringLiteral("help/huge.png")), kImageSide));
        {
            QFile huge(dir.filePath(QStringLiteral("help/huge.png")));
            QVERIFY(huge.open(QIODevice::Append));
            QVERIFY(huge.write(QByteArray(5 << 20, '\0')) == (5 << 20));
        }
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.png")),
                            dir.filePath(QStringLiteral("help/link.png"))));
        FifoWatch fifo(dir.filePath(QStringLiteral("help/fifo.png")));
        const QString page = dir.filePath(QStringLiteral("help/page.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<html><body><p>Help</p><img src=\"small.png\">"
                                  "<img src=\"../outside.png\"><img src=\"%1\">"
                                  "<img src=\"huge.png\"><img src=\"link.png\">"
                                  "<img src=\"fifo.png\"></body></html>")
                       .arg(dir.filePath(QStringLiteral("outside.png")))
                       .toUtf8());
        file.close();

        norvik::gui::HelpWindow help;
        QVERIFY(help.showPage(page));
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextDocument *document = help.browser()->document();
        // Laid out: every image has been asked for.
        QVERIFY(document->size().height() > 0);
        QTest::qWait(50);
        // The document keeps what it made of each: the help's own image at its size, a mere
        // placeholder for everything else.
        auto sizeOf = [document](const QString &src) {
            const QVariant v = document->resource(QTextDocument::ImageResource, QUrl(src));
            return v.userType() == QMetaType::QPixmap  ? v.value<QPixmap>().size()
                   : v.userType() == QMetaType::QImage ? v.value<QImage>().size()
                                                       : QImage::fromData(v.toByteArray()).size();
        };
        QCOMPARE(sizeOf(QStringLiteral("small.png")), QSize(32, 32));
        for (const QString &src :
             {QStringLiteral("../outside.png"), dir.filePath("outside.png"),
              QStringLiteral("huge.png"), QStringLiteral("link.png"), QStringLiteral("fifo.png")})
            QVERIFY2(sizeOf(src).height() <= 16, qPrintable(src));
        QVERIFY2(document->size().height() < kImageSide,
                 "an image from outside the folder, or one too large, was shown");
        QVERIFY2(!fifo.opened(), "the help window read a FIFO");
    }

    // Links to the help's own pages open in the window; anything else is named in a box and
    // neither followed nor handed to a program.
    void helpFollowsOnlyItsOwnLinks()
    {
        QTemporaryDir root;
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("help")));
        auto write = [](const QString &path, const QString &html) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(html.toUtf8()) > 0;
        };
        QVERIFY(
            write(dir.filePath(QStringLiteral("outside.html")), QStringLiteral("<p>Not help</p>")));
        QVERIFY(write(dir.filePath(QStringLiteral("help/other.html")),
                      QStringLiteral("<p>Another page</p>")));
        const QString page = dir.filePath(QStringLiteral("help/page.html"));
        QVERIFY(write(
            page,
            QStringLiteral("<p><a href=\"other.html\">inside page</a></p>"
                           "<p><a href=\"../outside.html\">outside file</a></p>"
                           "<p><a href=\"%1\">absolute file</a></p>"
                           "<p><a href=\"https://example.invalid/x\">web page</a>"
                           "</p><p><a href=\"#end\">down</a></p>"
                           "<p><a name=\"end\">end</a></p>")
                .arg(
                    QUrl::fromLocalFile(dir.filePath(QStringLiteral("outside.html"))).toString())));
        UrlCatcher catcher;
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");

        MessageRecorder messages;
        norvik::gui::HelpWindow help;
        QVERIFY(help.showPage(page));
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextBrowser *browser = help.browser();
        auto click = [browser](const QString &text) {
            const QTextCursor found = browser->document()->find(text);
            QTextCursor at(browser->document());
            at.setPosition(found.selectionStart() + 2);
            const QPoint point = browser->cursorRect(at).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        };
        for (const char *outside : {"outside file", "absolute file", "web page"}) {
            click(QLatin1String(outside));
            QCOMPARE(QFileInfo(help.currentPage()).fileName(), QStringLiteral("page.html"));
        }
        QCOMPARE(messages.asked.size(), 3);
        QVERIFY(messages.texts().at(0).contains(QLatin1String("outside.html")));
        QVERIFY(messages.texts().at(2).contains(QLatin1String("https://example.invalid/x")));
        click(QStringLiteral("inside page"));
        QCOMPARE(QFileInfo(help.currentPage()).fileName(), QStringLiteral("other.html"));
        QVERIFY(browser->toPlainText().contains(QLatin1String("Another page")));
        QVERIFY2(catcher.opened.isEmpty(), qPrintable(catcher.opened.join(QLatin1Char(' '))));
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
};

QTEST_MAIN(PlainTextTest)
#include "PlainTextTest.moc"

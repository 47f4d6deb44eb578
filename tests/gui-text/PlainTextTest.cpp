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
#include "frame/CommandIds.h"
#include "frame/NavFrame.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <atomic>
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include "MessageBox.h"
#include "PlainText.h"
#include "SystemPath.h"
#include "files/SafeFiles.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace norvik::gui {

namespace {

// A help page, an image or a style sheet is a file of the installation, not a file of any size.
constexpr std::size_t kMaxHelpFileBytes = 4u << 20;

// The help pages' browser: pages, images and style sheets come only from the help folder, as
// plain files of at most kMaxHelpFileBytes read through the core (never a device, a FIFO or a
// file elsewhere that a page names).
class HelpBrowser final : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    void setFolder(const QString &folder) { m_folder = folder; }

    // The file of the help folder that url names (relative to the page shown); empty when it
    // names anything else.
    QString helpFile(const QUrl &url) const
    {
        const QUrl resolved = url.isRelative() ? source().resolved(url) : url;
        if (m_folder.isEmpty() || !resolved.isLocalFile())
            return QString();
        const QString file = QFileInfo(resolved.toLocalFile()).canonicalFilePath();
        return file.startsWith(m_folder + QLatin1Char('/')) ? file : QString();
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // What is refused is an empty page or a placeholder image, never nothing: given nothing
        // (or an image it cannot decode) the document goes and reads the file by its name itself.
        const QString file = helpFile(name);
        std::string bytes;
        const bool read =
            !file.isEmpty() && !norvik::ReadWholeFile(systemPath(file), bytes, kMaxHelpFileBytes);
        if (type != QTextDocument::ImageResource)
            return read ? QVariant(QByteArray::fromStdString(bytes)) : QVariant(QString());
        QImage image;
        if (read && image.loadFromData(QByteArray::fromStdString(bytes)))
            return image;
        return missingImage();
    }

private:
    static QImage missingImage()
    {
        QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }

    QString m_folder;
};

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_pBrowser(new HelpBrowser(this)),
      m_pBack(new QToolButton(this)), m_pForward(new QToolButton(this)),
      m_pHome(new QToolButton(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    m_pBrowser->setOpenLinks(false);
    m_pBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_pForward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_pHome->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    retranslateUi();
    m_pBack->setEnabled(false);
    m_pForward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pBack);
    buttons->addWidget(m_pForward);
    buttons->addWidget(m_pHome);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_pBrowser);

    connect(m_pBack, &QToolButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(m_pForward, &QToolButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(m_pHome, &QToolButton::clicked, m_pBrowser, &QTextBrowser::home);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_pBrowser->documentTitle()); });
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Anchors within the page and the other pages of the help folder open here. A link to
        // anything else is not followed and starts no program: the box names it, so that it can
        // be copied into a browser.
        auto *browser = static_cast<HelpBrowser *>(m_pBrowser);
        if ((url.isRelative() && url.path().isEmpty()) || !browser->helpFile(url).isEmpty()) {
            m_pBrowser->setSource(url);
            return;
        }
        messageBox(this, {windowTitle(),
                          tr("This link leads outside the help and is not opened:\n%1\nCopy it "
                             "into a web browser or a file manager to open it yourself.")
                              .arg(url.toDisplayString()),
                          QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    });
    // Escape closes the window, as it closes a dialog; the browser has no use for the key.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

void HelpWindow::retranslateUi()
{
    m_pBack->setToolTip(plainToolTip(tr("Back")));
    m_pForward->setToolTip(plainToolTip(tr("Forward")));
    m_pHome->setToolTip(plainToolTip(tr("Contents")));
}

// A help window left open across a language switch takes the new language's button tips.
void HelpWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

bool HelpWindow::showPage(const QString &filePath)
{
    const QFileInfo file(filePath);
    if (!file.isFile())
        return false;
    // The page's folder is the help folder: its pages and images, nothing else.
    static_cast<HelpBrowser *>(m_pBrowser)->setFolder(file.canonicalPath());
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (m_pBrowser->source() != url)
        m_pBrowser->setSource(url);
    show();
    raise();
    activateWindow();
    return true;
}

QString HelpWindow::currentPage() const
{
    // Empty before the first page; an anchor such as "#setup" is not part of the result.
    return m_pBrowser->source().toLocalFile();
}

} // namespace norvik::gui

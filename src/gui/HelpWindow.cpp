// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace norvik::gui {

// Shows local HTML pages in a text browser with buttons for back, forward and contents. A page
// comes in through showPage or a clicked link; the browser's signals then update the window title
// and the state of the buttons. The browser keeps the history, so the window holds no page state
// of its own. All child widgets and layouts belong to the window through Qt's parent links.
HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_pBrowser(new QTextBrowser(this)),
      m_pBack(new QToolButton(this)), m_pForward(new QToolButton(this)),
      m_pHome(new QToolButton(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    // Otherwise the browser would load every clicked link itself; this way the anchorClicked
    // handler below decides.
    m_pBrowser->setOpenLinks(false);
    m_pBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_pForward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_pHome->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    retranslateUi();
    // No page is loaded yet; from here on the browser's availability signals switch both buttons.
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
    // home() returns to the first page this browser loaded, so the first showPage call decides
    // where the Contents button leads.
    connect(m_pHome, &QToolButton::clicked, m_pBrowser, &QTextBrowser::home);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_pBrowser->documentTitle()); });
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Anchors within the page and other local help pages stay here.
        if (url.scheme().isEmpty() || url.isLocalFile())
            m_pBrowser->setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
    // Escape closes the window, as it closes a dialog; the browser has no use for the key.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The key works wherever in this window the focus is, in the page as well as on a button.
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

// Runs from the constructor and at each language change, so a new button text belongs here. The
// window title is not set here, since it follows the page.
void HelpWindow::retranslateUi()
{
    m_pBack->setToolTip(tr("Back"));
    m_pForward->setToolTip(tr("Forward"));
    m_pHome->setToolTip(tr("Contents"));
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
    // Checked before anything is touched: on false an open window keeps its page.
    if (!file.isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    // Setting the same source again would scroll back to the top, so a page already shown keeps
    // its reading position.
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

// SPDX-License-Identifier: GPL-3.0-or-later
// A window that shows a program's help pages (plain HTML files from the data directory) with
// back/forward navigation. It reads pages, images and style sheets only from the folder of the
// page it was asked to show, plain files of a few megabytes at most; links to other pages of
// that folder open inside the window, and a link to anything else is not followed (a box names
// it) and starts no program.
#pragma once

#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace norvik::gui {

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page and raises the window. False (and nothing shown) when the file is missing.
    bool showPage(const QString &filePath);
    QString currentPage() const;
    QTextBrowser *browser() const { return m_pBrowser; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QTextBrowser *m_pBrowser;
    QToolButton *m_pBack;
    QToolButton *m_pForward;
    QToolButton *m_pHome;
};

} // namespace norvik::gui

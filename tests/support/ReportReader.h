// SPDX-License-Identifier: GPL-3.0-or-later
// The user at the report window of an import (ReportWindow.h): once the window is up, reads its
// text and the name a screen reader gives the text, takes the text away with Ctrl+A, Ctrl+C, and
// closes the window with Enter.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace norvik::test {

struct ReportReader
{
    QString text;           // the last report's text
    QString copied;         // what Ctrl+A, Ctrl+C in it put on the clipboard
    QString accessibleName; // its text box's accessible name
    int reports = 0;        // reports read

    ReportReader()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    }

    // Reads the next report window that comes up.
    void expect()
    {
        text.clear();
        m_timer.start();
    }
    // No report read yet, none awaited.
    void forget()
    {
        m_timer.stop();
        text.clear();
        copied.clear();
        accessibleName.clear();
        reports = 0;
    }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("csvReportDialog"))
            return;
        m_timer.stop();
        auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("csvReportText"));
        text = box ? box->toPlainText() : QStringLiteral("<no text>");
        // The window the user is in, as it is on a desktop: the keys go to it.
        QApplication::setActiveWindow(dialog);
        if (box) {
            accessibleName = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
            QApplication::clipboard()->clear();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
        }
        ++reports;
        QTest::keyClick(dialog, Qt::Key_Return);
    }

    QTimer m_timer;
};

} // namespace norvik::test

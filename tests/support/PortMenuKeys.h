// SPDX-License-Identifier: GPL-3.0-or-later
// The Port menu as a user works it from the keyboard, in either program's main window.
#pragma once

#include "frame/FrameBase.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace norvik::test {

// The main window active again, as after a click on it (a dialog had the keyboard).
inline void ActivateFrame(QWidget *frame)
{
    if (QApplication::activeWindow() == frame)
        return;
    frame->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), frame);
}

// Opens the Port menu from the menu bar (Alt+O); nullptr when another menu opened.
inline QMenu *OpenPortMenu(CFrameBase *frame)
{
    ActivateFrame(frame);
    QTest::keyClick(frame, Qt::Key_O, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu == frame->menus().at(2) ? menu : nullptr;
}

// Chooses Port > Other... (O) and types path into the question (Escape when path is empty).
inline void ChooseOtherPort(CFrameBase *frame, const QString &path)
{
    bool answered = false;
    QObject guard; // a question that never came must not be answered in a later case
    QTimer::singleShot(0, &guard, [&] {
        auto *ask = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(ask);
        auto *edit = ask->findChild<QLineEdit *>();
        QVERIFY(edit);
        if (path.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, path);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        answered = true;
    });
    QMenu *menu = OpenPortMenu(frame);
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_O);
    QVERIFY(answered);
}

} // namespace norvik::test

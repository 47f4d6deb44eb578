// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers the dialog tests share: a language set for one test, images built in code, the
// addresses two images differ at, and what a control shows, read the way a user reads it.
#pragma once

#include "document/AppGlobals.h"
#include "image/RadioImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <QString>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace dialogtest {

// Sets LanguageMode while it lives.
class LanguageScope
{
public:
    explicit LanguageScope(int mode) : m_saved(LanguageMode) { LanguageMode = mode; }
    ~LanguageScope() { LanguageMode = m_saved; }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    int m_saved;
};

// A new document's image with some bytes set.
inline norvik::RadioImage imageWith(std::initializer_list<std::pair<int, int>> bytes)
{
    norvik::RadioImage image = norvik::FreshImage();
    for (const auto &[address, value] : bytes)
        image[address] = static_cast<std::uint8_t>(value);
    return image;
}

inline QList<int> changedAddresses(const norvik::RadioImage &before,
                                   const norvik::RadioImage &after)
{
    QList<int> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            changed.append(static_cast<int>(i));
    }
    return changed;
}

// What a control shows: "position:text" for a list box, "ticked"/"unticked" for a check box,
// the text for an edit or spin box.
inline QString shown(const QWidget *widget)
{
    if (const auto *box = qobject_cast<const QComboBox *>(widget))
        return QStringLiteral("%1:%2").arg(box->currentIndex()).arg(box->currentText());
    if (const auto *check = qobject_cast<const QCheckBox *>(widget))
        return check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
    if (const auto *spin = qobject_cast<const QSpinBox *>(widget))
        return spin->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return QStringLiteral("?");
}

// The named control of a dialog's own (the inner line edit of a box counts as the box).
inline QString controlName(const QWidget *widget)
{
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QString();
}

// Moves a list box to a position with the arrow keys, as a user does on the closed box.
inline void selectWithKeys(QComboBox *box, int position)
{
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() < position)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > position)
        QTest::keyClick(box, Qt::Key_Up);
}

// Replaces the text of an editable box or an edit by typing: select all, then the keys.
inline void typeInto(QWidget *widget, const QString &text)
{
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else // what an input method delivers: a key without a code, carrying the text
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace dialogtest

// Each test file runs its own test object; main runs them all.
int runOptionalFeaturesDlgTests(int argc, char **argv);
int runSideKeyDlgTests(int argc, char **argv);

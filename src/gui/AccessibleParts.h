// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible interfaces of the programs' own (Accessible.h installs them): the drop-down
// lists, the text boxes, the menu items and the channel grid, and what they share.
#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QPair>

class QKeySequence;
class QObject;
class QWidget;

namespace norvik::gui {

// Each makes the interface of an object of its kind, or returns null for another object.
QAccessibleInterface *ListAccessibleFor(QObject *object);     // QComboBox
QAccessibleInterface *LineEditAccessibleFor(QObject *object); // QLineEdit
QAccessibleInterface *MenuItemAccessibleFor(QObject *object); // QAction in a menu or menu bar
QAccessibleInterface *GridAccessibleFor(QObject *object);     // CMSFlexGrid

// The grid cell an open editor edits (its accessible parent), or null when the widget is no
// open editor of the channel grid.
QAccessibleInterface *GridCellOfEditor(QWidget *editor);

// A control's relations without the labels that say less than the name set on it (the Field
// label of the lower band box, whose name says "Field lower limit, MHz"): a screen reader reads
// a label relation in place of the name.
QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
WithoutOtherLabels(QWidget *control, QList<QPair<QAccessibleInterface *, QAccessible::Relation>>);

// What the programs' own control interfaces share: an open editor of the grid is the child of
// the cell it edits, and the labels that say less than the name set are no relations.
class ControlAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
    QAccessibleInterface *parent() const override
    {
        if (QAccessibleInterface *cell = GridCellOfEditor(widget()))
            return cell;
        return QAccessibleWidget::parent();
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return WithoutOtherLabels(widget(), QAccessibleWidget::relations(match));
    }
};

// A shortcut in the desktop's accelerator notation ("<Control>r", "<Control>Delete"); the
// mnemonic letter of a text ("&Read" and "读取(&R)" give "r").
QString AcceleratorText(const QKeySequence &sequence);
QString MnemonicOf(const QString &text);

} // namespace norvik::gui

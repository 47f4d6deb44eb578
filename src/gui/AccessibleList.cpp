// SPDX-License-Identifier: GPL-3.0-or-later
// The drop-down lists as a screen reader reads them on the desktop's accessibility bus: named by
// their label (never by their value), their value as text, their entries as children with the
// chosen one selected, and a change of the value told as the chosen entry taking the focus, which
// is how a screen reader hears a list change while it is closed.
#include "AccessibleParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>

namespace norvik::gui {

namespace {

class ListAccessible;

// One entry of a list.
class ListEntryAccessible : public QAccessibleInterface
{
public:
    ListEntryAccessible(QComboBox *box, int row) : m_box(box), m_row(row) {}

    int row() const { return m_row; }

    bool isValid() const override { return m_box && m_row < m_box->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_box.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        return t == QAccessible::Name ? m_box->itemText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // Shown in the dropped list, where the list is open; over the box otherwise.
        if (!isValid())
            return {};
        QAbstractItemView *view = m_box->view();
        if (view && view->isVisible()) {
            const QRect place = view->visualRect(
                view->model()->index(m_row, m_box->modelColumn(), m_box->rootModelIndex()));
            return QRect(view->viewport()->mapToGlobal(place.topLeft()), place.size());
        }
        return QRect(m_box->mapToGlobal(QPoint(0, 0)), m_box->size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool chosen = m_box->currentIndex() == m_row;
        state.selectable = true;
        state.focusable = true;
        state.selected = chosen;
        state.focused = chosen && m_box->hasFocus();
        if (!m_box->isVisible())
            state.invisible = true;
        if (!(m_box->view() && m_box->view()->isVisible()) && !chosen)
            state.offscreen = true;
        if (!m_box->isEnabled())
            state.disabled = true;
        return state;
    }

private:
    QPointer<QComboBox> m_box;
    int m_row;
};

// The list itself. The value is also its text, read only: a screen reader reads a list's value
// from its text when the list has no entry field.
class ListAccessible : public ControlAccessible, public QAccessibleTextInterface
{
public:
    explicit ListAccessible(QComboBox *box) : ControlAccessible(box, QAccessible::ComboBox) {}
    ~ListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_entries))
            QAccessible::deleteAccessibleInterface(id);
    }

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && !box()->isEditable())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        // The name is the label's (or the one set), never the value.
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view() && box()->view()->isVisible();
        if (box()->isEditable())
            state.editable = true;
        return state;
    }

    // The edit field of an editable list first, then the entries.
    int childCount() const override { return fieldCount() + box()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < fieldCount())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        const int row = index - fieldCount();
        if (row >= box()->count())
            return nullptr;
        auto found = m_entries.constFind(row);
        if (found != m_entries.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *entry = new ListEntryAccessible(box(), row);
        m_entries.insert(row, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (fieldCount() && child->object() == box()->lineEdit())
            return 0;
        for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return fieldCount() + it.key();
        }
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!box()->hasFocus())
            return nullptr;
        if (fieldCount())
            return child(0);
        return box()->currentIndex() >= 0 ? child(fieldCount() + box()->currentIndex()) : nullptr;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

    // The value as text.
    QString text(int startOffset, int endOffset) const override
    {
        return value().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(value().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString value() const { return box()->currentText(); }
    int fieldCount() const { return box()->isEditable() && box()->lineEdit() ? 1 : 0; }

    mutable QHash<int, QAccessible::Id> m_entries;
};

// Tells a change of a list's value while it has the focus and is closed: the chosen entry takes
// the focus. With the list dropped, its own list view tells the user where they are.
class ListValueWatcher : public QObject
{
public:
    explicit ListValueWatcher(QComboBox *box) : QObject(box), m_box(box)
    {
        connect(box, &QComboBox::currentIndexChanged, this, &ListValueWatcher::changed);
    }

private:
    void changed(int row)
    {
        if (row < 0 || !m_box->hasFocus() || m_box->isEditable() ||
            (m_box->view() && m_box->view()->isVisible()))
            return;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_box);
        if (!list)
            return;
        QAccessibleEvent event(m_box, QAccessible::Focus);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }

    QComboBox *m_box;
};

} // namespace

QAccessibleInterface *ListAccessibleFor(QObject *object)
{
    auto *box = qobject_cast<QComboBox *>(object);
    if (!box)
        return nullptr;
    // One watcher a list, for the list's life (the interface may be made again).
    if (!box->property("norvikValueWatched").toBool()) {
        box->setProperty("norvikValueWatched", true);
        new ListValueWatcher(box);
    }
    return new ListAccessible(box);
}

} // namespace norvik::gui

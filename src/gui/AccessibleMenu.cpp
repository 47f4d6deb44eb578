// SPDX-License-Identifier: GPL-3.0-or-later
// Menu items as a screen reader reads them: named by their text without the mnemonic marker
// ("从对讲机读取(&R)" is "从对讲机读取", "COM1(&P)" is "COM1"), and with their keys in the key
// binding of their action, as "mnemonic;;shortcut" in the desktop's accelerator notation
// ("r;;<Control>r"): the screen reader reads the shortcut from the third part.
#include "Accessible.h"
#include "AccessibleParts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

namespace norvik::gui {

namespace {

// The desktop's name of a key (an X key symbol name), or an empty string.
QString keyName(int key)
{
    // Qt's letter codes run from A to Z without gaps, so the distance from Key_A gives the letter:
    // Key_R is 17 further, which makes "r". It is always lower case; Shift is written as a
    // modifier by AcceleratorText().
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 'a'));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(key - Qt::Key_0 + '0'));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    // Keys whose names cannot be worked out from their codes. Qt tells the main Return key from
    // the keypad's Enter, and so do the names. A key missing here yields an empty string, which
    // sends AcceleratorText() to its fallback.
    static const struct
    {
        int key;
        const char *name;
    } kNames[] = {{Qt::Key_Delete, "Delete"},
                  {Qt::Key_Insert, "Insert"},
                  {Qt::Key_Up, "Up"},
                  {Qt::Key_Down, "Down"},
                  {Qt::Key_Left, "Left"},
                  {Qt::Key_Right, "Right"},
                  {Qt::Key_Home, "Home"},
                  {Qt::Key_End, "End"},
                  {Qt::Key_PageUp, "Page_Up"},
                  {Qt::Key_PageDown, "Page_Down"},
                  {Qt::Key_Return, "Return"},
                  {Qt::Key_Enter, "KP_Enter"},
                  {Qt::Key_Escape, "Escape"},
                  {Qt::Key_Tab, "Tab"},
                  {Qt::Key_Backspace, "BackSpace"},
                  {Qt::Key_Space, "space"},
                  {Qt::Key_Plus, "plus"},
                  {Qt::Key_Minus, "minus"},
                  {Qt::Key_Comma, "comma"},
                  {Qt::Key_Period, "period"},
                  {Qt::Key_Slash, "slash"}};
    for (const auto &entry : kNames) {
        if (entry.key == key)
            return QLatin1String(entry.name);
    }
    return {};
}

} // namespace

// Ctrl+Shift+S becomes "<Control><Shift>s". A sequence can hold several key combinations pressed
// one after another; only the first is written.
QString AcceleratorText(const QKeySequence &sequence)
{
    if (sequence.isEmpty())
        return {};
    const QKeyCombination combination = sequence[0];
    const QString key = keyName(combination.key());
    // A key without a desktop name is written in Qt's portable notation with its modifiers, such
    // as "Ctrl+[". Qt separates combinations with a comma and a space, so section() keeps the
    // first, as the main path does.
    if (key.isEmpty())
        return sequence.toString(QKeySequence::PortableText).section(QLatin1String(", "), 0, 0);
    QString text;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        text += QLatin1String("<Control>");
    if (modifiers & Qt::ShiftModifier)
        text += QLatin1String("<Shift>");
    if (modifiers & Qt::AltModifier)
        text += QLatin1String("<Alt>");
    if (modifiers & Qt::MetaModifier)
        text += QLatin1String("<Super>");
    return text + key;
}

// Finds the character after the first single '&', in lower case: "COM1(&P)" gives "p". The loop
// stops one short of the end because a closing '&' has nothing to mark.
QString MnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // A doubled '&' is a literal one. Both must be skipped, or in "Cut && &Paste" the second
        // would be taken as a marker for the space; this way the result is "p".
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

namespace {

// One menu item, built on its QAction because the item is no widget of its own. Parent, place,
// window and state come from owner(), looked up afresh on each call since the action can move
// between menus or be deleted.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit MenuItemAccessible(QAction *action) : m_action(action) {}

    QAction *action() const { return m_action; }
    // The menu or menu bar that shows the item: an open one where the action is in several.
    QWidget *owner() const
    {
        if (!m_action)
            return nullptr;
        QWidget *first = nullptr;
        // An action can also sit in tool bars or buttons, which are passed over. A visible menu
        // wins at once; otherwise the first one met is used, so an item of a closed menu still has
        // a parent.
        for (QObject *object : m_action->associatedObjects()) {
            auto *widget = qobject_cast<QWidget *>(object);
            if (!widget || !(qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget)))
                continue;
            if (widget->isVisible())
                return widget;
            if (!first)
                first = widget;
        }
        return first;
    }

    // The item stops being valid when its action is deleted or has left its last menu or menu bar.
    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QWidget *menu = owner();
        return menu ? menu->window()->windowHandle() : nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner());
    }
    QAccessibleInterface *child(int index) const override
    {
        // A submenu is the only child an item can have, so childCount(), childAt() and
        // indexOfChild() all work with index 0.
        if (index == 0 && m_action && m_action->menu())
            return QAccessible::queryAccessibleInterface(m_action->menu());
        return nullptr;
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action && m_action->menu() && child->object() == m_action->menu() ? 0
                                                                                            : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return {};
        switch (t) {
        case QAccessible::Name:
            return AccessibleText(m_action->text());
        // The whole shortcut in the platform's own notation, as the user sees it. The desktop's
        // notation is given by keyBindingsForAction().
        case QAccessible::Accelerator:
            return m_action->shortcut().isEmpty()
                       ? QString()
                       : m_action->shortcut().toString(QKeySequence::NativeText);
        case QAccessible::Help:
            return m_action->statusTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        QWidget *menu = owner();
        QRect place;
        if (auto *bar = qobject_cast<QMenuBar *>(menu))
            place = bar->actionGeometry(m_action);
        else if (auto *popup = qobject_cast<QMenu *>(menu))
            place = popup->actionGeometry(m_action);
        else
            return {};
        // actionGeometry() is relative to the menu, while a screen reader expects screen
        // coordinates.
        return place.translated(menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QWidget *menu = owner();
        // Everything below uses the menu, so an item without one is reported as invalid and
        // nothing else.
        if (!m_action || !menu) {
            state.invalid = true;
            return state;
        }
        if (!menu->isVisible() || !m_action->isVisible())
            state.invisible = true;
        // Items never hold the keyboard focus themselves; the menu's active action stands for it.
        if (auto *popup = qobject_cast<QMenu *>(menu))
            state.focused = popup->activeAction() == m_action;
        else if (auto *bar = qobject_cast<QMenuBar *>(menu))
            state.focused = bar->activeAction() == m_action;
        if (menu->style()->styleHint(QStyle::SH_Menu_MouseTracking))
            state.hotTracked = true;
        if (m_action->isSeparator() || !m_action->isEnabled())
            state.disabled = true;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        if (m_action->menu())
            state.hasPopup = true;
        return state;
    }

    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        // An item offers one action: opening its submenu if it has one, pressing otherwise.
        // Separators offer none.
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!m_action || !m_action->isEnabled())
            return;
        if (name == pressAction()) {
            m_action->trigger();
            return;
        }
        if (name != showMenuAction())
            return;
        QWidget *menu = owner();
        // Showing works as a toggle: an open submenu is closed. Otherwise the item is made the
        // active one of its menu or menu bar, which makes Qt open the submenu in its proper place
        // beside it.
        if (m_action->menu() && m_action->menu()->isVisible()) {
            m_action->menu()->hide();
        } else if (auto *bar = qobject_cast<QMenuBar *>(menu)) {
            bar->setActiveAction(m_action);
        } else if (auto *popup = qobject_cast<QMenu *>(menu)) {
            popup->setActiveAction(m_action);
        }
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        // Keys are given only for the action the item offers, so asking for the press action of a
        // submenu item returns nothing.
        if (!m_action || !actionNames().contains(name))
            return {};
        const QString mnemonic = MnemonicOf(m_action->text());
        const QString shortcut = AcceleratorText(m_action->shortcut());
        if (mnemonic.isEmpty() && shortcut.isEmpty())
            return {};
        // The middle part stays empty, and both separators are written even if one side is
        // missing, so the shortcut keeps its third place: "r;;" with a mnemonic alone,
        // ";;<Control>r" with a shortcut alone.
        return {mnemonic + QLatin1String(";;") + shortcut};
    }

private:
    // Turns null when the action is deleted, which the interface may outlive; hence the null
    // checks throughout.
    QPointer<QAction> m_action;
};

} // namespace

QAccessibleInterface *MenuItemAccessibleFor(QObject *object)
{
    auto *action = qobject_cast<QAction *>(object);
    if (!action)
        return nullptr;
    // An action that is in no menu or menu bar, only in a tool bar for instance, gets null. This
    // is checked once, at creation; if the action leaves its menus later, isValid() tells.
    for (QObject *owner : action->associatedObjects()) {
        if (qobject_cast<QMenu *>(owner) || qobject_cast<QMenuBar *>(owner))
            return new MenuItemAccessible(action);
    }
    return nullptr;
}

} // namespace norvik::gui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "AccessibleParts.h"
#include "frame/AppGlobals.h"
#include "grid/MSFlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeView>

namespace norvik::gui {

namespace {
constexpr norvik::BiText kCellEditor{"%1, channel %2", "%1，信道 %2"};
constexpr norvik::BiText kChannel{"channel %1", "信道 %1"};
constexpr norvik::BiText kJoined{"%1, %2", "%1，%2"};

QAccessibleInterface *programFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("CMSFlexGrid"))
        return GridAccessibleFor(object);
    if (key == QLatin1String("QComboBox"))
        return ListAccessibleFor(object);
    if (key == QLatin1String("QLineEdit"))
        return LineEditAccessibleFor(object);
    if (key == QLatin1String("QAction"))
        return MenuItemAccessibleFor(object);
    return nullptr;
}

// The focus told where a screen reader looks for it.
//  - Qt's own buttons carry the mnemonic in brackets in Chinese ("是(&Y)"), which Qt reads out
//    as "是(Y)": each button shown is named by its text without it, unless it was given a name
//    of its own.
//  - A list or tree that takes the keys is heard as the item the user is on (Qt tells only the
//    view itself then).
class FocusTeller : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                name(button);
        } else if (event->type() == QEvent::FocusIn) {
            auto *view = qobject_cast<QAbstractItemView *>(watched);
            // The channel grid tells its current cell itself.
            if (view && !qobject_cast<CMSFlexGrid *>(view)) {
                QMetaObject::invokeMethod(
                    view, [view] { tellCurrentItem(view); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    static void name(QAbstractButton *button)
    {
        static const char *const kSet = "norvikNameFromText";
        const QString set = button->property(kSet).toString();
        if (!button->accessibleName().isEmpty() && button->accessibleName() != set)
            return; // a name of its own
        static const QRegularExpression marker(QStringLiteral("\\(&[^&]\\)"));
        const QString name =
            button->text().contains(marker) ? AccessibleText(button->text()) : QString();
        if (name == button->accessibleName())
            return;
        button->setAccessibleName(name);
        button->setProperty(kSet, name);
    }

    // The current item as the focus.
    static void tellCurrentItem(QAbstractItemView *view)
    {
        const QModelIndex current = view->currentIndex();
        if (!view->hasFocus() || !current.isValid())
            return;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface *table = iface ? iface->tableInterface() : nullptr;
        if (!table)
            return;
        int row = current.row();
        if (auto *tree = qobject_cast<QTreeView *>(view)) {
            // Trees count the rows shown.
            row = 0;
            for (QModelIndex above = tree->indexAbove(current); above.isValid();
                 above = tree->indexAbove(above))
                ++row;
        }
        QAccessibleInterface *cell = table->cellAt(row, current.column());
        const int child = cell ? iface->indexOfChild(cell) : -1;
        if (child < 0)
            return;
        QAccessibleEvent focus(view, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
};

} // namespace

void InstallAccessibility()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QAccessible::installFactory(programFactory);
    qApp->installEventFilter(new FocusTeller(qApp));
#endif
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
WithoutOtherLabels(QWidget *control,
                   QList<QPair<QAccessibleInterface *, QAccessible::Relation>> all)
{
    const QString name = control->accessibleName();
    if (name.isEmpty())
        return all;
    all.removeIf([&name](const QPair<QAccessibleInterface *, QAccessible::Relation> &relation) {
        auto *label = relation.first ? qobject_cast<QLabel *>(relation.first->object()) : nullptr;
        return relation.second == QAccessible::Label && label &&
               AccessibleText(label->text()) != name;
    });
    return all;
}

QString ChannelName(const QString &number)
{
    return pick(kChannel).arg(number);
}

QString AccessibleText(const QString &shown)
{
    QString text = shown;
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.section(QLatin1Char('\t'), 0, 0).simplified();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

void SetAccessibleTexts(QWidget *control, const QString &name, const QString &description)
{
    if (control->accessibleName() != name)
        control->setAccessibleName(name);
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

void NameByLabel(QLabel *label, QWidget *control, const QString &description)
{
    label->setBuddy(control);
    SetAccessibleTexts(control, AccessibleText(label->text()), description);
}

void NameByBuddies(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (!buddy || label->text().isEmpty())
            continue;
        const QString name = AccessibleText(label->text());
        SetAccessibleTexts(buddy, name, buddy->accessibleDescription());
        // The edit field of an editable list or a spin box takes the focus: it is read the same.
        for (QLineEdit *field : buddy->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            SetAccessibleTexts(field, name, buddy->accessibleDescription());
    }
}

QString JoinedName(const QString &whole, const QString &part)
{
    return pick(kJoined).arg(AccessibleText(whole), AccessibleText(part));
}

QString CellEditorName(const QString &columnHeader, long channel)
{
    return pick(kCellEditor).arg(AccessibleText(columnHeader)).arg(channel);
}

} // namespace norvik::gui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "AccessibleParts.h"
#include "frame/AppGlobals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

namespace norvik::gui {

namespace {
constexpr norvik::BiText kCellEditor{"%1, channel %2", "%1，信道 %2"};
constexpr norvik::BiText kChannel{"channel %1", "信道 %1"};
constexpr norvik::BiText kJoined{"%1, %2", "%1，%2"};

constexpr norvik::BiText kExpanded{"%1 expanded", "%1 已展开"};
constexpr norvik::BiText kCollapsed{"%1 collapsed", "%1 已折叠"};
constexpr const char *kNoticeText = "norvikNoticeText";

// A notice: an invisible widget that a screen reader reads out when it is shown, for what Qt
// tells the bus nothing of.
class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(QWidget *notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->property(kNoticeText).toString() : QString();
    }
    // Said alone, not with the windows and panes around it.
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(qApp);
    }
};

// Says text over view, once.
void Notice(QWidget *view, const QString &text)
{
    auto *notice =
        view->findChild<QWidget *>(QStringLiteral("norvikNotice"), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QWidget(view);
        notice->setObjectName(QStringLiteral("norvikNotice"));
        notice->setProperty(kNoticeText, QString());
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setGeometry(0, 0, 1, 1);
    }
    notice->setProperty(kNoticeText, text);
    notice->hide();
    notice->show();
    QTimer::singleShot(1500, notice, [notice] { notice->hide(); });
}

QAccessibleInterface *programFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("QWidget") && object->property(kNoticeText).isValid())
        return new NoticeAccessible(static_cast<QWidget *>(object));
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
//    view itself then), and expanding or collapsing that item is said.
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
            if (view && !view->inherits("CMSFlexGrid")) {
                watchTree(view);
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

    // Expanding or collapsing the item the user is on is said as a notice: Qt tells the bus no
    // change of the expanded state, and a screen reader tells none of a focus that stays.
    static void watchTree(QAbstractItemView *view)
    {
        auto *tree = qobject_cast<QTreeView *>(view);
        if (!tree || tree->property("norvikExpandTold").toBool())
            return;
        tree->setProperty("norvikExpandTold", true);
        const auto told = [tree](const QModelIndex &index, bool expanded) {
            if (tree->hasFocus() && index == tree->currentIndex())
                Notice(tree, pick(expanded ? kExpanded : kCollapsed)
                                 .arg(index.data(Qt::DisplayRole).toString()));
        };
        QObject::connect(tree, &QTreeView::expanded, tree,
                         [told](const QModelIndex &index) { told(index, true); });
        QObject::connect(tree, &QTreeView::collapsed, tree,
                         [told](const QModelIndex &index) { told(index, false); });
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
    // Must come before the single & is removed, or "保存(&S)" would keep "(S)".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    // A doubled & stands for a visible one. It is parked as \x01 while the mnemonic marks go:
    // "Salt && &Pepper" becomes "Salt & Pepper".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // Menu texts carry their shortcut after a tab: "Open\tCtrl+O" becomes "Open".
    text = text.section(QLatin1Char('\t'), 0, 0).simplified();
    // U+FF1A is the full-width colon of Chinese texts.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

void SetAccessibleTexts(QWidget *control, const QString &name, const QString &description)
{
    // Qt reports each setting to accessibility clients, so an unchanged text is not set again.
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
        // A label without text, such as a picture, must not wipe the name its buddy has.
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
    // The two-argument arg() fills both places in one pass, so a "%2" inside whole stays as it is.
    return pick(kJoined).arg(AccessibleText(whole), AccessibleText(part));
}

QString CellEditorName(const QString &columnHeader, long channel)
{
    return pick(kCellEditor).arg(AccessibleText(columnHeader)).arg(channel);
}

} // namespace norvik::gui

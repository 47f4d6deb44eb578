// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "UiLanguage.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace norvik::gui {

namespace {
constexpr norvik::BiText kCellEditor{"%1, channel %2", "%1，信道 %2"};
constexpr norvik::BiText kJoined{"%1, %2", "%1，%2"};
// A drop-down list read by its name, its value apart; Space or the action opens its list.
class NamedComboBox : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<QComboBox *>(widget());
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction())
            static_cast<QComboBox *>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *comboBoxFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("QComboBox")) {
        if (auto *box = qobject_cast<QComboBox *>(object))
            return new NamedComboBox(box);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
#endif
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

#include "dialogs/DialogSupport.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace norvik::dialogs {

int dialogUnitsX(const QWidget *widget, int units)
{
    return (units * widget->fontMetrics().averageCharWidth() + 2) / 4;
}

QComboBox *makeListBox(QWidget *parent, const char *objectName, bool editable, int widthUnits)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    // The entries of the other language may be longer; the hint follows the current ones.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumWidth(dialogUnitsX(box, widthUnits));
    box->setMaxVisibleItems(12);
    return box;
}

void fillListBox(QComboBox *box, const std::vector<std::string> &entries)
{
    box->clear();
    for (const std::string &entry : entries)
        box->addItem(QString::fromStdString(entry));
}

void selectPosition(QComboBox *box, int position)
{
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
    // An editable box keeps the text it showed when its selection is cleared.
    if (box->currentIndex() < 0 && box->isEditable())
        box->setEditText(QString());
}

int selectedPosition(const QComboBox *box)
{
    const int index = box->currentIndex();
    if (!box->isEditable())
        return index;
    const QString text = box->currentText();
    if (index >= 0 && box->itemText(index) == text)
        return index;
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QLabel *makeLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout *makeButtonRow(QPushButton *ok, QPushButton *cancel, int gapUnits)
{
    ok->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addSpacing(dialogUnitsX(ok, gapUnits));
    row->addWidget(cancel);
    row->addStretch(1);
    return row;
}

} // namespace norvik::dialogs

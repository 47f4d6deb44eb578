// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogSupport.h"

#include "frame/AppGlobals.h"
#include "image/SettingsBlock.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace norvik::dialogs {

// Adding 2, half the divisor, rounds to the nearest pixel: 50 units at an average width of 7 give
// (350 + 2) / 4 = 88, for 87.5.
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
    // Typing can leave the index at the old entry, so it counts only while its text still matches.
    // Testing it before the search also keeps the chosen one of two equal entries, where findText
    // would return the first.
    if (index >= 0 && box->itemText(index) == text)
        return index;
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QLabel *makeLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel;
    // A text of the language file, shown as it is (never as rich text).
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text keeps the label's '&' mnemonic working, which then moves the focus to the buddy.
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout *makeCentredPair(QWidget *left, QWidget *right, int gap)
{
    // The row has no parent yet; the caller has to add it to a layout. Equal stretches on both
    // sides keep the pair centred.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(left);
    row->addSpacing(gap);
    row->addWidget(right);
    row->addStretch(1);
    return row;
}

QHBoxLayout *makeButtonRow(QPushButton *ok, QPushButton *cancel, int gapUnits)
{
    ok->setDefault(true);
    return makeCentredPair(ok, cancel, dialogUnitsX(ok, gapUnits));
}

// Holds a reference, so the image must outlive the dialog. The language is read once, so filling a
// list and reading it back agree even if the program's language changes meanwhile.
SettingsDialog::SettingsDialog(RadioImage &image, QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(currentLang())
{}

void SettingsDialog::setVisible(bool visible)
{
    // show() and exec() both come through here. A dialog already visible is not filled again,
    // which would overwrite what the user has entered.
    if (visible && !isVisible())
        OnInitDialog();
    QDialog::setVisible(visible);
}

// Must run before makeButtonRow, which uses both buttons. OnOK is virtual, so the click reaches
// the derived dialog's version.
void SettingsDialog::createOkCancel(QWidget *parent, int widthUnits)
{
    m_btnOk = new QPushButton(pick(captions::kOk), parent);
    m_btnOk->setObjectName(QStringLiteral("okButton"));
    m_btnCancel = new QPushButton(pick(captions::kCancel), parent);
    m_btnCancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *button : {m_btnOk, m_btnCancel})
        button->setMinimumWidth(dialogUnitsX(this, widthUnits));
    connect(m_btnOk, &QPushButton::clicked, this, &SettingsDialog::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace norvik::dialogs

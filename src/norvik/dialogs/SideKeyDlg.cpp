// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SideKeyDlg.h"

#include "Accessible.h"

#include "document/AppGlobals.h"
#include "image/SettingsBlock.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace norvik;
using namespace norvik::dialogs;

CSideKeyDlg::CSideKeyDlg(RadioImage &image, QWidget *parent) : SettingsDialog(image, parent)
{
    namespace cap = captions;
    setObjectName(QStringLiteral("sideKeyDialog"));
    setWindowTitle(pick(cap::kSideKey));

    struct KeyGroup
    {
        const BiText &caption;
        const char *name;
        SideKeyBox shortPress;
        const char *shortName;
        SideKeyBox longPress;
        const char *longName;
    };
    const KeyGroup groups[] = {
        {cap::kSideKey1, "sideKey1", SideKeyBox::Key1Short, "key1ShortPress", SideKeyBox::Key1Long,
         "key1LongPress"},
        {cap::kSideKey2, "sideKey2", SideKeyBox::Key2Short, "key2ShortPress", SideKeyBox::Key2Long,
         "key2LongPress"},
    };

    auto *layout = new QVBoxLayout(this);
    for (const KeyGroup &group : groups) {
        auto *box = new QGroupBox(pick(group.caption), this);
        box->setObjectName(QString::fromLatin1(group.name));
        auto *shortBox = makeListBox(box, group.shortName, false, 80);
        auto *longBox = makeListBox(box, group.longName, false, 80);
        m_cbKeys[static_cast<int>(group.shortPress)] = shortBox;
        m_cbKeys[static_cast<int>(group.longPress)] = longBox;
        auto *form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->addRow(makeLabel(pick(cap::kShortPress), shortBox), shortBox);
        form->addRow(makeLabel(pick(cap::kLongPress), longBox), longBox);
        // Both groups have a Short Press and a Long Press: each list is read with its key.
        norvik::gui::SetAccessibleTexts(
            shortBox, norvik::gui::JoinedName(box->title(), pick(cap::kShortPress)));
        norvik::gui::SetAccessibleTexts(
            longBox, norvik::gui::JoinedName(box->title(), pick(cap::kLongPress)));
        layout->addWidget(box);
    }

    createOkCancel(this, 35);
    layout->addSpacing(dialogUnitsX(this, 4));
    layout->addLayout(makeButtonRow(m_btnOk, m_btnCancel, 36));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget::setTabOrder(box(SideKeyBox::Key1Short), box(SideKeyBox::Key1Long));
    QWidget::setTabOrder(box(SideKeyBox::Key1Long), box(SideKeyBox::Key2Short));
    QWidget::setTabOrder(box(SideKeyBox::Key2Short), box(SideKeyBox::Key2Long));
    QWidget::setTabOrder(box(SideKeyBox::Key2Long), m_btnOk);
    QWidget::setTabOrder(m_btnOk, m_btnCancel);
}

void CSideKeyDlg::OnInitDialog()
{
    const SideKeys keys = DecodeSideKeys(m_image);
    for (int i = 0; i < kSideKeyBoxCount; ++i) {
        const auto which = static_cast<SideKeyBox>(i);
        fillListBox(box(which), SideKeyBoxEntries(which, m_lang));
        selectPosition(box(which), SideKeyBoxPosition(which, keys[which]));
    }
    // Settle the fixed size now, before the window exists, rather than resize it once shown.
    layout()->activate();
    box(SideKeyBox::Key1Short)->setFocus();
}

void CSideKeyDlg::OnOK()
{
    // The shown names are the only link back to the codes; an empty box stores "NO Function".
    SideKeys keys;
    for (int i = 0; i < kSideKeyBoxCount; ++i) {
        const auto which = static_cast<SideKeyBox>(i);
        keys[which] = SideKeyCodeFromName(box(which)->currentText().toStdString(), m_lang);
    }
    EncodeSideKeys(keys, m_image);
    accept();
}

bool runSideKeyDialog(QWidget *parent, RadioImage &image)
{
    CSideKeyDlg dialog(image, parent);
    return dialog.exec() == QDialog::Accepted;
}

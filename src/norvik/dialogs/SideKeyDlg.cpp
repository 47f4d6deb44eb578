// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SideKeyDlg.h"

#include "Accessible.h"

#include "document/AppGlobals.h"
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace norvik;
using namespace norvik::dialogs;

// Builds a group box per side key and keeps its two lists in m_cbKeys, indexed by SideKeyBox,
// which is how the other methods reach them. OnInitDialog goes from box to settings row through
// rowOf to fill each list and select the image's value. OnOK must answer the reverse, which box
// edits a given row, and searches the same mapping. runSideKeyDialog wraps this in one modal call.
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
        // The enum value picks the slot, so box() finds the list whatever the order of the groups
        // above.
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

    // Each call places its second widget right after its first, so the chain has to be set from
    // front to back.
    QWidget::setTabOrder(box(SideKeyBox::Key1Short), box(SideKeyBox::Key1Long));
    QWidget::setTabOrder(box(SideKeyBox::Key1Long), box(SideKeyBox::Key2Short));
    QWidget::setTabOrder(box(SideKeyBox::Key2Short), box(SideKeyBox::Key2Long));
    QWidget::setTabOrder(box(SideKeyBox::Key2Long), m_btnOk);
    QWidget::setTabOrder(m_btnOk, m_btnCancel);
}

const SettingRow &CSideKeyDlg::rowOf(SideKeyBox which)
{
    // Indexed by SideKeyBox, so the names must stand in the order of its values: value 2 gives
    // "side_key_2_short_press". Swapping two would make boxes edit each other's setting.
    static constexpr const char *kKeys[kSideKeyBoxCount] = {
        "side_key_1_short_press", "side_key_1_long_press", "side_key_2_short_press",
        "side_key_2_long_press"};
    return NorvikSettings().row(kKeys[static_cast<int>(which)]);
}

void CSideKeyDlg::OnInitDialog()
{
    for (int i = 0; i < kSideKeyBoxCount; ++i) {
        const auto which = static_cast<SideKeyBox>(i);
        const SettingRow &row = rowOf(which);
        // The entries go in before the selection, which is a position among them.
        fillListBox(box(which), row.entries(m_lang));
        selectPosition(box(which), row.value(m_image));
    }
    // Settle the fixed size now, before the window exists, rather than resize it once shown.
    layout()->activate();
    box(SideKeyBox::Key1Short)->setFocus();
}

void CSideKeyDlg::OnOK()
{
    // Each box's entry is the link back to its code; an empty box stores "NO Function".
    StoreEditorRows(
        NorvikSettings(), SettingEditor::SideKey,
        [this](const SettingRow &row) {
            for (int i = 0; i < kSideKeyBoxCount; ++i) {
                const auto which = static_cast<SideKeyBox>(i);
                // Rows are matched by address, not by name: this holds as long as rowOf returns a
                // reference to the very row passed in, not to a copy.
                if (&rowOf(which) == &row)
                    return box(which)->currentIndex();
            }
            // No box edits this row; currentIndex() gives the same -1 for a list with nothing
            // selected.
            return -1;
        },
        [](const SettingRow &) { return std::string(); }, m_image);
    accept();
}

bool runSideKeyDialog(QWidget *parent, RadioImage &image)
{
    CSideKeyDlg dialog(image, parent);
    // The dialog runs its own event loop here; Cancel or closing the window gives false, and the
    // caller then records no change.
    return dialog.exec() == QDialog::Accepted;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OptionalFeaturesDlg.h"

#include "Accessible.h"
#include "MessageBox.h"
#include "document/AppGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace norvik;
using namespace norvik::dialogs;

namespace {

// The time-out up-down control and its display: the position counts 15-second steps and shows
// as "OFF" or seconds. Only the arrows move it; typed text is refused, so what the box shows is
// always what OK stores.
class TimeoutSpinBox : public QSpinBox
{
public:
    explicit TimeoutSpinBox(QWidget *parent) : QSpinBox(parent)
    {
        // setValue clamps to this range too, so a larger count passed in at opening shows as the
        // maximum, and OK then reads that maximum.
        setRange(0, kTimeoutMaxSteps);
        setWrapping(false);
        lineEdit()->setMaxLength(10);
    }

protected:
    QString textFromValue(int steps) const override
    {
        return QString::fromStdString(TimeoutText(steps));
    }
    // Ignores the text and keeps the current value: validate lets through nothing but that value's
    // own text, so there is never an "OFF" or a number of seconds to parse back.
    int valueFromText(const QString &) const override { return value(); }
    // Invalid makes the edit field refuse the change. With "OFF" showing, deleting one letter
    // would give "OF", which differs from the current text and is turned down. The arrows are not
    // affected, as they set the value first and the text follows.
    QValidator::State validate(QString &input, int &) const override
    {
        return input == textFromValue(value()) ? QValidator::Acceptable : QValidator::Invalid;
    }
};

// An ID box holds what the radio keeps of an ID: digits and capital letters (the group ID digits
// only). A letter typed or pasted in lower case shows in upper case; any other character is
// dropped as it comes, so nothing reaches the radio as a digit 0 that was typed as '*' or '#'.
class IdValidator : public QValidator
{
public:
    IdValidator(bool digitsOnly, QObject *parent) : QValidator(parent), m_digitsOnly(digitsOnly) {}

    // Cleans the input in place instead of rejecting it: a pasted "1a-*3" becomes "1A3", or "13"
    // in a box for digits only. The cleaned text, even an empty one, is acceptable, so a paste
    // with some bad characters keeps its good ones.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        // Counts the kept characters that stood before the cursor, so that it stays at the same
        // place in the text: "1a-3" with the cursor at 3 becomes "1A3" with the cursor at 2.
        int keptBeforePos = 0;
        for (int i = 0; i < input.size(); ++i) {
            // The case change comes before the range tests, so 'b' passes as 'B', while 'é'
            // becomes 'É', lies outside A to Z and is dropped.
            const QChar c = input.at(i).toUpper();
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
            if (!digit && (m_digitsOnly || !letter))
                continue;
            kept += c;
            if (i < pos)
                ++keptBeforePos;
        }
        input = kept;
        pos = keptBeforePos;
        return Acceptable;
    }

private:
    bool m_digitsOnly;
};

// Digits, letters and Backspace edit the ID; Tab, Enter and Escape still leave the box and the
// dialog, so that a keyboard user is never caught in it.
bool isIdBoxKey(int key)
{
    // Key codes carry neither letter case nor modifiers, so Ctrl+V passes as Key_V and its pasted
    // text is left to the validator. Delete and the arrow keys are not in the set and count as
    // foreign keys.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
           key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

// The ID boxes in the order they show, top to bottom.
struct IdBoxRow
{
    IdField field;
    const char *name;
    const BiText &caption;
    const char *key; // of the settings table's row
};
// These rows drive the creation of the boxes, their validators, the form, the tab order and the
// lookup by key. A field without a row here would leave its slot in m_edIds null, and idBox would
// hand out that null.
const IdBoxRow kIdBoxes[] = {
    {IdField::Group, "groupId", captions::kGroupId, "group_id"},
    {IdField::Id, "id", captions::kId, "id"},
    {IdField::Call, "callId", captions::kCallId, "call_id"},
    {IdField::Kill, "killId", captions::kKillId, "kill_id"},
    {IdField::Check, "checkId", captions::kCheckId, "check_id"},
    {IdField::Listen, "listenId", captions::kListenId, "listen_id"},
};

} // namespace

// The order matters: the lists and the tab chain need the controls that createControls makes, and
// the naming by buddies needs the labels already tied to their boxes. Values are not loaded here
// but in OnInitDialog, when the dialog is about to show.
COptionalFeaturesDlg::COptionalFeaturesDlg(RadioImage &image, QWidget *parent)
    : SettingsDialog(image, parent)
{
    setObjectName(QStringLiteral("optionalFeaturesDialog"));
    setWindowTitle(pick(captions::kOptionalFeatures));
    createControls();
    fillTemplateLists();
    chainTabOrder();
    norvik::gui::NameByBuddies(this);
}

void COptionalFeaturesDlg::createControls()
{
    namespace cap = captions;
    // The page is a plain child and the dialog itself gets no layout, so the window's size does
    // not squeeze the page. That is what lets OnInitDialog make the window shorter than its
    // content.
    m_pPage = new QWidget(this);
    m_pPage->setObjectName(QStringLiteral("page"));

    // Function Set: the timer, squelch, VOX and the channel options, Beep and Battery Save.
    auto *functionSet = new QGroupBox(pick(cap::kFunctionSet), m_pPage);
    functionSet->setObjectName(QStringLiteral("functionSet"));
    m_spinTimeout = new TimeoutSpinBox(functionSet);
    m_spinTimeout->setObjectName(QStringLiteral("timeOutTimer"));
    m_spinTimeout->setMinimumWidth(dialogUnitsX(this, 62));
    // The flag that makes a box editable also decides its handling at OK: text in an editable box
    // goes through acceptTyped, apart from VOX Gain, while a fixed list such as VOX Switch can
    // only stand at an entry or at none.
    m_cbSquelch = makeListBox(functionSet, "squelchLevel", true, 50);
    m_cbLanguage = makeListBox(functionSet, "languageChoose", true, 50);
    m_cbVoxSwitch = makeListBox(functionSet, "voxSwitch", false, 50);
    m_cbVoxGain = makeListBox(functionSet, "voxGainLevel", true, 50);
    m_cbPriority = makeListBox(functionSet, "priorityChannel", true, 50);
    m_cbRoger = makeListBox(functionSet, "roger", true, 50);
    m_chkBeep = new QCheckBox(pick(cap::kBeep), functionSet);
    m_chkBeep->setObjectName(QStringLiteral("beep"));
    m_chkBatterySave = new QCheckBox(pick(cap::kBatterySave), functionSet);
    m_chkBatterySave->setObjectName(QStringLiteral("batterySave"));

    auto *functionForm = new QFormLayout;
    functionForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    functionForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    functionForm->addRow(makeLabel(pick(cap::kTimeoutTimer), m_spinTimeout), m_spinTimeout);
    functionForm->addRow(makeLabel(pick(cap::kSquelchLevel), m_cbSquelch), m_cbSquelch);
    functionForm->addRow(makeLabel(pick(cap::kLanguageChoose), m_cbLanguage), m_cbLanguage);
    functionForm->addRow(makeLabel(pick(cap::kVoxSwitch), m_cbVoxSwitch), m_cbVoxSwitch);
    functionForm->addRow(makeLabel(pick(cap::kVoxGainLevel), m_cbVoxGain), m_cbVoxGain);
    functionForm->addRow(makeLabel(pick(cap::kPriorityChannel), m_cbPriority), m_cbPriority);
    functionForm->addRow(makeLabel(pick(cap::kRoger), m_cbRoger), m_cbRoger);
    auto *functionLayout = new QVBoxLayout(functionSet);
    functionLayout->addLayout(functionForm);
    functionLayout->addStretch(1);
    functionLayout->addLayout(makeCentredPair(m_chkBeep, m_chkBatterySave, dialogUnitsX(this, 12)));

    // The six ID codes, Begin and End of Tx, and the frequent-mode options beneath them.
    auto *idGroup = new QGroupBox(pick(cap::kIdGroup), m_pPage);
    idGroup->setObjectName(QStringLiteral("idGroup"));
    // Room for eight wide letters plus 12 pixels for the frame, or 51 dialog units where that is
    // more, so that the text fits in fonts of different proportions.
    const int idWidth = std::max(dialogUnitsX(this, 51),
                                 fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW")) + 12);
    for (const IdBoxRow &spec : kIdBoxes) {
        auto *edit = new QLineEdit(idGroup);
        edit->setObjectName(QString::fromLatin1(spec.name));
        edit->setMaxLength(IdFieldMaxLength(spec.field));
        edit->setFixedWidth(idWidth);
        // The slot is the field's enum value, not the row's place in the table, so reordering the
        // rows moves the boxes on screen without breaking idBox.
        m_edIds[static_cast<int>(spec.field)] = edit;
    }
    // Runs after the loop above because idBox needs the slots filled. Each validator is a child of
    // its own edit and is deleted with it; the group ID alone is limited to digits.
    for (const IdBoxRow &spec : kIdBoxes)
        idBox(spec.field)
            ->setValidator(new IdValidator(spec.field == IdField::Group, idBox(spec.field)));
    // The key filter watches just this one box; the other ID boxes rely on their validators alone.
    idBox(IdField::Id)->installEventFilter(this);
    m_chkBeginOfTx = new QCheckBox(pick(cap::kBeginOfTx), idGroup);
    m_chkBeginOfTx->setObjectName(QStringLiteral("beginOfTx"));
    m_chkEndOfTx = new QCheckBox(pick(cap::kEndOfTx), idGroup);
    m_chkEndOfTx->setObjectName(QStringLiteral("endOfTx"));

    auto *idForm = new QFormLayout;
    idForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    idForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    idForm->setVerticalSpacing(2);
    for (const IdBoxRow &spec : kIdBoxes)
        idForm->addRow(makeLabel(pick(spec.caption), idBox(spec.field)), idBox(spec.field));
    auto *idFormRow = new QHBoxLayout;
    idFormRow->addStretch(1);
    idFormRow->addLayout(idForm);
    idFormRow->addStretch(1);

    auto *frequentMode = new QGroupBox(pick(cap::kFrequentModeOption), idGroup);
    frequentMode->setObjectName(QStringLiteral("frequentModeOption"));
    m_cbOptSignal = makeListBox(frequentMode, "optSignal", true, 51);
    m_cbRepeatInvert = makeListBox(frequentMode, "repeatInvert", false, 51);
    auto *frequentForm = new QFormLayout(frequentMode);
    frequentForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frequentForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    frequentForm->addRow(makeLabel(pick(cap::kOptSignal), m_cbOptSignal), m_cbOptSignal);
    frequentForm->addRow(makeLabel(pick(cap::kRepeatInvert), m_cbRepeatInvert), m_cbRepeatInvert);
    auto *frequentRow = new QHBoxLayout;
    frequentRow->addSpacing(dialogUnitsX(this, 12));
    frequentRow->addWidget(frequentMode, 1);
    frequentRow->addSpacing(dialogUnitsX(this, 12));

    auto *idLayout = new QVBoxLayout(idGroup);
    idLayout->addLayout(idFormRow);
    idLayout->addLayout(makeCentredPair(m_chkBeginOfTx, m_chkEndOfTx, dialogUnitsX(this, 12)));
    idLayout->addLayout(frequentRow);

    // The audio levels: three columns of two lists in a group box without a caption.
    auto *audioGroup = new QGroupBox(m_pPage);
    audioGroup->setObjectName(QStringLiteral("audioLevels"));
    m_cbMicGain = makeListBox(audioGroup, "micGainLevel", false, 48);
    m_cbReceiveGain = makeListBox(audioGroup, "receiveGainLevel", false, 48);
    m_cbModulationGain = makeListBox(audioGroup, "modulationGainLevel", false, 48);
    m_cbOutputGain = makeListBox(audioGroup, "outputGainLevel", false, 48);
    m_cbCompander = makeListBox(audioGroup, "compander", false, 48);
    m_cbPreDeEmphasis = makeListBox(audioGroup, "preDeEmphasis", false, 48);
    auto *audioGrid = new QGridLayout(audioGroup);
    // Each visual column takes three grid columns: label, box and gap. Column 1 puts its label in
    // grid column 3 and its box in 4, which leaves 2 and 5 as the gaps given a width below.
    auto audioCell = [&](int row, int column, const BiText &caption, QComboBox *box) {
        audioGrid->addWidget(makeLabel(pick(caption), box), row, column * 3);
        audioGrid->addWidget(box, row, column * 3 + 1);
    };
    audioCell(0, 0, cap::kMicGain, m_cbMicGain);
    audioCell(1, 0, cap::kReceiveGain, m_cbReceiveGain);
    audioCell(0, 1, cap::kModulationGain, m_cbModulationGain);
    audioCell(1, 1, cap::kOutputGain, m_cbOutputGain);
    audioCell(0, 2, cap::kCompander, m_cbCompander);
    audioCell(1, 2, cap::kPreDeEmphasis, m_cbPreDeEmphasis);
    audioGrid->setColumnMinimumWidth(2, dialogUnitsX(this, 8));
    audioGrid->setColumnMinimumWidth(5, dialogUnitsX(this, 8));
    // Spare width goes to the label columns. The labels are right-aligned, so they stay next to
    // their boxes however wide the page becomes.
    for (int column : {0, 3, 6})
        audioGrid->setColumnStretch(column, 1);

    // Has to come before makeButtonRow below, which dereferences both buttons.
    createOkCancel(m_pPage, 44);

    // Built, loaded and stored like every other box, but below the window's lower edge: it can
    // be neither seen nor reached, so it takes no focus either.
    m_cbScrambler = makeListBox(m_pPage, "scramblerActivation", false, 50);
    m_cbScrambler->setFocusPolicy(Qt::NoFocus);
    // Kept as a member because OnInitDialog needs the top of the label as well as that of the box
    // to find where to cut the window.
    m_lblScrambler = makeLabel(pick(cap::kScrambler), m_cbScrambler);
    m_lblScrambler->setObjectName(QStringLiteral("scramblerActivationLabel"));
    auto *scramblerRow = new QHBoxLayout;
    scramblerRow->addWidget(m_lblScrambler);
    scramblerRow->addWidget(m_cbScrambler);
    scramblerRow->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(functionSet, 150);
    top->addWidget(idGroup, 234);
    auto *page = new QVBoxLayout(m_pPage);
    page->addLayout(top);
    page->addWidget(audioGroup);
    page->addLayout(makeButtonRow(m_btnOk, m_btnCancel, 46));
    // What shows below the buttons once the window is shrunk is this gap: one margin's worth.
    const int margin = m_pPage->style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    // A style without one uniform spacing reports a negative value, which must not enlarge the gap
    // computed next.
    const int spacing = std::max(0, page->spacing());
    // The layout adds its own spacing to this gap, so only the rest of the margin is added. With a
    // margin of 9 and a spacing of 6 the gap is 4, together 10; the extra pixel is taken up by the
    // cut, which OnInitDialog makes one pixel above the hidden row.
    page->addSpacing(std::max(0, margin - spacing) + 1);
    page->addLayout(scramblerRow);
}

// Fills the lists that are built once per dialog; the others are filled in OnInitDialog at each
// opening. The order of the entries matters, since a row's value is used directly as the position
// in its box.
void COptionalFeaturesDlg::fillTemplateLists()
{
    fillListBox(m_cbSquelch, OptionListEntries(OptionList::Squelch, m_lang));
    fillListBox(m_cbLanguage, OptionListEntries(OptionList::Language, m_lang));
    fillListBox(m_cbVoxSwitch, OptionListEntries(OptionList::VoxSwitch, m_lang));
    fillListBox(m_cbRoger, OptionListEntries(OptionList::Roger, m_lang));
    fillListBox(m_cbOptSignal, OptionListEntries(OptionList::OptSignal, m_lang));
    fillListBox(m_cbRepeatInvert, OptionListEntries(OptionList::RepeatInvert, m_lang));
    fillListBox(m_cbCompander, OptionListEntries(OptionList::Compander, m_lang));
    fillListBox(m_cbPreDeEmphasis, OptionListEntries(OptionList::PreDeEmphasis, m_lang));
}

void COptionalFeaturesDlg::chainTabOrder()
{
    // The Scrambler Activation box is left out, as it lies outside the visible window and takes no
    // focus.
    std::vector<QWidget *> order = {m_spinTimeout, m_cbSquelch, m_cbLanguage,
                                    m_cbVoxSwitch, m_cbVoxGain, m_cbPriority,
                                    m_cbRoger,     m_chkBeep,   m_chkBatterySave};
    for (const IdBoxRow &spec : kIdBoxes)
        order.push_back(idBox(spec.field));
    order.insert(order.end(), {m_chkBeginOfTx, m_chkEndOfTx, m_cbOptSignal, m_cbRepeatInvert,
                               m_cbMicGain, m_cbReceiveGain, m_cbModulationGain, m_cbOutputGain,
                               m_cbCompander, m_cbPreDeEmphasis, m_btnOk, m_btnCancel});
    // The pairs must be linked from front to back, since each call places its second widget right
    // after the first.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Ties the widgets to the settings table by key. The keys are lookup values, so their spelling
// must agree with the table's letter for letter, "audio_recieve_gain_level" included; changing one
// here alone would cut that row off from its control.
std::vector<COptionalFeaturesDlg::Control> COptionalFeaturesDlg::controls() const
{
    std::vector<Control> all = {
        {"time_out_timer", m_spinTimeout},
        {"squelch_level", m_cbSquelch},
        {"language_choose", m_cbLanguage},
        {"vox_switch", m_cbVoxSwitch},
        {"vox_gain_level", m_cbVoxGain},
        {"priority_channel", m_cbPriority},
        {"roger", m_cbRoger},
        {"beep", m_chkBeep},
        {"battery_save", m_chkBatterySave},
        {"begin_of_tx", m_chkBeginOfTx},
        {"end_of_tx", m_chkEndOfTx},
        {"opt_signal_in_frequent_mode", m_cbOptSignal},
        {"repeat_invert", m_cbRepeatInvert},
        {"mic_gain_level", m_cbMicGain},
        {"audio_recieve_gain_level", m_cbReceiveGain},
        {"modulation_gain_level", m_cbModulationGain},
        {"audio_output_gain_level", m_cbOutputGain},
        {"compander", m_cbCompander},
        {"pre_de_emphasis", m_cbPreDeEmphasis},
        {"scrambler_activation", m_cbScrambler},
    };
    for (const IdBoxRow &spec : kIdBoxes)
        all.push_back({spec.key, idBox(spec.field)});
    return all;
}

// Gives null for a row that has no control in this dialog. Callers pass the result through
// qobject_cast, which turns null into null, so such a row matches none of their cases.
QWidget *COptionalFeaturesDlg::controlOf(const SettingRow &row) const
{
    for (const Control &control : controls()) {
        if (row.key == control.key)
            return control.widget;
    }
    return nullptr;
}

void COptionalFeaturesDlg::OnInitDialog()
{
    // Filled before the page is measured, because the box widens to its entries and so counts in
    // the page's natural size. The lists filled after setFixedSize no longer change the window in
    // this opening.
    fillListBox(m_cbVoxGain, OptionListEntries(OptionList::VoxGain, m_lang));

    // Lay the page out at its natural size, then cut the window off just above the Scrambler
    // Activation row.
    m_pPage->adjustSize();
    // The page is not shown yet, so its layout is applied by hand. Without this the children would
    // not have their final places and the positions read next would be wrong.
    m_pPage->layout()->setGeometry(m_pPage->rect());
    // Label and box can differ in height and so start at different levels; the higher one decides.
    // With tops at 425 and 421 the window becomes 420 pixels high.
    const int hiddenTop = std::min(m_cbScrambler->mapTo(this, QPoint(0, 0)).y(),
                                   m_lblScrambler->mapTo(this, QPoint(0, 0)).y());
    // A fixed size also keeps the user from pulling the window open over the hidden row.
    setFixedSize(m_pPage->width(), hiddenTop - 1);

    // The lists built at every opening, then every control as its row opens it on the image.
    fillListBox(m_cbPriority, OptionListEntries(OptionList::PriorityChannel, m_lang));
    fillListBox(m_cbScrambler, OptionListEntries(OptionList::Scrambler, m_lang));
    fillListBox(m_cbMicGain, OptionListEntries(OptionList::MicGain, m_lang));
    fillListBox(m_cbReceiveGain, OptionListEntries(OptionList::ReceiveGain, m_lang));
    fillListBox(m_cbModulationGain, OptionListEntries(OptionList::ModulationGain, m_lang));
    fillListBox(m_cbOutputGain, OptionListEntries(OptionList::OutputGain, m_lang));
    for (const SettingRow &row : NorvikSettings().rows) {
        // The table holds rows for other editors as well; they are neither shown nor changed here.
        if (row.editor != SettingEditor::OptionalFeatures)
            continue;
        QWidget *control = controlOf(row);
        // The widget's type decides how the row is loaded. A list value without an entry leaves
        // its box empty, a check box is ticked for exactly 1, and the ID boxes take the row's text
        // instead of its number.
        if (auto *spin = qobject_cast<QSpinBox *>(control))
            spin->setValue(row.value(m_image));
        else if (auto *box = qobject_cast<QComboBox *>(control))
            selectPosition(box, row.value(m_image));
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            check->setChecked(row.value(m_image) == 1);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(QString::fromStdString(row.text(m_image)));
    }

    m_spinTimeout->setFocus();
}

bool COptionalFeaturesDlg::acceptTyped(QComboBox *box, const SettingRow &row)
{
    // The trimmed text serves the search below, while selectedPosition compares the text as it
    // stands. An entry typed with a blank in front therefore fails the exact test but is still
    // found by name.
    const QString text = box->currentText().trimmed();
    // An empty box keeps what the image held, as an unknown stored value opens empty.
    if (text.isEmpty() || selectedPosition(box) >= 0)
        return true;
    // MatchFixedString ignores letter case. Choosing the entry then replaces the typed text with
    // the entry's own, so selectedPosition finds it when OnOK reads the box for storing.
    const int named = box->findText(text, Qt::MatchFixedString);
    if (named >= 0) {
        box->setCurrentIndex(named);
        return true;
    }
    const BiString message = NotAChoice(row.caption, text.toStdString(), row.entries);
    gui::showError(this, QString::fromStdString(message.pick(m_lang)));
    // Done after the message has closed, since the message takes the focus while it is open. With
    // the text selected, the next key typed replaces the refused entry.
    box->setFocus(Qt::OtherFocusReason);
    if (box->lineEdit())
        box->lineEdit()->selectAll();
    return false;
}

// Works in two passes: all typed text is checked before anything is stored, so a refused entry
// leaves the dialog open and the image as it was.
void COptionalFeaturesDlg::OnOK()
{
    const SettingsTable &table = NorvikSettings();
    // Text typed into a box with an edit field must name one of its entries; nothing typed is
    // dropped without a word. Vox Gain reads its typed number by its own rule.
    for (const SettingRow &row : table.rows) {
        // Null for a row whose control is not a list box, and for a row with no control here; the
        // tests below then skip it.
        auto *box = qobject_cast<QComboBox *>(controlOf(row));
        if (row.editor == SettingEditor::OptionalFeatures && box && box != m_cbVoxGain &&
            box->isEditable() && !acceptTyped(box, row))
            return;
    }
    // The first callback delivers a row's number and the second its text; both find the widget
    // through controlOf, just as the loading did.
    StoreEditorRows(
        table, SettingEditor::OptionalFeatures,
        [this](const SettingRow &row) {
            QWidget *control = controlOf(row);
            // Has to be tested before the casts: this is a list box too, and selectedPosition
            // would give -1 for a typed number that is not an entry.
            if (control == m_cbVoxGain) // typed text counts here: its leading number
                return VoxGainFromText(m_cbVoxGain->currentText().toStdString());
            // The value is the count of 15-second steps, not the seconds shown: 4 stands for 60
            // seconds.
            if (auto *spin = qobject_cast<QSpinBox *>(control))
                return spin->value();
            if (auto *box = qobject_cast<QComboBox *>(control))
                return selectedPosition(box);
            if (auto *check = qobject_cast<QCheckBox *>(control))
                return check->isChecked() ? 1 : 0;
            // Reached for the ID boxes, whose content goes through the text callback, and for rows
            // without a control. It is the same -1 that a list box with nothing selected gives.
            return -1;
        },
        [this](const SettingRow &row) {
            auto *edit = qobject_cast<QLineEdit *>(controlOf(row));
            return edit ? edit->text().toStdString() : std::string();
        },
        m_image);
    // Comes last, so a result of Accepted means the controls have already been stored.
    accept();
}

bool COptionalFeaturesDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == idBox(IdField::Id) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // The cast is valid because both event types tested above arrive as QKeyEvent.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isIdBoxKey(key->key())) {
            // An accepted override keeps the key from any shortcut; the press is then dropped.
            event->accept();
            return true;
        }
    }
    // Keys of the permitted set go on to the box as usual, where the validator still cleans the
    // text they produce.
    return QDialog::eventFilter(watched, event);
}

bool runOptionalFeaturesDialog(QWidget *parent, RadioImage &image)
{
    // A new dialog for each run, so its captions and lists follow the language in force at this
    // moment.
    COptionalFeaturesDlg dialog(image, parent);
    return dialog.exec() == QDialog::Accepted;
}

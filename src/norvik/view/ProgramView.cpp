// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ProgramView.h"

#include "Accessible.h"
#include "PlainText.h"
#include "MessageBox.h"
#include "dialogs/OptionalFeaturesDlg.h"
#include "dialogs/SideKeyDlg.h"
#include "document/ProgramDoc.h"
#include "frame/AppGlobals.h"
#include "grid/CellTexts.h"
#include "grid/MSFlexGrid.h"
#include "image/SettingsBlock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using norvik::BiText;
using norvik::gui::AccessibleText;
using norvik::gui::NameByLabel;
using norvik::gui::SetAccessibleTexts;

namespace {

constexpr BiText kTypeSetting{"Type Setting", "整机设置"};
constexpr BiText kTypeLabel{"Type", "机型"};
constexpr BiText kTypeLabelSwitched{"TYPE", "机型"};
constexpr BiText kFieldLabel{"Field", "频段"};
constexpr BiText kManualLabel{"Manul Setting", "手动设置"};
// What a screen reader says of the two band boxes after the label's name.
constexpr BiText kBandLow{"%1 lower limit, MHz", "%1下限（兆赫）"};
constexpr BiText kBandHigh{"%1 upper limit, MHz", "%1上限（兆赫）"};

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

void setEntries(QComboBox *box, const std::vector<std::string> &entries)
{
    box->clear();
    for (const std::string &entry : entries)
        box->addItem(qs(entry));
}

} // namespace

CProgramView::CProgramView(CProgramDoc *document, QWidget *parent)
    : CChannelView(document, norvik::RadioModel::Norvik, parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("programView"));
    if (m_pDocument)
        connect(m_pDocument, &QObject::destroyed, this, [this] { m_pDocument = nullptr; });
    createBar();
    norvik::gui::showLabelsAsPlainText(this);

    auto *layout = new QVBoxLayout(this);
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(m_pTypeGroup);
    barRow->addStretch();
    layout->addLayout(barRow);
    layout->addWidget(grid(), 1);

    // Tab order of the form: TYPE, grid, Manul Setting, lower band, upper band.
    setTabOrder(m_cbType, grid());
    setTabOrder(grid(), m_cbManual);
    setTabOrder(m_cbManual, m_editBandLow);
    setTabOrder(m_editBandLow, m_editBandHigh);
}

CProgramView::~CProgramView() = default;

void CProgramView::createBar()
{
    m_pTypeGroup = new QGroupBox(this);
    m_pTypeGroup->setObjectName(QStringLiteral("typeSettingGroup"));
    m_pTypeLabel = new QLabel(m_pTypeGroup);
    m_pTypeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_pFieldLabel = new QLabel(m_pTypeGroup);
    m_pFieldLabel->setObjectName(QStringLiteral("fieldLabel"));
    m_pManualLabel = new QLabel(m_pTypeGroup);
    m_pManualLabel->setObjectName(QStringLiteral("manualLabel"));
    for (QLabel *label : {m_pTypeLabel, m_pFieldLabel, m_pManualLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *dashes = new QLabel(QStringLiteral("---"), m_pTypeGroup);
    dashes->setAlignment(Qt::AlignCenter);

    m_cbType = new QComboBox(m_pTypeGroup);
    m_cbType->setObjectName(QStringLiteral("typeList"));
    m_cbType->setProperty("controlId", 1017);
    setEntries(m_cbType, norvik::TypeEntries(currentLang()));
    // Both lists take the width of their entries when first shown; asking them to follow
    // every change of entries would build their drop-down lists at start-up.

    m_editBandLow = new QLineEdit(m_pTypeGroup);
    m_editBandLow->setObjectName(QStringLiteral("bandLowEdit"));
    m_editBandLow->setProperty("controlId", 1080);
    m_editBandHigh = new QLineEdit(m_pTypeGroup);
    m_editBandHigh->setObjectName(QStringLiteral("bandHighEdit"));
    m_editBandHigh->setProperty("controlId", 1081);
    const int bandWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16;
    for (QLineEdit *edit : {m_editBandLow, m_editBandHigh}) {
        edit->setFixedWidth(bandWidth);
        edit->setAlignment(Qt::AlignCenter);
    }

    m_cbManual = new QComboBox(m_pTypeGroup);
    m_cbManual->setObjectName(QStringLiteral("manualList"));
    m_cbManual->setProperty("controlId", 1019);
    setEntries(m_cbManual, norvik::ManualEntries(currentLang()));

    auto *row = new QHBoxLayout(m_pTypeGroup);
    row->addWidget(m_pTypeLabel);
    row->addWidget(m_cbType);
    row->addSpacing(18);
    row->addWidget(m_pFieldLabel);
    row->addWidget(m_editBandLow);
    row->addWidget(dashes);
    row->addWidget(m_editBandHigh);
    row->addSpacing(24);
    row->addWidget(m_pManualLabel);
    row->addWidget(m_cbManual);
    SetBarLabels(currentLang(), false);

    for (QWidget *control :
         std::initializer_list<QWidget *>{m_cbType, m_editBandLow, m_editBandHigh, m_cbManual})
        control->installEventFilter(this);

    // What the user changes in the bar reaches the image at the next save: it is a change. A
    // choice of a list is a step of the undo history; typed band limits go with the next step.
    connect(m_cbType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bShowingBar && m_pDocument)
            m_pDocument->SetTypeIndex(index);
    });
    connect(m_cbManual, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bShowingBar && m_pDocument)
            m_pDocument->SetManualIndex(index);
    });
    connect(m_editBandLow, &QLineEdit::textChanged, this, &CProgramView::takeBandTexts);
    connect(m_editBandHigh, &QLineEdit::textChanged, this, &CProgramView::takeBandTexts);
    ShowBar();
}

QWidget *CProgramView::firstControl()
{
    return m_cbType;
}

void CProgramView::ShowBar()
{
    if (!m_pDocument)
        return;
    const norvik::ChannelSheet &sheet = m_pDocument->Sheet();
    m_bShowingBar = true;
    m_cbType->setCurrentIndex(sheet.typeIndex());
    m_cbManual->setCurrentIndex(sheet.manualIndex());
    const QString low = QString::fromStdString(sheet.bandLowText());
    const QString high = QString::fromStdString(sheet.bandHighText());
    // A box the user is typing in keeps its caret where the text has not changed.
    if (m_editBandLow->text() != low)
        m_editBandLow->setText(low);
    if (m_editBandHigh->text() != high)
        m_editBandHigh->setText(high);
    m_bShowingBar = false;
}

void CProgramView::takeBandTexts()
{
    if (!m_bShowingBar && m_pDocument)
        m_pDocument->SetBandTexts(m_editBandLow->text().toStdString(),
                                  m_editBandHigh->text().toStdString());
}

int CProgramView::bandLow() const
{
    return m_pDocument ? m_pDocument->Sheet().lastGoodBand().low : 0;
}

int CProgramView::bandHigh() const
{
    return m_pDocument ? m_pDocument->Sheet().lastGoodBand().high : 0;
}

void CProgramView::SetBarLabels(norvik::Lang lang, bool afterSwitch)
{
    m_pTypeGroup->setTitle(pick(kTypeSetting, lang));
    m_pTypeLabel->setText(pick(afterSwitch ? kTypeLabelSwitched : kTypeLabel, lang));
    m_pFieldLabel->setText(pick(kFieldLabel, lang));
    m_pManualLabel->setText(pick(kManualLabel, lang));
    // Each control is read out by its label; both band boxes by the Field label.
    NameByLabel(m_pTypeLabel, m_cbType);
    NameByLabel(m_pManualLabel, m_cbManual);
    NameByLabel(m_pFieldLabel, m_editBandLow);
    const QString field = AccessibleText(m_pFieldLabel->text());
    SetAccessibleTexts(m_editBandLow, pick(kBandLow, lang).arg(field));
    SetAccessibleTexts(m_editBandHigh, pick(kBandHigh, lang).arg(field));
}

void CProgramView::RefillLists(norvik::Lang lang)
{
    // The choice stays: the entries only change language.
    const int manual = m_cbManual->currentIndex();
    m_bShowingBar = true;
    setEntries(m_cbManual, norvik::ManualEntries(lang));
    // Its entries changed language: its width follows them from now on.
    m_cbManual->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cbManual->setCurrentIndex(manual);
    m_bShowingBar = false;
    CChannelView::RefillLists(lang);
}

void CProgramView::RetranslateControls(norvik::Lang lang)
{
    SetBarLabels(lang, true);
}

// --- later issues -----------------------------------------------------------------------------

// The dialogs change the image in place; OK is one step of the undo history.
void CProgramView::OnOptionalFeatures()
{
    bool accepted = false;
    m_pDocument->ApplyImageChange(
        norvik::step_names::kOptionalFeatures, [&](std::span<std::uint8_t>) {
            accepted = runOptionalFeaturesDialog(window(), m_pDocument->m_Image);
            return accepted;
        });
    // OK is a change even when no value was changed.
    if (accepted)
        m_pDocument->SetModifiedFlag();
}

void CProgramView::OnSideKey()
{
    bool accepted = false;
    m_pDocument->ApplyImageChange(norvik::step_names::kSideKey, [&](std::span<std::uint8_t>) {
        accepted = runSideKeyDialog(window(), m_pDocument->m_Image);
        return accepted;
    });
    if (accepted)
        m_pDocument->SetModifiedFlag();
}

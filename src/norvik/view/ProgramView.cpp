// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ProgramView.h"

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

namespace {

constexpr BiText kTypeSetting{"Type Setting", "整机设置"};
constexpr BiText kTypeLabel{"Type", "机型"};
constexpr BiText kTypeLabelSwitched{"TYPE", "机型"};
constexpr BiText kFieldLabel{"Field", "频段"};
constexpr BiText kManualLabel{"Manul Setting", "手动设置"};
constexpr BiText kPleaseEnterInteger{"Please enter an integer.", "请输入一个整数。"};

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
    createBar();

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
    auto changed = [this] { setDocumentModified(); };
    auto step = [this] {
        if (m_pDocument)
            m_pDocument->RecordStep(norvik::step_names::kTypeSetting);
    };
    connect(m_cbType, &QComboBox::activated, this, step);
    connect(m_cbManual, &QComboBox::activated, this, step);
    connect(m_editBandLow, &QLineEdit::textEdited, this, changed);
    connect(m_editBandHigh, &QLineEdit::textEdited, this, changed);
}

void CProgramView::OnInitialUpdate()
{
    if (!m_bBarSetUp) {
        m_bBarSetUp = true;
        m_cbType->setCurrentIndex(0);
        writeBandToControls();
    }
    CChannelView::OnInitialUpdate();
}

QWidget *CProgramView::firstControl()
{
    return m_cbType;
}

void CProgramView::ImageToGrid()
{
    if (!m_pDocument)
        return;
    const norvik::TypeBar bar = norvik::TypeBarFromImage(m_pDocument->m_Image);
    m_cbType->setCurrentIndex(bar.typeIndex);
    m_cbManual->setCurrentIndex(bar.manualIndex);
    m_nBandLow = bar.band.low;
    m_nBandHigh = bar.band.high;
    writeBandToControls();
    CChannelView::ImageToGrid();
}

void CProgramView::GridToImage()
{
    if (!m_pDocument)
        return;
    table() = GridTable();
    readBandFromControls(true);
    m_bBandReportedByCommit = false;
    const norvik::TypeBar bar{m_cbType->currentIndex(), m_cbManual->currentIndex(), band()};
    norvik::GridToImage(table(), bar, m_pDocument->m_Image);
}

void CProgramView::SetBarLabels(norvik::Lang lang, bool afterSwitch)
{
    m_pTypeGroup->setTitle(pick(kTypeSetting, lang));
    m_pTypeLabel->setText(pick(afterSwitch ? kTypeLabelSwitched : kTypeLabel, lang));
    m_pFieldLabel->setText(pick(kFieldLabel, lang));
    m_pManualLabel->setText(pick(kManualLabel, lang));
}

void CProgramView::RefillLists(norvik::Lang lang)
{
    const int manual = m_cbManual->currentIndex();
    setEntries(m_cbManual, norvik::ManualEntries(lang));
    // Its entries changed language: its width follows them from now on.
    m_cbManual->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cbManual->setCurrentIndex(manual);
    CChannelView::RefillLists(lang);
}

void CProgramView::RetranslateControls(norvik::Lang lang)
{
    SetBarLabels(lang, true);
}

// --- the band boxes ---------------------------------------------------------------------------

bool CProgramView::readBandFromControls(bool quietAfterCommit)
{
    // The upper box first; a box that fails stops the reading, as the form's exchange does.
    for (auto [edit, member] :
         {std::pair{m_editBandHigh, &m_nBandHigh}, std::pair{m_editBandLow, &m_nBandLow}}) {
        bool ok = false;
        const int value = edit->text().trimmed().toInt(&ok, 10);
        if (!ok) {
            // Storing the grid right after the edit was stored reads the same boxes again:
            // the user hears of them once.
            if (!(quietAfterCommit && m_bBandReportedByCommit))
                showMessage(pick(kPleaseEnterInteger));
            return false;
        }
        *member = value;
    }
    return true;
}

void CProgramView::writeBandToControls()
{
    m_editBandLow->setText(QString::number(m_nBandLow));
    m_editBandHigh->setText(QString::number(m_nBandHigh));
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

void CProgramView::StoreGridQuietly()
{
    // A snapshot neither reports the band boxes nor changes the band entries are checked
    // against: both stay as the last Enter, commit or save left them.
    const bool reported = m_bBandReportedByCommit;
    const int low = m_nBandLow;
    const int high = m_nBandHigh;
    m_bBandReportedByCommit = true;
    GridToImage();
    m_bBandReportedByCommit = reported;
    m_nBandLow = low;
    m_nBandHigh = high;
}

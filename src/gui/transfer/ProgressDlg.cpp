// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ProgressDlg.h"

#include "Accessible.h"
#include "PlainText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// The longest status text must fit in the status line's two rows.
constexpr const char *kLongestStatusFirstRow = "Now are detecting Communication Port,Please";

} // namespace

CProgressDlg::CProgressDlg(QObject *view, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pView(view)
{
    setObjectName(QStringLiteral("progressDialog"));
    setModal(false);

    m_pStart = new QPushButton(this);
    m_pStart->setObjectName(QStringLiteral("startButton"));
    m_pStart->setDefault(true);
    m_pChanges = new QPushButton(this);
    m_pChanges->setObjectName(QStringLiteral("changesButton"));
    m_pChanges->setAutoDefault(false);
    m_pChanges->hide();
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    // Enter must never reach Cancel: a second Enter after Start would stop the transfer.
    m_pCancel->setAutoDefault(false);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("progressBar"));
    m_pBar->setTextVisible(false);
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("progressLabel"));
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("statusText"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStage = new QLabel(this);
    m_pStage->setObjectName(QStringLiteral("stageText"));
    m_pStage->setTextFormat(Qt::PlainText);
    m_pStage->hide();
    const QFontMetrics metrics = m_pStatus->fontMetrics();
    m_pStatus->setFixedSize(metrics.horizontalAdvance(QString::fromLatin1(kLongestStatusFirstRow)) +
                                8,
                            2 * metrics.lineSpacing() + 2);

    // Start above the bar on the left; the label, the status line and Cancel below it.
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(m_pStart);
    startRow->addWidget(m_pChanges);
    startRow->addStretch();
    layout->addLayout(startRow);
    layout->addWidget(m_pStage);
    layout->addWidget(m_pBar);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_pLabel, 0, Qt::AlignTop);
    statusRow->addWidget(m_pStatus, 1, Qt::AlignTop);
    statusRow->addWidget(m_pCancel, 0, Qt::AlignTop);
    layout->addLayout(statusRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pStart, &QPushButton::clicked, this, &CProgressDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
    norvik::gui::showLabelsAsPlainText(this);
    retranslateUi();
}

void CProgressDlg::retranslateUi()
{
    m_pStart->setText(tr("Start"));
    m_pCancel->setText(tr("Cancel"));
    m_pChanges->setText(tr("&Changes..."));
    m_pChanges->setToolTip(norvik::gui::plainToolTip(
        tr("What this write changes against the radio's memory last read")));
    m_pLabel->setText(tr("Progress："));
    m_pLabel->setBuddy(m_pBar);
    norvik::gui::NameByBuddies(this);
}

void CProgressDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool CProgressDlg::Create(QWidget *centreOn)
{
    if (m_bWindow) {
        // Read or Write chosen again: the open dialog comes to the front with the keys, where
        // it may have fallen behind its main window.
        show();
        raise();
        activateWindow();
        return false;
    }
    m_bWindow = true;
    OnInitDialog();
    adjustSize();
    if (centreOn) {
        QRect place(QPoint(), frameGeometry().size());
        place.moveCenter(centreOn->mapToGlobal(centreOn->rect().center()));
        // Fully on the screen, even when the grid is partly off it.
        if (const QScreen *screen = centreOn->screen()) {
            const QRect room = screen->availableGeometry();
            place.moveLeft(std::clamp(place.left(), room.left(),
                                      std::max(room.left(), room.right() - place.width())));
            place.moveTop(std::clamp(place.top(), room.top(),
                                     std::max(room.top(), room.bottom() - place.height())));
        }
        move(place.topLeft());
    }
    show();
    raise();
    activateWindow();
    return true;
}

// Puts the state back for each opening, including the progress range, so SetProgressRange has to
// be called after Create. The caption must be set before. Whether the Changes button shows is left
// as ShowChangesButton last set it.
void CProgressDlg::OnInitDialog()
{
    m_pBar->setRange(0, 397);
    m_pBar->setValue(0);
    m_bCancel = 0;
    m_pStart->setEnabled(true);
    m_pChanges->setEnabled(true);
    m_pStart->setFocus(Qt::OtherFocusReason);
    m_pStatus->setText(QString::fromLatin1(kNotStartYet));
    SetStageText(QString());
    setWindowTitle(m_strCaption);
}

// Only hides the dialog; the object lives on, and clearing m_bWindow lets Create open it again.
void CProgressDlg::DestroyWindow()
{
    m_bWindow = false;
    // Asked before hide(), since a hidden window is no longer the active one.
    const bool wasActive = QApplication::activeWindow() == this;
    hide();
    // The window the dialog stood over takes the keyboard back, with or without a window manager.
    if (wasActive && parentWidget())
        parentWidget()->window()->activateWindow();
}

void CProgressDlg::SetStatusText(const QString &text)
{
    m_pStatus->setText(text);
}

// An empty text hides the line, so it takes no room in the layout.
void CProgressDlg::SetStageText(const QString &text)
{
    m_pStage->setText(text);
    m_pStage->setVisible(!text.isEmpty());
}

void CProgressDlg::SetProgressRange(int maximum)
{
    m_pBar->setRange(0, maximum);
}

void CProgressDlg::SetProgressPosition(int position)
{
    m_pBar->setValue(position);
}

void CProgressDlg::ShowChangesButton(bool show)
{
    m_pChanges->setVisible(show);
    // Changes can be used only while Start can, so showing it during a transfer leaves it
    // disabled.
    m_pChanges->setEnabled(m_pStart->isEnabled());
}

void CProgressDlg::EnableStart(bool enable)
{
    m_pStart->setEnabled(enable);
    m_pChanges->setEnabled(enable);
    if (enable)
        m_pStart->setFocus(Qt::OtherFocusReason);
}

bool CProgressDlg::IsStartEnabled() const
{
    return m_pStart->isEnabled();
}

void CProgressDlg::OnOK()
{
    if (!m_pStart->isEnabled())
        return;
    // Focus to Cancel first: the disabled Start would otherwise pass it on by itself.
    m_pCancel->setFocus(Qt::OtherFocusReason);
    // The disabled Start also marks the transfer as running: OnCancel reads it to decide whether
    // it may close the window.
    m_pStart->setEnabled(false);
    m_pChanges->setEnabled(false);
    // The event is posted and not sent, so this click is finished before the view handles it. The
    // event queue takes ownership of the event.
    if (m_pView)
        QCoreApplication::postEvent(m_pView, new QEvent(WM_START_TRANSFER));
}

// During a transfer this only raises the flag and leaves the window open. The flag stays set until
// the next OnInitDialog.
void CProgressDlg::OnCancel()
{
    m_bCancel = 1;
    // Before Start nothing runs that could close the window; during a transfer the transfer
    // closes it once it has stopped.
    if (m_pStart->isEnabled())
        DestroyWindow();
}

// Escape and the window's close button end up here. The base class would hide the dialog at once,
// with m_bWindow still set and a transfer perhaps still running.
void CProgressDlg::reject()
{
    OnCancel();
}

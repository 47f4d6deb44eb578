// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/TransferController.h"

#include "MessageBox.h"
#include "document/AppGlobals.h"
#include "document/ImageDoc.h"
#include "transfer/ConnectionCheckDlg.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"

#include "edit/UndoHistory.h"
#include "radio/ModelProfile.h"

#include <QPushButton>
#include <QWidget>

namespace {

constexpr norvik::BiText kTransferRunning{
    "A transfer is running on the port. Check the connection when it has ended.",
    "端口上正在传输数据。请在传输结束后再检测连接。"};

// English in both languages, like the status texts.
constexpr const char *kReadingCaption = "Reading Data Progress";
constexpr const char *kWritingCaption = "Writing Data Progress";

} // namespace

CTransferController::CTransferController(CImageDoc *document, QWidget *view, QWidget *centreOn,
                                         QObject *parent)
    : QObject(parent), m_pImageDoc(document), m_pView(view), m_pCentreOn(centreOn)
{
    setObjectName(QStringLiteral("transferController"));
}

CTransferController::~CTransferController() = default;

CProgressDlg *CTransferController::progressDialog() const
{
    return m_pProgressDlg;
}

QWidget *CTransferController::dialogParent() const
{
    return m_pView ? m_pView->window() : nullptr;
}

void CTransferController::OnRadioRead()
{
    transferCommand(norvik::TransferDirection::Read);
}

void CTransferController::OnRadioWrite()
{
    transferCommand(norvik::TransferDirection::Write);
}

void CTransferController::OnSelectPort(const QString &port)
{
    m_strPort = port;
    emit portChanged(port);
}

void CTransferController::transferCommand(norvik::TransferDirection direction)
{
    const bool writing = direction == norvik::TransferDirection::Write;
    // Read and Write begin by storing the text of an open cell editor.
    m_pImageDoc->CommitEditor();
    m_nTransferMode = direction;
    if (!m_pProgressDlg) {
        m_pProgressDlg = new CProgressDlg(this, dialogParent());
        connect(m_pProgressDlg->changesButton(), &QPushButton::clicked, this,
                &CTransferController::changesRequested);
    }
    CProgressDlg *dialog = m_pProgressDlg;
    dialog->m_strCaption = QString::fromLatin1(writing ? kWritingCaption : kReadingCaption);
    // An open dialog keeps its caption and state; only the direction of its next Start changed.
    dialog->Create(m_pCentreOn);
    dialog->ShowChangesButton(writing);
}

void CTransferController::customEvent(QEvent *event)
{
    if (event->type() == WM_START_TRANSFER) {
        OnStartTransfer();
        return;
    }
    QObject::customEvent(event);
}

void CTransferController::OnStartTransfer()
{
    CProgressDlg *dialog = m_pProgressDlg;
    if (!dialog || !dialog->HasWindow() || RadioLink()->isRunning())
        return;
    const bool writing = m_nTransferMode == norvik::TransferDirection::Write;
    // A write sends what a save would write now: an editor opened while the dialog waited
    // holds part of it. A read only needs the bytes the radio does not send.
    if (writing) {
        // As a save: the sheet stored into the image (a band box without a number reported).
        m_pImageDoc->CommitEditor();
        m_pImageDoc->StoreSheet();
    }
    const std::span<const std::uint8_t> bytes = m_pImageDoc->ImageBytes();
    std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    RadioLink()->start(m_nTransferMode, m_strPort.toStdString(), std::move(image), dialog);
}

CRadioLink *CTransferController::RadioLink()
{
    if (!m_pRadioLink) {
        m_pRadioLink = new CRadioLink(m_pImageDoc->model(), m_pView, this);
        connect(m_pRadioLink, &CRadioLink::readCompleted, this, &CTransferController::applyRead);
        // After the box and the end of the transfer, never inside them.
        connect(m_pRadioLink, &CRadioLink::checkConnectionRequested, this,
                &CTransferController::OnCheckConnection, Qt::QueuedConnection);
    }
    return m_pRadioLink;
}

void CTransferController::EndTransfer()
{
    if (m_pRadioLink)
        m_pRadioLink->stop();
}

void CTransferController::applyRead(const std::vector<std::uint8_t> &image)
{
    // Only what the radio sent: the rest of the document's image stays as it is now. One step
    // of the history, so that Undo brings back what the grid held before the read.
    const norvik::ModelProfile &profile = RadioLink()->profile();
    m_pImageDoc->ApplyImageChange(norvik::step_names::kRead, [&](std::span<std::uint8_t> bytes) {
        norvik::CopyReadAddresses(profile, image, bytes);
        return true;
    });
    // A read that brought what the file holds leaves nothing to save (a read-back after a
    // write): the document is changed only when its image differs from the file's.
}

void CTransferController::OnCheckConnection()
{
    // The check opens the port itself; a transfer holds it until it ends.
    if (RadioLink()->isRunning()) {
        norvik::gui::showError(dialogParent(), pick(kTransferRunning));
        return;
    }
    // Over the window the user is in (the progress dialog, when a failed transfer's box asked
    // for the check), which has the keys again afterwards.
    CConnectionCheckDlg dialog(m_strPort, RadioLink()->profile(), RadioLink()->portOpener(),
                               norvik::gui::WindowUserIsIn(dialogParent()));
    emit connectionCheckOpened(&dialog);
    dialog.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands of safe programming: the two settings of a write, File > Open
// Backup..., File > Compare With..., Program > Changes Since Last Read... and Program > Program
// Several Radios...
#include "frame/FrameBase.h"

#include "CommandIds.h"
#include "MessageBox.h"
#include "SystemPath.h"
#include "document/AppGlobals.h"
#include "document/ImageDoc.h"
#include "safety/BackupDlg.h"
#include "safety/CompareDlg.h"
#include "safety/ImageCompare.h"
#include "safety/WriteSettings.h"
#include "transfer/FleetDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <vector>

namespace {

// Connects the frame's backup, comparison and write-setting commands to their dialogs and
// settings, and opens the window that programs several radios. connectSafetyCommands needs the
// actions and menus to exist already. Both comparisons take one path: the document's current image
// and a second image of the same size, filled by ReadModelFile, go through CompareImages into a
// CCompareDlg that deletes itself on closing. The fleet window alone is remembered, in
// m_pFleetDlg, so that a second request raises it. Texts passed to safetyText are looked up in the
// "CMainFrame" translation context, so their entries must stay there.
QString safetyText(const char *text)
{
    return QCoreApplication::translate("CMainFrame", text);
}

constexpr norvik::BiText kTransferRunningFleet{
    "A transfer is running on the port. Program several radios when it has ended.",
    "端口上正在传输数据。请在传输结束后再批量写频。"};

} // namespace

void CFrameBase::connectSafetyCommands()
{
    // Only a checkable action can show a check mark, so this comes before UpdateWriteSettings.
    for (int id : {ID_RADIO_VERIFY_AFTER_WRITE, ID_RADIO_BACKUP_BEFORE_WRITE})
        action(id)->setCheckable(true);
    UpdateWriteSettings();
    connect(action(ID_RADIO_VERIFY_AFTER_WRITE), &QAction::triggered, this,
            [](bool on) { SetVerifyAfterWriting(on); });
    connect(action(ID_RADIO_BACKUP_BEFORE_WRITE), &QAction::triggered, this,
            [](bool on) { SetBackUpBeforeWriting(on); });
    // The settings file is read at start-up, after the menus were made.
    connect(menus().at(1), &QMenu::aboutToShow, this, &CFrameBase::UpdateWriteSettings);
    connect(action(ID_FILE_OPEN_BACKUP), &QAction::triggered, this, &CFrameBase::OnFileOpenBackup);
    connect(action(ID_FILE_COMPARE), &QAction::triggered, this, &CFrameBase::OnFileCompare);
    connect(action(ID_RADIO_CHANGES), &QAction::triggered, this, &CFrameBase::OnRadioChanges);
}

void CFrameBase::UpdateWriteSettings()
{
    // setChecked() does not emit triggered(), to which the setters are connected, so showing the
    // stored values never writes them back.
    action(ID_RADIO_VERIFY_AFTER_WRITE)->setChecked(VerifyAfterWriting());
    action(ID_RADIO_BACKUP_BEFORE_WRITE)->setChecked(BackUpBeforeWriting());
}

void CFrameBase::OnFileOpenBackup()
{
    CBackupDlg dialog(m_pImageDoc->model(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return;
    m_pImageDoc->OpenUntitledCopy(dialog.chosenPath());
}

void CFrameBase::OnFileCompare()
{
    const QString path =
        norvik::gui::fileDialog(this, {norvik::gui::FileDialogKind::Open,
                                       safetyText("Compare With"), m_pImageDoc->DialogFolder(),
                                       m_pImageDoc->fileFilter(), m_pImageDoc->defaultSuffix()});
    if (path.isEmpty())
        return;
    const std::vector<std::uint8_t> mine = m_pImageDoc->CurrentImage();
    // The buffer takes its size from this document's image, as both belong to the same radio
    // model.
    std::vector<std::uint8_t> other(mine.size());
    if (!m_pImageDoc->ReadModelFile(path, other))
        return;
    const QString name = norvik::gui::displayedName(QFileInfo(path).fileName());
    // Both names go into one arg() call, so a title that itself contains "%2" is not taken for a
    // placeholder. The images are compared here once, and the dialog receives the result.
    auto *dialog = new CCompareDlg(
        safetyText("What differs between %1 (this document, with its edits) and %2:")
            .arg(m_pImageDoc->GetTitle(), norvik::gui::shownPath(path)),
        safetyText("This document"), name,
        norvik::CompareImages(m_pImageDoc->model(), mine, other, currentLang()), this);
    // open() returns at once, so the dialog has to live on the heap and delete itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void CFrameBase::OnRadioChanges()
{
    const norvik::RadioModel model = m_pImageDoc->model();
    // The document is compared with the newest stored backup and not with the radio itself: a
    // change made on the radio since that reading does not show.
    const std::optional<norvik::BackupInfo> newest = norvik::NewestBackup(model);
    if (!newest) {
        norvik::gui::showError(this, safetyText("No memory of this radio model has been read "
                                                "yet, so there is nothing to compare with. "
                                                "Read the radio first (Program > Read From "
                                                "Radio)."));
        return;
    }
    const std::vector<std::uint8_t> mine = m_pImageDoc->CurrentImage();
    std::vector<std::uint8_t> radio(mine.size());
    if (!m_pImageDoc->ReadModelFile(QString::fromStdString(newest->path), radio))
        return;
    const QString date = QString::fromStdString(newest->date);
    // The order is the reverse of OnFileCompare: the radio's image and label come first, the
    // document's second, so the list reads from the state before a write to the state after it.
    auto *dialog = new CCompareDlg(
        safetyText("What writing this document changes in the radio, against the radio's "
                   "memory read on %1 (port %2):")
            .arg(date, QString::fromStdString(newest->port)),
        safetyText("Radio (%1)").arg(date), safetyText("After writing"),
        norvik::CompareImages(model, radio, mine, currentLang()),
        norvik::gui::WindowUserIsIn(this));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

CFleetDlg *CFrameBase::fleetDialog() const
{
    return m_pFleetDlg;
}

void CFrameBase::OnProgramSeveral()
{
    // Relies on m_pFleetDlg being null again once the dialog has deleted itself on closing.
    if (m_pFleetDlg) {
        m_pFleetDlg->raise();
        m_pFleetDlg->activateWindow();
        return;
    }
    // A radio on the Program menu's port may be one of the table's.
    CRadioLink *link = m_pTransfers->RadioLink();
    if (link->isRunning()) {
        norvik::gui::showError(norvik::gui::WindowUserIsIn(this), pick(kTransferRunningFleet));
        return;
    }
    m_pImageDoc->CommitEditor();
    // The lambda keeps the document's pointer and not an image, so each call returns the image of
    // that moment. The document must outlive the dialog.
    CImageDoc *document = m_pImageDoc;
    m_pFleetDlg = new CFleetDlg(
        document->model(), link->profile(), link->portOpener(),
        [document] { return document->CurrentImage(); }, this);
    m_pFleetDlg->setAttribute(Qt::WA_DeleteOnClose);
    // The plan stays as it is while its radios are programmed.
    m_pFleetDlg->setWindowModality(Qt::ApplicationModal);
    // Modality must be set before this call, as Qt does not apply a change to a visible window.
    // show() returns at once, unlike exec().
    m_pFleetDlg->show();
    m_pFleetDlg->activateWindow();
}

#include "ProgramDoc.h"

#include "MessageBox.h"
#include "app/AppGlobals.h"
#include "files/SafeFiles.h"
#include "view/ProgramView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using norvik::gui::FileDialogKind;
using norvik::gui::FileDialogRequest;

CProgramDoc::CProgramDoc(QObject *parent) : QObject(parent), m_Image(norvik::FreshImage()) {}

QString CProgramDoc::GetTitle() const
{
    if (m_strPathName.isEmpty())
        return tr("Untitled");
    return QFileInfo(m_strPathName).fileName();
}

void CProgramDoc::SetModifiedFlag(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

void CProgramDoc::setPathName(const QString &pathName)
{
    const QString absolute =
        pathName.isEmpty() ? QString() : QFileInfo(pathName).absoluteFilePath();
    if (absolute == m_strPathName)
        return;
    m_strPathName = absolute;
    emit pathNameChanged(m_strPathName);
}

void CProgramDoc::initialUpdate()
{
    if (m_pView)
        m_pView->OnInitialUpdate();
}

QString CProgramDoc::fileFilter()
{
    return tr("Norvik channel files (*.nvk)") + QStringLiteral(";;") + tr("All files (*)");
}

bool CProgramDoc::OnNewDocument()
{
    m_Image = norvik::FreshImage();
    setPathName(QString());
    SetModifiedFlag(false);
    return true;
}

bool CProgramDoc::OnOpenDocument(const QString &pathName)
{
    const QString shown = QDir::toNativeSeparators(pathName);
    QFile file(pathName);
    if (QFileInfo(pathName).isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason =
            QFileInfo(pathName).isDir() ? tr("it is a folder") : file.errorString();
        norvik::gui::showError(m_pDialogParent,
                               tr("Cannot open the file %1: %2.").arg(shown, reason));
        return false;
    }
    // Only the image is read, however large the file is.
    norvik::RadioImage image{};
    qint64 total = 0;
    while (total < qint64(image.size())) {
        const qint64 got =
            file.read(reinterpret_cast<char *>(image.data()) + total, qint64(image.size()) - total);
        if (got < 0) {
            norvik::gui::showError(
                m_pDialogParent, tr("Cannot read the file %1: %2.").arg(shown, file.errorString()));
            return false;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total < qint64(image.size())) {
        norvik::gui::showError(
            m_pDialogParent,
            tr("The file %1 is not a channel file: it holds %2 bytes, a channel file holds "
               "4096.\nNothing was opened.")
                .arg(shown)
                .arg(total));
        return false;
    }
    m_Image = image;
    return true;
}

bool CProgramDoc::OnSaveDocument(const QString &pathName)
{
    if (m_pView) {
        m_pView->CommitCellEdit();
        m_pView->GridToImage();
    }
    // The core's atomic write: a fresh temporary file, flushed, renamed over the old one.
    const QString shown = QDir::toNativeSeparators(pathName);
    if (const auto error = norvik::WriteFileAtomically(pathName.toStdString(), m_Image)) {
        const QString reason =
            QString::fromStdString(norvik::FileErrorReason(*error, currentLang()));
        norvik::gui::showError(
            m_pDialogParent,
            tr("Cannot save the file %1: %2.\nThe file was not changed.").arg(shown, reason));
        return false;
    }
    return true;
}

bool CProgramDoc::SaveModified()
{
    // An edit still open in the grid is a change too.
    if (m_pView)
        m_pView->CommitCellEdit();
    if (!m_bModified)
        return true;
    const auto answer = norvik::gui::messageBox(
        m_pDialogParent,
        {QString(), tr("Save changes to %1?").arg(GetTitle()), QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes});
    switch (answer) {
    case QMessageBox::Yes:
        return OnFileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CProgramDoc::OnFileNew()
{
    if (!SaveModified())
        return false;
    if (!OnNewDocument())
        return false;
    initialUpdate();
    return true;
}

bool CProgramDoc::OnFileOpen()
{
    const QString start =
        m_strPathName.isEmpty() ? QDir::homePath() : QFileInfo(m_strPathName).absolutePath();
    const QString path = norvik::gui::fileDialog(
        m_pDialogParent, {FileDialogKind::Open, tr("Open"), start, fileFilter(), defaultSuffix()});
    if (path.isEmpty())
        return false;
    return OpenDocumentFile(path);
}

bool CProgramDoc::OpenDocumentFile(const QString &pathName)
{
    if (!SaveModified())
        return false;
    if (!OnOpenDocument(pathName))
        return false;
    setPathName(pathName);
    SetModifiedFlag(false);
    initialUpdate();
    emit fileUsed(m_strPathName);
    return true;
}

bool CProgramDoc::OnFileSave()
{
    return doSave(m_strPathName);
}

bool CProgramDoc::OnFileSaveAs()
{
    return doSave(QString());
}

bool CProgramDoc::doSave(const QString &pathName)
{
    QString path = pathName;
    if (path.isEmpty()) {
        const QString proposed =
            m_strPathName.isEmpty()
                ? QDir(QDir::homePath()).filePath(GetTitle() + QLatin1Char('.') + defaultSuffix())
                : m_strPathName;
        path = norvik::gui::fileDialog(m_pDialogParent, {FileDialogKind::Save, tr("Save As"),
                                                         proposed, fileFilter(), defaultSuffix()});
        if (path.isEmpty())
            return false;
    }
    if (!OnSaveDocument(path))
        return false;
    setPathName(path);
    SetModifiedFlag(false);
    emit fileUsed(m_strPathName);
    return true;
}

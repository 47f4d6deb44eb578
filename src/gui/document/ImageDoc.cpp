// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ImageDoc.h"

#include "MessageBox.h"
#include "SystemPath.h"
#include "document/AppGlobals.h"
#include "files/SafeFiles.h"
#include "files/Utf8Path.h"
#include "image/ChannelRecord.h"
#include "model/ModelTable.h"
#include "text/Numbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <vector>

using norvik::gui::FileDialogKind;
using norvik::gui::FileDialogRequest;

namespace {

// The document's texts keep the translation context they have always had.
QString docText(const char *text)
{
    return QCoreApplication::translate("CProgramDoc", text);
}

// A channel or two that no radio can hold is left to the user; more say the file is damaged.
constexpr std::size_t kDamagedChannelsQuiet = 3;
constexpr norvik::BiText kDamagedChannels{
    "%1 was opened, but %2 of its channels look damaged: their frequencies lie outside "
    "67-521 MHz or their tones are not in the list. The file may not be a channel file, or it "
    "was damaged. Check the channels before you write them to a radio.",
    "已打开 %1，但其中 %2 个频道的数据似乎已损坏：频率超出 67-521 MHz，或亚音不在列表中。"
    "该文件可能不是频道文件，或已损坏。把频道写入对讲机之前请先检查。"};
// Named one by one while they are few.
constexpr std::size_t kDamagedChannelsNamed = 16;
constexpr norvik::BiText kDamagedList{"\nChannels: %1.", "\n频道：%1。"};

// The program that works with a model's files, as its users know it.
QString programOf(norvik::RadioModel model)
{
    return QString::fromStdString(norvik::ModelInfoFor(model).program);
}

} // namespace

CImageDoc::CImageDoc(norvik::RadioModel model, QString suffix, const char *filter, QObject *parent)
    : QObject(parent), m_model(model), m_strSuffix(std::move(suffix)), m_filter(filter),
      m_sheet(norvik::GridFor(model))
{}

bool CImageDoc::CommitEditor()
{
    // A report of the band boxes counts only for the store right after this commit.
    m_sheet.forgetBandReport();
    return m_commitEditor ? m_commitEditor() : true;
}

QString CImageDoc::GetTitle() const
{
    if (m_strPathName.isEmpty())
        return docText("Untitled");
    return norvik::gui::displayedName(QFileInfo(m_strPathName).fileName());
}

QString CImageDoc::DialogFolder() const
{
    return m_strPathName.isEmpty() ? QDir::homePath() : QFileInfo(m_strPathName).absolutePath();
}

void CImageDoc::SetModifiedFlag(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

bool CImageDoc::StoreDialogImage(const norvik::BiText &name, std::span<const std::uint8_t> before,
                                 std::span<const std::uint8_t> after)
{
    if (before.size() != ImageBytes().size() || after.size() != before.size())
        return false;
    ApplyImageChange(name, [&](std::span<std::uint8_t> image) {
        bool changed = false;
        for (std::size_t i = 0; i < image.size(); ++i) {
            if (after[i] != before[i] && image[i] != after[i]) {
                image[i] = after[i];
                changed = true;
            }
        }
        return changed;
    });
    return true;
}

void CImageDoc::setPathName(const QString &pathName)
{
    const QString absolute =
        pathName.isEmpty() ? QString() : QFileInfo(pathName).absoluteFilePath();
    if (absolute == m_strPathName)
        return;
    m_strPathName = absolute;
    emit pathNameChanged(m_strPathName);
}

void CImageDoc::initialUpdate()
{
    ShowNewImage();
    emit documentShown();
}

QString CImageDoc::fileFilter() const
{
    return docText(m_filter) + QStringLiteral(";;") + docText("All files (*)");
}

bool CImageDoc::OnNewDocument()
{
    const std::vector<std::uint8_t> fresh = norvik::FreshImageFor(m_model);
    std::copy(fresh.begin(), fresh.end(), ImageBytes().begin());
    setPathName(QString());
    SetModifiedFlag(false);
    return true;
}

bool CImageDoc::OnOpenDocument(const QString &pathName)
{
    std::vector<std::uint8_t> image(ImageBytes().size());
    if (!ReadModelFile(pathName, image))
        return false;
    std::copy(image.begin(), image.end(), ImageBytes().begin());
    // Any file of the right size opens, but one whose channels no radio can hold is most
    // likely no channel file at all: say so before those bytes reach a radio.
    const std::vector<int> damaged = norvik::ImplausibleChannels(image);
    if (damaged.size() > kDamagedChannelsQuiet) {
        std::vector<int> numbers;
        for (int channel : damaged)
            numbers.push_back(channel + 1);
        QString text =
            pick(kDamagedChannels).arg(QDir::toNativeSeparators(pathName)).arg(damaged.size());
        if (damaged.size() <= kDamagedChannelsNamed)
            text += pick(kDamagedList).arg(QString::fromStdString(norvik::NumberRanges(numbers)));
        norvik::gui::messageBox(m_pDialogParent, {QString(), text, QMessageBox::Warning,
                                                  QMessageBox::Ok, QMessageBox::Ok});
    }
    return true;
}

bool CImageDoc::ReadModelFile(const QString &pathName, std::span<std::uint8_t> image)
{
    const QString shown = norvik::gui::shownPath(pathName);
    const std::string path = norvik::gui::systemPath(pathName);
    // A file of exactly another model's size is that model's program's.
    auto otherOfSize = [&](qint64 size) -> std::optional<norvik::RadioModel> {
        const auto model = norvik::ModelOfImageSize(std::uint64_t(std::max<qint64>(size, 0)));
        return model != m_model ? model : std::nullopt;
    };
    auto otherModelFile = [&](norvik::RadioModel other) {
        const qint64 otherSize = qint64(norvik::ProfileFor(other).imageSize);
        norvik::gui::showError(
            m_pDialogParent, docText("The file %1 is a %2 file (%3 bytes), not a %4 file.\nOpen it "
                                     "with %2. Nothing was opened.")
                                 .arg(shown, programOf(other))
                                 .arg(otherSize)
                                 .arg(programOf(m_model)));
        return false;
    };
    // Only the image is read, however large the file is; anything but a plain file (a FIFO, a
    // device) is refused before it is opened, so it can never block the program.
    if (const auto error = norvik::ReadFilePrefix(path, image, norvik::ReadLength::AtLeast)) {
        if (error->problem == norvik::FileProblem::TooShort) {
            if (const auto other = otherOfSize(qint64(error->size)))
                return otherModelFile(*other);
            norvik::gui::showError(
                m_pDialogParent,
                docText("The file %1 is not a channel file: it holds %2 bytes, a channel file "
                        "holds %3.\nNothing was opened.")
                    .arg(shown)
                    .arg(qulonglong(error->size))
                    .arg(image.size()));
            return false;
        }
        norvik::gui::showError(
            m_pDialogParent, docText("Cannot open the file %1: %2.")
                                 .arg(shown, QString::fromStdString(
                                                 norvik::FileErrorReason(*error, currentLang()))));
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(norvik::PathFromUtf8(path), ec);
    if (const auto other = otherOfSize(ec ? 0 : qint64(size)))
        return otherModelFile(*other);
    return true;
}

// --- the undo history ---------------------------------------------------------------------------

std::vector<std::uint8_t> CImageDoc::storedImage()
{
    // Quiet: the band boxes are neither reported nor read into the band entries are checked
    // against.
    return m_sheet.ToImage(ImageBytes());
}

bool CImageDoc::recordImage(const norvik::BiText &name)
{
    if (!m_history.record(name, ImageBytes()))
        return false;
    m_storedCurrent = storedImage();
    SetModifiedFlag(!m_history.atSavedState() && m_storedCurrent != m_storedSaved);
    emit historyChanged();
    return true;
}

bool CImageDoc::takePendingChange()
{
    // The grid shows what the image holds as long as storing it gives what storing gave when
    // the state was reached; bytes the grid cannot show (in unused channels, say) are no change
    // of the user's and stay as they are.
    const std::vector<std::uint8_t> stored = storedImage();
    if (stored == m_storedCurrent)
        return false;
    std::copy(stored.begin(), stored.end(), ImageBytes().begin());
    return true;
}

bool CImageDoc::RecordStep(const norvik::BiText &name)
{
    if (!takePendingChange())
        return false;
    return recordImage(name);
}

bool CImageDoc::ApplyImageChange(const norvik::BiText &name,
                                 const std::function<bool(std::span<std::uint8_t>)> &change)
{
    CommitEditor();
    // A change of the sheet not yet recorded (the type bar's band, say) goes into this step.
    takePendingChange();
    if (!change(ImageBytes()))
        return false;
    ImageToSheet();
    return recordImage(name);
}

bool CImageDoc::ApplySettingsDialog(const norvik::BiText &name, norvik::SettingEditor editor,
                                    const std::function<bool(std::span<std::uint8_t>)> &change)
{
    return ApplyImageChange(name, [&](std::span<std::uint8_t> image) {
        const std::vector<std::uint8_t> before(image.begin(), image.end());
        if (!change(image))
            return false;
        if (const norvik::SettingsTable *table = norvik::ModelInfoFor(m_model).settings)
            norvik::KeepOtherEditorsBits(*table, editor, before, image);
        return true;
    });
}

void CImageDoc::ResetHistory()
{
    m_history.reset(ImageBytes());
    m_storedCurrent = storedImage();
    m_storedSaved = m_storedCurrent;
    SetModifiedFlag(false);
    emit historyChanged();
}

// --- the channel sheet --------------------------------------------------------------------------

std::vector<std::uint8_t> CImageDoc::CurrentImage()
{
    CommitEditor();
    return storedImage();
}

norvik::CellCommit CImageDoc::CommitCell(int row, int col, const std::string &text,
                                         norvik::EntryEvent how)
{
    norvik::CellCommit result = m_sheet.CommitCell(row, col, text, how, currentLang());
    if (result.changed()) {
        emit sheetChanged(row, row);
        RecordStep(norvik::step_names::kEditCell);
    }
    return result;
}

void CImageDoc::ImageToSheet()
{
    m_sheet.FromImage(ImageBytes(), currentLang());
    emit sheetReset();
    emit barChanged();
}

void CImageDoc::ShowNewImage()
{
    const norvik::Lang lang = currentLang();
    m_sheet.FromImage(ImageBytes(), lang);
    m_sheet.WriteHeaders(lang, false);
    m_sheet.WriteChannelNumbers();
    emit sheetReset();
    emit barChanged();
    ResetHistory();
}

void CImageDoc::StoreSheet()
{
    if (const auto message = m_sheet.ReadBand(currentLang()); message && !m_sheet.bandReported())
        norvik::gui::showError(m_pDialogParent, QString::fromStdString(*message));
    m_sheet.forgetBandReport();
    const std::vector<std::uint8_t> stored = m_sheet.ToImage(ImageBytes());
    std::copy(stored.begin(), stored.end(), ImageBytes().begin());
}

std::optional<std::string> CImageDoc::ReadBand()
{
    return m_sheet.ReadBand(currentLang());
}

void CImageDoc::SetTypeIndex(int index)
{
    if (m_sheet.typeIndex() == index)
        return;
    m_sheet.setTypeIndex(index);
    emit barChanged();
    RecordStep(norvik::step_names::kTypeSetting);
}

void CImageDoc::SetManualIndex(int index)
{
    if (m_sheet.manualIndex() == index)
        return;
    m_sheet.setManualIndex(index);
    emit barChanged();
    RecordStep(norvik::step_names::kTypeSetting);
}

void CImageDoc::SetBandTexts(const std::string &low, const std::string &high)
{
    if (low == m_sheet.bandLowText() && high == m_sheet.bandHighText())
        return;
    m_sheet.setBandTexts(low, high);
    // Reaches the image at the next save or step: it is a change.
    SetModifiedFlag();
    emit bandTextsChanged();
}

void CImageDoc::WriteHeaders(norvik::Lang lang, bool afterSwitch)
{
    m_sheet.WriteHeaders(lang, afterSwitch);
    emit sheetChanged(0, 0);
}

void CImageDoc::TranslateCells(norvik::Lang from, norvik::Lang to)
{
    m_sheet.TranslateCells(from, to);
    emit sheetChanged(1, norvik::kGridRows - 1);
}

void CImageDoc::showState(std::span<const std::uint8_t> image)
{
    std::copy(image.begin(), image.end(), ImageBytes().begin());
    ImageToSheet();
    m_storedCurrent = storedImage();
    SetModifiedFlag(!m_history.atSavedState() && m_storedCurrent != m_storedSaved);
    emit historyChanged();
}

bool CImageDoc::OnEditUndo()
{
    return moveInHistory(-1);
}

bool CImageDoc::OnEditRedo()
{
    return moveInHistory(+1);
}

bool CImageDoc::moveInHistory(int direction)
{
    CommitEditor();
    // A change not yet recorded becomes a step of its own first: Undo takes it back rather
    // than dropping it unseen, and nothing is left to redo over it.
    RecordStep(norvik::step_names::kEdit);
    const auto image = direction < 0 ? m_history.undo() : m_history.redo();
    if (!image)
        return false;
    showState(*image);
    return true;
}

bool CImageDoc::OnSaveDocument(const QString &pathName)
{
    CommitEditor();
    StoreSheet();
    // The core's atomic write: a fresh temporary file, flushed, renamed over the old one.
    const QString shown = norvik::gui::shownPath(pathName);
    if (const auto error =
            norvik::WriteFileAtomically(norvik::gui::systemPath(pathName), ImageBytes())) {
        const QString reason =
            QString::fromStdString(norvik::FileErrorReason(*error, currentLang()));
        norvik::gui::showError(
            m_pDialogParent,
            docText("Cannot save the file %1: %2.\nThe file was not changed.").arg(shown, reason));
        return false;
    }
    return true;
}

bool CImageDoc::SaveModified()
{
    // An edit still open in the grid is a change too.
    CommitEditor();
    if (!m_bModified)
        return true;
    const auto answer = norvik::gui::messageBox(
        m_pDialogParent,
        {QString(), docText("Save changes to %1?").arg(GetTitle()), QMessageBox::Question,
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

bool CImageDoc::OnFileNew()
{
    if (!SaveModified())
        return false;
    if (!OnNewDocument())
        return false;
    initialUpdate();
    return true;
}

bool CImageDoc::OnFileOpen()
{
    const QString path =
        norvik::gui::fileDialog(m_pDialogParent, {FileDialogKind::Open, docText("Open"),
                                                  DialogFolder(), fileFilter(), defaultSuffix()});
    if (path.isEmpty())
        return false;
    return OpenDocumentFile(path);
}

bool CImageDoc::OpenDocumentFile(const QString &pathName)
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

bool CImageDoc::OpenUntitledCopy(const QString &pathName)
{
    if (!SaveModified())
        return false;
    if (!OnOpenDocument(pathName))
        return false;
    setPathName(QString());
    SetModifiedFlag(false);
    initialUpdate();
    return true;
}

void CImageDoc::RestoreUnsaved(std::span<const std::uint8_t> image, const QString &pathName)
{
    // The file as it is now is the saved state, so Undo takes the restore back and a save
    // writes the restored work over it.
    std::vector<std::uint8_t> file = norvik::FreshImageFor(m_model);
    const auto sized = norvik::ModelOfImageSize(std::uint64_t(QFileInfo(pathName).size()));
    const bool readable =
        !pathName.isEmpty() && !(sized && *sized != m_model) &&
        !norvik::ReadFilePrefix(pathName.toStdString(), file, norvik::ReadLength::AtLeast);
    if (!readable)
        file = norvik::FreshImageFor(m_model);
    std::copy(file.begin(), file.end(), ImageBytes().begin());
    setPathName(readable ? pathName : QString());
    SetModifiedFlag(false);
    initialUpdate();
    ApplyImageChange(norvik::step_names::kRestore, [&](std::span<std::uint8_t> bytes) {
        if (image.size() != bytes.size())
            return false;
        std::copy(image.begin(), image.end(), bytes.begin());
        return true;
    });
}

bool CImageDoc::OnFileSave()
{
    return doSave(m_strPathName);
}

bool CImageDoc::OnFileSaveAs()
{
    return doSave(QString());
}

bool CImageDoc::doSave(const QString &pathName)
{
    QString path = pathName;
    if (path.isEmpty()) {
        const QString proposed =
            m_strPathName.isEmpty()
                ? QDir(QDir::homePath()).filePath(GetTitle() + QLatin1Char('.') + defaultSuffix())
                : m_strPathName;
        path = norvik::gui::fileDialog(m_pDialogParent, {FileDialogKind::Save, docText("Save As"),
                                                         proposed, fileFilter(), defaultSuffix()});
        if (path.isEmpty())
            return false;
    }
    if (!OnSaveDocument(path))
        return false;
    // What was written is the saved state of the history: the current state, or a change not
    // yet recorded that the save stored.
    if (std::vector<std::uint8_t>(ImageBytes().begin(), ImageBytes().end()) != m_storedCurrent)
        recordImage(norvik::step_names::kEdit);
    m_history.markSaved();
    m_storedSaved = m_storedCurrent;
    setPathName(path);
    SetModifiedFlag(false);
    emit historyChanged();
    emit fileUsed(m_strPathName);
    return true;
}

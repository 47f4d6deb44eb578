// SPDX-License-Identifier: GPL-3.0-or-later
// The single document of a desktop program: a radio model's memory image and the file it is
// kept in. A file is exactly the model's image bytes in address order, nothing else. The
// document knows when it holds changes that are not in its file and asks before dropping them
// (New, Open, a dropped file, Exit). A program's document owns the image itself and shows it to
// this class as bytes. The document also owns the channel sheet, the working copy of the channel
// table that the grid shows: edits are committed into the sheet here, and the sheet is stored
// into the image before a save. Changes are announced with signals; the only call up is the
// callback that commits an editor still open over the grid.
#pragma once

#include "edit/ChannelSheet.h"
#include "edit/UndoHistory.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "radio/ModelProfile.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;

class CImageDoc : public QObject
{
    Q_OBJECT
public:
    // suffix: the extension of the model's files ("nvk"); filter: the file dialog's name for
    // them, a text of the "CProgramDoc" translation context.
    CImageDoc(norvik::RadioModel model, QString suffix, const char *filter,
              QObject *parent = nullptr);

    norvik::RadioModel model() const { return m_model; }
    // The image, as the program's document holds it.
    virtual std::span<std::uint8_t> ImageBytes() = 0;

    // Stores the text of the editor open over the grid into the sheet (through CommitCell);
    // false when the text was refused. Run before everything that reads the sheet as a whole.
    void SetCommitEditor(std::function<bool()> commit) { m_commitEditor = std::move(commit); }
    // Runs the callback above; true when there is none.
    bool CommitEditor();
    // Parent of the document's message boxes and file dialogs.
    void SetDialogParent(QWidget *parent) { m_pDialogParent = parent; }

    // The file the image came from or was last saved to; empty for a new document.
    QString GetPathName() const { return m_strPathName; }
    // The file name without its directory, or "Untitled".
    QString GetTitle() const;
    // The folder a file dialog of the document's commands starts in: its file's, else the home
    // folder.
    QString DialogFolder() const;
    bool IsModified() const { return m_bModified; }
    // A dialog's OK over the copy of the image it opened with (before): the bytes of after that
    // differ from before are stored as one undo step named name, nothing else, and the document
    // is marked changed when a byte differs. Both must be the model's image size; false otherwise.
    bool StoreDialogImage(const norvik::BiText &name, std::span<const std::uint8_t> before,
                          std::span<const std::uint8_t> after);
    void SetModifiedFlag(bool modified = true);

    // Fills the image with a fresh image and forgets the path. Does not ask or redisplay.
    bool OnNewDocument();
    // Reads the model's image from the start of the file. A file that cannot be read or is
    // shorter than the image is refused with a message and the image stays as it was; so is a
    // file of exactly the other model's size, which belongs to the other program.
    bool OnOpenDocument(const QString &pathName);
    // Stores the sheet (open edit included) into the image, then writes the image to the
    // file (replaced atomically). Reports failure with a message.
    bool OnSaveDocument(const QString &pathName);

    // Commands. Each asks about unsaved changes first where it would drop them; each returns
    // false when it did not happen (cancelled or failed).
    bool OnFileNew();
    bool OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    // Open a named file as a document (command line, recent files, dropped files).
    bool OpenDocumentFile(const QString &pathName);
    // Opens a file as a new, untitled document (a kept backup of the radio): a Save asks for a
    // name, so the file itself is never written over, and it does not join the recent files.
    bool OpenUntitledCopy(const QString &pathName);
    // Reads a channel file of the model into image (the model's image size) with the checks of
    // Open; false after a message when it cannot be used.
    bool ReadModelFile(const QString &pathName, std::span<std::uint8_t> image);

    // Asks whether to save unsaved changes: true when it is fine to drop the document (nothing
    // to save, saved, or No), false on Cancel or when the save failed.
    bool SaveModified();

    // --- the channel sheet ---
    const norvik::ChannelSheet &Sheet() const { return m_sheet; }
    // For the grid's own cell writes (TextMatrix); other changes go through the calls below.
    norvik::ChannelSheet &EditableSheet() { return m_sheet; }
    // The image exactly as a save would write it now: the open editor committed, the sheet
    // stored into a copy. The document itself is unchanged.
    std::vector<std::uint8_t> CurrentImage();
    // The same without touching an open editor (its text is not a change yet).
    std::vector<std::uint8_t> StoredImage() { return storedImage(); }
    // Unsaved changes kept from an earlier run: the document of pathName (empty: a new one) as
    // its file holds it now, then image as one step (Undo goes back to the file). A file that
    // cannot be read any more gives a new document. Does not ask about unsaved changes.
    void RestoreUnsaved(std::span<const std::uint8_t> image, const QString &pathName);
    // An editor's text into cell (row, col) with the cell rules; a change is one step of the
    // history. The messages of the result are for the caller to show.
    norvik::CellCommit CommitCell(int row, int col, const std::string &text,
                                  norvik::EntryEvent how);
    // Every channel cell and the bar shown again from the image (ImageToGrid).
    void ImageToSheet();
    // The whole sheet from the image as a new document shows it: cells, bar, headers and
    // channel numbers; the history starts anew.
    void ShowNewImage();
    // The sheet stored into the image (GridToImage): the band boxes are read and a box that
    // holds no whole number is reported, unless the commit just before reported it.
    void StoreSheet();
    // The band boxes read into the band entries are checked against; the message when a box
    // holds no whole number (nothing is shown here).
    std::optional<std::string> ReadBand();
    // The type bar as the user sets it: a list choice is a step of the history; typed band
    // limits are a change that goes with the next step.
    void SetTypeIndex(int index);
    void SetManualIndex(int index);
    void SetBandTexts(const std::string &low, const std::string &high);
    // The language switch: headers and the flag columns' texts in the new language.
    void WriteHeaders(norvik::Lang lang, bool afterSwitch);
    void TranslateCells(norvik::Lang from, norvik::Lang to);

    // --- the undo history: one step per user action, a snapshot of the image after it ---
    //
    // Every change of the document goes through one of these two, so that Edit > Undo can take
    // it back and the modified flag follows the history (undoing back to the saved state
    // leaves the document unmodified).
    //
    // A change already made to the sheet (a cell edit, an import, the type bar): the sheet is
    // stored into the image and the image recorded as the step name. False when the image did
    // not change (no step).
    bool RecordStep(const norvik::BiText &name);
    // A change made to the image itself (a row operation, a paste, a read from the radio, OK in
    // a settings dialog): the open cell edit and the sheet are stored into the image first, then
    // change runs on the image; when it returns true the sheet is shown again from the image
    // and the image recorded as the step name. change returns false when it changed nothing
    // (cancelled, refused). A settings dialog that edits the image in place runs inside change:
    //   doc->ApplyImageChange(step_names::kSettings, [&](std::span<std::uint8_t> image) {
    //       return dialog.exec() == QDialog::Accepted; // having written into image
    //   });
    bool ApplyImageChange(const norvik::BiText &name,
                          const std::function<bool(std::span<std::uint8_t>)> &change);
    // A settings dialog's OK, as ApplyImageChange: the values the dialog does not edit keep what
    // they held, bit for bit (Optional Features writes byte 0x812 whole, whose bit 7 is the type
    // bar's Manul Setting: the bar keeps its entry, and a save stores it).
    bool ApplySettingsDialog(const norvik::BiText &name, norvik::SettingEditor editor,
                             const std::function<bool(std::span<std::uint8_t>)> &change);
    // A new history whose start is the image as it is now (open, new, the first display).
    void ResetHistory();
    const norvik::UndoHistory &History() const { return m_history; }
    bool CanUndo() const { return m_history.canUndo(); }
    bool CanRedo() const { return m_history.canRedo(); }

    // The file-dialog filter and the extension of the model's files.
    QString fileFilter() const;
    QString defaultSuffix() const { return m_strSuffix; }

public slots:
    // Edit > Undo and Redo: the image of the step before (after) and the sheet shown from it.
    // An open cell edit and changes not yet recorded become a step of their own first, so
    // Undo never drops them unseen.
    bool OnEditUndo();
    bool OnEditRedo();

signals:
    void modifiedChanged(bool modified);
    // A step was recorded, undone or redone, or the history started anew.
    void historyChanged();
    void pathNameChanged(const QString &pathName);
    // A file was opened or saved: it belongs at the top of the recent files.
    void fileUsed(const QString &pathName);
    // Cells of rows firstRow to lastRow of the sheet changed (row 0 the headers).
    void sheetChanged(int firstRow, int lastRow);
    // The whole sheet was shown again from the image (its cells and its bar).
    void sheetReset();
    // The type bar's values changed (from the image or through the calls above).
    void barChanged();
    // The band boxes' texts were typed (a change that reaches the image with the next step).
    void bandTextsChanged();
    // A new document is shown (New, Open): views set themselves up for it.
    void documentShown();

private:
    bool doSave(const QString &pathName);
    void setPathName(const QString &pathName);
    void initialUpdate();
    // Records the image as it is as the step name (no storing of the sheet).
    bool recordImage(const norvik::BiText &name);
    // What storing the sheet would make of the image; the image stays as it is.
    std::vector<std::uint8_t> storedImage();
    // Stores the sheet into the image when it holds a change not yet recorded; false when not.
    bool takePendingChange();
    void showState(std::span<const std::uint8_t> image);
    // One step back (-1) or forward (+1).
    bool moveInHistory(int direction);

    norvik::RadioModel m_model;
    QString m_strSuffix;
    const char *m_filter;
    std::function<bool()> m_commitEditor;
    norvik::ChannelSheet m_sheet;
    QWidget *m_pDialogParent = nullptr;
    QString m_strPathName;
    bool m_bModified = false;
    norvik::UndoHistory m_history;
    // The current state as storing the sheet gives it: what the sheet shows while it holds no
    // change of the user's.
    std::vector<std::uint8_t> m_storedCurrent;
    // The same for what the file holds (or a new document started as): a state equal to it,
    // however it was reached, leaves nothing to save.
    std::vector<std::uint8_t> m_storedSaved;
};

// The document of a program whose image is Image (a byte array of the model's image size),
// fresh from the start.
template <class Image> class CModelDoc : public CImageDoc
{
public:
    CModelDoc(norvik::RadioModel model, QString suffix, const char *filter,
              QObject *parent = nullptr)
        : CImageDoc(model, std::move(suffix), filter, parent)
    {
        const std::vector<std::uint8_t> fresh = norvik::FreshImageFor(model);
        std::copy(fresh.begin(), fresh.end(), m_Image.begin());
        // The sheet shows the image from the start, so nothing can store an empty one over it.
        ShowNewImage();
    }

    Image m_Image{};

    std::span<std::uint8_t> ImageBytes() override { return m_Image; }
};

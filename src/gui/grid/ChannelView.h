// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid of a desktop program: the grid control and the in-place editors laid over its
// cells (the transfers are the frame's), driven by a radio model's description of its columns
// (grid/GridModel.h). The grid shows the document's channel sheet (edit/ChannelSheet.h): the
// editors commit their text into the sheet through the document, and every rule about what a
// cell may hold lives in the core; the view shows what the commit reports. A program's own view
// adds what only its model has (the type-setting bar of norvik) through the virtual functions.
//
// The view follows the document's signals (cells changed, a new document shown); the frame
// hands the document the view's CommitCellEdit as its one call up, and routes the view's
// commands to its slots.
#pragma once

#include "edit/ChannelRows.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "grid/GridModel.h"
#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CImageDoc;
class CMSFlexGrid;
class QComboBox;
class QKeyEvent;
class QLineEdit;

class CChannelView : public QWidget
{
    Q_OBJECT
public:
    CChannelView(CImageDoc *document, norvik::RadioModel model, QWidget *parent = nullptr);
    ~CChannelView() override;

    CImageDoc *document() const { return m_pImageDoc; }
    const norvik::GridModel &gridModel() const { return *m_pModel; }
    norvik::RadioModel radioModel() const { return m_model; }

    // Shows the document's image again: at start-up and after New and Open. The column widths
    // are set up on the first call only.
    void OnInitialUpdate();
    // Every channel cell and the type bar shown again from the image (the document's sheet).
    void ImageToGrid();
    // The sheet and the bar stored into the image (the document's).
    void GridToImage();
    // Every cell's text, the headers and channel numbers included: the document's sheet.
    norvik::ChannelTable GridTable() const;
    // Stores the text of an open in-place editor into its cell (the document's sheet) and
    // closes the editor; false when the text was refused (the cell then keeps its value).
    bool CommitCellEdit();

    // The editor serving a grid column: the frequency box for the frequencies (and any column
    // without an editor of its own), the tone box for the tones, a list for the flag columns,
    // the name box for the name. The editors are made when first needed (most starts open none
    // before the window is on the screen), preloaded with the current cell.
    QWidget *EditorForColumn(int col);
    // Lays the current column's editor over the current cell, seeded by key: 0 for a click, 13
    // for the Enter walk, a typed character otherwise.
    void OpenCellEditor(int key);

    // The language seam: the lists of the flag columns refilled as the language switch does
    // (selections kept where the switch keeps them), their cells translated, the headers
    // rewritten.
    virtual void RefillLists(norvik::Lang lang);
    void TranslateCells(norvik::Lang from, norvik::Lang to);
    void WriteHeaders(norvik::Lang lang, bool afterSwitch);

    // The current cell's editor holds the cell's text again (after a change of the sheet made
    // by a command).
    void PreloadEditor() { OnEnterCell(); }
    // The clipboard holds more than one cell (tabs or line breaks before its last line break).
    static bool clipboardHoldsCells();
    // A paste of several cells closes the open editor first: a typed text is stored as leaving
    // the cell stores it.
    void closeEditorForPaste();

    CMSFlexGrid *grid() const { return m_grid; }

    // Control ids of the editors; the Enter keys tell the focused editor by them.
    static constexpr int kIdFrequencyEditor = 61446;
    static constexpr int kIdToneEditor = 1000;
    static constexpr int kIdNameEditor = 61454;

signals:
    // The language switch has turned the program over (LanguageMode and the language files are
    // the new ones): the frame's texts follow.
    void languageSwitched();
    // Paste of several cells pressed in an open editor: the Edit menu's Paste takes it
    // (grid/ChannelEdit.h).
    void pasteCellsRequested();

public slots:
    // The View menu's language switch (frame/LanguageSwitch.cpp).
    void OnSwitchLanguage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // What a program's view adds. The first control of the form, which takes the focus after an
    // initial update.
    virtual QWidget *firstControl();
    // Texts of the program's own controls after a language switch.
    virtual void RetranslateControls(norvik::Lang) {}
    // The grid's name and description for screen readers in the language.
    void NameControls(norvik::Lang lang);
    // The program's own controls show the sheet's bar values again.
    virtual void ShowBar() {}

    void showMessage(const QString &text);
    void showMessages(const std::vector<std::string> &messages);
    bool editorsCreated() const { return m_editFrequency != nullptr; }
    std::span<std::uint8_t> imageBytes() const;

private:
    void createEditors();
    void ensureEditors();
    QComboBox *createList(const char *name, int id, int col);
    void fillLists(norvik::Lang lang, bool afterSwitch);
    void hideEditor(QWidget *editor);
    void placeEditor(QWidget *editor);
    // The list editor of a flag field, or null when the model has no such column.
    QComboBox *listFor(norvik::Field field) const;
    norvik::Field fieldOf(long col) const { return m_pModel->field(int(col)); }

    // Grid events.
    void OnEnterCell();
    void OnLeaveCell();
    void OnDblClick();
    void OnMouseDown(short button, short shift, long x, long y);
    void OnKeyPress(int key);
    void OnScroll();

    // Enter in the control that has the focus; true when the key was used up.
    bool handleEnter(QWidget *focus);
    // Lets a key through the name editor only when it can make a name.
    static bool nameKeyAllowed(const QKeyEvent *event);
    void sendKey(QWidget *receiver, int key);
    void moveRightAndOpen();

    // The document's signals: cells of rows changed; the whole sheet shown from the image; a
    // new document shown.
    void onSheetChanged(int firstRow, int lastRow);
    void onSheetReset();
    void onDocumentShown();
    // An editor's text into the document's sheet, the messages shown; false when refused.
    bool commit(int row, int col, const QString &text, norvik::EntryEvent event);
    // Closes the open editor without storing anything (Escape).
    void cancelEdit(QWidget *editor);
    // The editor watched is, when it is open over the current cell; the open editor.
    QWidget *openEditorOf(QObject *watched) const;
    QWidget *openEditor();
    CImageDoc *m_pImageDoc;
    norvik::RadioModel m_model;
    const norvik::GridModel *m_pModel;
    CMSFlexGrid *m_grid = nullptr;

    bool m_bGridSetUp = false;     // column widths and alignments set by the first update
    bool m_bListsSwitched = false; // a language switch has refilled the lists
    QLineEdit *m_editFrequency = nullptr;
    QComboBox *m_cbTone = nullptr;
    // The lists of the list fields (W/N to Scram), by field; null where the model has no such
    // column.
    std::array<QComboBox *, norvik::kFieldCount> m_cbLists{};
    QLineEdit *m_editName = nullptr;
};

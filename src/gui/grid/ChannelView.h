// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid of a desktop program: the grid control and the in-place editors laid over its
// cells (the transfers are the frame's), driven by a radio model's description of its
// columns (grid/GridModel.h). The grid's cells are the working copy of the channel table; every
// rule about what a cell may hold lives in the core (grid/), and the view only moves texts
// between its cells and a ChannelTable. A program's own view adds what only its model has (the
// type-setting bar of norvik) through the virtual functions.
//
// The document owns the image and asks the view to redisplay it after New and Open
// (OnInitialUpdate) and to store the grid into it before a save (CommitCellEdit, GridToImage);
// the frame routes the view's commands to its slots.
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
    virtual void OnInitialUpdate();
    // Rewrites every channel cell from the image.
    virtual void ImageToGrid();
    // Rebuilds the image's channel area from the cells.
    virtual void GridToImage();
    // GridToImage without messages, for the undo history's snapshots: a band box that holds no
    // number keeps the band last read.
    virtual void StoreGridQuietly() { GridToImage(); }
    // Every cell's text, the headers and channel numbers included.
    norvik::ChannelTable GridTable() const;
    // Stores the text of an open in-place editor into its cell and closes the editor; false when
    // a frequency was refused (the cell then keeps its value).
    virtual bool CommitCellEdit();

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

    CMSFlexGrid *grid() const { return m_grid; }

    // Control ids of the editors; the Enter keys tell the focused editor by them.
    static constexpr int kIdFrequencyEditor = 61446;
    static constexpr int kIdToneEditor = 1000;
    static constexpr int kIdNameEditor = 61454;

signals:
    // The language switch has turned the program over (LanguageMode and the language files are
    // the new ones): the frame's texts follow.
    void languageSwitched();

public slots:
    // The View menu's language switch (frame/LanguageSwitch.cpp).
    void OnSwitchLanguage();
    // File > Import Channels... and Export Channels... (grid/ChannelCsv.cpp): the channels of
    // the grid from and to a CSV file in the layout other radio programming tools share. False
    // when nothing was imported or written (cancelled, refused or failed).
    bool OnFileImportChannels();
    bool OnFileExportChannels();

    // The Edit menu and the grid's context menu (grid/ChannelEdit.cpp). They act on the
    // selected cells, or on the channels (rows) the selection touches; each change is one step
    // of the document's undo history. Copy writes the selected cells as tab-separated text
    // (whole channels as lines of the dump format: the channel number, then every column);
    // Paste checks every cell as typing would and lists the cells it refused.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditInsertChannel();
    void OnEditDeleteChannels();
    void OnEditMoveUp();
    void OnEditMoveDown();
    void OnEditClear();
    void OnEditSortByFrequency();
    void OnEditSortByName();
    void OnEditFillDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // What a program's view adds. The band frequencies must lie in, read from wherever the
    // program keeps it; false (and reported unless quietAfterCommit and the commit just before
    // reported it) when it cannot be read. A model without a type bar has the whole band.
    virtual bool readBandFromControls(bool quietAfterCommit = false);
    virtual norvik::BandLimits band() const { return norvik::kWholeBand; }
    // The first control of the form, which takes the focus after an initial update.
    virtual QWidget *firstControl();
    // Texts of the program's own controls after a language switch.
    virtual void RetranslateControls(norvik::Lang) {}
    // Set by readBandFromControls when it reported a box, so that the store right after stays
    // quiet.
    bool m_bBandReportedByCommit = false;

    void showMessage(const QString &text);
    bool editorsCreated() const { return m_editFrequency != nullptr; }
    std::span<std::uint8_t> imageBytes() const;
    norvik::ChannelTable &table() { return *m_pTable; }
    void setDocumentModified();

private:
    // The channels (from 0) the selection touches, and its columns; whole rows give every
    // column.
    std::vector<int> selectedChannels() const;
    std::vector<int> selectedColumns() const;
    // Runs a row operation on the image as one step; a refusal is shown and changes nothing.
    bool changeChannels(
        const norvik::BiText &step,
        const std::function<std::optional<std::string>(std::span<std::uint8_t>)> &operation);
    // Selects the channels (whole rows, or the columns given), the first made current.
    void selectChannels(const std::vector<int> &channels, const std::vector<int> &cols,
                        bool wholeRows);
    void moveChannels(int direction);
    void showRefusedCells(const std::vector<norvik::CellRefusal> &refused, int stored);

    void createEditors();
    void ensureEditors();
    QComboBox *createList(const char *name, int id, int col);
    void fillLists(norvik::Lang lang, bool afterSwitch);
    void hideEditor(QWidget *editor);
    void placeEditor(QWidget *editor);
    // The list editor of a flag field, or null when the model has no such column.
    QComboBox *listFor(norvik::GridColumn field) const;
    norvik::GridColumn fieldOf(long col) const { return m_pModel->field(int(col)); }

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

    // Texts between a grid row and the scratch table; storeRow reports whether a cell changed
    // and marks the document modified when one did.
    void copyGridRow(int row, norvik::ChannelTable &table) const;
    void loadRow(int row);
    bool storeRow(int row);
    // False when the entry was refused.
    bool commitFrequency(int row, int col, norvik::EntryEvent event);
    void commitText(int row, int col, const QString &text, norvik::EntryEvent event);
    // Stores the tone editor's text; false when it named no entry of the list (a message was
    // shown and the cell kept its value).
    bool commitTone(int row, int col, norvik::EntryEvent event);
    // Closes the open editor without storing anything (Escape).
    void cancelEdit(QWidget *editor);
    // The editor watched is, when it is open over the current cell; the open editor.
    QWidget *openEditorOf(QObject *watched) const;
    QWidget *openEditor();
    // The clipboard holds more than one cell (tabs or line breaks before its last line break).
    static bool clipboardHoldsCells();
    // A paste of several cells closes the open editor first.
    void closeEditorForPaste();

    CImageDoc *m_pImageDoc;
    norvik::RadioModel m_model;
    const norvik::GridModel *m_pModel;
    std::unique_ptr<norvik::ChannelTable> m_pTable;
    CMSFlexGrid *m_grid = nullptr;

    bool m_bGridSetUp = false;     // column widths and alignments set by the first update
    bool m_bListsSwitched = false; // a language switch has refilled the lists
    QLineEdit *m_editFrequency = nullptr;
    QComboBox *m_cbTone = nullptr;
    // Lists of the flag fields (W/N to Scram), by field - kColWidth; null where the model has
    // no such column.
    std::array<QComboBox *, 8> m_cbLists{};
    QLineEdit *m_editName = nullptr;
};

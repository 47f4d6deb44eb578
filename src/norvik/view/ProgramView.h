// The main form of the norvik program: the type-setting bar above the channel grid, and the
// eleven in-place editors laid over the grid's cells. The grid's cells are the working copy of
// the channel table; every rule about what a cell may hold lives in the core (grid/), and the
// view only moves texts between its cells and a ChannelTable. The document asks the view to
// redisplay the image after New and Open (OnInitialUpdate) and to store the grid into the image
// before a save (CommitCellEdit, then GridToImage); the frame routes the view's commands (radio
// transfer, ports, settings dialogs, language switch, printing) to its slots.
#pragma once

#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "text/Language.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class CMSFlexGrid;
class CProgramDoc;
class CProgressDlg;
class CRadioLink;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;

class CProgramView : public QWidget
{
    Q_OBJECT
public:
    explicit CProgramView(CProgramDoc *document, QWidget *parent = nullptr);
    ~CProgramView() override;

    CProgramDoc *GetDocument() const { return m_pDocument; }

    // Shows the document's image again: at start-up and after New and Open. The column widths
    // are set up on the first call only.
    virtual void OnInitialUpdate();
    // Rewrites every channel cell and the type-setting bar from the image.
    virtual void ImageToGrid();
    // Rebuilds the image's channel area and type settings from the cells and the bar.
    virtual void GridToImage();
    // Every cell's text, the headers and channel numbers included.
    norvik::ChannelTable GridTable() const;
    // Stores the text of an open in-place editor into its cell and closes the editor; false when
    // a frequency was refused (the cell then keeps its value).
    virtual bool CommitCellEdit();

    // The editor serving a grid column: the frequency box for columns 1 and 2 (and any column
    // without an editor of its own), the tone box for 3 and 4, a list for 5 to 12, the name box
    // for 13. The editors are made when first needed (most starts open none before the window
    // is on the screen), preloaded with the current cell.
    QWidget *EditorForColumn(int col);
    // Lays the current column's editor over the current cell, seeded by key: 0 for a click, 13
    // for the Enter walk, a typed character otherwise.
    void OpenCellEditor(int key);

    // The language seam: the lists of columns 5 to 12 and the Manul Setting list refilled as
    // the language switch does (selections kept where the switch keeps them), the cells of
    // columns 5 to 12 translated, the bar's labels and the headers rewritten.
    void RefillLists(norvik::Lang lang);
    void TranslateCells(norvik::Lang from, norvik::Lang to);
    void SetBarLabels(norvik::Lang lang, bool afterSwitch);
    void WriteHeaders(norvik::Lang lang, bool afterSwitch);

    CMSFlexGrid *grid() const { return m_grid; }
    QComboBox *typeList() const { return m_cbType; }
    QComboBox *manualList() const { return m_cbManual; }
    QLineEdit *bandLowEdit() const { return m_editBandLow; }
    QLineEdit *bandHighEdit() const { return m_editBandHigh; }
    // The band limits as last read from the bar's boxes.
    int bandLow() const { return m_nBandLow; }
    int bandHigh() const { return m_nBandHigh; }

    // Control ids of the editors; the Enter keys tell the focused editor by them.
    static constexpr int kIdFrequencyEditor = 61446;
    static constexpr int kIdToneEditor = 1000;
    static constexpr int kIdNameEditor = 61454;

    // The serial port of the next transfer: "COM1" to "COM4", a device path, or "sim" for the
    // built-in virtual radio.
    QString m_strPort = QStringLiteral("COM1");

    // Radio transfers (RadioTransfer.cpp). The direction of the next Start: 0 read, 1 write.
    int m_nTransferMode = 0;
    // The progress dialog; made by the first Read or Write.
    CProgressDlg *m_pProgressDlg = nullptr;
    // Runs the transfers on a worker thread; made on first use.
    CRadioLink *RadioLink();
    // Runs a transfer in the direction of m_nTransferMode (Start of the progress dialog).
    void OnStartTransfer();
    // Stops a running transfer and waits for it (the main window is closing).
    void EndTransfer();

signals:
    // m_strPort changed.
    void portChanged(const QString &port);

public slots:
    void OnRadioRead();
    void OnRadioWrite();
    void OnOptionalFeatures();
    void OnSideKey();
    void OnSelectPort(const QString &port);
    void OnSwitchLanguage();
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints without the print dialog (the --print command line); false when nothing printed.
    bool OnFilePrintDirect();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // WM_START_TRANSFER from the progress dialog.
    void customEvent(QEvent *event) override;

private:
    void createBar();
    void createEditors();
    void ensureEditors();
    QComboBox *createList(const char *name, int id, int col);
    void fillLists(norvik::Lang lang, bool afterSwitch);
    void hideEditor(QWidget *editor);
    void placeEditor(QWidget *editor);
    bool editorsCreated() const { return m_editFrequency != nullptr; }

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

    // Band limits from the bar's boxes (upper first, as the form reads them); a box that does
    // not hold a whole number is reported and its limit, and any not yet read, kept. With
    // quietAfterCommit, not reported again when the commit just before has reported it.
    bool readBandFromControls(bool quietAfterCommit = false);
    void writeBandToControls();
    norvik::BandLimits band() const { return {m_nBandLow, m_nBandHigh}; }

    // Texts between a grid row and the scratch table; storeRow reports whether a cell changed
    // and marks the document modified when one did.
    void copyGridRow(int row, norvik::ChannelTable &table) const;
    void loadRow(int row);
    bool storeRow(int row);
    // False when the entry was refused.
    bool commitFrequency(int row, int col, norvik::EntryEvent event);
    void commitText(int row, int col, const QString &text, norvik::EntryEvent event);
    void showMessage(const QString &text);
    // Stores the tone editor's text; false when it named no entry of the list (a message was
    // shown and the cell kept its value).
    bool commitTone(int row, int col, norvik::EntryEvent event);
    // Closes the open editor without storing anything (Escape).
    void cancelEdit(QWidget *editor);

    CProgramDoc *m_pDocument;
    std::unique_ptr<norvik::ChannelTable> m_pTable;

    QGroupBox *m_pTypeGroup = nullptr;
    QLabel *m_pTypeLabel = nullptr;
    QLabel *m_pFieldLabel = nullptr;
    QLabel *m_pManualLabel = nullptr;
    QComboBox *m_cbType = nullptr;
    QLineEdit *m_editBandLow = nullptr;
    QLineEdit *m_editBandHigh = nullptr;
    QComboBox *m_cbManual = nullptr;
    CMSFlexGrid *m_grid = nullptr;
    int m_nBandLow = 0;
    int m_nBandHigh = 0;

    bool m_bGridSetUp = false;            // column widths and alignments set by the first update
    bool m_bListsSwitched = false;        // a language switch has refilled the lists
    bool m_bBandReportedByCommit = false; // the last commit reported a band box
    QLineEdit *m_editFrequency = nullptr;
    QComboBox *m_cbTone = nullptr;
    // Lists of columns 5 to 12, by column - 5.
    std::array<QComboBox *, 8> m_cbLists{};
    QLineEdit *m_editName = nullptr;

    CRadioLink *m_pRadioLink = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid control: a table view offering the operations and events the view was
// designed around (those of a spreadsheet-like flex grid). Row 0 and column 0 are the fixed
// header row and column; here they are the table's header sections (column 0 is the vertical
// header, its top-left corner shows the header of column 0), so they never scroll and can never
// become the current cell. Every position and size is in pixels, in the coordinates of the
// viewport, which is also the parent of the view's in-place editors. The texts are the cells of
// a channel sheet (edit/ChannelSheet.h) the grid is given and does not own.
#pragma once

#include <QTableView>

class SheetItemModel;
class QAbstractButton;

namespace norvik {
class ChannelSheet;
}

class CMSFlexGrid : public QTableView
{
    Q_OBJECT
public:
    // rows and cols count the fixed row and column too.
    CMSFlexGrid(int rows, int cols, QWidget *parent = nullptr);

    // Alignment values of ColAlignment, as the grid numbers them.
    enum Alignment : short {
        kAlignLeftTop = 0,
        kAlignLeftCenter = 1,
        kAlignLeftBottom = 2,
        kAlignCenterTop = 3,
        kAlignCenterCenter = 4,
        kAlignCenterBottom = 5,
        kAlignRightTop = 6,
        kAlignRightCenter = 7,
        kAlignRightBottom = 8,
    };
    // Button and shift values of MouseDown.
    enum MouseButton : short { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
    enum ShiftState : short { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

    long Rows() const;
    long Cols() const;
    // The current cell. Setting it fires LeaveCell and EnterCell when it moves.
    long Row() const;
    void SetRow(long row);
    long Col() const;
    void SetCol(long col);
    // End of the selection; the current cell's column, where editing goes on.
    long ColSel() const { return Col(); }

    // The selection: cells picked with the mouse (Shift extends, Ctrl adds) or Shift and the
    // arrow keys, whole rows by their channel number. The rows and columns (grid numbering,
    // ascending) that hold a selected cell; the current cell's when nothing is selected.
    QList<long> SelectedRows() const;
    QList<long> SelectedCols() const;
    // True when the selection is made of whole rows.
    bool WholeRowsSelected() const;
    // Selects the rows (whole) or the cells of rows x cols; the first cell becomes current.
    void SelectRows(const QList<long> &rows);
    void SelectCells(const QList<long> &rows, const QList<long> &cols);

    // Text of the current cell.
    QString Text() const { return TextMatrix(Row(), Col()); }

    // The current cell's rectangle (viewport pixels).
    long CellLeft() const { return CellRect(Row(), Col()).left(); }
    long CellTop() const { return CellRect(Row(), Col()).top(); }
    long CellWidth() const { return CellRect(Row(), Col()).width(); }
    long CellHeight() const { return CellRect(Row(), Col()).height(); }
    // Any cell's rectangle (viewport pixels; fixed cells in the coordinates of their header).
    QRect CellRect(long row, long col) const;

    void SetColAlignment(long col, short alignment);
    short ColAlignment(long col) const;
    long ColWidth(long col) const;
    void SetColWidth(long col, long width);

    // The sheet whose cells the grid shows; changes made to it elsewhere are announced with
    // SheetChanged (rows firstRow to lastRow, row 0 the headers).
    void SetSheet(norvik::ChannelSheet *sheet);
    void SheetChanged(long firstRow, long lastRow);

    // A cell's text; setting it writes the sheet's cell as it is, no rule applied.
    QString TextMatrix(long row, long col) const;
    void SetTextMatrix(long row, long col, const QString &text);

    // Tab (next) or Shift+Tab in the grid: the focus goes on to the form's next (previous)
    // control; where the grid is the form's only control, the current cell moves one column on
    // (back), from the end of a row to the next. True when the current cell moved.
    bool TabMove(bool next);

    // Repaints the cells now.
    void Refresh();
    // While false, text changes are gathered and shown together when it turns true again
    // (filling the whole grid then costs one repaint and one header layout, not hundreds).
    bool Redraw() const;
    void SetRedraw(bool redraw);

signals:
    void DblClick();
    // After the current cell has moved; Row() and Col() name the new cell.
    void EnterCell();
    // Before the current cell moves; Row() and Col() still name the cell being left.
    void LeaveCell();
    // A character typed while the grid has the focus (not Enter, which the view takes first).
    void KeyPress(int keyAscii);
    // Any mouse button pressed over the cells, after the current cell has followed a left or
    // middle click; x and y in viewport pixels.
    void MouseDown(short button, short shift, long x, long y);
    // The cells were scrolled.
    void Scroll();
    // The context menu was asked for (right button or the menu key), to open at globalPos.
    void ContextMenu(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Another control of the form (the grid's parent) can take the focus with Tab.
    bool formHasOtherControl() const;
    friend class GridSelectionModel;
    void setCurrent(long row, long col);
    // The rows (columns) holding a selected cell, or the current cell's.
    QList<long> selectedLines(bool rows) const;

    SheetItemModel *m_model;
    // The corner above the channel numbers, which shows the header of column 0.
    QAbstractButton *m_corner = nullptr;
    bool m_bMoving = false; // a move of the current cell is firing its events
};

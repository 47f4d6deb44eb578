// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid as a screen reader reads it: a table of 128 rows whose first column is the
// channel ("channel 5"), the row header of every cell of its row, and whose column headers are
// the grid's headers, so that reading a row says its channel and reading a cell its column. The
// editor open over the current cell is that cell's child. Children are numbered as the grid's
// texts are, row by row with the header row and column: child r * columns + c is grid cell
// (r, c), which is also how the table view numbers the cell of its focus events.
#include "AccessibleParts.h"

#include "Accessible.h"
#include "grid/MSFlexGrid.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

namespace norvik::gui {

namespace {

class GridAccessible;

// One grid cell, the header row and channel column included, in the grid's own numbering. It
// copies no text, place or state but asks the grid at each call, so it stays right when the sheet,
// the scrolling or the current cell changes. The table makes it, registers it and deletes it.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridCellAccessible(CMSFlexGrid *grid, int row, int col) : m_grid(grid), m_row(row), m_col(col)
    {}

    bool isValid() const override
    {
        // The null test has to come first: the guarded pointer turns null when the grid is
        // destroyed, and the methods below rely on this check before they use the grid.
        return m_grid && m_row < m_grid->Rows() && m_col < m_grid->Cols();
    }
    // No QObject stands behind a cell, so it can only be found again by the id it was registered
    // under.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The headers of the columns are no cells of the table.
        if (t == QAccessible::TableCellInterface && m_row > 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // The open editor over the current cell.
    QWidget *editor() const
    {
        // Row() and Col() are both 0 when no cell is current, which would match the corner cell
        // (0, 0); the test for column 0 rules that out.
        if (!isValid() || m_row != m_grid->Row() || m_col != m_grid->Col() || m_col == 0)
            return nullptr;
        // An editor is a child widget of the viewport, and the first one not hidden is taken as
        // the open one. This works only while at most one is shown at a time.
        for (QObject *child : m_grid->viewport()->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // isHidden() asks whether the editor itself was hidden, so an editor stays found while
            // a parent window is not on the screen. Windows of their own, such as popups, are
            // passed over.
            if (widget && !widget->isHidden() && !widget->isWindow())
                return widget;
        }
        return nullptr;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *open = child(0);
        return open && open->rect().contains(x, y) ? open : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface *child(int index) const override
    {
        QWidget *open = index == 0 ? editor() : nullptr;
        return open ? QAccessible::queryAccessibleInterface(open) : nullptr;
    }
    int childCount() const override { return editor() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compared by the widget behind the interface, not by the interface pointer.
        QWidget *open = editor();
        return open && child && child->object() == open ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered; a description, value or help text asked for comes back empty.
        if (!isValid() || t != QAccessible::Name)
            return {};
        if (m_row > 0 && m_col == 0)
            return ChannelName(m_grid->TextMatrix(m_row, 0));
        return m_grid->TextMatrix(m_row, m_col);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // CellRect answers in the coordinates of the widget that draws the cell: the viewport for
        // items, a header for the fixed row or column, the grid for the corner. Mapping through
        // another one would shift the result by the size of the headers.
        const QRect place = m_grid->CellRect(m_row, m_col);
        QWidget *in = m_grid->viewport();
        if (m_row == 0 && m_col == 0)
            in = m_grid;
        else if (m_row == 0)
            in = m_grid->horizontalHeader();
        else if (m_col == 0)
            in = m_grid->verticalHeader();
        return QRect(in->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override
    {
        // The channel column is a column of cells, so that a row read says it first.
        return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Returns here because the grid may be gone, and everything below uses it.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (!m_grid->isVisible())
            state.invisible = true;
        // The fixed row and column can be neither current nor selected, so their cells never claim
        // to be focusable or selectable.
        if (m_row > 0 && m_col > 0) {
            state.focusable = true;
            state.selectable = true;
            state.focused = m_grid->hasFocus() && m_row == m_grid->Row() && m_col == m_grid->Col();
            state.selected = isSelected();
            QRect shown = m_grid->CellRect(m_row, m_col);
            if (!m_grid->viewport()->rect().intersects(shown))
                state.offscreen = true;
        }
        return state;
    }

    // --- the cell of the table ---------------------------------------------------------------
    bool isSelected() const override
    {
        if (!isValid() || m_row == 0 || m_col == 0)
            return false;
        // The model has no header row or column, so both numbers drop by one: grid cell (5, 3) is
        // model index (4, 2).
        return m_grid->selectionModel()->isSelected(m_grid->model()->index(m_row - 1, m_col - 1));
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_col; }
    // The header row is no row of the table but the channel column is its column 0, so only the
    // row shifts: grid cell (5, 3) is table row 4, column 3.
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<CMSFlexGrid> m_grid;
    int m_row;
    int m_col;
};

// The table and the owner of its cells. Three numberings meet here: the grid's with header row and
// column, the table's without the header row, and the model's without either. gridCell takes the
// grid's, so callers convert first.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(CMSFlexGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override
    {
        // Registered interfaces live in Qt's cache until deleted by id; without this the cells
        // would stay there after the table is gone.
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    CMSFlexGrid *grid() const { return static_cast<CMSFlexGrid *>(widget()); }
    int cols() const { return int(grid()->Cols()); }

    // Grid cell (row, col), made when first asked for.
    QAccessibleInterface *gridCell(int row, int col) const
    {
        if (row < 0 || col < 0 || row >= grid()->Rows() || col >= cols())
            return nullptr;
        // The key is also the child number: with 12 columns, cell (5, 3) has 5 * 12 + 3 = 63. The
        // grid's size is fixed when it is made, so a key keeps meaning the same cell.
        const int index = row * cols() + col;
        auto found = m_cells.constFind(index);
        if (found != m_cells.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *cell = new GridCellAccessible(grid(), row, col);
        // The id is stored rather than the pointer, and later calls look the same object up by it.
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return int(grid()->Rows()) * cols(); }
    QAccessibleInterface *child(int index) const override
    {
        // The inverse of the key: with 12 columns, 63 gives row 63 / 12 = 5 and column 63 % 12 =
        // 3. No columns would mean a division by zero; an index past the end is refused by
        // gridCell.
        return index < 0 || cols() == 0 ? nullptr : gridCell(index / cols(), index % cols());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches only the cells made so far, which is enough because a cell of this table exists
        // only once gridCell has made it.
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in screen coordinates, while indexAt expects the viewport's. An open
        // editor is not looked for here; the cell's own childAt finds it.
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = grid()->indexAt(at);
        if (!index.isValid())
            return nullptr;
        return gridCell(index.row() + 1, index.column() + 1);
    }
    QAccessibleInterface *focusChild() const override
    {
        // While an editor has the keys the grid itself has no focus, and no cell is reported.
        if (!grid()->hasFocus() || grid()->Row() < 1 || grid()->Col() < 1)
            return nullptr;
        return gridCell(int(grid()->Row()), int(grid()->Col()));
    }

    // --- the table ---------------------------------------------------------------------------
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Table row 0 is grid row 1, the first channel; the column needs no shift.
        return gridCell(row + 1, column);
    }
    int rowCount() const override { return int(grid()->Rows()) - 1; }
    int columnCount() const override { return cols(); }
    QString columnDescription(int column) const override { return grid()->TextMatrix(0, column); }
    QString rowDescription(int row) const override { return grid()->TextMatrix(row + 1, 0); }

    int selectedCellCount() const override
    {
        // Counts model items, so a fully selected row does not count its channel cell.
        return int(grid()->selectionModel()->selectedIndexes().size());
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : grid()->selectionModel()->selectedIndexes())
            cells << gridCell(index.row() + 1, index.column() + 1);
        return cells;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        // Lists only columns selected over their whole height. Model column 2 is table column 3,
        // because the model lacks the channel column.
        for (const QModelIndex &index : grid()->selectionModel()->selectedColumns())
            columns << index.column() + 1;
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        for (const QModelIndex &index : grid()->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        // The channel column has no model column; without the first test, 0 would be passed on as
        // -1.
        return column > 0 && grid()->selectionModel()->isColumnSelected(column - 1, QModelIndex());
    }
    bool isRowSelected(int row) const override
    {
        return grid()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    // The selection is the user's, made with the keys and the mouse.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // Child number to registered id. Mutable because const queries such as child and cellAt make
    // cells on demand.
    mutable QHash<int, QAccessible::Id> m_cells;
};

GridAccessible *gridOf(CMSFlexGrid *grid)
{
    // The cast is checked, so an interface of another kind registered for the grid gives null,
    // which the callers test.
    return dynamic_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(grid));
}

QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    GridAccessible *table = isValid() ? gridOf(m_grid) : nullptr;
    if (!table)
        return {};
    return {table->gridCell(0, m_col)};
}

QList<QAccessibleInterface *> GridCellAccessible::rowHeaderCells() const
{
    // The header row belongs to no channel, so its cells have no row header.
    GridAccessible *table = isValid() && m_row > 0 ? gridOf(m_grid) : nullptr;
    if (!table)
        return {};
    return {table->gridCell(m_row, 0)};
}

} // namespace

QAccessibleInterface *GridAccessibleFor(QObject *object)
{
    auto *grid = qobject_cast<CMSFlexGrid *>(object);
    // Null for an object that is not a channel grid.
    return grid ? new GridAccessible(grid) : nullptr;
}

// The way back from an editor to the cell it lies over, the counterpart of the cell's editor(). It
// relies on the same rule: an open editor always covers the current cell.
QAccessibleInterface *GridCellOfEditor(QWidget *editor)
{
    if (!editor || editor->isHidden())
        return nullptr;
    QWidget *viewport = editor->parentWidget();
    auto *grid = viewport ? qobject_cast<CMSFlexGrid *>(viewport->parentWidget()) : nullptr;
    // The viewport comparison refuses widgets inside another child of the grid, such as a header.
    // Row and column are below 1 when no cell is current.
    if (!grid || grid->viewport() != viewport || grid->Row() < 1 || grid->Col() < 1)
        return nullptr;
    GridAccessible *table = gridOf(grid);
    return table ? table->gridCell(int(grid->Row()), int(grid->Col())) : nullptr;
}

} // namespace norvik::gui

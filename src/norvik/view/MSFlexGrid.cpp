/*
 * Makes a QTableWidget answer to a grid interface that counts the headers as row 0 and column 0.
 * Methods taking such numbers subtract one to reach the Qt cell, so grid cell (1, 1) is Qt item
 * (0, 0); texts of row 0 and column 0 live in the header items and the corner's in m_cornerText.
 * GridSelectionModel turns moves of the current cell into LeaveCell and EnterCell, guarded by
 * m_bMoving in the grid. The key and mouse handlers do no editing: they emit signals and leave the
 * reaction to the receiver.
 */
#include "MSFlexGrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

// Fires LeaveCell before and EnterCell after every move of the current cell, whoever moves it
// (mouse, arrow keys or the program).
class GridSelectionModel : public QItemSelectionModel
{
public:
    // The grid is also the parent, so this model is destroyed with it and m_grid needs no
    // clean-up.
    GridSelectionModel(QAbstractItemModel *model, CMSFlexGrid *grid)
        : QItemSelectionModel(model, grid), m_grid(grid)
    {}

    void setCurrentIndex(const QModelIndex &index,
                         QItemSelectionModel::SelectionFlags command) override
    {
        // Setting the same cell again is no move and stays silent. A move made by a LeaveCell
        // handler finds m_bMoving set, so it emits nothing and cannot recurse; the outer move then
        // still goes to its own index.
        const bool moves = index != currentIndex() && !m_grid->m_bMoving;
        if (moves) {
            m_grid->m_bMoving = true;
            if (currentIndex().isValid())
                emit m_grid->LeaveCell();
        }
        QItemSelectionModel::setCurrentIndex(index, command);
        if (moves) {
            // The guard drops before EnterCell, so a handler that moves on from the new cell gets
            // its own LeaveCell and EnterCell pair.
            m_grid->m_bMoving = false;
            if (index.isValid())
                emit m_grid->EnterCell();
        }
    }

private:
    CMSFlexGrid *m_grid;
};

// Both counts include the fixed row and column: 10 rows and 5 columns give a Qt table of 9 by 4.
// The alignments keep one entry per grid column, column 0 included.
CMSFlexGrid::CMSFlexGrid(int rows, int cols, QWidget *parent)
    : QTableWidget(rows - 1, cols - 1, parent), m_alignments(cols, kAlignLeftCenter)
{
    // Installed before the first setCurrentCell below, so that the selection set there belongs to
    // this model and not to the default one it replaces.
    setSelectionModel(new GridSelectionModel(model(), this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as on the form's other controls.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // Unlike the cells, the headers get all their items here; SetTextMatrix relies on that and
    // uses them without a null test.
    for (int c = 1; c < cols; ++c)
        setHorizontalHeaderItem(c - 1, new QTableWidgetItem);
    for (int r = 1; r < rows; ++r)
        setVerticalHeaderItem(r - 1, new QTableWidgetItem);
    // Cells get an item when they first hold a text (cellItem): most of a radio's 1,664 cells
    // stay empty, and creating them all up front was a good part of the start-up time.
    // The corner above the channel numbers carries the header of column 0.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);

    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CMSFlexGrid::Scroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CMSFlexGrid::Scroll);

    setCurrentCell(0, 0);
}

// Gives 0 when there is no current cell, a number no selectable cell has; Qt row 0 comes back as
// 1.
long CMSFlexGrid::Row() const
{
    const int row = currentRow();
    return row < 0 ? 0 : row + 1;
}

long CMSFlexGrid::Col() const
{
    const int col = currentColumn();
    return col < 0 ? 0 : col + 1;
}

void CMSFlexGrid::SetRow(long row)
{
    setCurrent(row, Col());
}

void CMSFlexGrid::SetCol(long col)
{
    setCurrent(Row(), col);
}

// Numbers out of range leave the current cell alone. That includes the 0 from Row() or Col() when
// nothing is current, so SetRow or SetCol alone does not move then.
void CMSFlexGrid::setCurrent(long row, long col)
{
    // The fixed row and column cannot be current.
    if (row < 1 || row >= Rows() || col < 1 || col >= Cols())
        return;
    setCurrentCell(int(row - 1), int(col - 1));
}

// The rectangle is in the coordinates of the part that draws the cell: the viewport for ordinary
// cells, the header itself for row 0 and column 0. Positions follow the scroll bars, so they can
// be negative. The corner has just a size, placed at the origin.
QRect CMSFlexGrid::CellRect(long row, long col) const
{
    if (row >= 1 && col >= 1)
        return visualRect(model()->index(int(row - 1), int(col - 1)));
    if (row == 0 && col >= 1) {
        const QHeaderView *header = horizontalHeader();
        return QRect(header->sectionViewportPosition(int(col - 1)), 0,
                     header->sectionSize(int(col - 1)), header->height());
    }
    if (col == 0 && row >= 1) {
        const QHeaderView *header = verticalHeader();
        return QRect(0, header->sectionViewportPosition(int(row - 1)), header->width(),
                     header->sectionSize(int(row - 1)));
    }
    return QRect(0, 0, verticalHeader()->width(), horizontalHeader()->height());
}

Qt::Alignment CMSFlexGrid::qtAlignment(long col) const
{
    // A column out of range counts as 1, which is left and vertically centred.
    const short value = col >= 0 && col < m_alignments.size() ? m_alignments[col] : 1;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (value < 0 || value > 8)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // Values run through the vertical positions first: 1 gives 0 and 1, left and centred; 4 gives
    // 1 and 1, centred both ways; 8 gives 2 and 2, right and bottom.
    return horizontal[value / 3] | vertical[value % 3];
}

void CMSFlexGrid::SetColAlignment(long col, short alignment)
{
    if (col < 0 || col >= Cols())
        return;
    // The raw value is stored even outside 0 to 8; ColAlignment returns it unchanged while
    // qtAlignment draws it left and centred.
    m_alignments[col] = alignment;
    const Qt::Alignment align = qtAlignment(col);
    if (col == 0) {
        verticalHeader()->setDefaultAlignment(align);
        return;
    }
    // Only cells that already have an item are updated. The others take the stored alignment when
    // cellItem creates them, and the header above the column keeps its own.
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem *it = item(r, int(col - 1)))
            it->setTextAlignment(align);
    }
}

short CMSFlexGrid::ColAlignment(long col) const
{
    return col >= 0 && col < m_alignments.size() ? m_alignments[col] : 0;
}

long CMSFlexGrid::ColWidth(long col) const
{
    if (col == 0)
        return verticalHeader()->width();
    return columnWidth(int(col - 1));
}

void CMSFlexGrid::SetColWidth(long col, long width)
{
    if (col == 0)
        verticalHeader()->setFixedWidth(int(width));
    else if (col < Cols())
        setColumnWidth(int(col - 1), int(width));
}

// A position outside the grid and a cell that never got an item both read as an empty string.
QString CMSFlexGrid::TextMatrix(long row, long col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return QString();
    if (row == 0 && col == 0)
        return m_cornerText;
    const QTableWidgetItem *it = row == 0   ? horizontalHeaderItem(int(col - 1))
                                 : col == 0 ? verticalHeaderItem(int(row - 1))
                                            : item(int(row - 1), int(col - 1));
    return it ? it->text() : QString();
}

// Expects row and column of at least 1. The table owns the new item, whose flags leave out
// editing.
QTableWidgetItem *CMSFlexGrid::cellItem(long row, long col)
{
    QTableWidgetItem *it = item(int(row - 1), int(col - 1));
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setTextAlignment(qtAlignment(col));
        setItem(int(row - 1), int(col - 1), it);
    }
    return it;
}

void CMSFlexGrid::SetTextMatrix(long row, long col, const QString &text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return;
    if (row == 0 && col == 0) {
        m_cornerText = text;
        if (auto *corner = findChild<QAbstractButton *>())
            corner->update();
    } else if (row == 0) {
        horizontalHeaderItem(int(col - 1))->setText(text);
    } else if (col == 0) {
        verticalHeaderItem(int(row - 1))->setText(text);
    } else {
        // Clearing a cell that has no item would create one for nothing.
        if (text.isEmpty() && !item(int(row - 1), int(col - 1)))
            return;
        QTableWidgetItem *it = cellItem(row, col);
        // An unchanged text is not set again, which spares the change signal and the repaint.
        if (it->text() != text)
            it->setText(text);
    }
}

void CMSFlexGrid::Refresh()
{
    // Paints at once, where update() would wait for the event loop.
    viewport()->repaint();
}

void CMSFlexGrid::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (!text.isEmpty()) {
        const char16_t ch = text.at(0).unicode();
        // Printable characters and Backspace (8) become KeyPress, so "A" emits 65. Enter, Escape,
        // Delete (127) and control codes such as that of Ctrl+C carry text too, but fail this test
        // and go on to the switch.
        if ((ch >= 32 && ch != 127) || ch == 8) {
            event->accept();
            emit KeyPress(int(ch));
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QTableWidget::keyPressEvent(event);
        break;
    default:
        // Copying and the like are not grid commands here.
        event->ignore();
        break;
    }
}

void CMSFlexGrid::keyboardSearch(const QString &)
{
    // Typed characters open an editor; they never jump to a matching cell.
}

void CMSFlexGrid::mousePressEvent(QMouseEvent *event)
{
    short button = kLeftButton;
    if (event->button() == Qt::RightButton)
        button = kRightButton;
    else if (event->button() == Qt::MiddleButton)
        button = kMiddleButton;
    // A right click leaves the current cell where it is.
    if (button != kRightButton)
        QTableWidget::mousePressEvent(event);
    short shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= kShiftMask;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= kCtrlMask;
    if (event->modifiers() & Qt::AltModifier)
        shift |= kAltMask;
    const QPoint pos = event->position().toPoint();
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void CMSFlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    // No drag selection: an edit is always over a single cell.
    event->accept();
}

// Qt sends the second press of a double click here and not to mousePressEvent, so DblClick follows
// without another MouseDown.
void CMSFlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit DblClick();
}

bool CMSFlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == findChild<QAbstractButton *>()) {
        auto *corner = static_cast<QWidget *>(watched);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        // The corner takes no clicks but reads like the other headers.
        option.state |= QStyle::State_Enabled;
        // The active colours keep the corner's text from changing when the window loses focus.
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = m_cornerText;
        option.textAlignment = Qt::AlignCenter;
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        // Stops the button's own painting, which would cover the text.
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/MSFlexGrid.h"

#include "edit/ChannelSheet.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>

// The grid's texts, row 0 and column 0 included, are the cells of a channel sheet (the
// document's): the fixed row and column are the header sections, every other cell an item of
// the model. The sheet is changed elsewhere and announced with SheetChanged. A grid given no
// sheet keeps its texts itself.
class SheetItemModel : public QAbstractTableModel
{
public:
    SheetItemModel(int rows, int cols, short alignment, QObject *parent)
        : QAbstractTableModel(parent), m_rows(rows), m_cols(cols), m_own(rows * cols),
          m_alignments(cols, alignment)
    {}

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    void setSheet(norvik::ChannelSheet *sheet)
    {
        m_sheet = sheet;
        announce(0, m_rows - 1);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows - 1;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_cols - 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row() + 1, index.column() + 1);
        if (role == Qt::TextAlignmentRole)
            return int(alignment(index.column() + 1));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? text(0, section + 1) : text(section + 1, 0);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    bool inGrid(int row, int col) const
    {
        return row >= 0 && row < m_rows && col >= 0 && col < m_cols &&
               (!m_sheet || (col < m_sheet->cols() && row < norvik::kGridRows));
    }
    QString text(int row, int col) const
    {
        if (!inGrid(row, col))
            return QString();
        return m_sheet ? QString::fromStdString(m_sheet->text(row, col))
                       : m_own[row * m_cols + col];
    }
    // False when the cell already held the text.
    bool setText(int row, int col, const QString &text)
    {
        if (!inGrid(row, col))
            return false;
        if (m_sheet) {
            if (!m_sheet->setText(row, col, text.toStdString()))
                return false;
        } else {
            QString &cell = m_own[row * m_cols + col];
            if (cell == text)
                return false;
            cell = text;
        }
        announce(row, row, col);
        return true;
    }
    // Rows firstRow to lastRow changed (col: only that column, -1 every column).
    void announce(int firstRow, int lastRow, int col = -1)
    {
        firstRow = std::max(firstRow, 0);
        lastRow = std::min(lastRow, m_rows - 1);
        if (firstRow > lastRow)
            return;
        const bool top = firstRow == 0 && col != 0;
        const bool left = lastRow > 0 && col <= 0;
        const bool cells = lastRow > 0 && col != 0;
        if (m_held) {
            m_heldTop = m_heldTop || top;
            m_heldLeft = m_heldLeft || left;
            m_heldCells = m_heldCells || cells;
            return;
        }
        const int first = std::max(firstRow, 1) - 1;
        if (top && m_cols > 1)
            emit headerDataChanged(Qt::Horizontal, col > 0 ? col - 1 : 0,
                                   col > 0 ? col - 1 : m_cols - 2);
        if (left)
            emit headerDataChanged(Qt::Vertical, first, lastRow - 1);
        if (cells && m_cols > 1)
            emit dataChanged(index(first, col > 0 ? col - 1 : 0),
                             index(lastRow - 1, col > 0 ? col - 1 : m_cols - 2), {Qt::DisplayRole});
    }
    bool held() const { return m_held; }
    // Holding gathers changes; releasing announces all of them at once.
    void hold(bool held)
    {
        m_held = held;
        if (held)
            return;
        if (m_heldTop && m_cols > 1)
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 2);
        if (m_heldLeft && m_rows > 1)
            emit headerDataChanged(Qt::Vertical, 0, m_rows - 2);
        if (m_heldCells && m_rows > 1 && m_cols > 1)
            emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2), {Qt::DisplayRole});
        m_heldTop = m_heldLeft = m_heldCells = false;
    }

    // Alignment codes as the grid numbers them (CMSFlexGrid::Alignment).
    short alignmentCode(int col) const { return m_alignments[col]; }
    Qt::Alignment alignment(int col) const
    {
        static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        const short code = m_alignments[col];
        return code < 0 || code > 8 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : horizontal[code / 3] | vertical[code % 3];
    }
    void setAlignment(int col, short code)
    {
        m_alignments[col] = code;
        if (col > 0 && m_rows > 1)
            emit dataChanged(index(0, col - 1), index(m_rows - 2, col - 1),
                             {Qt::TextAlignmentRole});
    }

private:
    int m_rows;
    int m_cols;
    norvik::ChannelSheet *m_sheet = nullptr;
    QList<QString> m_own; // the texts while no sheet is given
    QList<short> m_alignments;
    bool m_held = false;
    bool m_heldTop = false;
    bool m_heldLeft = false;
    bool m_heldCells = false;
};

namespace {

// The fixed cells, flat in the button colour with a grid line on their right and bottom edges,
// as a flex grid draws them (and a good deal faster than a styled header section).
void paintFixedCell(QPainter *painter, const QRect &rect, const QString &text,
                    const QPalette &palette, Qt::Alignment alignment)
{
    painter->fillRect(rect, palette.brush(QPalette::Active, QPalette::Button));
    const QColor line = palette.color(QPalette::Active, QPalette::Mid);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    if (text.isEmpty())
        return;
    painter->setPen(palette.color(QPalette::Active, QPalette::ButtonText));
    painter->drawText(rect.adjusted(2, 0, -3, -1), int(alignment) | Qt::TextSingleLine, text);
}

} // namespace

// The headers measure their texts only when a text, the font or the style changes. A plain
// header measures every section again whenever any section is resized; the fixed column's
// header measures nothing: it has the width the grid gives it.
class GridHeader : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {}

    void setModel(QAbstractItemModel *model) override
    {
        if (this->model())
            disconnect(this->model(), &QAbstractItemModel::headerDataChanged, this, nullptr);
        QHeaderView::setModel(model);
        m_hint = QSize();
        if (model)
            connect(model, &QAbstractItemModel::headerDataChanged, this,
                    [this](Qt::Orientation changed) {
                        if (changed == orientation())
                            m_hint = QSize();
                    });
    }

    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical)
            return QSize(maximumWidth(), defaultSectionSize());
        if (!m_hint.isValid())
            m_hint = QHeaderView::sizeHint();
        return m_hint;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        paintFixedCell(painter, rect,
                       model() ? model()->headerData(logicalIndex, orientation()).toString()
                               : QString(),
                       palette(), defaultAlignment());
    }

    // Measured in the header's own font: a plain header measures in bold, for sections that
    // turn bold when highlighted, which these never do (and loading a bold face for it alone
    // cost as much as painting the whole grid).
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (!model())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        option.fontMetrics = fontMetrics();
        const QSize text = option.fontMetrics.size(Qt::TextSingleLine, option.text);
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, text, this);
    }

    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            m_hint = QSize();
            break;
        default:
            break;
        }
        return QHeaderView::event(event);
    }

private:
    mutable QSize m_hint;
};

// Paints a cell as the grid shows it: the current cell highlighted, the text in the column's
// alignment, cut at the cell's edges. The general item painting lays out every text for elision
// and decorations that a cell here never has, and was the dearest part of the first paint.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto *model = static_cast<const SheetItemModel *>(index.model());
        const QString text = model->text(index.row() + 1, index.column() + 1);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (option.state & QStyle::State_Active) ? QPalette::Active
                                                    : QPalette::Inactive;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        if (!text.isEmpty()) {
            painter->setPen(
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            drawCellText(painter, option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                         model->alignment(index.column() + 1), text, option.font);
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor =
                option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            const QWidget *widget = option.widget;
            QStyle *style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }

private:
    static constexpr int kTextMargin = 3;

    // A grid holds few distinct texts (the same widths, powers and tones over and over), so
    // each is laid out once and drawn from its prepared glyphs after that.
    void drawCellText(QPainter *painter, const QRect &rect, Qt::Alignment alignment,
                      const QString &text, const QFont &font) const
    {
        if (font != m_font) {
            m_texts.clear();
            m_font = font;
        }
        auto it = m_texts.find(text);
        if (it == m_texts.end()) {
            if (m_texts.size() > kMaxTexts)
                m_texts.clear();
            QStaticText prepared(text);
            prepared.setTextFormat(Qt::PlainText);
            prepared.prepare(QTransform(), font);
            it = m_texts.insert(text, prepared);
        }
        const QSizeF size = it->size();
        qreal x = rect.left();
        if (alignment & Qt::AlignHCenter)
            x += (rect.width() - size.width()) / 2;
        else if (alignment & Qt::AlignRight)
            x += rect.width() - size.width();
        qreal y = rect.top();
        if (alignment & Qt::AlignVCenter)
            y += (rect.height() - size.height()) / 2;
        else if (alignment & Qt::AlignBottom)
            y += rect.height() - size.height();
        // A text wider than its cell is cut at the cell's edges.
        const bool clip = size.width() > rect.width() || size.height() > rect.height();
        if (clip) {
            painter->save();
            painter->setClipRect(rect, Qt::IntersectClip);
        }
        painter->setFont(font);
        painter->drawStaticText(QPointF(std::max<qreal>(x, rect.left()), y), *it);
        if (clip)
            painter->restore();
    }

    static constexpr qsizetype kMaxTexts = 4096;
    mutable QFont m_font;
    mutable QHash<QString, QStaticText> m_texts;
};

// Fires LeaveCell before and EnterCell after every move of the current cell, whoever moves it
// (mouse, arrow keys or the program).
class GridSelectionModel : public QItemSelectionModel
{
public:
    GridSelectionModel(QAbstractItemModel *model, CMSFlexGrid *grid)
        : QItemSelectionModel(model, grid), m_grid(grid)
    {}

    void setCurrentIndex(const QModelIndex &index,
                         QItemSelectionModel::SelectionFlags command) override
    {
        const bool moves = index != currentIndex() && !m_grid->m_bMoving;
        if (moves) {
            m_grid->m_bMoving = true;
            if (currentIndex().isValid())
                emit m_grid->LeaveCell();
        }
        QItemSelectionModel::setCurrentIndex(index, command);
        if (moves) {
            m_grid->m_bMoving = false;
            if (index.isValid())
                emit m_grid->EnterCell();
        }
    }

private:
    CMSFlexGrid *m_grid;
};

CMSFlexGrid::CMSFlexGrid(int rows, int cols, QWidget *parent)
    : QTableView(parent), m_model(new SheetItemModel(rows, cols, kAlignLeftCenter, this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(this));
    // The old selection model belongs to the view and is not used again.
    QItemSelectionModel *initial = selectionModel();
    setSelectionModel(new GridSelectionModel(m_model, this));
    delete initial;
    // Ranges with Shift, further cells with Ctrl, whole rows by their channel number.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as on the form's other controls.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The grid keeps its line between cells but paints the lines itself (paintEvent).
    setGridStyle(Qt::NoPen);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionsClickable(true);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Until SetColWidth(0) gives the fixed column its width.
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);

    // The corner above the channel numbers carries the header of column 0.
    m_corner = findChild<QAbstractButton *>();
    if (m_corner)
        m_corner->installEventFilter(this);

    // A channel number clicked selects its row and brings the keys to the grid.
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [this] { setFocus(Qt::MouseFocusReason); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CMSFlexGrid::Scroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CMSFlexGrid::Scroll);

    if (rows > 1 && cols > 1)
        setCurrentIndex(m_model->index(0, 0));
}

long CMSFlexGrid::Rows() const
{
    return m_model->rows();
}

long CMSFlexGrid::Cols() const
{
    return m_model->cols();
}

long CMSFlexGrid::Row() const
{
    const int row = currentIndex().row();
    return row < 0 ? 0 : row + 1;
}

long CMSFlexGrid::Col() const
{
    const int col = currentIndex().column();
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

void CMSFlexGrid::setCurrent(long row, long col)
{
    // The fixed row and column cannot be current.
    if (row < 1 || row >= Rows() || col < 1 || col >= Cols())
        return;
    setCurrentIndex(m_model->index(int(row - 1), int(col - 1)));
}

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

void CMSFlexGrid::SetColAlignment(long col, short alignment)
{
    if (col < 0 || col >= Cols())
        return;
    m_model->setAlignment(int(col), alignment);
    if (col == 0)
        verticalHeader()->setDefaultAlignment(m_model->alignment(0));
}

short CMSFlexGrid::ColAlignment(long col) const
{
    return col >= 0 && col < Cols() ? m_model->alignmentCode(int(col)) : 0;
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

void CMSFlexGrid::SetSheet(norvik::ChannelSheet *sheet)
{
    m_model->setSheet(sheet);
    if (m_corner)
        m_corner->update();
}

void CMSFlexGrid::SheetChanged(long firstRow, long lastRow)
{
    m_model->announce(int(firstRow), int(lastRow));
    if (firstRow == 0 && m_corner && Redraw())
        m_corner->update();
}

QString CMSFlexGrid::TextMatrix(long row, long col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return QString();
    return m_model->text(int(row), int(col));
}

void CMSFlexGrid::SetTextMatrix(long row, long col, const QString &text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return;
    if (m_model->setText(int(row), int(col), text) && row == 0 && col == 0 && m_corner)
        m_corner->update();
}

bool CMSFlexGrid::formHasOtherControl() const
{
    const QWidget *form = parentWidget();
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (form && form->isAncestorOf(w) && !isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return true;
    }
    return false;
}

bool CMSFlexGrid::TabMove(bool next)
{
    if (formHasOtherControl()) {
        QTableView::focusNextPrevChild(next);
        return false;
    }
    long row = Row();
    long col = Col() + (next ? 1 : -1);
    if (col >= Cols()) {
        col = 1;
        ++row;
    } else if (col < 1) {
        col = Cols() - 1;
        --row;
    }
    if (row < 1 || row >= Rows())
        return false;
    setCurrent(row, col);
    return true;
}

bool CMSFlexGrid::focusNextPrevChild(bool next)
{
    TabMove(next);
    return true;
}

void CMSFlexGrid::Refresh()
{
    viewport()->repaint();
}

bool CMSFlexGrid::Redraw() const
{
    return !m_model->held();
}

void CMSFlexGrid::SetRedraw(bool redraw)
{
    if (redraw == Redraw())
        return;
    m_model->hold(!redraw);
    if (redraw && m_corner)
        m_corner->update();
}

void CMSFlexGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The lines between cells as filled one-pixel rectangles, where the view leaves room for
    // them: drawing them as lines cost as much as painting every text of the grid.
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    if (rows == 0 || cols == 0)
        return;
    const QRect area = event->rect();
    const int firstRow = std::max(0, rowAt(area.top()));
    int lastRow = rowAt(area.bottom());
    if (lastRow < 0)
        lastRow = rows - 1;
    const int firstCol = std::max(0, columnAt(area.left()));
    int lastCol = columnAt(area.right());
    if (lastCol < 0)
        lastCol = cols - 1;
    const int right =
        std::min(area.right(), columnViewportPosition(cols - 1) + columnWidth(cols - 1) - 1);
    const int bottom =
        std::min(area.bottom(), rowViewportPosition(rows - 1) + rowHeight(rows - 1) - 1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color =
        QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.fillRect(QRect(area.left(), y, right - area.left() + 1, 1), color);
    }
    for (int col = firstCol; col <= lastCol; ++col) {
        const int x = columnViewportPosition(col) + columnWidth(col) - 1;
        painter.fillRect(QRect(x, area.top(), 1, bottom - area.top() + 1), color);
    }
}

void CMSFlexGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // A screen reader hears the current cell whenever the keys come back to the grid (after an
    // editor, a menu or a dialog), not the table alone. After the table's own focus event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!hasFocus() || Row() < 1 || Col() < 1)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(int(Row() * Cols() + Col()));
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void CMSFlexGrid::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (!text.isEmpty()) {
        const char16_t ch = text.at(0).unicode();
        if ((ch >= 32 && ch != 127) || ch == 8) {
            event->accept();
            emit KeyPress(int(ch));
            return;
        }
    }
    if (event->matches(QKeySequence::SelectAll)) {
        event->accept();
        selectAll();
        return;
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
        QTableView::keyPressEvent(event);
        break;
    default:
        // Copying and the like are not grid commands here.
        event->ignore();
        break;
    }
}

QList<long> CMSFlexGrid::selectedLines(bool rows) const
{
    QList<long> lines;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        lines.append((rows ? index.row() : index.column()) + 1);
    const long current = rows ? Row() : Col();
    if (lines.isEmpty() && current > 0)
        lines.append(current);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

QList<long> CMSFlexGrid::SelectedRows() const
{
    return selectedLines(true);
}

QList<long> CMSFlexGrid::SelectedCols() const
{
    return selectedLines(false);
}

bool CMSFlexGrid::WholeRowsSelected() const
{
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty())
        return false;
    for (const QModelIndex &index : indexes) {
        if (!selectionModel()->isRowSelected(index.row(), QModelIndex()))
            return false;
    }
    return true;
}

void CMSFlexGrid::SelectRows(const QList<long> &rows)
{
    SelectCells(rows, {});
}

void CMSFlexGrid::SelectCells(const QList<long> &rows, const QList<long> &cols)
{
    QItemSelection selection;
    for (long row : rows) {
        if (row < 1 || row >= Rows())
            continue;
        if (cols.isEmpty()) {
            selection.select(m_model->index(int(row - 1), 0),
                             m_model->index(int(row - 1), int(Cols() - 2)));
            continue;
        }
        for (long col : cols) {
            if (col >= 1 && col < Cols())
                selection.select(m_model->index(int(row - 1), int(col - 1)),
                                 m_model->index(int(row - 1), int(col - 1)));
        }
    }
    if (selection.isEmpty())
        return;
    const long first = rows.isEmpty() ? Row() : *std::min_element(rows.begin(), rows.end());
    const long col = cols.isEmpty() ? Col() : *std::min_element(cols.begin(), cols.end());
    setCurrent(first, col);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CMSFlexGrid::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // From the keyboard the menu opens over the current cell.
    emit ContextMenu(event->reason() == QContextMenuEvent::Mouse
                         ? event->globalPos()
                         : viewport()->mapToGlobal(CellRect(Row(), Col()).center()));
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
        QTableView::mousePressEvent(event);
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

void CMSFlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit DblClick();
}

bool CMSFlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_corner && watched == m_corner) {
        QPainter painter(m_corner);
        paintFixedCell(&painter, m_corner->rect(), m_model->text(0, 0), m_corner->palette(),
                       Qt::AlignCenter);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

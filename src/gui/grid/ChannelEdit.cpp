// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/ChannelEdit.h"

#include "MessageBox.h"
#include "edit/ChannelRows.h"
#include "frame/AppGlobals.h"
#include "frame/ImageDoc.h"
#include "grid/ChannelView.h"
#include "grid/MSFlexGrid.h"
#include "text/Numbers.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

using norvik::BiText;
namespace steps = norvik::step_names;

namespace {

// Carries out the edit commands on the grid's selection: copy, cut, paste, insert, delete, move,
// clear, sort and fill down. A command reads the selection from the view, then hands an operation
// to the document's ApplyImageChange, which runs it on the image bytes under a named step and
// learns from its result whether to count it as a change. Operations that succeed or fail as a
// whole go through changeChannels; paste and fill down can store some cells and refuse others, so
// they gather results and end in showRefusedCells. Channels count from 0, grid rows from 1.
constexpr BiText kClipboardEmpty{"The clipboard holds no text to paste.",
                                 "剪贴板中没有可粘贴的文本。"};
constexpr BiText kRefusedCells{
    "These cells were not pasted and keep their values; the other %1 cells were stored:",
    "以下单元格未粘贴，保留原值；其余 %1 个单元格已保存："};
constexpr BiText kMoreRefused{"... and %1 more.", "……另有 %1 个。"};
constexpr BiText kDroppedChannel{
    "Channel %1 was not pasted at all: its frequency was refused, and a channel without it "
    "would be half filled. It keeps what it had.",
    "频道 %1 完全没有粘贴：它的频率被拒绝，缺少频率的频道只会填了一半。该频道保留原有内容。"};
constexpr BiText kDroppedChannels{
    "Channels %1 were not pasted at all: their frequencies were refused, and a channel without "
    "them would be half filled. They keep what they had.",
    "频道 %1 完全没有粘贴：它们的频率被拒绝，缺少频率的频道只会填了一半。这些频道保留原有内容。"};

// Cells a refusal message names before it only counts the rest.
constexpr int kListedRefusals = 20;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// The offset converts while copying: -1 turns grid rows into channels (row 1 gives channel 0), 0
// keeps grid numbers as they are.
std::vector<int> toVector(const QList<long> &list, int offset)
{
    std::vector<int> out;
    for (long v : list)
        out.push_back(int(v) + offset);
    return out;
}

} // namespace

CChannelEditCommands::CChannelEditCommands(CImageDoc *document, CChannelView *view, QObject *parent)
    : QObject(parent), m_pImageDoc(document), m_pView(view)
{}

void CChannelEditCommands::showMessage(const QString &text)
{
    norvik::gui::showError(m_pView, text);
}

std::vector<int> CChannelEditCommands::selectedChannels() const
{
    return toVector(m_pView->grid()->SelectedRows(), -1);
}

std::vector<int> CChannelEditCommands::selectedColumns() const
{
    const CMSFlexGrid *grid = m_pView->grid();
    // With whole rows selected the columns are listed here, from 1 to the model's last. Column 0
    // is left out; OnEditCopy puts the channel number in front itself.
    if (grid->WholeRowsSelected()) {
        std::vector<int> cols;
        for (int col = 1; col < m_pView->gridModel().cols(); ++col)
            cols.push_back(col);
        return cols;
    }
    return toVector(grid->SelectedCols(), 0);
}

// The way back from selectedChannels: channel 4 selects grid row 5. Channels outside the table are
// dropped, so a caller may pass shifted numbers unchecked. With wholeRows set, cols is ignored and
// the grid gets an empty column list.
void CChannelEditCommands::selectChannels(const std::vector<int> &channels,
                                          const std::vector<int> &cols, bool wholeRows)
{
    QList<long> rows;
    for (int c : channels) {
        if (c >= 0 && c < norvik::kChannelCount)
            rows.append(c + 1);
    }
    QList<long> columns;
    if (!wholeRows) {
        for (int col : cols)
            columns.append(col);
    }
    m_pView->grid()->SelectCells(rows, columns);
}

// Runs an operation that either succeeds as a whole or returns the text of its refusal. The
// refusal is kept outside the lambda, because ApplyImageChange only takes a bool: false for a
// refusal, true otherwise. The message is shown once ApplyImageChange has returned, not while the
// image is being worked on. Callers use the result to decide whether to set a new selection.
bool CChannelEditCommands::changeChannels(
    const BiText &step,
    const std::function<std::optional<std::string>(std::span<std::uint8_t>)> &operation)
{
    if (!m_pImageDoc)
        return false;
    std::optional<std::string> refusal;
    const bool done = m_pImageDoc->ApplyImageChange(step, [&](std::span<std::uint8_t> image) {
        refusal = operation(image);
        return !refusal;
    });
    if (refusal)
        showMessage(qs(*refusal));
    return done;
}

void CChannelEditCommands::showRefusedCells(const std::vector<norvik::CellRefusal> &refused,
                                            int stored, const std::vector<int> &droppedRows)
{
    // A paste or fill without refusals ends silently, whatever the number of stored cells.
    if (refused.empty())
        return;
    QStringList lines;
    if (!droppedRows.empty())
        lines << pick(droppedRows.size() == 1 ? kDroppedChannel : kDroppedChannels)
                     .arg(qs(norvik::NumberRanges(droppedRows)));
    lines << pick(kRefusedCells).arg(stored);
    for (std::size_t i = 0; i < refused.size() && i < std::size_t(kListedRefusals); ++i)
        lines << qs(refused[i].message);
    // With 25 refusals, 20 are named and the last line counts the other 5.
    if (refused.size() > std::size_t(kListedRefusals))
        lines << pick(kMoreRefused).arg(refused.size() - std::size_t(kListedRefusals));
    showMessage(lines.join(QLatin1Char('\n')));
}

void CChannelEditCommands::OnEditCopy()
{
    // An open editor is committed first, so that the table read next holds what was typed there.
    m_pImageDoc->CommitEditor();
    const norvik::ChannelTable &table = m_pImageDoc->Sheet().table();
    const CMSFlexGrid *grid = m_pView->grid();
    // CopyText takes grid rows, so the offset is 0 here, unlike the operations that take channels.
    std::vector<int> rows = toVector(grid->SelectedRows(), 0);
    std::vector<int> cols = selectedColumns();
    // Whole channels go as lines of the dump format, the channel number first.
    if (grid->WholeRowsSelected())
        cols.insert(cols.begin(), norvik::kColChannel);
    QGuiApplication::clipboard()->setText(qs(norvik::CopyText(table, rows, cols)));
}

void CChannelEditCommands::OnEditCut()
{
    // Copying has to come before clearing, or the clipboard would receive the emptied channels.
    OnEditCopy();
    const std::vector<int> channels = selectedChannels();
    changeChannels(steps::kCut, [&](std::span<std::uint8_t> image) {
        norvik::ClearChannels(m_pImageDoc->model(), image, channels);
        return std::nullopt;
    });
}

void CChannelEditCommands::OnEditPaste()
{
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    if (text.empty()) {
        showMessage(pick(kClipboardEmpty));
        return;
    }
    // Several cells go to the grid at the editor's cell, whether or not an editor is open.
    if (CChannelView::clipboardHoldsCells())
        m_pView->closeEditorForPaste();
    const CMSFlexGrid *grid = m_pView->grid();
    const std::vector<int> rows = toVector(grid->SelectedRows(), 0);
    const std::vector<int> cols = selectedColumns();
    // Without a selection the paste starts at the grid's current cell, otherwise at the first
    // selected row and column.
    const int row = rows.empty() ? int(grid->Row()) : rows.front();
    const int col = cols.empty() ? int(grid->Col()) : cols.front();
    // One value over a range of cells goes into each of them, as in a spreadsheet.
    std::string value = text;
    // Copied cells often end in a line break, which would otherwise make a single value look like
    // several lines. "145.5\r\n" becomes "145.5".
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    // Filling needs more than one selected cell and a text without tabs or inner line breaks.
    // "145.5" over 3 rows and 2 columns is written 6 times; "a\tb" over the same range is pasted
    // once from the first cell.
    const bool fill = !grid->WholeRowsSelected() && rows.size() * cols.size() > 1 &&
                      value.find_first_of("\t\r\n") == std::string::npos;
    norvik::CellsResult result;
    if (m_pImageDoc)
        m_pImageDoc->ApplyImageChange(steps::kPaste, [&](std::span<std::uint8_t> image) {
            if (!fill) {
                // The untrimmed clipboard text goes in here; the trimmed value serves only the
                // fill.
                result =
                    norvik::PasteText(m_pImageDoc->model(), image, text, row, col, currentLang());
                return result.changed;
            }
            // Each cell is pasted by its own call, so a refusal in one does not keep the value
            // from the others. The whole range still runs inside one ApplyImageChange and makes
            // one step.
            for (const int r : rows) {
                for (const int c : cols) {
                    norvik::CellsResult one =
                        norvik::PasteText(m_pImageDoc->model(), image, value, r, c, currentLang());
                    result.refused.insert(result.refused.end(), one.refused.begin(),
                                          one.refused.end());
                    result.droppedRows.insert(result.droppedRows.end(), one.droppedRows.begin(),
                                              one.droppedRows.end());
                    result.stored += one.stored;
                    // One changed cell is enough for the step to count as a change.
                    result.changed = result.changed || one.changed;
                }
            }
            return result.changed;
        });
    showRefusedCells(result.refused, result.stored, result.droppedRows);
}

void CChannelEditCommands::OnEditInsertChannel()
{
    const std::vector<int> channels = selectedChannels();
    if (channels.empty())
        return;
    // However many channels are selected, one is inserted, at the first of them. With channels 4
    // to 6 selected that is channel 4, which is then selected as grid row 5.
    const int at = channels.front();
    const norvik::Lang lang = currentLang();
    if (changeChannels(steps::kInsert, [&](std::span<std::uint8_t> image) {
            return norvik::InsertChannel(m_pImageDoc->model(), image, at, lang);
        }))
        selectChannels({at}, selectedColumns(), true);
}

void CChannelEditCommands::OnEditDeleteChannels()
{
    const std::vector<int> channels = selectedChannels();
    if (channels.empty())
        return;
    if (changeChannels(steps::kDelete, [&](std::span<std::uint8_t> image) {
            norvik::DeleteChannels(m_pImageDoc->model(), image, channels);
            return std::nullopt;
        }))
        selectChannels({channels.front()}, {}, true);
}

void CChannelEditCommands::moveChannels(int direction)
{
    // Channels, columns and the whole-row state are read before the move, since they describe the
    // selection to be rebuilt after it.
    const std::vector<int> channels = selectedChannels();
    const std::vector<int> cols = selectedColumns();
    const bool whole = m_pView->grid()->WholeRowsSelected();
    const norvik::Lang lang = currentLang();
    if (!changeChannels(
            direction < 0 ? steps::kMoveUp : steps::kMoveDown, [&](std::span<std::uint8_t> image) {
                return norvik::MoveChannels(m_pImageDoc->model(), image, channels, direction, lang);
            }))
        return;
    // The selection goes with the channels.
    std::vector<int> moved;
    // Moving channels 4 and 5 down selects 5 and 6. A refused move has returned above and leaves
    // the selection alone.
    for (int c : channels)
        moved.push_back(c + direction);
    selectChannels(moved, cols, whole);
}

void CChannelEditCommands::OnEditMoveUp()
{
    moveChannels(-1);
}

void CChannelEditCommands::OnEditMoveDown()
{
    moveChannels(+1);
}

void CChannelEditCommands::OnEditClear()
{
    const std::vector<int> channels = selectedChannels();
    // Clearing has no refusal to report, so the operation returns nullopt and changeChannels
    // passes it on as a change.
    changeChannels(steps::kClear, [&](std::span<std::uint8_t> image) {
        norvik::ClearChannels(m_pImageDoc->model(), image, channels);
        return std::nullopt;
    });
}

namespace {

// A sort of a single channel sorts the whole table.
std::vector<int> sortPlaces(std::vector<int> channels)
{
    // An empty selection also means the whole table, channels 0 to kChannelCount - 1. Two or more
    // channels are sorted among themselves.
    if (channels.size() < 2) {
        channels.clear();
        for (int c = 0; c < norvik::kChannelCount; ++c)
            channels.push_back(c);
    }
    return channels;
}

} // namespace

void CChannelEditCommands::OnEditSortByFrequency()
{
    const std::vector<int> channels = sortPlaces(selectedChannels());
    changeChannels(steps::kSortFrequency, [&](std::span<std::uint8_t> image) {
        norvik::SortChannels(m_pImageDoc->model(), image, channels, norvik::SortKey::RxFrequency);
        return std::nullopt;
    });
}

void CChannelEditCommands::OnEditSortByName()
{
    const std::vector<int> channels = sortPlaces(selectedChannels());
    changeChannels(steps::kSortName, [&](std::span<std::uint8_t> image) {
        norvik::SortChannels(m_pImageDoc->model(), image, channels, norvik::SortKey::Name);
        return std::nullopt;
    });
}

void CChannelEditCommands::OnEditFillDown()
{
    const std::vector<int> channels = selectedChannels();
    const std::vector<int> cols = selectedColumns();
    // Fewer than two channels leave no row below to fill.
    if (channels.size() < 2 || !m_pImageDoc)
        return;
    std::vector<norvik::CellRefusal> refused;
    int stored = 0;
    m_pImageDoc->ApplyImageChange(steps::kFillDown, [&](std::span<std::uint8_t> image) {
        bool changed = false;
        // All selected columns are filled within one step. Refusals and stored counts add up
        // across them, so the user gets one message at the end instead of one for each column.
        for (int col : cols) {
            const norvik::CellsResult result =
                norvik::FillDown(m_pImageDoc->model(), image, col, channels, currentLang());
            refused.insert(refused.end(), result.refused.begin(), result.refused.end());
            stored += result.stored;
            changed = changed || result.changed;
        }
        return changed;
    });
    showRefusedCells(refused, stored);
}

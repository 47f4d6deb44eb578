// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table's spreadsheet operations, done on a model's image: insert, delete, move,
// clear, sort, fill down and the paste of tab-separated text. A channel is everything the
// image keeps of it (the 16 record bytes, the 8 name bytes and, where the model has a scan
// bitmap, its bit there), so a channel moves whole and no byte the grid does not show is lost.
// Texts that reach the image (fill, paste) pass the rules of typing into the grid
// (grid/TableEdits.h). Channels are numbered from 0 here; messages name them from 1, as the grid
// does.
#pragma once

#include "grid/ChannelTable.h"
#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {

// A refusal to change anything, with the message to show; nullopt when the operation was done.
using RowRefusal = std::optional<std::string>;

// Channel at moves down one place with all below it; an empty channel takes its place. Refused
// when the last channel is in use (it would fall off the table).
RowRefusal InsertChannel(RadioModel model, std::span<std::uint8_t> image, int at, Lang lang);
// The channels go; those below move up and the end of the table takes empty channels.
void DeleteChannels(RadioModel model, std::span<std::uint8_t> image,
                    const std::vector<int> &channels);
// Each selected channel trades places with the unselected one above (below) the block it is in.
// Refused when a selected channel is already first (last).
RowRefusal MoveChannels(RadioModel model, std::span<std::uint8_t> image,
                        const std::vector<int> &channels, int direction, Lang lang);
// The channels become empty, in place.
void ClearChannels(RadioModel model, std::span<std::uint8_t> image,
                   const std::vector<int> &channels);

enum class SortKey { RxFrequency, Name };
// The selected channels rearranged among their own places by receive frequency or by name;
// equal keys keep their order and empty channels go last.
void SortChannels(RadioModel model, std::span<std::uint8_t> image, std::vector<int> channels,
                  SortKey key);

// A cell the paste or fill did not store.
struct CellRefusal
{
    int row; // grid row: channel + 1
    int col; // grid column of the model
    std::string message;
};

// What a paste or fill did: refused cells (each kept its value) and whether anything changed.
struct CellsResult
{
    std::vector<CellRefusal> refused;
    // Grid rows of pasted channels left out whole because a frequency of theirs was refused;
    // their refused cells are in refused.
    std::vector<int> droppedRows;
    int stored = 0;
    std::string error; // the text could not be pasted at all (nothing was stored)
    bool changed = false;
};

// The grid column's text of the first channel copied into the other channels, through the
// typing rules. A column the model does not have, or the channel number, changes nothing.
CellsResult FillDown(RadioModel model, std::span<std::uint8_t> image, int col,
                     const std::vector<int> &channels, Lang lang);

// Tab-separated text (lines of cells, as spreadsheets and Copy give) pasted with its first cell
// at (row, col) of the grid. A whole channel line of any model's grid (the channel number first,
// then every column of that model, as Copy and the dump give it) pastes whatever col is, its
// number ignored: each column takes the field of the same meaning, a field this model lacks is
// dropped, and a column the line lacks takes a new channel's value when the line is a channel
// in use; the line of an empty channel empties it. A line of any grid's headers, in either
// language, is skipped. Each cell is checked as if typed (texts of either language); refused
// cells keep their values, the others are stored, except that a line carrying a channel (a
// field beyond the frequencies) whose frequency is refused is not pasted at all (droppedRows):
// the channel keeps every cell it had. Cells beyond the
// table's last row or column are refused; a whole line beyond the last row is refused once.
CellsResult PasteText(RadioModel model, std::span<std::uint8_t> image, const std::string &text,
                      int row, int col, Lang lang);

// The fields of one line of tab-separated text (the dump format, a spreadsheet's copy).
std::vector<std::string> SplitTabs(const std::string &line);

// The cells of rows x cols (grid coordinates) as tab-separated text, one line per row, each
// line ended by a newline.
std::string CopyText(const ChannelTable &table, const std::vector<int> &rows,
                     const std::vector<int> &cols);

} // namespace norvik

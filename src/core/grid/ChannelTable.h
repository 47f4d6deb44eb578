// The channel table as the grid shows it: 129 rows by 14 columns of texts (row 0 the headers,
// column 0 the channel numbers), and the conversions between it and the radio image. The
// desktop view keeps its cells equal to such a table; the command-line tool works on it
// directly.
#pragma once

#include "grid/CellTexts.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"

#include <array>
#include <string>

namespace norvik {

class ChannelTable
{
public:
    const std::string &text(int row, int col) const { return m_cells[index(row, col)]; }
    void setText(int row, int col, std::string text) { m_cells[index(row, col)] = std::move(text); }
    bool operator==(const ChannelTable &) const = default;

private:
    static std::size_t index(int row, int col)
    {
        return static_cast<std::size_t>(row) * kGridCols + static_cast<std::size_t>(col);
    }
    std::array<std::string, kGridRows * kGridCols> m_cells;
};

// The type-setting bar's values: the TYPE and Manul Setting list selections (-1 for none)
// and the band limits in whole MHz.
struct TypeBar
{
    int typeIndex = 0;
    int manualIndex = 0;
    BandLimits band{0, 0};
    bool operator==(const TypeBar &) const = default;
};

// Row 0 with the headers written on every initial update, or those of the language switch.
void WriteHeaders(ChannelTable &table, Lang lang, bool afterLanguageSwitch = false);
// Column 0 with the channel numbers "1" to "128".
void WriteChannelNumbers(ChannelTable &table);

// A row is in use when its Rx or Tx Frequency cell is not empty.
bool RowInUse(const ChannelTable &table, int row);

// Columns 1 to 13 of rows 1 to 128 from the image.
void ImageToGrid(const RadioImage &image, ChannelTable &table, Lang lang);
// The whole table an image shows after an initial update: headers, channel numbers, cells.
ChannelTable ImageTable(const RadioImage &image, Lang lang);

TypeBar TypeBarFromImage(const RadioImage &image);
void StoreTypeBar(const TypeBar &bar, RadioImage &image);

// Rebuilds every channel record, name and scan bit from the table's texts (texts of either
// language are recognised), then stores the bar (type, manual bit, 0x811, band limits).
// Bytes the table does not describe keep their values.
void GridToImage(const ChannelTable &table, const TypeBar &bar, RadioImage &image);

} // namespace norvik

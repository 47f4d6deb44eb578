// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table as the grid shows it: 129 rows of texts (row 0 the headers, the channel
// numbers in the model's Channel column) with the columns of a radio model's grid (GridModel.h:
// 14 for norvik, 13 for norvik-nav), and the conversions between it and the radio image. The
// desktop view keeps its cells equal to such a table; the command-line tool works on it directly.
#pragma once

#include "grid/CellTexts.h"
#include "grid/GridModel.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"
#include "image/TypeBar.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace norvik {

class ChannelTable
{
public:
    explicit ChannelTable(const GridModel &model = NorvikGrid())
        : m_model(&model), m_cells(static_cast<std::size_t>(kGridRows * model.cols()))
    {}
    const GridModel &model() const { return *m_model; }
    int cols() const { return m_model->cols(); }
    const std::string &text(int row, int col) const { return m_cells[index(row, col)]; }
    void setText(int row, int col, std::string text) { m_cells[index(row, col)] = std::move(text); }
    // The cell of a field, or an empty text when the model has no column for it.
    const std::string &fieldText(int row, Field field) const;
    // Sets the cell of a field; false (nothing set) when the model has no column for it.
    bool setFieldText(int row, Field field, std::string text);
    bool operator==(const ChannelTable &other) const
    {
        return cols() == other.cols() && m_cells == other.m_cells;
    }

private:
    std::size_t index(int row, int col) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols()) +
               static_cast<std::size_t>(col);
    }
    const GridModel *m_model;
    std::vector<std::string> m_cells;
};

// Row 0 with the headers written on every initial update, or those of the language switch.
void WriteHeaders(ChannelTable &table, Lang lang, bool afterLanguageSwitch = false);
// The Channel column with the channel numbers "1" to "128".
void WriteChannelNumbers(ChannelTable &table);

// A row is in use when its Rx or Tx Frequency cell is not empty.
bool RowInUse(const ChannelTable &table, int row);

// Every column but the channel number, rows 1 to 128, from the image (of the table's model).
void ImageToGrid(std::span<const std::uint8_t> image, ChannelTable &table, Lang lang);
// The whole table an image shows after an initial update: headers, channel numbers, cells.
ChannelTable ImageTable(const GridModel &model, std::span<const std::uint8_t> image, Lang lang);
ChannelTable ImageTable(const RadioImage &image, Lang lang);

// The type bar of the image as (caption, shown value) in lang, as the report names them: the
// radio type (empty when the code names none), the band "400 – 480" and the manual setting.
std::vector<std::pair<std::string, std::string>>
DescribeTypeBar(std::span<const std::uint8_t> image, Lang lang);
// The band entered frequencies must lie in: the type bar's for a model with one (norvik); every
// frequency the radios take (kWholeBand) for a model without a type bar.
BandLimits ImageBand(const GridModel &model, std::span<const std::uint8_t> image);

// Rebuilds every channel record, name and scan bit from the table's texts (texts of either
// language are recognised), then stores the bar (type, manual bit, 0x811, band limits).
// Bytes the table does not describe keep their values.
void GridToImage(const ChannelTable &table, const TypeBar &bar, std::span<std::uint8_t> image);
// The same for a model without a type bar: only the fields of the model's columns, the names and
// (when the model has one) the scan bitmap are written.
void GridToImage(const ChannelTable &table, std::span<std::uint8_t> image);

} // namespace norvik

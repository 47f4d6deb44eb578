// SPDX-License-Identifier: GPL-3.0-or-later
// What one radio model's channel grid is: which field each column shows, and the few ways in
// which the models store the same field differently. Every conversion of the channel table
// (ImageToGrid, GridToImage, the entry rules, the language switch) reads the model from here,
// so a model with another set of columns costs a description, not code.
//
//   norvik  CH Rx Tx RxTone TxTone W/N Scan Power OptSignal PTTID Busy Invert Scram Name
//           byte 12: low nibble Opt Signal, high nibble scrambler; scan bitmap at 0xC50
//   nav     CH Rx Tx RxTone TxTone W/N Scan Power OptSignal PTTID Busy Invert Name
//           byte 12: the whole byte is Opt Signal; no scan bitmap, no type bar
#pragma once

#include "grid/CellTexts.h"

#include <cstdint>
#include <span>
#include <vector>

namespace norvik {

struct GridModel
{
    // The field of each column, column 0 the channel number. A field is named by the column
    // norvik shows it in (GridColumn), so headers, texts and rules are looked up by field.
    std::vector<GridColumn> fields;
    // The bits of record byte 12 that hold Opt Signal; the others hold the scrambler.
    std::uint8_t optSignalMask = 0x0F;
    // Storing the scan flag also sets the channel's bit of the scan bitmap at 0xC50.
    bool scanBitmap = true;
    // The form carries the type-setting bar (type code, manual bit, band limits in the image).
    bool typeBar = false;

    int cols() const { return static_cast<int>(fields.size()); }
    GridColumn field(int col) const { return fields[static_cast<std::size_t>(col)]; }
    // The column that shows field, or -1 when this model has no such column.
    int columnOf(GridColumn field) const;
    bool has(GridColumn f) const { return columnOf(f) >= 0; }
};

const GridModel &NorvikGrid();
const GridModel &NavGrid();

} // namespace norvik

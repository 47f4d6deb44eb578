// SPDX-License-Identifier: GPL-3.0-or-later
// What one radio model's channel grid is: which field each column shows, where its record keeps
// each field, and the few things its channel table stores beside the records. Every conversion of
// the channel table (ImageToGrid, GridToImage, the entry rules, the language switch) reads the
// model from here and the fields from the field table (ChannelFields.h), so a model with another
// set of columns costs a description, not code.
//
//   norvik  CH Rx Tx RxTone TxTone W/N Scan Power OptSignal PTTID Busy Invert Scram Name
//           byte 12: low nibble Opt Signal, high nibble scrambler; scan bitmap at 0xC50
//   nav     CH Rx Tx RxTone TxTone W/N Scan Power OptSignal PTTID Busy Invert Name
//           byte 12: the whole byte is Opt Signal; no scan bitmap, no type bar
#pragma once

#include "grid/ChannelFields.h"

#include <vector>

namespace norvik {

struct GridModel
{
    // The field of each column, column 0 the channel number.
    std::vector<Field> fields;
    // Where the model's record keeps each field.
    RecordLayout record = StandardRecord();
    // Storing a field kept in the scan bitmap (Scan) also sets the channel's bit of the bitmap at
    // 0xC50.
    bool scanBitmap = true;
    // The form carries the type-setting bar (type code, manual bit, band limits in the image).
    bool typeBar = false;

    int cols() const { return static_cast<int>(fields.size()); }
    Field field(int col) const { return fields[static_cast<std::size_t>(col)]; }
    // The column that shows field, or -1 when this model has no such column.
    int columnOf(Field field) const;
    bool has(Field f) const { return columnOf(f) >= 0; }
};

const GridModel &NorvikGrid();
const GridModel &NavGrid();

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// A channel table edited outside the grid (norvik-cli apply, a text editor, a spreadsheet) is
// held to the rules of typing into the grid: every cell whose text differs from what the image
// shows must pass the same checks as the cell's editor (the frequency format, 67-521 MHz, the
// band of the type bar and the steps; the tone list; the column's list texts in either
// language; the name alphabet and length). A cell left as the image shows it, in either
// language, is always accepted, so a table dumped from any file applies back unchanged.
#pragma once

#include "grid/ChannelTable.h"
#include "grid/GridModel.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {

// Checks edited against image and brings accepted texts to the grid's spelling (a frequency
// with 5 decimals, a tone or list text as its list writes it, a name in capitals). Returns one
// message per refused cell, in lang, in channel and column order; empty when all are accepted.
std::vector<std::string> CheckEditedTable(const RadioImage &image, ChannelTable &edited, Lang lang);
// The same for any model's table; band is the band frequencies must lie in (a model without a
// type bar takes kWholeBand).
std::vector<std::string> CheckEditedTable(const GridModel &model,
                                          std::span<const std::uint8_t> image, BandLimits band,
                                          ChannelTable &edited, Lang lang);

// What a cell takes for a text typed or pasted into it: the text in the grid's spelling, or
// the reason it is refused (in lang).
struct CellEntry
{
    std::optional<std::string> text;
    std::string reason;
};
CellEntry CheckCellEntry(Field field, const std::string &text, BandLimits band, Lang lang);
// "channel 3, Rx Frequency: 'abc' " followed by reason.
std::string RefusalText(int row, Field field, const std::string &text, const std::string &reason,
                        Lang lang);
// Rows of edited that come into use (not in use in before) take a new channel's values in the
// cells left empty, as typing a frequency into an empty row gives them.
void GiveNewChannelsDefaults(const ChannelTable &before, ChannelTable &edited, Lang lang);

} // namespace norvik

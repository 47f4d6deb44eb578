// SPDX-License-Identifier: GPL-3.0-or-later
// A fleet's roster: one plan for many radios, each radio with values of its own (unit IDs, a
// channel name). The file is CSV as a spreadsheet writes it: a header line with a "port" column
// and columns named by value keys ("id", "call_id", "ch5.name"), then one row a radio. A cell
// "1001+" starts a counter that goes on down the empty cells below it. Every value is checked
// against the plan's image when the roster is read, so a roster with an error programs no radio.
#pragma once

#include "plan/ValueKeys.h"
#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

struct RosterMessage
{
    int line = 0; // 1-based in the CSV; 0: about the whole file
    int column = 0;
    BiString text;
};

struct RosterValue
{
    std::string key; // the column's header text
    ValueKey value;
    std::string text; // the value as stored (a counter already counted)
    int line = 0;
    int column = 0;
};

struct RosterRow
{
    int line = 0;                    // its line in the roster file
    std::string port;                // as the cell gives it ("sim", "/dev/ttyUSB0", "COM3")
    std::vector<RosterValue> values; // counters already counted ("1001+" -> 1001, 1002, ...)
    std::string unitId() const;      // the text of its "id" value, if it has one, else ""
};

struct Roster
{
    std::vector<std::string> columns;
    std::vector<RosterRow> rows;
};

struct RosterOptions
{
    bool allowDuplicateIds = false;
};

struct RosterResult
{
    bool ok = false;
    Roster roster;
    std::vector<RosterMessage> errors;
};

// Reads a roster (CSV text, a header line with "port" and value keys, then a row a radio) for
// model, checking every row's values against base (the plan's image) as the dialogs would.
RosterResult ReadRoster(std::string_view csv, RadioModel model, std::span<const std::uint8_t> base,
                        const RosterOptions &options = {});

// base with row's values stored (they were checked when the roster was read).
std::vector<std::uint8_t> RowImage(RadioModel model, std::span<const std::uint8_t> base,
                                   const RosterRow &row);

// "roster.csv:4:2: id: ..." (fileName as it is to be shown).
std::string RosterMessageLine(std::string_view fileName, const RosterMessage &message, Lang lang);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tables.h"

#include "Charset.h"
#include "CliTexts.h"

#include "edit/ChannelRows.h"
#include "grid/FrequencyEntry.h"
#include "grid/TableEdits.h"
#include "text/Quoted.h"

#include <algorithm>
#include <sstream>

namespace norvik::cli {

namespace {

// Reads dump's format: a header line, then 128 lines of 14 tab-separated fields, the first
// of which is the channel number.
bool ParseTable(const std::string &text, const std::string &path, ChannelTable &table,
                std::string &error, Lang lang)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int row = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1)
            continue; // the header line
        if (row == kGridRows - 1) {
            if (line.empty())
                continue;
            error = Fill(kTooManyLines.pick(lang), EscapedText(path), std::to_string(lineNo));
            return false;
        }
        const std::vector<std::string> fields = SplitTabs(line);
        ++row;
        const auto cols = static_cast<std::size_t>(table.cols());
        if (fields.size() != cols) {
            error = Fill(kFieldCount.pick(lang), EscapedText(path), std::to_string(lineNo),
                         std::to_string(fields.size()), std::to_string(cols));
            return false;
        }
        if (fields[0] != std::to_string(row)) {
            error = Fill(kLineOrder.pick(lang), EscapedText(path), std::to_string(lineNo),
                         std::to_string(row));
            return false;
        }
        for (int col = 0; col < table.cols(); ++col)
            table.setText(row, col, fields[static_cast<std::size_t>(col)]);
    }
    if (row != kGridRows - 1) {
        error = Fill(kTooFewLines.pick(lang), EscapedText(path), std::to_string(row));
        return false;
    }
    return true;
}

// A row whose two frequencies are empty is an unused channel, as emptying both frequencies in
// the grid makes it: its other cells say nothing and are not checked, and a channel in use is
// cleared by it. Returns the rows of channels in use so cleared; their other cells now hold the
// texts of before, so that the checks pass them.
std::vector<int> UnusedRows(const ChannelTable &before, ChannelTable &edited)
{
    std::vector<int> rows;
    for (int row = 1; row < kGridRows; ++row) {
        if (!RowInUse(before, row) || RowInUse(edited, row))
            continue;
        rows.push_back(row);
        for (int col = 1; col < edited.cols(); ++col)
            edited.setText(row, col, before.text(row, col));
        edited.setFieldText(row, Field::RxFrequency, "");
        edited.setFieldText(row, Field::TxFrequency, "");
    }
    return rows;
}

// The rows become empty: their channels are no longer used.
void ClearRows(ChannelTable &table, const std::vector<int> &rows)
{
    for (int row : rows) {
        for (int col = 1; col < table.cols(); ++col)
            table.setText(row, col, "");
    }
}

} // namespace

std::string TableText(const ChannelTable &table)
{
    std::string out;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < table.cols(); ++col) {
            if (col)
                out += '\t';
            out += table.text(row, col);
        }
        out += '\n';
    }
    return out;
}

void StoreTable(const ChannelTable &table, RadioModel model, std::vector<std::uint8_t> &image)
{
    if (!ModelInfoFor(model).typeBar()) {
        GridToImage(table, image);
        return;
    }
    GridToImage(table, TypeBarFromImage(image), image);
}

AppliedTable ApplyTable(const std::string &bytes, const std::string &path, const std::string &shown,
                        const std::string &encoding, RadioModel model,
                        std::vector<std::uint8_t> &image, Lang lang)
{
    AppliedTable result;
    const GridModel &grid = GridFor(model);
    ChannelTable table = ImageTable(grid, image, lang);
    const ChannelTable before = table;
    std::string text;
    if (!DecodeText(bytes, shown, encoding, text, result.error, lang) ||
        !ParseTable(text, path, table, result.error, lang))
        return result;
    result.read = true;
    const std::vector<int> unused = UnusedRows(before, table);
    // Every changed cell as if typed into the grid; one refusal refuses the table and leaves the
    // image as it was.
    result.refusals = CheckEditedTable(grid, image, ImageBand(model, image), table, lang);
    if (!result.refusals.empty())
        return result;
    ClearRows(table, unused);
    StoreTable(table, model, image);
    return result;
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// The working copy of a document's channel table: every cell text the grid shows (headers and
// channel numbers included), the type-setting bar's values where the model has the bar (TYPE,
// Manul Setting, the band boxes as typed) and the band last read from those boxes. Every rule
// about what an editor's text does to a row lives in CommitCell, so a view only shows what it
// reports. Converting to an image is pure: a copy is made and the given image is left alone.
#pragma once

#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "grid/GridModel.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

// The message of a band box that does not hold a whole number.
inline constexpr BiText kBandNotInteger{"Please enter an integer.", "请输入一个整数。"};

// What an editor's text did to the sheet.
struct CellCommit
{
    bool stored = false;  // the rules were applied (the cells may or may not have changed)
    bool refused = false; // the text was refused: the row keeps what it held
    std::vector<std::string> messages; // to show, in order, each in its own message box
    std::vector<int> changedCols;      // the columns of the row whose text changed
    bool changed() const { return !changedCols.empty(); }
};

class ChannelSheet
{
public:
    explicit ChannelSheet(const GridModel &model = NorvikGrid());

    const GridModel &model() const { return m_table.model(); }
    int cols() const { return m_table.cols(); }
    bool hasTypeBar() const { return model().typeBar; }
    const ChannelTable &table() const { return m_table; }
    const std::string &text(int row, int col) const { return m_table.text(row, col); }
    // A cell set as it is, no rule applied; false when it held the text already or lies
    // outside the sheet.
    bool setText(int row, int col, std::string text);
    // The rows of from (the same model's table) copied over; the rows whose texts changed.
    std::vector<int> copyRows(const ChannelTable &from, const std::vector<int> &rows);

    // --- the type-setting bar (values without effect for a model without the bar) ---
    int typeIndex() const { return m_typeIndex; }
    void setTypeIndex(int index) { m_typeIndex = index; }
    int manualIndex() const { return m_manualIndex; }
    void setManualIndex(int index) { m_manualIndex = index; }
    const std::string &bandLowText() const { return m_bandLowText; }
    const std::string &bandHighText() const { return m_bandHighText; }
    void setBandTexts(std::string low, std::string high);
    // The band as the boxes were last read; what frequency entries are checked against.
    BandLimits lastGoodBand() const { return m_lastGoodBand; }
    // The band an entry must lie in: the bar's last good band, or every frequency the radios
    // take for a model without the bar.
    BandLimits checkBand() const { return hasTypeBar() ? m_lastGoodBand : kWholeBand; }
    // Reads the boxes into the last good band, upper first as the form reads them; a box that
    // does not hold a whole number stops the reading (its limit, and any not yet read, keep
    // their values) and gives the message to show.
    std::optional<std::string> ReadBand(Lang lang);
    // The band ReadBand would leave, without reading.
    BandLimits BandAsRead() const;
    // The bar as storing it gives it now.
    TypeBar StoredBar() const { return {m_typeIndex, m_manualIndex, BandAsRead()}; }
    // A commit reported the band boxes; storing right after stays quiet about them.
    bool bandReported() const { return m_bandReported; }
    void forgetBandReport() { m_bandReported = false; }

    // Stores an editor's text into cell (row, col) with the rules of its field: a frequency is
    // checked (after the band boxes are read: always on Enter, on leaving when something was
    // typed), a new channel gets its defaults and a row that loses its frequencies is emptied;
    // a tone must name an entry of the list; a list or name text is kept only in a row in use.
    // Row 0 and column 0 take nothing.
    CellCommit CommitCell(int row, int col, std::string_view text, EntryEvent how, Lang lang);

    // Every channel cell, and the bar, from image (of the sheet's model). Headers and channel
    // numbers are not touched.
    void FromImage(std::span<const std::uint8_t> image, Lang lang);
    // The image storing the sheet into a copy of image gives: every channel record, name and
    // scan bit from the texts, then the bar (with the band as read) where the model has it.
    std::vector<std::uint8_t> ToImage(std::span<const std::uint8_t> image) const;

    void WriteHeaders(Lang lang, bool afterSwitch);
    void WriteChannelNumbers();
    // The list texts of the flag columns turned into the other language.
    void TranslateCells(Lang from, Lang to);

    bool operator==(const ChannelSheet &) const = default;

private:
    ChannelTable m_table;
    int m_typeIndex = 0;
    int m_manualIndex = 0;
    std::string m_bandLowText = "0";
    std::string m_bandHighText = "0";
    BandLimits m_lastGoodBand{0, 0};
    bool m_bandReported = false;
};

// A band box's text as a whole number: blanks at the ends, an optional sign and decimal digits
// that fit an int; nullopt otherwise.
std::optional<int> ParseBandBox(std::string_view text);

} // namespace norvik

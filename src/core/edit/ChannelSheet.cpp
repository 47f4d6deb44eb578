// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/ChannelSheet.h"

#include "image/RadioImage.h"

#include <algorithm>
#include <charconv>

namespace norvik {

// Keeps a channel grid as editable text between two conversions: FromImage fills the table and bar
// values from an image, and ToImage writes them into a fresh copy. Between the two, CommitCell
// picks the rules by the kind of the column's field and compares the row before and after to
// report what changed. The band boxes stay as typed text; ReadBand turns them into the limits that
// frequency commits are checked against, while BandAsRead works out the same limits without
// changing the sheet, so the const ToImage can use it.
ChannelSheet::ChannelSheet(const GridModel &model) : m_table(model) {}

bool ChannelSheet::setText(int row, int col, std::string text)
{
    // The range tests come first so that the table is not read at a cell outside the sheet.
    if (row < 0 || row >= kGridRows || col < 0 || col >= cols() || m_table.text(row, col) == text)
        return false;
    m_table.setText(row, col, std::move(text));
    return true;
}

std::vector<int> ChannelSheet::copyRows(const ChannelTable &from, const std::vector<int> &rows)
{
    std::vector<int> changed;
    for (int row : rows) {
        if (row < 0 || row >= kGridRows)
            continue;
        bool rowChanged = false;
        // setText stands left of the || so that it runs for every column; the other way round,
        // copying would stop at the row's first changed cell.
        for (int col = 0; col < std::min(cols(), from.cols()); ++col)
            rowChanged = setText(row, col, from.text(row, col)) || rowChanged;
        if (rowChanged)
            changed.push_back(row);
    }
    return changed;
}

void ChannelSheet::setBandTexts(std::string low, std::string high)
{
    m_bandLowText = std::move(low);
    m_bandHighText = std::move(high);
}

std::optional<int> ParseBandBox(std::string_view text)
{
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars stops quietly at the first character that is not a digit and takes a minus sign
    // itself, so this test is what refuses "12a" and "+-5". A lone sign leaves nothing and is
    // refused too.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    value = negative ? -value : value;
    // Checked after the sign is applied, because the int range is lopsided: "-2147483648" passes
    // and "2147483648" does not.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

namespace {

// Reads the boxes into band, upper first; false at the first box that holds no whole number.
bool ReadBandInto(const std::string &low, const std::string &high, BandLimits &band)
{
    const auto upper = ParseBandBox(high);
    if (!upper)
        return false;
    // Stored before the lower box is read, so a failure there keeps the new upper limit: with
    // "480" above and "x" below, high becomes 480 and low stays as it was.
    band.high = *upper;
    const auto lower = ParseBandBox(low);
    if (!lower)
        return false;
    band.low = *lower;
    return true;
}

} // namespace

std::optional<std::string> ChannelSheet::ReadBand(Lang lang)
{
    if (!hasTypeBar() || ReadBandInto(m_bandLowText, m_bandHighText, m_lastGoodBand))
        return std::nullopt;
    return std::string(kBandNotInteger.pick(lang));
}

BandLimits ChannelSheet::BandAsRead() const
{
    BandLimits band = m_lastGoodBand;
    // The result is ignored on purpose: after a bad box, band holds the same partly updated limits
    // that ReadBand would leave.
    ReadBandInto(m_bandLowText, m_bandHighText, band);
    return band;
}

CellCommit ChannelSheet::CommitCell(int row, int col, std::string_view text, EntryEvent how,
                                    Lang lang)
{
    CellCommit result;
    if (row < 1 || row >= kGridRows || col < 1 || col >= cols())
        return result;
    // A commit can change other cells of the row, so the whole row is saved. Column 0 is included
    // to let the column number serve as the index.
    std::vector<std::string> before;
    for (int c = 0; c < cols(); ++c)
        before.push_back(m_table.text(row, c));
    switch (FieldInfoOf(model().field(col)).kind) {
    case FieldKind::Frequency: {
        // Leaving a cell reads the band only for something to check; Enter always reads it.
        m_bandReported = false;
        if (how == EntryEvent::Enter || !text.empty()) {
            // A bad band box does not end the commit; its message goes first and the frequency is
            // still checked, against the limits that checkBand gives after this reading.
            if (auto message = ReadBand(lang)) {
                result.messages.push_back(std::move(*message));
                m_bandReported = true;
            }
        }
        std::vector<std::string> refusals =
            CommitFrequency(m_table, row, col, text, checkBand(), how, lang);
        result.refused = !refusals.empty();
        for (std::string &message : refusals)
            result.messages.push_back(std::move(message));
        break;
    }
    case FieldKind::Tone: {
        // A row without frequencies takes no tone, whatever was typed.
        if (!RowInUse(m_table, row)) {
            CommitText(m_table, row, col, "", how);
            break;
        }
        // A text that names no entry of the list is refused and the cell keeps its value.
        const ToneCheck check = CheckToneEntry(text, lang);
        if (check.refused()) {
            result.refused = true;
            result.messages.push_back(check.message);
            break;
        }
        CommitText(m_table, row, col, check.text, how);
        break;
    }
    default:
        CommitText(m_table, row, col, text, how);
        break;
    }
    // True also when no text changed or when only the band boxes were complained about;
    // changedCols tells whether cells differ.
    result.stored = !result.refused;
    for (int c = 1; c < cols(); ++c) {
        if (m_table.text(row, c) != before[static_cast<std::size_t>(c)])
            result.changedCols.push_back(c);
    }
    return result;
}

void ChannelSheet::FromImage(std::span<const std::uint8_t> image, Lang lang)
{
    ImageToGrid(image, m_table, lang);
    if (!hasTypeBar())
        return;
    const TypeBar bar = TypeBarFromImage(image);
    m_typeIndex = bar.typeIndex;
    m_manualIndex = bar.manualIndex;
    m_lastGoodBand = bar.band;
    m_bandLowText = std::to_string(bar.band.low);
    m_bandHighText = std::to_string(bar.band.high);
}

std::vector<std::uint8_t> ChannelSheet::ToImage(std::span<const std::uint8_t> image) const
{
    // Starting from a copy keeps the bytes that the two store calls do not write.
    std::vector<std::uint8_t> stored(image.begin(), image.end());
    GridToImage(m_table, stored);
    if (hasTypeBar())
        StoreTypeBar(StoredBar(), stored);
    return stored;
}

void ChannelSheet::WriteHeaders(Lang lang, bool afterSwitch)
{
    // The norvik:: prefix is needed: inside the class the bare name finds this member, which hides
    // the free function.
    norvik::WriteHeaders(m_table, lang, afterSwitch);
}

void ChannelSheet::WriteChannelNumbers()
{
    norvik::WriteChannelNumbers(m_table);
}

void ChannelSheet::TranslateCells(Lang from, Lang to)
{
    for (int row = 1; row < kGridRows; ++row) {
        for (int col = 1; col < cols(); ++col) {
            const Field field = model().field(col);
            if (FieldInfoOf(field).kind != FieldKind::List)
                continue;
            // Written straight to the table, since this rewords an existing value and the entry
            // rules of CommitCell are not wanted.
            m_table.setText(row, col, TranslateCellText(field, m_table.text(row, col), from, to));
        }
    }
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/TableEdits.h"

#include "grid/FrequencyEntry.h"
#include "image/ToneTable.h"
#include "text/Quoted.h"

#include <algorithm>

namespace norvik {

namespace {

// Checks the cells of an edited channel table that differ from what a radio image shows, and puts
// accepted ones into the spelling the table stores. CheckEditedTable renders the image in both
// languages, passes each differing cell to CheckCellEntry, then writes back the accepted text or
// collects a refusal message. Once all rows are through, GiveNewChannelsDefaults fills the gaps of
// channels that came into use. The image is only read; the edited table is changed in place, even
// when some cells are refused.
constexpr BiText kCellPrefix{"channel %1, %2: '%3' ", "频道 %1，%2：“%3”"};
constexpr BiText kNotFrequency{"is not a frequency in MHz such as 446.00625",
                               "不是以 MHz 为单位的频率，例如 446.00625"};
constexpr BiText kNotTone{"is not a tone or code of the list", "不是列表中的亚音或数字亚音"};
constexpr BiText kNotListText{"is not one of ", "不是以下之一："};
constexpr BiText kNotName{"is not a name: at most 6 characters of A-Z, 0-9, - and space",
                          "不是有效名称：最多 6 个字符，只能是 A-Z、0-9、- 和空格"};

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

// Digits with at most one decimal point: what the frequency editor lets one type.
bool FrequencyFormat(std::string_view text)
{
    // At least one digit is required, so a lone point is refused, as are signs, spaces and a
    // second point.
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The entries a list column's editor offers, in both languages and both list versions.
std::vector<std::string> ListTexts(int col)
{
    // Collecting both languages lets a cell be accepted whatever language it was written in.
    // English entries come first, and duplicates are dropped.
    std::vector<std::string> texts;
    for (Lang l : {Lang::English, Lang::Chinese}) {
        for (const auto &list : {EditorEntries(col, l), SwitchedEditorEntries(col, l)}) {
            for (const std::string &entry : list) {
                if (std::find(texts.begin(), texts.end(), entry) == texts.end())
                    texts.push_back(entry);
            }
        }
    }
    return texts;
}

std::string Refusal(int row, GridColumn field, const std::string &text, const std::string &reason,
                    Lang lang)
{
    std::string message = kCellPrefix.pick(lang);
    // The cell as the table holds it may be anything: a message quotes it cut and escaped.
    const std::string values[] = {std::to_string(row), Trimmed(kHeaders[field].pick(lang)),
                                  QuotedField(text)};
    // The marks are replaced in order, with the cell's own text last, so a "%1" or "%2" inside
    // that text is never taken for a mark. Each template has to contain all three marks: replace()
    // throws when find() returns npos.
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        message.replace(message.find(mark), mark.size(), values[i]);
    }
    return message + reason;
}

} // namespace

std::vector<std::string> CheckEditedTable(const RadioImage &image, ChannelTable &edited, Lang lang)
{
    return CheckEditedTable(NorvikGrid(), image, TypeBarFromImage(image).band, edited, lang);
}

// Sets either text or reason. An empty text can be a valid result, as for a cleared frequency, so
// callers must test whether text is set and not whether it is empty.
CellEntry CheckCellEntry(GridColumn field, const std::string &text, BandLimits band, Lang lang)
{
    CellEntry entry;
    switch (field) {
    case kColRxFreq:
    case kColTxFreq: {
        if (text.empty()) {
            entry.text = text; // no frequency: the channel (or its transmit side) is not used
            break;
        }
        if (!FrequencyFormat(text)) {
            entry.reason = kNotFrequency.pick(lang);
            break;
        }
        // Checking as Enter makes a value that is both out of range and off step report both
        // faults, joined by "; " into one reason.
        const FrequencyCheck check = CheckFrequencyEntry(text, band, EntryEvent::Enter, lang);
        if (check.refused()) {
            for (const std::string &m : check.messages)
                entry.reason += (entry.reason.empty() ? "" : "; ") + m;
        } else {
            entry.text = check.text;
        }
        break;
    }
    case kColRxTone:
    case kColTxTone:
        // As the tone editor takes it: the list's spelling, case ignored, "67" for 67.0.
        if (const auto tone = TypedToneText(text))
            entry.text = *tone;
        else
            entry.reason = kNotTone.pick(lang);
        break;
    case kColName: {
        std::string name;
        // The length is counted in bytes, and each character is judged after upper-casing: "rpt 1"
        // is stored as "RPT 1". An empty name passes.
        bool ok = text.size() <= kNameEntryLength;
        for (char c : text) {
            name += Upper(c);
            ok = ok && NameCharCode(Upper(c)) != 0xFF;
        }
        if (ok)
            entry.text = name;
        else
            entry.reason = kNotName.pick(lang);
        break;
    }
    default: {
        const std::vector<std::string> texts = ListTexts(field);
        // Two loose matches are allowed, but not combined: letter case may differ when the spaces
        // agree, or outer spaces may differ when the case agrees. The entry from the list is
        // stored, not the text given.
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const std::string &t) {
            return SameIgnoringCase(t, text) || Trimmed(t) == Trimmed(text);
        });
        // An empty text is refused even if the list had a blank entry that matched it.
        if (text.empty() || it == texts.end()) {
            std::string all;
            for (const std::string &t : EditorEntries(field, lang))
                all += (all.empty() ? "" : ", ") + t;
            entry.reason = kNotListText.pick(lang) + all;
        } else {
            entry.text = *it;
        }
        break;
    }
    }
    return entry;
}

std::string RefusalText(int row, GridColumn field, const std::string &text,
                        const std::string &reason, Lang lang)
{
    return Refusal(row, field, text, reason, lang);
}

// Touches only rows that were not in use before and are now. Unlike FillNewChannel it fills just
// the empty cells, so settings given along with the new frequency survive, and an empty name stays
// empty.
void GiveNewChannelsDefaults(const ChannelTable &before, ChannelTable &edited, Lang lang)
{
    const GridModel &model = edited.model();
    for (int row = 1; row < kGridRows; ++row) {
        if (RowInUse(before, row) || !RowInUse(edited, row))
            continue;
        for (int col = 1; col < model.cols(); ++col) {
            const GridColumn field = model.field(col);
            if (field > kColTxFreq && field != kColName && edited.text(row, col).empty())
                edited.setText(row, col, NewChannelText(field, lang));
        }
    }
}

std::vector<std::string> CheckEditedTable(const GridModel &model,
                                          std::span<const std::uint8_t> image, BandLimits band,
                                          ChannelTable &edited, Lang lang)
{
    // Both languages are needed because the edited table may hold texts of either. A cell equal to
    // one of them counts as unedited and skips the checks, so a value already in the image is not
    // refused for breaking the entry rules.
    const ChannelTable shown[] = {ImageTable(model, image, Lang::English),
                                  ImageTable(model, image, Lang::Chinese)};
    std::vector<std::string> refusals;
    for (int row = 1; row < kGridRows; ++row) {
        for (int col = 1; col < model.cols(); ++col) {
            const std::string text = edited.text(row, col);
            if (text == shown[0].text(row, col) || text == shown[1].text(row, col))
                continue;
            const GridColumn field = model.field(col);
            const CellEntry entry = CheckCellEntry(field, text, band, lang);
            // A refused cell keeps its text in the edited table, so the caller has to look at the
            // returned messages before using the table.
            if (entry.text)
                edited.setText(row, col, *entry.text);
            else
                refusals.push_back(Refusal(row, field, text, entry.reason, lang));
        }
    }
    // A channel that comes into use takes a new channel's settings where its cells were left
    // empty, as typing a frequency into an empty row of the grid gives them.
    GiveNewChannelsDefaults(shown[0], edited, lang);
    return refusals;
}

} // namespace norvik

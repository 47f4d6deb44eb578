// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/FrequencyEntry.h"

#include "image/ToneTable.h"
#include "text/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace norvik {

namespace {

// Turns text typed into a channel row into the text the table stores. A frequency goes from text
// to a double, then to a whole count of 10 Hz units; the checks run on that count, and the stored
// text is rebuilt from it. A tone is matched against ToneTexts() and takes the spelling found
// there. Nothing is remembered between calls, and CommitFrequency finishes its check before its
// first write, so it needs no undo when an entry is refused.
constexpr BiText kFormatMessage{"Error Data Format，Please input again",
                                "输入数据错误，请按正确的格式及大小重新输入"};
constexpr BiText kOutOfRangeMessage{"Out Of Range", "超出范围"};
constexpr BiText kStepMessageLeave{
    "Error data Value，Please input according the step value(6.25K/5k/2.5k)",
    "输入数据错误，请按6.25K/5k/2.5k的倍数重新输入"};
constexpr BiText kStepMessageEnter{
    "Error data Value，Please input according the step value(6.25K/5k/2.5k)",
    "输入数据错误，请按6.25K/5k/2.5K的倍数重新输入"};
constexpr BiText kUnknownToneMessage{
    "This is not a tone of the list. Type OFF, a CTCSS tone such as 67.0 or 67, or a DCS code "
    "such as D023N or D023I, or choose one from the list.",
    "列表中没有这个信令。请输入 OFF、CTCSS 亚音（如 67.0 或 67）或 DCS 数字码（如 D023N 或 "
    "D023I），或从列表中选择。"};

} // namespace

// Scales by moving the decimal point over the digits, because multiplying a double by 100000 can
// land just under the whole number and lose a unit. 446.00625 prints as 4.46006250000000e+02:
// mantissa 446006250000000, exponent 2, shift -7, result 44600625. Decimals past the fifth are
// cut, not rounded, so 446.006259 gives 44600625 too.
std::optional<std::int64_t> FrequencyToTenHzExact(double mhz)
{
    if (!std::isfinite(mhz))
        return std::nullopt;
    // 15 significant digits: d.dddddddddddddde±x
    char buf[64];
    // Precision 14 means one digit before the point and 14 after it. A decimal of up to 15
    // significant digits survives the trip through a double at this precision, so the binary error
    // of the typed value is rounded away here.
    const auto res = std::to_chars(buf, buf + sizeof buf, mhz, std::chars_format::scientific, 14);
    if (res.ec != std::errc())
        return std::nullopt;
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = s[0] == '-';
    std::int64_t mantissa = 0;
    std::size_t i = negative ? 1 : 0;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            mantissa = mantissa * 10 + (s[i] - '0');
    }
    int exponent = 0;
    // from_chars takes a minus sign but not a plus, and to_chars writes e+02, so the plus has to
    // be stepped over or the exponent would stay 0.
    std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    // value = mantissa x 10^(exponent - 14); times 10^5 gives mantissa x 10^(exponent - 9).
    int shift = exponent - 9;
    // The wider type leaves room for one more multiplication by ten: v is at most INT64_MAX before
    // each step, so the test after it sees the true product.
    __int128 v = mantissa;
    if (shift >= 0) {
        for (; shift > 0; --shift) {
            v *= 10;
            if (v > INT64_MAX)
                return std::nullopt;
        }
    } else {
        // Stopping at zero keeps a tiny value such as 1e-300 from running through hundreds of idle
        // divisions.
        for (; shift < 0 && v != 0; ++shift)
            v /= 10;
    }
    const auto result = static_cast<std::int64_t>(v);
    return negative ? -result : result;
}

// Keeps the low 32 bits of the count, so 42949.67296 MHz (2^32 units) gives 0, just as a value
// without a count does. A caller that must tell these apart needs FrequencyToTenHzExact, as
// CheckFrequencyEntry does.
std::uint32_t FrequencyToTenHz(double mhz)
{
    const auto exact = FrequencyToTenHzExact(mhz);
    return exact ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(*exact)) : 0u;
}

FrequencyCheck CheckFrequencyEntry(std::string_view entry, BandLimits band, EntryEvent event,
                                   Lang lang)
{
    FrequencyCheck check;
    // An empty entry returns neither text nor message; CommitFrequency reads that combination as a
    // request to clear the cell.
    if (entry.empty())
        return check;
    const double value = ParseLeadingDouble(entry);
    const auto exact = FrequencyToTenHzExact(value);
    // The count is checked whole: a value that only wraps into the range of 32 bits would
    // otherwise pass the check and reach the radio as a different frequency.
    if (!exact || *exact < kLowestTenHz || *exact > kHighestTenHz) {
        check.messages.emplace_back(kFormatMessage.pick(lang));
        return check;
    }
    const auto n = static_cast<std::uint32_t>(*exact);
    // The band limits are in whole MHz and both belong to the band: a high limit of 470 becomes
    // 47000000, and 470.00000 itself still passes.
    const std::uint32_t low = static_cast<std::uint32_t>(band.low) * 100000u;
    const std::uint32_t high = static_cast<std::uint32_t>(band.high) * 100000u;
    if (n < low || n > high) {
        check.messages.emplace_back(kOutOfRangeMessage.pick(lang));
        if (event == EntryEvent::LeaveCell)
            return check;
    }
    // In units of 10 Hz, 625, 500 and 250 are the steps of 6.25, 5 and 2.5 kHz, and fitting one of
    // them is enough. 44600625 leaves 125 when divided by 250 but nothing when divided by 625, so
    // it passes; 44600626 fits none.
    if (n % 625 != 0 && n % 500 != 0 && n % 250 != 0) {
        const BiText &step = event == EntryEvent::Enter ? kStepMessageEnter : kStepMessageLeave;
        check.messages.emplace_back(step.pick(lang));
    }
    // The text comes from the count that passed the checks: rounding the typed value instead
    // would store 446.006259 as 446.00626, off every step.
    if (check.messages.empty()) {
        char text[16];
        // The fraction must be padded to five digits: 44000250 has the remainder 250 and has to
        // read 440.00250, not 440.250.
        std::snprintf(text, sizeof text, "%u.%05u", n / 100000u, n % 100000u);
        check.text = text;
    }
    return check;
}

// Tries the strictest reading first: the whole text as a list entry, then a shortened DCS code,
// then a number. Each path ends in a lookup in ToneTexts(), so apart from OFF for a blank text
// nothing is returned that the list does not hold.
std::optional<std::string> TypedToneText(std::string_view typed)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto trimmed = typed;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    if (trimmed.empty())
        return std::string("OFF");
    auto names = [&](std::string_view text, const std::string &tone) {
        if (tone.size() != text.size())
            return false;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            if (lower(tone[i]) != lower(text[i]))
                return false;
        }
        return true;
    };
    for (const std::string &tone : ToneTexts()) {
        if (names(trimmed, tone))
            return tone;
    }
    // A DCS code typed short: "D23N", "d23i" and "D23" name D023N, D023I and D023N (sent normal
    // unless an I says inverted).
    if (trimmed.size() >= 2 && lower(trimmed.front()) == 'd') {
        // The length test above guarantees at least one character after the D, which back() needs.
        // Removing the polarity letter can still leave nothing, as in "DN", hence the empty test
        // that follows.
        std::string_view digits = trimmed.substr(1);
        char polarity = 'N';
        if (lower(digits.back()) == 'n' || lower(digits.back()) == 'i') {
            polarity = lower(digits.back()) == 'i' ? 'I' : 'N';
            digits.remove_suffix(1);
        }
        if (!digits.empty() && digits.size() <= 3 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos) {
            // Pads to three digits: "d23i" becomes D, 0, 23, I, that is D023I. The form alone
            // proves nothing, so the code must also be found in the list.
            const std::string code =
                "D" + std::string(3 - digits.size(), '0') + std::string(digits) + polarity;
            const auto &tones = ToneTexts();
            if (std::find(tones.begin(), tones.end(), code) != tones.end())
                return code;
        }
    }
    // A CTCSS tone typed as a number: "67", "67.00" and "067" all name 67.0. Only digits and one
    // point count, so "67abc" names nothing.
    const bool numeric = trimmed.find_first_not_of("0123456789.") == std::string_view::npos &&
                         std::count(trimmed.begin(), trimmed.end(), '.') <= 1 &&
                         trimmed.find_first_of("0123456789") != std::string_view::npos;
    if (numeric) {
        const std::string tenths = FormatFixed(ParseLeadingDouble(trimmed), 1);
        for (const std::string &tone : ToneTexts()) {
            // The one-decimal text only proposes a tone; the numeric comparison confirms it. 67.04
            // would also shorten to 67.0, but the tenfold values 670.4 and 670 differ by 0.4, so
            // it is refused rather than rounded to a neighbouring tone.
            if (tone == tenths &&
                std::abs(ParseLeadingDouble(trimmed) * 10 - ParseLeadingDouble(tone) * 10) < 1e-6)
                return tone;
        }
    }
    return std::nullopt;
}

ToneCheck CheckToneEntry(std::string_view typed, Lang lang)
{
    ToneCheck check;
    if (auto tone = TypedToneText(typed))
        check.text = std::move(*tone);
    else
        check.message = kUnknownToneMessage.pick(lang);
    return check;
}

void FillNewChannel(ChannelTable &table, int row, Lang lang, bool emptyName)
{
    const GridModel &model = table.model();
    for (int col = 1; col < model.cols(); ++col) {
        const GridColumn field = model.field(col);
        // Relies on the tone and list fields lying together in the order of GridColumn. A field
        // added between these two bounds is filled as well and needs a value from NewChannelText.
        if (field >= kColRxTone && field <= kColScram)
            table.setText(row, col, NewChannelText(field, lang));
        else if (field == kColName && emptyName)
            table.setText(row, col, "");
    }
}

std::vector<std::string> CommitFrequency(ChannelTable &table, int row, int col,
                                         std::string_view entry, BandLimits band, EntryEvent event,
                                         Lang lang)
{
    FrequencyCheck check = CheckFrequencyEntry(entry, band, event, lang);
    // A refused entry keeps the cell, its tone and the rest of the row as they were.
    if (check.refused())
        return std::move(check.messages);
    const GridModel &model = table.model();
    if (!check.text.empty()) {
        // Freshness has to be settled before anything is written. A row with any of these five
        // fields filled keeps its settings, and only the edited frequency changes.
        bool fresh = true;
        for (GridColumn f : {kColRxFreq, kColTxFreq, kColRxTone, kColTxTone, kColWidth})
            fresh = fresh && table.fieldText(row, f).empty();
        if (fresh) {
            FillNewChannel(table, row, lang, event == EntryEvent::LeaveCell);
            // In a fresh row a receive frequency is copied to transmit, giving a simplex channel.
            // A transmit frequency typed first is not copied the other way.
            if (col == kColRxFreq)
                table.setText(row, kColTxFreq, check.text);
        }
        table.setText(row, col, check.text);
        return {};
    }
    // Clearing a frequency takes the tone of the same side with it; the other side stays.
    table.setText(row, model.columnOf(col == kColRxFreq ? kColRxTone : kColTxTone), "");
    table.setText(row, col, "");
    // The event decides what still holds the row: on leaving the cell a remaining tone is enough,
    // while on Enter only the two frequencies count. When nothing counted is left, the columns
    // from kColWidth on are emptied.
    const int lastCleared = event == EntryEvent::LeaveCell ? kColTxTone : kColTxFreq;
    bool empty = true;
    for (int f = kColRxFreq; f <= lastCleared; ++f)
        empty = empty && table.fieldText(row, static_cast<GridColumn>(f)).empty();
    if (empty) {
        for (int c = 1; c < model.cols(); ++c) {
            if (model.field(c) >= kColWidth)
                table.setText(row, c, "");
        }
    }
    return {};
}

void CommitText(ChannelTable &table, int row, int col, std::string_view text, EntryEvent event)
{
    if (RowInUse(table, row))
        table.setText(row, col, std::string(text));
    else if (event == EntryEvent::LeaveCell)
        table.setText(row, col, "");
}

} // namespace norvik

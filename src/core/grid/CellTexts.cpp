// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/CellTexts.h"

#include "image/SettingsBlock.h"

namespace norvik {

// Supplies the channel table's texts by column and language, and maps cell texts back to list
// entries or codes. The tables are indexed by GridColumn, so their order must follow that enum. A
// language switch uses its own headers and editor lists, while TranslateCellText converts what the
// cells already hold. PreloadEntry then links a cell to its editor list, falling back on the code
// from OptSignalTextCode when the wording differs.
const std::array<BiText, kGridCols> kHeaders = {{
    {"CH", "频道"},
    {"Rx Frequency", "接收频率"},
    {"Tx Frequency", "发射频率"},
    {"Rx Tone", "接收信令"},
    {"Tx Tone", "发射信令"},
    {" W/N ", " 宽/窄"},
    {"Scan", "扫描添加"},
    {"Tx Power", "发射功率"},
    {" Opt Signal", " 可选信令"},
    {"PTTID", "PTTID"},
    {"BusyLock", "繁忙锁定"},
    {"Repeat Invert", "中继信令反相"},
    {"Scram", "扰频"},
    {"Name", "名称"},
}};

// Copies kHeaders while the program starts, so it must stay below it in this file: objects in one
// source file are initialised from top to bottom.
const std::array<BiText, kGridCols> kSwitchHeaders = [] {
    std::array<BiText, kGridCols> h = kHeaders;
    h[kColRxFreq] = {"Receive(MHz)", "接收频率"};
    h[kColTxFreq] = {"Transmit(MHz)", "发射频率"};
    return h;
}();

// One factor per column in GridColumn order. A base width of 100 gives 42 for the channel number
// and 120 for column 11.
const std::array<double, kGridCols> kColumnWidthFactors = {0.42, 1.1, 1.1,  0.85, 0.85, 0.9, 0.85,
                                                           0.8,  1.0, 0.85, 1.0,  1.2,  0.9, 1.0};

namespace {

// Texts the language switch translates, column by column.
struct Translation
{
    // The column is part of the key because one text can have two translations: "关" becomes "OFF"
    // under kColPttId but "Off" under kColScram.
    int column;
    BiText text;
};
// Texts that read the same in both languages, such as kTextBusyTone, need no row, because a text
// not found here is passed through unchanged.
constexpr Translation kTranslations[] = {
    {kColWidth, kTextWide},         {kColWidth, kTextNarrow},      {kColScan, kTextYes},
    {kColScan, kTextNo},            {kColPower, kTextHigh},        {kColPower, kTextLow},
    {kColOptSignal, kTextSignalNone}, {kColPttId, kTextPttOff},    {kColPttId, kTextPttOn},
    {kColBusyLock, kTextBusyClose}, {kColBusyLock, kTextBusyCarrier},
    {kColRepeatInvert, kTextForward}, {kColRepeatInvert, kTextReverse},
    {kColScram, kTextScramOff},
};

} // namespace

// PreloadEntry returns positions in these lists, so the order of the entries matters to whoever
// uses them. Columns without a list give an empty one.
std::vector<std::string> EditorEntries(int column, Lang lang)
{
    switch (column) {
    case kColWidth:
        return PickAll({kTextWide, kTextNarrow}, lang);
    case kColScan:
        return PickAll({kTextYes, kTextNo}, lang);
    case kColPower:
        return PickAll({kTextLow, kTextHigh}, lang);
    case kColOptSignal:
        return PickAll({kTextSignalNone, {"MSK", "MSK"}, {"DTMF", "DTMF"}, {"CCIR", "CCIR"}}, lang);
    case kColPttId:
        return PickAll({kTextPttOff, kTextPttOn}, lang);
    case kColBusyLock:
        return PickAll({kTextBusyClose, kTextBusyCarrier, kTextBusyTone}, lang);
    case kColRepeatInvert:
        return PickAll({kTextForward, kTextReverse}, lang);
    case kColScram:
        return OffThenNumbers(kTextScramOff, 8, lang);
    default:
        return {};
    }
}

std::vector<std::string> SwitchedEditorEntries(int column, Lang lang)
{
    if (column == kColOptSignal)
        return PickAll(
            {kTextSignalNone, {"MDC1200", "MDC1200"}, {"DTMF", "DTMF"}, {"CCIR", "CCIR"}}, lang);
    return EditorEntries(column, lang);
}

// Uses capitals of its own rather than kTextYes and kTextNo, whose English forms are "Yes" and
// "No".
std::vector<std::string> ManualEntries(Lang lang)
{
    return PickAll({{"YES", "是"}, {"NO", "否"}}, lang);
}

// 0 is the result for "MSK", for "MDC1200" and for unknown text alike, so a caller that must tell
// them apart has to look at the text too. "DTMF" and "CCIR" are compared exactly, letter case
// included.
std::uint8_t OptSignalTextCode(std::string_view text)
{
    if (kTextSignalNone.matches(text))
        return 1;
    if (text == "DTMF")
        return 2;
    if (text == "CCIR")
        return 4;
    return 0;
}

int PreloadEntry(int column, std::string_view cellText, const std::vector<std::string> &entries)
{
    int index = FindEntryByPrefix(entries, cellText);
    // Only a text the grid shows for a signal names a code; "MDC1200" and unknown texts do not.
    const bool named = cellText == "MSK" || OptSignalTextCode(cellText) != 0;
    // With the cell "MSK" and the switched list, the prefix search finds nothing. The code is 0,
    // "None" gives 1 and "MDC1200" gives 0, so index 1 is chosen. Without the named test, an
    // unknown text would also have code 0 and select "MDC1200".
    if (index < 0 && column == kColOptSignal && named) {
        const std::uint8_t code = OptSignalTextCode(cellText);
        for (std::size_t i = 0; i < entries.size() && index < 0; ++i) {
            if (OptSignalTextCode(entries[i]) == code)
                index = static_cast<int>(i);
        }
    }
    // No match becomes the first entry, and an empty list gives 0 as well, so the result is a
    // valid index just when entries is not empty.
    return index < 0 ? 0 : index;
}

// "OFF" for the tones and "DTMF" are the same in both languages. The channel number, frequency and
// name columns have no default and give an empty string.
std::string NewChannelText(int column, Lang lang)
{
    switch (column) {
    case kColRxTone:
    case kColTxTone:
        return "OFF";
    case kColWidth:
        return kTextWide.pick(lang);
    case kColScan:
        return kTextYes.pick(lang);
    case kColPower:
        return kTextHigh.pick(lang);
    case kColOptSignal:
        return "DTMF";
    case kColPttId:
        return kTextPttOn.pick(lang);
    case kColBusyLock:
        return kTextBusyClose.pick(lang);
    case kColRepeatInvert:
        return kTextForward.pick(lang);
    case kColScram:
        return kTextScramOff.pick(lang);
    default:
        return {};
    }
}

std::string TranslateCellText(int column, std::string_view text, Lang from, Lang to)
{
    for (const Translation &t : kTranslations) {
        // The whole text must equal the old language's form. Switching from Chinese to English
        // turns "宽" in kColWidth into "Wide", while a cell that already says "Wide" finds no row
        // and stays as it is.
        if (t.column == column && text == t.text.pick(from))
            return t.text.pick(to);
    }
    return std::string(text);
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the channel table shows or offers, in both languages: headers, field texts, the
// values of a new channel, the entries of the in-place editors' lists and the translation of
// cell texts when the language is switched.
#pragma once

#include "text/Language.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

inline constexpr int kGridRows = 129; // header row + 128 channels
inline constexpr int kGridCols = 14;  // channel number + 13 fields

enum GridColumn : int {
    kColChannel = 0,
    kColRxFreq = 1,
    kColTxFreq = 2,
    kColRxTone = 3,
    kColTxTone = 4,
    kColWidth = 5,
    kColScan = 6,
    kColPower = 7,
    kColOptSignal = 8,
    kColPttId = 9,
    kColBusyLock = 10,
    kColRepeatInvert = 11,
    kColScram = 12,
    kColName = 13,
};

// Headers written on every initial update of the view.
extern const std::array<BiText, kGridCols> kHeaders;
// Headers written by the language switch (columns 1 and 2 read differently).
extern const std::array<BiText, kGridCols> kSwitchHeaders;
// Width factors of the columns, multiplying the base width.
extern const std::array<double, kGridCols> kColumnWidthFactors;

// Field texts of a channel in use.
inline constexpr BiText kTextWide{"Wide", "宽"};
inline constexpr BiText kTextNarrow{"Narrow", "窄"};
inline constexpr BiText kTextYes{"Yes", "是"};
inline constexpr BiText kTextNo{"No", "否"};
inline constexpr BiText kTextHigh{"High", "高"};
inline constexpr BiText kTextLow{"Low", "低"};
inline constexpr BiText kTextSignalNone{"None", "无"};
inline constexpr BiText kTextPttOn{"ON", "开"};
inline constexpr BiText kTextPttOff{"OFF", "关"};
inline constexpr BiText kTextBusyClose{"Close", "关闭"};
inline constexpr BiText kTextBusyCarrier{"Carrier", "载波"};
inline constexpr BiText kTextBusyTone{"QT/DQT", "QT/DQT"};
inline constexpr BiText kTextForward{"Forward", "正向"};
inline constexpr BiText kTextReverse{"Reverse", "反向"};
inline constexpr BiText kTextScramOff{"Off", "关"};

// Entries of the editors' lists as the view builds them at start-up, by column (5 to 12).
std::vector<std::string> EditorEntries(int column, Lang lang);
// The same lists as the language switch refills them (Opt Signal then offers "MDC1200").
std::vector<std::string> SwitchedEditorEntries(int column, Lang lang);
// Entries of the Manul Setting list of the type-setting bar.
std::vector<std::string> ManualEntries(Lang lang);

// The code an Opt Signal text stores (None 1, DTMF 2, CCIR 4; MSK and every other text 0).
std::uint8_t OptSignalTextCode(std::string_view text);

// The entry a column's drop-down editor preloads for a cell text: the first entry the text
// begins (letter case ignored); for an Opt Signal text the grid shows, otherwise the first entry
// that stores the same code (after a language switch "MDC1200" stands where "MSK" stood);
// otherwise the first entry.
int PreloadEntry(int column, std::string_view cellText, const std::vector<std::string> &entries);

// The value a column takes when a frequency is entered into an empty row (columns 3 to 12).
std::string NewChannelText(int column, Lang lang);

// The cell text after a language switch: a known text of the old language for that column is
// replaced by the new language's; anything else is returned unchanged.
std::string TranslateCellText(int column, std::string_view text, Lang from, Lang to);

} // namespace norvik

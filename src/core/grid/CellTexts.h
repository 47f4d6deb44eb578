// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the channel table shows or offers, in both languages, read from the field table
// (ChannelFields.h): headers, field texts, the values of a new channel, the entries of the in-place
// editors' lists and the translation of cell texts when the language is switched.
#pragma once

#include "grid/ChannelFields.h"
#include "text/Language.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

inline constexpr int kGridRows = 129; // header row + 128 channels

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

// A field's header in lang, as the initial update writes it or as the language switch does.
std::string HeaderText(Field field, Lang lang, bool afterLanguageSwitch = false);

// Entries of a list field's editor as the view builds them at start-up.
std::vector<std::string> EditorEntries(Field field, Lang lang);
// The same lists as the language switch refills them (Opt Signal then offers "MDC1200").
std::vector<std::string> SwitchedEditorEntries(Field field, Lang lang);

// The entry a field's drop-down editor preloads for a cell text: the first entry the text
// begins (letter case ignored); for a field whose list changes with the language switch, a text
// the grid shows for a value then finds the first entry that stores the same value ("MDC1200"
// stands where "MSK" stood); otherwise the first entry.
int PreloadEntry(Field field, std::string_view cellText, const std::vector<std::string> &entries);

// The value a field takes when a frequency is entered into an empty row; empty for a field
// that takes none.
std::string NewChannelText(Field field, Lang lang);

// The cell text after a language switch: a known text of the old language for that field is
// replaced by the new language's; anything else is returned unchanged.
std::string TranslateCellText(Field field, std::string_view text, Lang from, Lang to);

} // namespace norvik

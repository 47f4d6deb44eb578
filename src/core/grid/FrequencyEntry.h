// SPDX-License-Identifier: GPL-3.0-or-later
// Frequencies as the user types them: exact decimal scaling to 10 Hz units, the entry check
// with its messages, and the rules that store an editor's text into its row (a new channel
// gets default settings, a row that loses its frequencies is emptied).
#pragma once

#include "grid/ChannelTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

// Where an entry is stored from: leaving the cell, or Enter (which also reports an off-step
// value that is out of range, and words one Chinese message slightly differently).
enum class EntryEvent { LeaveCell, Enter };

struct FrequencyCheck
{
    std::string text;                  // what to store; empty when refused or nothing typed
    std::vector<std::string> messages; // to show, in order, each in its own message box
    bool refused() const { return !messages.empty(); }
};

FrequencyCheck CheckFrequencyEntry(std::string_view entry, BandLimits band, EntryEvent event,
                                   Lang lang);

// Stores the frequency editor's text into cell (row, col) of the table, the column of a frequency
// field, with the new-channel and emptying rules of the event. A refused entry leaves the table as
// it was. Returns the messages to show.
std::vector<std::string> CommitFrequency(ChannelTable &table, int row, int col,
                                         std::string_view entry, BandLimits band, EntryEvent event,
                                         Lang lang);

// Stores a list, tone or name editor's text: only a row in use takes a text; in a row not in
// use the cell becomes empty on leaving and stays as it is on Enter.
void CommitText(ChannelTable &table, int row, int col, std::string_view text, EntryEvent event);

// What the tone editor stores for a typed text: the tone list's own spelling of the entry the
// text names (letter case ignored; a CTCSS tone may be typed as a plain number, "67" naming
// 67.0), "OFF" for an empty text, nullopt when the text names no entry. The list's spelling is
// stored because a lower-case "d023n" would otherwise reach the radio as no tone at all.
std::optional<std::string> TypedToneText(std::string_view typed);

struct ToneCheck
{
    std::string text;    // the entry to store; empty when refused
    std::string message; // why the text was refused, in the language asked for; empty if not
    bool refused() const { return !message.empty(); }
};

// The tone editor's text checked for storing: a text that names no entry is refused with a
// message that says what the list holds, and the cell keeps its value.
ToneCheck CheckToneEntry(std::string_view typed, Lang lang);

// Fills every column whose field has a new channel's value (the tones and the lists) with it, and
// empties the name when asked.
void FillNewChannel(ChannelTable &table, int row, Lang lang, bool emptyName);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// A radio model's radio-wide values, one row each: its stable key, its caption in both languages,
// where the image keeps it (bytes, bits, nibbles), its kind and list entries, how its control
// opens on the image and how OK stores the control (exactly as the settings dialogs and the type
// bar do), and the checks a typed value must pass. norvik-cli settings and diff, Compare With,
// Changes Since Last Read, the report's first page and the dialogs' load and store read the
// rows, so that what a value is, is written once.
//
// Each row has two levels:
//  - the control: value() is what the control shows when it opens (a list position, 0/1 for a
//    check box, the time-out's steps, a number; -1 an empty box), storeValue() what its OK stores
//    for a value (-1 as for an empty box); a text box (an ID, an entry's frequency or tone, the
//    band) has text() and storeText() instead;
//  - the text: SettingText() is the value as the dialog shows it, in a language; StoreSetting()
//    takes a text (English or Chinese), checks it as the dialog checks what is typed into its
//    box and stores it, or refuses it with a message in both languages and stores nothing.
#pragma once

#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvik {

enum class SettingKind {
    List,   // a drop-down list: value() is the position of its entry
    Check,  // a check box: value() 1 ticked, 0 not
    Steps,  // the time-out's up-down control: value() 0 (OFF) to 40 steps of 15 seconds
    Number, // a whole number shown as it is (a direct entry's squelch setting)
    Id,     // an ID box: digits and letters
    Frequency,
    Tone,
    Band, // the band limits, "400 – 480"
};

// The control that edits a value: its OK (or, for the type bar, the grid's store) writes it.
// Settings is a model's one settings dialog (norvik-nav's); norvik has the type bar and two.
enum class SettingEditor { TypeBar, OptionalFeatures, SideKey, Settings };

// Bits of the image a value lives in: length bytes from address, mask the bits of the first.
struct SettingBits
{
    std::size_t address = 0;
    std::uint8_t mask = 0xFF;
    std::size_t length = 1;
};

using ConstImage = std::span<const std::uint8_t>;
using Image = std::span<std::uint8_t>;

struct SettingRow
{
    std::string key;                // stable, derived from the caption: "squelch_level"
    BiString caption;               // as the dialog labels it: "Squelch Level"
    std::optional<BiString> report; // the caption on the report's first page, when another
    SettingKind kind = SettingKind::List;
    SettingEditor editor = SettingEditor::OptionalFeatures;
    std::vector<SettingBits> bits;                         // where the image keeps it
    std::function<std::vector<std::string>(Lang)> entries; // List: in position order
    int low = 0, high = 0; // Number: the range a typed value must lie in; Id: high is
                           // the longest text
    // The control (see above).
    std::function<int(ConstImage)> value;
    std::function<void(int, Image)> storeValue;
    std::function<std::string(ConstImage)> text;
    std::function<void(std::string_view, Image)> storeText;
    // A text box's check of a typed text: the text to store (as the box would hold it), or why
    // it is refused.
    std::function<std::pair<std::string, std::optional<BiString>>(std::string_view)> check;

    const BiString &reportCaption() const { return report ? *report : caption; }
};

// A byte the dialog's OK writes though no control shows it (0x817 = 4 and 0x818 = 0).
struct FixedByte
{
    SettingEditor editor;
    std::size_t address;
    std::uint8_t value;
};

struct SettingsTable
{
    std::vector<SettingRow> rows; // in the order settings, diff and the report show them
    std::vector<FixedByte> fixedBytes;

    const SettingRow *find(std::string_view key) const;
    // The row of key; the program's own tables have every key they ask for.
    const SettingRow &row(std::string_view key) const;
};

// Rows for a value in a byte of its own, from which a model's table is made: a list whose
// position is the byte (a byte outside the list opens as an empty box and is kept), and a check
// box ticked when a bit of mask is set.
SettingRow ListByteRow(std::string key, BiString caption, SettingEditor editor, std::size_t address,
                       std::function<std::vector<std::string>(Lang)> entries);
SettingRow CheckBitRow(std::string key, BiString caption, SettingEditor editor, std::size_t address,
                       std::uint8_t mask);

const SettingsTable &NorvikSettings();
const SettingsTable &NavSettings();

// The value as the dialog shows it in lang: the entry, "On"/"Off", "OFF" or seconds, the text
// of a box; empty for an empty box.
std::string SettingText(const SettingRow &row, ConstImage image, Lang lang);
// Every text the row's control can show, in lang (a list's entries, the time-out's steps,
// a number's range; for a text box a few typical values), each of which StoreSetting takes.
std::vector<std::string> SettingTexts(const SettingRow &row, Lang lang);
// Checks text (either language) as the dialog checks what is typed into its box, and stores it
// as the dialog's OK stores its control; nothing is stored when it is refused. Only the row's own
// bits change (an OK may write a byte whole for the values that follow). An empty text keeps a
// list's value, as an empty box does.
std::optional<BiString> StoreSetting(const SettingRow &row, std::string_view text, Image image);

// Every row as (caption, shown value) in lang; forReport: with the report's captions.
std::vector<std::pair<std::string, std::string>>
DescribeTable(const SettingsTable &table, ConstImage image, Lang lang, bool forReport = false);

// What an editor's OK stores: every row it edits from the controls' values (value(), text()) in
// row order, then its fixed bytes.
void StoreEditorRows(const SettingsTable &table, SettingEditor editor,
                     const std::function<int(const SettingRow &)> &valueOf,
                     const std::function<std::string(const SettingRow &)> &textOf, Image image);

// After an editor wrote image over before, the bits of every row that another editor owns are
// put back as before had them: an OK changes nothing it does not show (Optional Features
// rewrites byte 0x812 whole, whose bit 7 is the type bar's Manul Setting).
void KeepOtherEditorsBits(const SettingsTable &table, SettingEditor editor, ConstImage before,
                          Image image);

// A key derived from an English caption: lower case, each run of other characters than letters
// and digits one '_', a digit after a letter set apart ("Side Key1 Short Press" gives
// "side_key_1_short_press").
std::string KeyFromCaption(std::string_view caption);

// "%1: "%2" is not one of its choices. Choose one from the list: %3." for a list's caption,
// the typed text and its entries ("1 to 128" for a run of numbers).
BiString NotAChoice(const BiString &caption, std::string_view typed,
                    const std::function<std::vector<std::string>(Lang)> &entries);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a channel, one row each: its kind, the headers the grid gives its column (both
// languages, as the initial update and as the language switch writes them), the texts of a list
// field and the record values they stand for, the entries of its editor, the text a new channel
// takes, where a record keeps it (through the model's record layout), its column among our own
// CSV columns, its key in a text plan and the editor that edits it. The conversions of the channel
// table (ImageToGrid, GridToImage, the entry rules, the language switch, CSV, the grid's editors)
// read a field's row instead of switching on it.
//
// Field is a scoped enum: a field is never a column number. The column that shows a field is
// found through the model's grid (GridModel::columnOf); a model need not have every field.
//
// A further field is a value of Field and a row in ChannelFields.cpp (its kind says how it is
// shown, stored, checked and edited), and a column in the grids and a place in the record layouts
// of the models that have it.
#pragma once

#include "text/Language.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

enum class Field : int {
    Channel,
    RxFrequency,
    TxFrequency,
    RxTone,
    TxTone,
    Width,
    Scan,
    Power,
    OptSignal,
    PttId,
    BusyLock,
    RepeatInvert,
    Scram,
    Name,
};
inline constexpr int kFieldCount = 14;

enum class FieldKind {
    Number,    // the channel number (the row's, never stored)
    Frequency, // 8 BCD digits of 10 Hz at the place's offset; the grid's "%3.5f" text
    Tone,      // 2 bytes at the place's offset (ToneTable.h)
    List,      // bits of one record byte, shown as the text of a list entry
    Name,      // the channel's name bytes (ChannelRecord.h), not in the record
};

// A list field's text and the value of its bits that it stands for.
struct FieldValue
{
    unsigned value;
    BiText text;
};

struct FieldInfo
{
    Field field = Field::Channel;
    // Its key in a text plan: lower case, words joined by '_' ("rx_frequency").
    const char *key = "";
    FieldKind kind = FieldKind::Number;
    BiText header{"", ""};         // the column's header on every initial update
    BiText switchedHeader{"", ""}; // as the language switch writes it
    double widthFactor = 1.0;      // the column's width, a share of the base width

    // --- a list field ---
    // What the record's values show, for a channel in use.
    std::vector<FieldValue> values;
    // A value no entry names: true, a value above the list shows as its highest entry; false,
    // it shows as an empty cell (and an empty cell of a channel in use keeps it).
    bool aboveShowsHighest = false;
    // What a text that names no value stores.
    unsigned otherText = 0;
    // The text's leading number is the value stored ("3" stores 3; a text without one, 0).
    bool leadingNumber = false;
    // The editor's entries as the view builds them, and as the language switch refills them
    // (empty: the same).
    std::vector<BiText> entries;
    std::vector<BiText> switchedEntries;

    // The text the cell takes when a frequency is entered into an empty row; none: the cell is
    // left as it is (a frequency, the name).
    std::optional<BiText> newChannel;
    // The text of a channel a CSV import brings into use where the file says nothing; none: the
    // new channel's. A repeater list says nothing of signalling: no ID burst on every
    // transmission.
    std::optional<BiText> imported;
    // Our own CSV column that holds the field's English text; null: none.
    const char *csvColumn = nullptr;
    // A value without a name goes into that column as its number, so that it comes back.
    bool codeByNumber = false;

    // --- the grid's editor ---
    // Its name and control id (the Enter keys tell the focused editor by it). Fields of one kind
    // other than List share one editor (both frequencies one text box, both tones one list).
    const char *editorName = "";
    int controlId = 0;
    bool typingOpens = true;       // a key typed over the cell opens the editor
    bool scrollCloses = true;      // scrolling the grid closes the open editor, unstored
    bool switchKeepsChoice = true; // the language switch keeps the list's choice
    bool enterActsAsTab = false;   // Enter moves on as Tab does (in the grid and the box)
    // A frequency's tone: emptied with it.
    std::optional<Field> tone;
    // The value is also kept in the scan bitmap, one bit a channel (where the model has one).
    bool inScanBitmap = false;
};

// Every field's row, in the order of Field.
std::span<const FieldInfo> AllFields();
const FieldInfo &FieldInfoOf(Field field);
// The field of a key ("rx_frequency"), if any.
std::optional<Field> FieldFromKey(std::string_view key);

// Where a record keeps a field: the byte at offset of the channel's 16 bytes and, for a list
// field, the bits of mask (the value is the bits shifted down). A frequency's 4 bytes and a tone's
// 2 start at offset; mask is 0 for a field a record does not keep (the number, the name).
struct FieldPlace
{
    std::uint8_t offset = 0;
    std::uint8_t mask = 0;
};

// A model's record: the place of every field. The channel record of ChannelRecord.h is the
// standard one; a model that keeps a field elsewhere, or in more bits, changes its place.
struct RecordLayout
{
    std::array<FieldPlace, kFieldCount> places{};

    const FieldPlace &place(Field field) const { return places[static_cast<std::size_t>(field)]; }
    // The same layout with field at place.
    RecordLayout with(Field field, FieldPlace place) const;
};

// The record of ChannelRecord.h: Opt Signal the low nibble and the scrambler the high nibble of
// byte 12, the flags in byte 13, PTT ID bit 0 of byte 14.
const RecordLayout &StandardRecord();

// The value of a list field's bits in a record, and the bits stored (the others kept).
unsigned ListValue(const FieldPlace &place, const std::uint8_t *record);
void StoreListValue(const FieldPlace &place, unsigned long long value, std::uint8_t *record);

// The largest value a list field's bits hold.
unsigned LargestListValue(const FieldPlace &place);

// The text a list field's value shows (a channel in use); empty for a value no entry names.
std::string ListText(const FieldInfo &info, unsigned value, Lang lang);
// The value a text names (either language, exact), if any.
std::optional<unsigned> NamedValue(const FieldInfo &info, std::string_view text);
// What storing text gives (a named value, the leading number, or otherText).
unsigned long long ValueOfText(const FieldInfo &info, std::string_view text);

} // namespace norvik

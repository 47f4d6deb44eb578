// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/ChannelFields.h"

#include "grid/CellTexts.h"
#include "image/ChannelRecord.h"
#include "text/Numbers.h"

#include <algorithm>

namespace norvik {

namespace {

// Holds the table that describes each channel field and the layout that says where its bits lie in
// a channel record. The two are joined by the Field value, which indexes both. To show a list
// field, ListValue takes its number out of the record and ListText turns that into a text; to
// store one, ValueOfText turns the text into a number and StoreListValue puts it in without
// touching the neighbouring bits. Both tables are built at first use and then only read.
constexpr BiText kOff{"OFF", "OFF"};
constexpr BiText kDtmf{"DTMF", "DTMF"};

// Each row goes to the index of its field, so the order of the calls does not matter, but a field
// without a call would keep an empty row. Within a row the designated initializers must follow the
// order in which FieldInfo declares its members, or the code does not compile.
std::array<FieldInfo, kFieldCount> MakeFields()
{
    std::array<FieldInfo, kFieldCount> rows;
    auto row = [&rows](FieldInfo info) { rows[static_cast<std::size_t>(info.field)] = info; };

    row({.field = Field::Channel,
         .key = "channel",
         .kind = FieldKind::Number,
         .header = {"CH", "频道"},
         .switchedHeader = {"CH", "频道"},
         .widthFactor = 0.42});
    // Both frequency rows share one editor name and control ID; they differ in the tone field each
    // is tied to.
    row({.field = Field::RxFrequency,
         .key = "rx_frequency",
         .kind = FieldKind::Frequency,
         .header = {"Rx Frequency", "接收频率"},
         .switchedHeader = {"Receive(MHz)", "接收频率"},
         .widthFactor = 1.1,
         .editorName = "frequencyEditor",
         .controlId = 61446,
         .tone = Field::RxTone});
    row({.field = Field::TxFrequency,
         .key = "tx_frequency",
         .kind = FieldKind::Frequency,
         .header = {"Tx Frequency", "发射频率"},
         .switchedHeader = {"Transmit(MHz)", "发射频率"},
         .widthFactor = 1.1,
         .editorName = "frequencyEditor",
         .controlId = 61446,
         .tone = Field::TxTone});
    row({.field = Field::RxTone,
         .key = "rx_tone",
         .kind = FieldKind::Tone,
         .header = {"Rx Tone", "接收信令"},
         .switchedHeader = {"Rx Tone", "接收信令"},
         .widthFactor = 0.85,
         .newChannel = kOff,
         .editorName = "toneEditor",
         .controlId = 1000});
    row({.field = Field::TxTone,
         .key = "tx_tone",
         .kind = FieldKind::Tone,
         .header = {"Tx Tone", "发射信令"},
         .switchedHeader = {"Tx Tone", "发射信令"},
         .widthFactor = 0.85,
         .newChannel = kOff,
         .editorName = "toneEditor",
         .controlId = 1000});
    // The values say what is stored, the entries in what order the list offers them. The number
    // comes from the text and not from the position: "Wide" is entry 0 and stores 1.
    row({.field = Field::Width,
         .key = "width",
         .kind = FieldKind::List,
         .header = {" W/N ", " 宽/窄"},
         .switchedHeader = {" W/N ", " 宽/窄"},
         .widthFactor = 0.9,
         .values = {{1, kTextWide}, {0, kTextNarrow}},
         .entries = {kTextWide, kTextNarrow},
         .newChannel = kTextWide,
         .editorName = "widthEditor",
         .controlId = 61452});
    row({.field = Field::Scan,
         .key = "scan",
         .kind = FieldKind::List,
         .header = {"Scan", "扫描添加"},
         .switchedHeader = {"Scan", "扫描添加"},
         .widthFactor = 0.85,
         .values = {{1, kTextYes}, {0, kTextNo}},
         .entries = {kTextYes, kTextNo},
         .newChannel = kTextYes,
         .editorName = "scanEditor",
         .controlId = 61450,
         .enterActsAsTab = true,
         .inScanBitmap = true});
    // Here the list runs the other way round from the values, with "Low" first, so a position in
    // one must not be used in the other.
    row({.field = Field::Power,
         .key = "tx_power",
         .kind = FieldKind::List,
         .header = {"Tx Power", "发射功率"},
         .switchedHeader = {"Tx Power", "发射功率"},
         .widthFactor = 0.8,
         .values = {{1, kTextHigh}, {0, kTextLow}},
         .entries = {kTextLow, kTextHigh},
         .newChannel = kTextHigh,
         .editorName = "powerEditor",
         .controlId = 61449});
    // After a language switch the list offers "MDC1200" where "MSK" stood; it stores MSK's 0.
    row({.field = Field::OptSignal,
         .key = "opt_signal",
         .kind = FieldKind::List,
         .header = {" Opt Signal", " 可选信令"},
         .switchedHeader = {" Opt Signal", " 可选信令"},
         .widthFactor = 1.0,
         .values = {{0, {"MSK", "MSK"}}, {1, kTextSignalNone}, {2, kDtmf}, {4, {"CCIR", "CCIR"}}},
         .otherText = 0,
         .entries = {kTextSignalNone, {"MSK", "MSK"}, kDtmf, {"CCIR", "CCIR"}},
         .switchedEntries = {kTextSignalNone, {"MDC1200", "MDC1200"}, kDtmf, {"CCIR", "CCIR"}},
         .newChannel = kDtmf,
         .imported = kTextSignalNone,
         .csvColumn = "OptSignal",
         .codeByNumber = true,
         .editorName = "optSignalEditor",
         .controlId = 61448});
    // The text for a new channel and the imported one differ on purpose of the table: ON for the
    // first, OFF for the second.
    row({.field = Field::PttId,
         .key = "pttid",
         .kind = FieldKind::List,
         .header = {"PTTID", "PTTID"},
         .switchedHeader = {"PTTID", "PTTID"},
         .widthFactor = 0.85,
         .values = {{1, kTextPttOn}, {0, kTextPttOff}},
         .entries = {kTextPttOff, kTextPttOn},
         .newChannel = kTextPttOn,
         .imported = kTextPttOff,
         .csvColumn = "PttId",
         .editorName = "pttIdEditor",
         .controlId = 61451});
    // Bits 1-2: 0 off, 1 on carrier, 2 or 3 on tone or code; any other text stores 2.
    row({.field = Field::BusyLock,
         .key = "busy_lock",
         .kind = FieldKind::List,
         .header = {"BusyLock", "繁忙锁定"},
         .switchedHeader = {"BusyLock", "繁忙锁定"},
         .widthFactor = 1.0,
         .values = {{0, kTextBusyClose}, {1, kTextBusyCarrier}, {2, kTextBusyTone}},
         .aboveShowsHighest = true,
         .otherText = 2,
         .entries = {kTextBusyClose, kTextBusyCarrier, kTextBusyTone},
         .newChannel = kTextBusyClose,
         .csvColumn = "BusyLock",
         .editorName = "busyLockEditor",
         .controlId = 61453});
    row({.field = Field::RepeatInvert,
         .key = "repeat_invert",
         .kind = FieldKind::List,
         .header = {"Repeat Invert", "中继信令反相"},
         .switchedHeader = {"Repeat Invert", "中继信令反相"},
         .widthFactor = 1.2,
         .values = {{1, kTextForward}, {0, kTextReverse}},
         .entries = {kTextForward, kTextReverse},
         .newChannel = kTextForward,
         .csvColumn = "RepeatInvert",
         .editorName = "repeatInvertEditor",
         .controlId = 1120,
         .scrollCloses = false,
         .switchKeepsChoice = false});
    // Off or scrambler 1 to 8; 9 to 15 show as 8. The text's number is stored ("Off" 0).
    row({.field = Field::Scram,
         .key = "scram",
         .kind = FieldKind::List,
         .header = {"Scram", "扰频"},
         .switchedHeader = {"Scram", "扰频"},
         .widthFactor = 0.9,
         .values = {{0, kTextScramOff},
                    {1, {"1", "1"}},
                    {2, {"2", "2"}},
                    {3, {"3", "3"}},
                    {4, {"4", "4"}},
                    {5, {"5", "5"}},
                    {6, {"6", "6"}},
                    {7, {"7", "7"}},
                    {8, {"8", "8"}}},
         .aboveShowsHighest = true,
         .leadingNumber = true,
         .entries = {kTextScramOff,
                     {"1", "1"},
                     {"2", "2"},
                     {"3", "3"},
                     {"4", "4"},
                     {"5", "5"},
                     {"6", "6"},
                     {"7", "7"},
                     {"8", "8"}},
         .newChannel = kTextScramOff,
         .csvColumn = "Scrambler",
         .editorName = "scramEditor",
         .controlId = 1121,
         .typingOpens = false,
         .scrollCloses = false,
         .switchKeepsChoice = false});
    // A name has no values or entries, and StandardRecord gives it no place.
    row({.field = Field::Name,
         .key = "name",
         .kind = FieldKind::Name,
         .header = {"Name", "名称"},
         .switchedHeader = {"Name", "名称"},
         .widthFactor = 1.0,
         .editorName = "nameEditor",
         .controlId = 61454,
         .scrollCloses = false});
    return rows;
}

// The mask 0xF0 gives 4 and 0x01 gives 0. The test for an empty mask gives 0 for it as well;
// without that test the loop would find no bit to stop at.
int LowestBit(std::uint8_t mask)
{
    int shift = 0;
    while (mask && !(mask & (1u << shift)))
        ++shift;
    return shift;
}

} // namespace

// The table is made at the first call and lasts until the program ends, so spans and references to
// its rows may be kept.
std::span<const FieldInfo> AllFields()
{
    static const std::array<FieldInfo, kFieldCount> kRows = MakeFields();
    return kRows;
}

// The index is not checked, so field must be a real field and not a count or a cast number.
const FieldInfo &FieldInfoOf(Field field)
{
    return AllFields()[static_cast<std::size_t>(field)];
}

// The comparison is exact, letter case included, so "Scan" does not find "scan".
std::optional<Field> FieldFromKey(std::string_view key)
{
    for (const FieldInfo &info : AllFields()) {
        if (key == info.key)
            return info.field;
    }
    return std::nullopt;
}

// Works on a copy, so a layout can be derived from StandardRecord() while the shared one stays as
// it is. Calls can be chained to move several fields.
RecordLayout RecordLayout::with(Field field, FieldPlace place) const
{
    RecordLayout layout = *this;
    layout.places[static_cast<std::size_t>(field)] = place;
    return layout;
}

// Fields not put here, the channel number and the name, keep the default place. Several fields
// share the byte at kOffFlags, so their masks must not overlap.
const RecordLayout &StandardRecord()
{
    static const RecordLayout layout = [] {
        RecordLayout l;
        auto put = [&l](Field f, std::size_t offset, std::uint8_t mask) {
            // The offset is narrowed to one byte, so a place beyond 255 cannot be expressed.
            l.places[static_cast<std::size_t>(f)] = {static_cast<std::uint8_t>(offset), mask};
        };
        put(Field::RxFrequency, kOffRxFreq, 0xFF);
        put(Field::TxFrequency, kOffTxFreq, 0xFF);
        put(Field::RxTone, kOffRxTone, 0xFF);
        put(Field::TxTone, kOffTxTone, 0xFF);
        put(Field::Width, kOffFlags, kFlagWide);
        put(Field::Scan, kOffFlags, kFlagScan);
        put(Field::Power, kOffFlags, kFlagHighPower);
        // Shares its byte with Scram, which has the upper four bits: 0x32 means Opt Signal 2
        // (DTMF) and scrambler 3.
        put(Field::OptSignal, kOffOptSignalScram, 0x0F);
        put(Field::PttId, kOffPttId, 0x01);
        put(Field::BusyLock, kOffFlags, kFlagBusyMask);
        put(Field::RepeatInvert, kOffFlags, kFlagForward);
        put(Field::Scram, kOffOptSignalScram, 0xF0);
        return l;
    }();
    return layout;
}

// With mask 0xF0 a byte of 0x32 becomes 0x30 and, moved down four bits, 3. The record must reach
// at least to place.offset; nothing here checks it.
unsigned ListValue(const FieldPlace &place, const std::uint8_t *record)
{
    return static_cast<unsigned>((record[place.offset] & place.mask) >> LowestBit(place.mask));
}

void StoreListValue(const FieldPlace &place, unsigned long long value, std::uint8_t *record)
{
    // Bits that do not fit the mask are dropped, not refused: 17 for mask 0xF0 becomes 0x110, then
    // 0x10, and reads back as 1. LargestListValue gives the limit to test against beforehand.
    const auto bits = static_cast<std::uint8_t>((value << LowestBit(place.mask)) & place.mask);
    // Clears only this field's bits before setting them: storing scrambler 5 in 0x32 keeps the
    // 0x02 and gives 0x52.
    record[place.offset] = static_cast<std::uint8_t>((record[place.offset] & ~place.mask) | bits);
}

// The mask moved down to bit 0 is the largest number it can hold, 15 for 0xF0 and 1 for 0x01,
// provided its bits are adjacent. It may lie above the highest value that has a text.
unsigned LargestListValue(const FieldPlace &place)
{
    return static_cast<unsigned>(place.mask >> LowestBit(place.mask));
}

// An exact value wins. Failing that, a field with aboveShowsHighest shows its highest text, so
// scrambler 12 reads "8" and busy lock 3 reads "QT/DQT". Otherwise the text is empty, as for Opt
// Signal 3, which lies in a gap between its values.
std::string ListText(const FieldInfo &info, unsigned value, Lang lang)
{
    const FieldValue *highest = nullptr;
    for (const FieldValue &v : info.values) {
        if (v.value == value)
            return v.text.pick(lang);
        // The highest is found by comparing numbers, since the rows do not all list their values
        // in rising order.
        if (!highest || v.value > highest->value)
            highest = &v;
    }
    if (info.aboveShowsHighest && highest && value > highest->value)
        return highest->text.pick(lang);
    return {};
}

// Looks through the values and not the entries, so a text that is only offered in a list, such as
// "MDC1200", names nothing.
std::optional<unsigned> NamedValue(const FieldInfo &info, std::string_view text)
{
    for (const FieldValue &v : info.values) {
        if (v.text.matches(text))
            return v.value;
    }
    return std::nullopt;
}

unsigned long long ValueOfText(const FieldInfo &info, std::string_view text)
{
    // The number is passed on without a limit, so "12" gives 12 although the list ends at 8. A
    // negative number would turn into a very large one in the cast.
    if (info.leadingNumber)
        return static_cast<unsigned long long>(ParseLeadingInt(text));
    // "MDC1200" names no value and so gives Opt Signal's otherText, 0; an unknown busy lock text
    // gives 2 in the same way. A caller that must tell known texts from unknown ones has to ask
    // NamedValue instead.
    return NamedValue(info, text).value_or(info.otherText);
}

} // namespace norvik

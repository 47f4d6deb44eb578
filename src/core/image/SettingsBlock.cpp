// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/SettingsBlock.h"

#include "text/Numbers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace norvik {

namespace {

// Both ends are included, so 1 to 7 gives seven entries; a first above last gives an empty list.
std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> entries;
    for (int n = first; n <= last; ++n)
        entries.push_back(std::to_string(n));
    return entries;
}

constexpr BiText kOff{"Off", "关"};
constexpr BiText kOn{"On", "开"};

// Plain ASCII arithmetic that ignores the locale: bytes of 0x80 and above come back unchanged, so
// the parts of a UTF-8 character are never altered.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Takes an unsigned char so that a raw image byte such as 0xFF compares as 255 and fails the test,
// instead of turning negative.
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsUpper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLower(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

// The list position for a stored value, or -1 when the list has no such position.
int PositionOrNone(int position, OptionList list)
{
    // The list is built just to be counted. English serves for every language because the language
    // changes an entry's text, not the number of entries.
    const int count = static_cast<int>(OptionListEntries(list, Lang::English).size());
    return position >= 0 && position < count ? position : -1;
}

// The gate EncodeOptionalFeatures puts before most list values: a position that fails it leaves
// the stored bits as they are.
bool IsPosition(int position, OptionList list)
{
    return PositionOrNone(position, list) >= 0;
}

// Splits UTF-8 text into characters without trusting it: a stray or cut byte is one character.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        // The lead byte announces the length: 0xC0-0xDF two bytes, 0xE0-0xEF three, 0xF0-0xF7
        // four. ASCII, stray continuation bytes and 0xF8-0xFF keep length 1.
        if (lead >= 0xF0 && lead <= 0xF7)
            len = 4;
        else if (lead >= 0xE0)
            len = lead <= 0xEF ? 3 : 1;
        else if (lead >= 0xC0)
            len = 2;
        for (std::size_t k = 1; k < len; ++k) {
            // Continuation bytes have the form 10xxxxxx. The character ends before the first byte
            // that lacks it, or at the end of the text: E5 85 41 gives a two-byte character and
            // then "A".
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = k;
                break;
            }
        }
        chars.push_back(text.substr(i, len));
        // len is at least 1 here, since the inner loop cuts it to k and k starts at 1, so the loop
        // always moves forward and ends.
        i += len;
    }
    return chars;
}

} // namespace

// The order of the entries is part of the data format: positions are what OptionalFeatures holds
// and what the encoder turns into bytes. Moving or inserting an entry changes the meaning of
// stored images unless the decoder and encoder change with it.
std::vector<std::string> OptionListEntries(OptionList list, Lang lang)
{
    switch (list) {
    case OptionList::Squelch: {
        // Two digits, so that the sorted box keeps the positions in order.
        std::vector<std::string> entries;
        for (int n = 0; n <= 10; ++n)
            entries.push_back((n < 10 ? "0" : "") + std::to_string(n));
        return entries;
    }
    case OptionList::Language:
        return PickAll({{"English", "英文"}, {"Chinese", "中文"}, kOff}, lang);
    // On comes first here, unlike the Off/On lists below, so position 0 means on. The decoder and
    // encoder turn the bit round to match.
    case OptionList::VoxSwitch:
        return PickAll({kOn, kOff}, lang);
    case OptionList::VoxGain:
        return OffThenNumbers(kOff, 9, lang);
    // Position 0 is channel 1, so the stored channel number is the position plus one.
    case OptionList::PriorityChannel:
        return Numbers(1, kChannelCount);
    case OptionList::Roger:
    case OptionList::Compander:
    case OptionList::PreDeEmphasis:
        return PickAll({kOff, kOn}, lang);
    case OptionList::OptSignal:
        return PickAll({{"MSK", "MSK"}, {"DTMF", "DTMF"}, {"CCIR", "CCIR"}, {"None", "无"}}, lang);
    case OptionList::RepeatInvert:
        return PickAll({{"Forward", "正向"}, {"Reverse", "反向"}}, lang);
    case OptionList::MicGain:
    case OptionList::ReceiveGain:
        return Numbers(0, 7);
    case OptionList::ModulationGain:
    case OptionList::OutputGain:
        return Numbers(1, 7);
    case OptionList::Scrambler:
        return OffThenNumbers(kOff, 8, lang);
    }
    // Reached when the value is none of the enumerators; the empty list makes every position
    // invalid for the callers.
    return {};
}

// The range check also covers the -1 that the decoder gives for a byte outside the list, which
// shows as empty text.
std::string OptionListText(OptionList list, int position, Lang lang)
{
    const std::vector<std::string> entries = OptionListEntries(list, lang);
    if (position < 0 || position >= static_cast<int>(entries.size()))
        return {};
    return entries[position];
}

// Returns the first entry that begins with text, ignoring ASCII case. In the list 1-128, "12"
// gives position 11, because "12" stands before "120". Empty text would match every entry, so it
// is refused first.
int FindEntryByPrefix(const std::vector<std::string> &entries, std::string_view text)
{
    if (text.empty())
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string &entry = entries[i];
        if (entry.size() < text.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < text.size() && same; ++k)
            same = AsciiUpper(entry[k]) == AsciiUpper(text[k]);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

// A step is 15 seconds: 4 steps show as "60", and 0 shows as "OFF" in either language.
std::string TimeoutText(int steps)
{
    return steps == 0 ? std::string("OFF") : std::to_string(steps * 15);
}

// A byte above the maximum reads as 0, which TimeoutText shows as "OFF".
int TimeoutStepsFromByte(std::uint8_t value)
{
    return value <= kTimeoutMaxSteps ? value : 0;
}

int VoxGainFromText(std::string_view text)
{
    // Kept as long long until the range check is done, so a large number cannot wrap into 0-9 when
    // narrowed to int.
    const long long value = ParseLeadingInt(text);
    return value < 0 || value > 9 ? 5 : static_cast<int>(value);
}

// A limit in characters, not bytes: EncodeIdField applies it after splitting the text as UTF-8.
int IdFieldMaxLength(IdField field)
{
    return field == IdField::Group ? 4 : 8;
}

// Bytes that are not valid for the field are skipped, not treated as an end mark, so '1' 0xFF '2'
// reads as "12". A group ID takes digits from its first four bytes; the other fields also take
// letters and return them in upper case.
std::string DecodeIdField(const RadioImage &image, IdField field)
{
    const std::size_t base = IdFieldAddress(field);
    std::string text;
    if (field == IdField::Group) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (IsDigit(image[base + k]))
                text += static_cast<char>(image[base + k]);
        }
        return text;
    }
    for (std::size_t k = 0; k < kIdFieldSize; ++k) {
        const std::uint8_t b = image[base + k];
        if (IsDigit(b) || IsUpper(b))
            text += static_cast<char>(b);
        else if (IsLower(b))
            text += AsciiUpper(static_cast<char>(b));
    }
    return text;
}

// Rewrites the whole field: surplus characters are dropped and unused bytes become 0xFF, which
// DecodeIdField skips. For a group ID, "12A4" is stored as 1204, and "9500" becomes "1500" through
// the limit at the end; a shorter "95" is not limited.
void EncodeIdField(std::string_view text, IdField field, RadioImage &image)
{
    const bool group = field == IdField::Group;
    std::vector<std::string_view> chars = Characters(text);
    if (chars.size() > static_cast<std::size_t>(IdFieldMaxLength(field)))
        chars.resize(IdFieldMaxLength(field));
    const std::size_t base = IdFieldAddress(field);
    for (std::size_t k = 0; k < kIdFieldSize; ++k) {
        std::uint8_t b = 0xFF;
        if (k < chars.size()) {
            const std::string_view ch = chars[k];
            const auto c = static_cast<unsigned char>(ch[0]);
            // A character the field cannot hold becomes one '0', however many bytes it has, so the
            // characters after it keep their places.
            b = '0';
            if (ch.size() == 1 && IsDigit(c))
                b = c;
            else if (!group && ch.size() == 1 && (IsUpper(c) || IsLower(c)))
                b = static_cast<std::uint8_t>(AsciiUpper(static_cast<char>(c)));
        }
        image[base + k] = b;
    }
    // Four-digit group IDs lie between 0000 and 1999.
    if (group && chars.size() == 4 && image[base] > '1')
        image[base] = '1';
}

// Reuses the const overload so that the switch exists once. Casting the const away is valid
// because this overload runs on a non-const object.
std::string &OptionalFeatures::idText(IdField field)
{
    return const_cast<std::string &>(std::as_const(*this).idText(field));
}

const std::string &OptionalFeatures::idText(IdField field) const
{
    switch (field) {
    case IdField::Group:
        return groupId;
    case IdField::Call:
        return callId;
    case IdField::Id:
        return id;
    case IdField::Check:
        return checkId;
    case IdField::Kill:
        return killId;
    case IdField::Listen:
        return listenId;
    }
    // Fallback for a value that is none of the enumerators, since a reference must be returned.
    return id;
}

namespace {

// Decoder and encoder both loop over this list, so a field missing from it would be neither read
// nor written.
constexpr std::array<IdField, 6> kIdFields = {IdField::Group, IdField::Call, IdField::Id,
                                              IdField::Check, IdField::Kill, IdField::Listen};

// Language Choose position of each code in bits 1-0; code 1 has no entry and opens as 0.
constexpr std::array<int, 4> kLanguagePositionOfCode = {2, 0, 1, 0};
// Inverse of the table above: positions 0, 1, 2 store codes 3, 2, 0, which decode to 0, 1, 2
// again. Code 1 opens as position 0 and is therefore stored back as 3.
constexpr std::array<std::uint8_t, 3> kLanguageCodeOfPosition = {3, 2, 0};

} // namespace

// Accepts any byte values. A value outside its range becomes either a fixed fallback, which the
// encoder then writes, or -1, which makes the encoder keep the stored byte.
OptionalFeatures DecodeOptionalFeatures(const RadioImage &image)
{
    OptionalFeatures f;
    f.timeoutSteps = TimeoutStepsFromByte(image[kAddrTimeout]);
    f.squelch = image[kAddrSquelch] <= 10 ? image[kAddrSquelch] : 0;
    // The subtraction is done in int, so a stored 0 gives -1 and no entry, not 255. Channel 128
    // gives position 127, the last one.
    f.priorityChannel = PositionOrNone(image[kAddrPriority] - 1, OptionList::PriorityChannel);

    const std::uint8_t shared = image[kAddrManualLanguage];
    f.beep = (shared & 0x40) != 0;
    f.batterySave = (shared & 0x04) != 0;
    f.language = kLanguagePositionOfCode[shared & 0x03];

    // The box is searched for the value's text; "10" and above match no entry and open as 4.
    f.voxGain = image[kAddrVoxGain] <= 9 ? image[kAddrVoxGain] : 4;

    // Two bits hold 0-3 and the list has four entries, so no range check is needed. Bit 2 of the
    // same byte is the VOX switch.
    f.optSignal = image[kAddrVoxSignal] & 0x03;
    f.voxSwitch = (image[kAddrVoxSignal] & 0x04) ? 0 : 1;
    f.beginOfTx = (image[kAddrTxFlags] & 0x20) != 0;
    f.endOfTx = (image[kAddrTxFlags] & 0x10) != 0;

    for (IdField field : kIdFields)
        f.idText(field) = DecodeIdField(image, field);

    f.roger = PositionOrNone(image[kAddrRoger], OptionList::Roger);
    f.scrambler = PositionOrNone(image[kAddrScrambler], OptionList::Scrambler);
    f.micGain = PositionOrNone(image[kAddrMicGain], OptionList::MicGain);
    f.receiveGain = PositionOrNone(image[kAddrReceiveGain], OptionList::ReceiveGain);
    // Stored as 1-7 but listed from position 0, so a byte of 1 is position 0 and a byte of 0 gives
    // -1. The output gain works the same way.
    f.modulationGain = PositionOrNone(image[kAddrModulationGain] - 1, OptionList::ModulationGain);
    f.outputGain = PositionOrNone(image[kAddrOutputGain] - 1, OptionList::OutputGain);
    f.compander = image[kAddrAudioFlags] & 0x01;
    f.preDeEmphasis = (image[kAddrAudioFlags] >> 1) & 0x01;
    // A set bit means Forward, which is position 0, so the bit is turned round.
    f.repeatInvert = (image[kAddrRepeatInvert] & 0x02) ? 0 : 1;
    return f;
}

// Writes the values into an existing image, which must already hold sensible bytes: several
// options share a byte, and positions outside their list leave the old bits in place.
void EncodeOptionalFeatures(const OptionalFeatures &f, RadioImage &image)
{
    // The whole shared byte, so bit 7 (the grid's manual list) is 0 until the grid is stored.
    if (IsPosition(f.language, OptionList::Language))
        image[kAddrManualLanguage] = kLanguageCodeOfPosition[f.language];
    // Must follow the language, whose assignment replaces the whole byte and would wipe these two
    // bits. Position 0 with both ticked gives 0x03, then 0x43, then 0x47.
    SetBits(image[kAddrManualLanguage], 0x40, f.beep);
    SetBits(image[kAddrManualLanguage], 0x04, f.batterySave);

    SetBits(image[kAddrTxFlags], 0x20, f.beginOfTx);
    SetBits(image[kAddrTxFlags], 0x10, f.endOfTx);

    if (IsPosition(f.squelch, OptionList::Squelch))
        image[kAddrSquelch] = static_cast<std::uint8_t>(f.squelch);

    // Unlike the list options, an invalid step count is not skipped: it is stored as 0, off.
    const bool timeoutValid = f.timeoutSteps >= 0 && f.timeoutSteps <= kTimeoutMaxSteps;
    image[kAddrTimeout] = static_cast<std::uint8_t>(timeoutValid ? f.timeoutSteps : 0);

    if (IsPosition(f.optSignal, OptionList::OptSignal))
        image[kAddrVoxSignal] =
            static_cast<std::uint8_t>((image[kAddrVoxSignal] & ~0x03) | f.optSignal);

    // These two bytes do not depend on the settings; every call overwrites whatever the image held
    // there.
    image[kAddrFixed4] = 4;
    image[kAddrFixed0] = 0;

    // A gain outside 0-9 is stored as 5, the same fallback VoxGainFromText uses.
    image[kAddrVoxGain] = static_cast<std::uint8_t>(f.voxGain < 0 || f.voxGain > 9 ? 5 : f.voxGain);

    if (IsPosition(f.priorityChannel, OptionList::PriorityChannel))
        image[kAddrPriority] = static_cast<std::uint8_t>(f.priorityChannel + 1);

    // Position 0 is On and sets bit 2. The signal choice above masks just bits 1-0, so the two
    // writes do not disturb each other.
    if (IsPosition(f.voxSwitch, OptionList::VoxSwitch))
        SetBits(image[kAddrVoxSignal], 0x04, f.voxSwitch == 0);

    // The fields are written anew even if nobody edited them, which tidies them: stored '1' 0xFF
    // '2' was decoded as "12" and goes back as '1' '2' 0xFF.
    for (IdField field : kIdFields)
        EncodeIdField(f.idText(field), field, image);

    if (IsPosition(f.roger, OptionList::Roger))
        image[kAddrRoger] = static_cast<std::uint8_t>(f.roger);
    if (IsPosition(f.scrambler, OptionList::Scrambler))
        image[kAddrScrambler] = static_cast<std::uint8_t>(f.scrambler);

    if (IsPosition(f.micGain, OptionList::MicGain))
        image[kAddrMicGain] = static_cast<std::uint8_t>(f.micGain);
    if (IsPosition(f.receiveGain, OptionList::ReceiveGain))
        image[kAddrReceiveGain] = static_cast<std::uint8_t>(f.receiveGain);
    // Adds back the one the decoder took off: position 0 is stored as 1 and position 6 as 7.
    if (IsPosition(f.modulationGain, OptionList::ModulationGain))
        image[kAddrModulationGain] = static_cast<std::uint8_t>(f.modulationGain + 1);
    if (IsPosition(f.outputGain, OptionList::OutputGain))
        image[kAddrOutputGain] = static_cast<std::uint8_t>(f.outputGain + 1);

    if (IsPosition(f.compander, OptionList::Compander))
        SetBits(image[kAddrAudioFlags], 0x01, f.compander == 1);
    if (IsPosition(f.preDeEmphasis, OptionList::PreDeEmphasis))
        SetBits(image[kAddrAudioFlags], 0x02, f.preDeEmphasis == 1);

    // Position 0, Forward, sets the bit, mirroring the decoder.
    if (IsPosition(f.repeatInvert, OptionList::RepeatInvert))
        SetBits(image[kAddrRepeatInvert], 0x02, f.repeatInvert == 0);
}

// Goes through the decoder instead of reading bytes itself, so the rows show values after its
// fallbacks: a squelch byte of 200 appears as "00", and a priority byte of 0 as empty text. The
// rows keep the order of the calls below.
std::vector<std::pair<std::string, std::string>> DescribeSettings(const RadioImage &image,
                                                                  Lang lang)
{
    const OptionalFeatures f = DecodeOptionalFeatures(image);
    // Side keys are not part of OptionalFeatures, so they are decoded separately for the last four
    // rows.
    const SideKeys keys = DecodeSideKeys(image);
    std::vector<std::pair<std::string, std::string>> rows;
    auto list = [&](const BiText &caption, OptionList which, int position) {
        rows.emplace_back(caption.pick(lang), OptionListText(which, position, lang));
    };
    auto check = [&](const BiText &caption, bool ticked) {
        rows.emplace_back(caption.pick(lang),
                          (ticked ? captions::kTicked : captions::kNotTicked).pick(lang));
    };
    auto text = [&](const BiText &caption, const std::string &value) {
        rows.emplace_back(caption.pick(lang), value);
    };
    // The caption joins the key's name and the kind of press with a space, so that the four side
    // key rows can be told apart.
    auto key = [&](const BiText &group, const BiText &press, SideKeyBox box) {
        rows.emplace_back(std::string(group.pick(lang)) + " " + press.pick(lang),
                          SideKeyFunctionName(keys[box], lang));
    };

    text(captions::kTimeoutTimer, TimeoutText(f.timeoutSteps));
    list(captions::kSquelchLevel, OptionList::Squelch, f.squelch);
    list(captions::kLanguageChoose, OptionList::Language, f.language);
    list(captions::kVoxSwitch, OptionList::VoxSwitch, f.voxSwitch);
    list(captions::kVoxGainLevel, OptionList::VoxGain, f.voxGain);
    list(captions::kPriorityChannel, OptionList::PriorityChannel, f.priorityChannel);
    list(captions::kRoger, OptionList::Roger, f.roger);
    check(captions::kBeep, f.beep);
    check(captions::kBatterySave, f.batterySave);
    text(captions::kGroupId, f.groupId);
    text(captions::kId, f.id);
    text(captions::kCallId, f.callId);
    text(captions::kKillId, f.killId);
    text(captions::kCheckId, f.checkId);
    text(captions::kListenId, f.listenId);
    check(captions::kBeginOfTx, f.beginOfTx);
    check(captions::kEndOfTx, f.endOfTx);
    list(captions::kOptSignal, OptionList::OptSignal, f.optSignal);
    list(captions::kRepeatInvert, OptionList::RepeatInvert, f.repeatInvert);
    list(captions::kMicGain, OptionList::MicGain, f.micGain);
    list(captions::kReceiveGain, OptionList::ReceiveGain, f.receiveGain);
    list(captions::kModulationGain, OptionList::ModulationGain, f.modulationGain);
    list(captions::kOutputGain, OptionList::OutputGain, f.outputGain);
    list(captions::kCompander, OptionList::Compander, f.compander);
    list(captions::kPreDeEmphasis, OptionList::PreDeEmphasis, f.preDeEmphasis);
    list(captions::kScrambler, OptionList::Scrambler, f.scrambler);
    key(captions::kSideKey1, captions::kShortPress, SideKeyBox::Key1Short);
    key(captions::kSideKey1, captions::kLongPress, SideKeyBox::Key1Long);
    key(captions::kSideKey2, captions::kShortPress, SideKeyBox::Key2Short);
    key(captions::kSideKey2, captions::kLongPress, SideKeyBox::Key2Long);
    return rows;
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/SettingsBlock.h"

#include "text/Numbers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace norvik {

namespace {

// Converts stored option bytes and ID fields to the texts a dialog shows, and texts back to
// values. OptionListEntries is the source for the list functions: a position is an index into the
// list it builds, so reordering a list changes what a stored position means. The time-out and Vox
// gain helpers work on plain values without a list. The ID codec alone reads and writes the image,
// through a span indexed from address 0 that must reach the field's last byte.
std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> entries;
    for (int n = first; n <= last; ++n)
        entries.push_back(std::to_string(n));
    return entries;
}

constexpr BiText kOff{"Off", "关"};
constexpr BiText kOn{"On", "开"};

// Works on ASCII only, independent of locale, so the bytes of a multi-byte UTF-8 character pass
// through unchanged.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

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

// Splits UTF-8 text into characters without trusting it: a stray or cut byte is one character.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        // The lead byte announces the length; continuation bytes 0x80-0xBF and 0xF8-0xFF announce
        // none and keep length 1.
        if (lead >= 0xF0 && lead <= 0xF7)
            len = 4;
        else if (lead >= 0xE0)
            len = lead <= 0xEF ? 3 : 1;
        else if (lead >= 0xC0)
            len = 2;
        // Shortens a sequence at the first byte that does not continue it: E4 41 gives the lone
        // E4, then "A" as its own character. As k starts at 1, len stays at least 1 and the outer
        // loop always advances.
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = k;
                break;
            }
        }
        // The pieces are views into the caller's text, which must outlive them.
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

} // namespace

std::vector<std::string> OptionListEntries(OptionList list, Lang lang)
{
    switch (list) {
    case OptionList::Squelch: {
        // Two digits, so that the sorted box keeps the positions in order.
        std::vector<std::string> entries;
        // With the leading zero, typing "1" selects "10" through FindEntryByPrefix, while "01"
        // selects position 1.
        for (int n = 0; n <= 10; ++n)
            entries.push_back((n < 10 ? "0" : "") + std::to_string(n));
        return entries;
    }
    case OptionList::Language:
        return PickAll({{"English", "英文"}, {"Chinese", "中文"}, kOff}, lang);
    case OptionList::VoxSwitch:
        return PickAll({kOn, kOff}, lang);
    case OptionList::VoxGain:
        return OffThenNumbers(kOff, 9, lang);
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
    // Reached only by a value outside the enumerators; the empty list then yields -1 or an empty
    // text in the functions below.
    return {};
}

// Takes a list position, not a raw byte, so lists starting at 1 need the offset removed first:
// priority channel 128 is position 127, and 128 itself gives -1. The language only serves to build
// a list to count.
int OptionPositionOrNone(int position, OptionList list)
{
    const int count = static_cast<int>(OptionListEntries(list, Lang::English).size());
    return position >= 0 && position < count ? position : -1;
}

std::string OptionListText(OptionList list, int position, Lang lang)
{
    const std::vector<std::string> entries = OptionListEntries(list, lang);
    if (position < 0 || position >= static_cast<int>(entries.size()))
        return {};
    return entries[position];
}

// In the ascending number lists a short number comes before the longer ones it begins, so "1"
// finds channel 1 and not 10 or 100.
int FindEntryByPrefix(const std::vector<std::string> &entries, std::string_view text)
{
    if (text.empty())
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string &entry = entries[i];
        if (entry.size() < text.size())
            continue;
        bool same = true;
        // The size check above keeps entry[k] in range.
        for (std::size_t k = 0; k < text.size() && same; ++k)
            same = AsciiUpper(entry[k]) == AsciiUpper(text[k]);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

std::string TimeoutText(int steps)
{
    return steps == 0 ? std::string("OFF") : std::to_string(steps * 15);
}

// A byte of 40 stays 40 and shows as "600"; 41 becomes 0 and shows as "OFF".
int TimeoutStepsFromByte(std::uint8_t value)
{
    return value <= kTimeoutMaxSteps ? value : 0;
}

int VoxGainFromText(std::string_view text)
{
    const long long value = ParseLeadingInt(text);
    // The range is tested before narrowing to int, so a huge number gives 5 instead of wrapping
    // into 0-9.
    return value < 0 || value > 9 ? 5 : static_cast<int>(value);
}

int IdFieldMaxLength(IdField field)
{
    return field == IdField::Group ? 4 : 8;
}

std::string DecodeIdField(std::span<const std::uint8_t> image, IdField field)
{
    const std::size_t base = IdFieldAddress(field);
    std::string text;
    if (field == IdField::Group) {
        // Skipped bytes close up: '1', 0xFF, '2', '3' reads as "123", and encoding that text again
        // moves the digits to the front.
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

void EncodeIdField(std::string_view text, IdField field, std::span<std::uint8_t> image)
{
    const bool group = field == IdField::Group;
    std::vector<std::string_view> chars = Characters(text);
    // The cut counts characters rather than bytes, so a multi-byte character uses one place and is
    // not split.
    if (chars.size() > static_cast<std::size_t>(IdFieldMaxLength(field)))
        chars.resize(IdFieldMaxLength(field));
    const std::size_t base = IdFieldAddress(field);
    // Runs over all eight bytes even for the Group ID, so nothing of a longer earlier text
    // remains. A Group ID of "12é4" is stored as "1204" followed by four 0xFF bytes.
    for (std::size_t k = 0; k < kIdFieldSize; ++k) {
        std::uint8_t b = 0xFF;
        if (k < chars.size()) {
            const std::string_view ch = chars[k];
            const auto c = static_cast<unsigned char>(ch[0]);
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

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SettingsTable.h"

#include "image/SettingsBlock.h"
#include "text/Fill.h"

#include <algorithm>

namespace norvik {

namespace {

// In the refusal formats %1 is the row's caption and %2 the typed text; %3 and %4 hold the choices
// or the limits of the range.
constexpr BiText kNotAChoice{"%1: \"%2\" is not one of its choices. Choose one from the list: %3.",
                             "%1：“%2”不是可选的值。请从列表中选择：%3。"};
constexpr BiText kRangeOfChoices{"%1 to %2", "%1 到 %2"};
constexpr BiText kChoiceSeparator{", ", "、"};
constexpr BiText kNotOnOff{"%1: \"%2\" is neither On nor Off.", "%1：“%2”既不是“开”也不是“关”。"};
constexpr BiText kNotSteps{"%1: \"%2\" is not OFF or a number of seconds from 15 to 600 in steps "
                           "of 15.",
                           "%1：“%2”不是 OFF，也不是 15 到 600 之间 15 的倍数的秒数。"};
constexpr BiText kNotNumber{"%1: \"%2\" is not a whole number from %3 to %4.",
                            "%1：“%2”不是 %3 到 %4 之间的整数。"};

// Changes ASCII letters only and does not depend on the locale, so the bytes of Chinese text pass
// through as they are.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A whole number of digits only (and at most nine of them), if text is one.
std::optional<int> WholeNumber(std::string_view text)
{
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below cannot
    // overflow. A sign, a point or an inner blank is refused here too.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

BiString Message(const BiText &format, const BiString &caption, std::string_view typed,
                 const std::string &third = {}, const std::string &fourth = {})
{
    const std::string t(typed);
    return {Fill(format.en, caption.en, t, third, fourth),
            Fill(format.zh, caption.zh, t, third, fourth)};
}

// Entries "1", "2", "3" give "1 to 3"; "1", "2" or a list with a word in it is written out entry
// by entry.
std::string Choices(const std::vector<std::string> &entries, Lang lang)
{
    // Starting from false for short lists also keeps front() and back() below from being called on
    // an empty list.
    bool run = entries.size() > 2;
    std::optional<int> first;
    for (std::size_t i = 0; i < entries.size() && run; ++i) {
        const std::optional<int> n = WholeNumber(entries[i]);
        if (i == 0)
            first = n;
        // Entry i must be the first number plus i: 5, 6, 7 stays a run, while 5, 6, 8 ends it at i
        // = 2. A first entry that is no number ends it at once.
        run = n && first && *n == *first + static_cast<int>(i);
    }
    if (run)
        return Fill(kRangeOfChoices.pick(lang), entries.front(), entries.back());
    std::string all;
    for (const std::string &entry : entries)
        all += (all.empty() ? "" : kChoiceSeparator.pick(lang)) + entry;
    return all;
}

// The position of text among the entries of either language, letter case and blanks at the
// ends ignored.
int ChoicePosition(const SettingRow &row, std::string_view text)
{
    // Both languages' lists must have the same order, since the position found in either is what
    // gets stored. English is searched first, and the first of equal entries wins.
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::vector<std::string> entries = row.entries(lang);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (SameIgnoringCase(Trimmed(entries[i]), text))
                return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::string KeyFromCaption(std::string_view caption)
{
    std::string key;
    bool gap = false;
    char last = 0;
    for (char c : caption) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) {
            // The '_' is only remembered here and written when the next letter or digit comes, so
            // a run of other characters gives one and those at either end of the caption give
            // none.
            gap = !key.empty();
            continue;
        }
        // Looking at lower case is enough because last holds the character already lowered. A
        // letter after a digit gets no '_': "2nd Tone" gives "2nd_tone".
        const bool lastLetter = (last >= 'a' && last <= 'z');
        if (gap || (digit && lastLetter))
            key += '_';
        gap = false;
        last = letter && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        key += last;
    }
    return key;
}

// The first row with the key wins. The pointer leads into rows, so it must not be kept across a
// change to that vector.
const SettingRow *SettingsTable::find(std::string_view key) const
{
    for (const SettingRow &r : rows) {
        if (key == r.key)
            return &r;
    }
    return nullptr;
}

// An unknown key gives the first row, so the table must not be empty; use find() where the key may
// be missing.
const SettingRow &SettingsTable::row(std::string_view key) const
{
    const SettingRow *found = find(key);
    return found ? *found : rows.front();
}

SettingRow ListByteRow(std::string key, BiString caption, SettingEditor editor, std::size_t address,
                       std::function<std::vector<std::string>(Lang)> entries)
{
    SettingRow row;
    row.key = std::move(key);
    row.caption = std::move(caption);
    row.kind = SettingKind::List;
    row.editor = editor;
    row.bits = {{address}};
    row.entries = entries;
    // The entries are asked for again at each use, and the English list's size stands for both
    // languages. The lambdas hold copies, so the row does not depend on this call's arguments.
    const auto count = [entries] { return static_cast<int>(entries(Lang::English).size()); };
    row.value = [address, count](ConstImage image) {
        const int b = address < image.size() ? image[address] : -1;
        // With three entries, byte 2 gives position 2 and byte 0xFF gives -1, as does an address
        // beyond the image.
        return b < count() ? b : -1;
    };
    row.storeValue = [address, count](int position, Image image) {
        // Position -1 writes nothing, which is how a byte outside the list survives opening the
        // dialog and pressing OK.
        if (position >= 0 && position < count() && address < image.size())
            image[address] = static_cast<std::uint8_t>(position);
    };
    return row;
}

SettingRow CheckBitRow(std::string key, BiString caption, SettingEditor editor, std::size_t address,
                       std::uint8_t mask)
{
    SettingRow row;
    row.key = std::move(key);
    row.caption = std::move(caption);
    row.kind = SettingKind::Check;
    row.editor = editor;
    row.bits = {{address, mask}};
    row.value = [address, mask](ConstImage image) {
        return address < image.size() && (image[address] & mask) ? 1 : 0;
    };
    row.storeValue = [address, mask](int ticked, Image image) {
        // Only 1 sets the mask's bits; other values, -1 among them, clear them. With mask 0x30,
        // byte 0x81 becomes 0xB1 when ticked and 0x81 again when not.
        if (address < image.size())
            image[address] = static_cast<std::uint8_t>(ticked == 1 ? image[address] | mask
                                                                   : image[address] & ~mask);
    };
    return row;
}

BiString NotAChoice(const BiString &caption, std::string_view typed,
                    const std::function<std::vector<std::string>(Lang)> &entries)
{
    const std::string t(typed);
    return {Fill(kNotAChoice.en, caption.en, t, Choices(entries(Lang::English), Lang::English)),
            Fill(kNotAChoice.zh, caption.zh, t, Choices(entries(Lang::Chinese), Lang::Chinese))};
}

std::string SettingText(const SettingRow &row, ConstImage image, Lang lang)
{
    switch (row.kind) {
    case SettingKind::List: {
        const int position = row.value(image);
        const std::vector<std::string> entries = row.entries(lang);
        // The position is checked against the list of the language asked for; -1 gives the empty
        // text of an empty box.
        return position >= 0 && position < static_cast<int>(entries.size())
                   ? entries[static_cast<std::size_t>(position)]
                   : std::string();
    }
    case SettingKind::Check:
        return (row.value(image) == 1 ? captions::kTicked : captions::kNotTicked).pick(lang);
    case SettingKind::Steps:
        return TimeoutText(row.value(image));
    case SettingKind::Number:
        return std::to_string(row.value(image));
    // Id, Frequency, Tone and Band rows come here and must have text() set.
    default:
        return row.text(image);
    }
}

std::vector<std::string> SettingTexts(const SettingRow &row, Lang lang)
{
    switch (row.kind) {
    // A Tone row needs entries for this, although SettingText reads its value through text().
    case SettingKind::List:
    case SettingKind::Tone:
        return row.entries(lang);
    case SettingKind::Check:
        return {captions::kTicked.pick(lang), captions::kNotTicked.pick(lang)};
    case SettingKind::Steps: {
        std::vector<std::string> texts;
        for (int steps = 0; steps <= kTimeoutMaxSteps; ++steps)
            texts.push_back(TimeoutText(steps));
        return texts;
    }
    case SettingKind::Number: {
        std::vector<std::string> texts;
        for (int n = row.low; n <= row.high; ++n)
            texts.push_back(std::to_string(n));
        return texts;
    }
    case SettingKind::Id:
        // For an Id row high is the longest text allowed, so the eight-character sample is offered
        // only to rows with room for more than four.
        if (row.high <= 4)
            return {"", "1234", "0", "1999"};
        return {"", "123", "AB12CD34", "Z"};
    case SettingKind::Frequency:
        return {"", "446.00625", "145.01250", "67.00000", "521.00000"};
    case SettingKind::Band:
        return {"400 – 480", "136 – 174", "0 – 0", "67 – 521"};
    }
    // Each kind returns inside the switch, so only a value outside the enum gets here.
    return {};
}

namespace {

// StoreSetting before the bits outside the row are put back.
std::optional<BiString> StoreAnyBits(const SettingRow &row, std::string_view text, Image image)
{
    // Trimming once here means the checks, the stored text and the messages all leave out blanks
    // at the ends.
    const std::string_view typed = Trimmed(text);
    switch (row.kind) {
    case SettingKind::List: {
        if (typed.empty())
            return std::nullopt; // an empty box keeps what the image holds
        const int position = ChoicePosition(row, typed);
        if (position < 0)
            return NotAChoice(row.caption, typed, row.entries);
        row.storeValue(position, image);
        return std::nullopt;
    }
    case SettingKind::Check: {
        for (const auto &[state, value] :
             {std::pair{captions::kTicked, 1}, std::pair{captions::kNotTicked, 0}}) {
            // The Chinese words have no letter case, so they are compared exactly.
            if (SameIgnoringCase(typed, state.en) || typed == state.zh) {
                row.storeValue(value, image);
                return std::nullopt;
            }
        }
        return Message(kNotOnOff, row.caption, typed);
    }
    case SettingKind::Steps: {
        // OFF is the only text for step 0; the number "0" is refused below because it is less than
        // 15.
        if (SameIgnoringCase(typed, TimeoutText(0))) {
            row.storeValue(0, image);
            return std::nullopt;
        }
        const std::optional<int> seconds = WholeNumber(typed);
        // "45" passes and is stored as 3 steps; "50" is refused as no multiple of 15.
        if (!seconds || *seconds % 15 != 0 || *seconds < 15 || *seconds > kTimeoutMaxSteps * 15)
            return Message(kNotSteps, row.caption, typed);
        row.storeValue(*seconds / 15, image);
        return std::nullopt;
    }
    case SettingKind::Number: {
        const std::optional<int> n = WholeNumber(typed);
        if (!n || *n < row.low || *n > row.high)
            return Message(kNotNumber, row.caption, typed, std::to_string(row.low),
                           std::to_string(row.high));
        row.storeValue(*n, image);
        return std::nullopt;
    }
    default: {
        // What gets stored is the text check() returns, which may differ from the typed one. A
        // refusal returns before storeText touches the image.
        auto [checked, refusal] = row.check(typed);
        if (refusal)
            return refusal;
        row.storeText(checked, image);
        return std::nullopt;
    }
    }
}

} // namespace

std::optional<BiString> StoreSetting(const SettingRow &row, std::string_view text, Image image)
{
    // One value changes its own bits only, though its control's OK may write more of a byte
    // (Language Choose writes 0x812 whole, for the bits that follow it in the dialog).
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    // The refusal is returned only after the merge below. A refused text has left the image as it
    // was, so the merge then changes nothing.
    std::optional<BiString> refusal = StoreAnyBits(row, text, image);
    // One mask for each image byte, with the bits set that belong to this row.
    std::vector<std::uint8_t> own(image.size(), 0);
    for (const SettingBits &bits : row.bits) {
        // The mask applies to the first byte only; the bytes after it belong to the row whole.
        // Bytes beyond the image are left out.
        for (std::size_t k = 0; k < bits.length && bits.address + k < own.size(); ++k)
            own[bits.address + k] = k == 0 ? bits.mask : 0xFF;
    }
    // With before 0xA5, own 0x30 and a stored 0x10, the byte becomes 0x10 | 0x85 = 0x95: the row's
    // bits are new, the others old.
    for (std::size_t a = 0; a < image.size(); ++a)
        image[a] = static_cast<std::uint8_t>((image[a] & own[a]) | (before[a] & ~own[a]));
    return refusal;
}

std::vector<std::pair<std::string, std::string>>
DescribeTable(const SettingsTable &table, ConstImage image, Lang lang, bool forReport)
{
    std::vector<std::pair<std::string, std::string>> lines;
    // Each row gives a line even when its value is empty, so the results for two images of one
    // table match line by line.
    for (const SettingRow &row : table.rows)
        lines.emplace_back((forReport ? row.reportCaption() : row.caption).pick(lang),
                           SettingText(row, image, lang));
    return lines;
}

void StoreEditorRows(const SettingsTable &table, SettingEditor editor,
                     const std::function<int(const SettingRow &)> &valueOf,
                     const std::function<std::string(const SettingRow &)> &textOf, Image image)
{
    // Row order matters where rows share a byte: one that writes the byte whole must come before
    // those that set single bits in it, or it would wipe them.
    for (const SettingRow &row : table.rows) {
        if (row.editor != editor)
            continue;
        // Having storeValue decides which of the two callbacks is asked; a row without it must
        // have storeText, as calling an empty std::function throws.
        if (row.storeValue)
            row.storeValue(valueOf(row), image);
        else
            row.storeText(textOf(row), image);
    }
    // The fixed bytes come last, so they win over anything a row wrote to the same address.
    for (const FixedByte &fixed : table.fixedBytes) {
        if (fixed.editor == editor && fixed.address < image.size())
            image[fixed.address] = fixed.value;
    }
}

// Meant to follow StoreEditorRows, with before being a copy taken ahead of it. Bits that no row
// claims stay as the editor wrote them.
void KeepOtherEditorsBits(const SettingsTable &table, SettingEditor editor, ConstImage before,
                          Image image)
{
    for (const SettingRow &row : table.rows) {
        if (row.editor == editor)
            continue;
        for (const SettingBits &bits : row.bits) {
            for (std::size_t k = 0; k < bits.length; ++k) {
                const std::size_t a = bits.address + k;
                // Later bytes of this entry lie even further out, so the loop can stop.
                if (a >= image.size() || a >= before.size())
                    break;
                const std::uint8_t mask = k == 0 ? bits.mask : 0xFF;
                // With another editor's mask 0x80, before 0x80 and a written 0x12, the byte
                // becomes 0x12 | 0x80 = 0x92.
                image[a] = static_cast<std::uint8_t>((image[a] & ~mask) | (before[a] & mask));
            }
        }
    }
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/NavImage.h"

#include "image/ChannelRecord.h"
#include "image/ToneTable.h"
#include "text/Numbers.h"

#include <algorithm>
#include <cstdio>

namespace norvik {

namespace {

using namespace nav_captions;

constexpr BiText kOff{"Off", "关"};
constexpr BiText kOn{"On", "开"};

// The rows stand in NavOption order because NavOptionFor indexes by the enumerator; a row out of
// place would give another option's address. The last value is a list position, not a quantity: 4
// for the time-out is the fifth entry, 60 s.
constexpr std::array<NavOptionInfo, kNavOptionCount> kOptions = {{
    {NavOption::Squelch, 0x800, NavPage::General, {"Squelch Level", "静噪等级"}, 3},
    {NavOption::Timeout, 0x801, NavPage::General, {"Time-out Timer", "发射限时"}, 4},
    {NavOption::BatterySave, 0x802, NavPage::General, {"Battery Save", "省电"}, 2},
    {NavOption::Backlight, 0x803, NavPage::General, {"Backlight", "背光"}, 1},
    {NavOption::PowerOnDisplay, 0x804, NavPage::General, {"Power-on Display", "开机显示"}, 0},
    {NavOption::ScanMode, 0x805, NavPage::General, {"Scan Mode", "扫描方式"}, 1},
    {NavOption::PriorityChannel, 0x806, NavPage::General, {"Priority Channel", "优先信道"}, 0},
    {NavOption::Beep, 0x807, NavPage::Audio, {"Beep", "按键音"}, 1},
    {NavOption::VoicePrompt, 0x808, NavPage::Audio, {"Voice Prompt", "语音提示"}, 1},
    {NavOption::RogerBeep, 0x809, NavPage::Audio, {"Roger Beep", "结束提示音"}, 0},
    {NavOption::VoxLevel, 0x80A, NavPage::Audio, {"VOX Level", "声控等级"}, 0},
    {NavOption::VoxDelay, 0x80B, NavPage::Audio, {"VOX Delay", "声控延时"}, 1},
    {NavOption::KeyLock, 0x80C, NavPage::Keys, {"Key Lock", "键盘锁"}, 0},
    {NavOption::SideKeyShort, 0x80D, NavPage::Keys, {"Side Key Short Press", "侧键短按"}, 1},
    {NavOption::SideKeyLong, 0x80E, NavPage::Keys, {"Side Key Long Press", "侧键长按"}, 2},
}};

std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> entries;
    for (int n = first; n <= last; ++n)
        entries.push_back(std::to_string(n));
    return entries;
}

std::vector<std::string> OffThen(std::vector<std::string> rest, Lang lang)
{
    // Off goes in front so that n, in a list that starts at 1, sits at position n, which is the
    // byte stored. The parameter is the function's own copy, so the caller's list stays as it was.
    rest.insert(rest.begin(), kOff.pick(lang));
    return rest;
}

} // namespace

NavImage FreshNavImage()
{
    NavImage image;
    // The fill has to come first, as the later steps overwrite parts of it. The records and names
    // left at 0xFF read as absent frequencies and empty names.
    image.fill(0xFF);
    for (const NavOptionInfo &o : kOptions)
        image[o.address] = o.freshValue;
    image[kAddrNavVersion] = kNavCurrentVersion;
    // Entries cannot stay at 0xFF: decoding them tests for no absent mark, and four such bytes
    // would read as 166666665. A default entry writes zeros, which stand for not set, OFF and
    // setting 0.
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry)
        EncodeDirectEntry(DirectEntry{}, image, entry);
    return image;
}

const std::array<NavOptionInfo, kNavOptionCount> &NavOptions()
{
    return kOptions;
}

const NavOptionInfo &NavOptionFor(NavOption option)
{
    return kOptions[static_cast<std::size_t>(option)];
}

// An entry's place in its list is the byte in the image, so inserting or reordering entries
// changes what stored images mean. Both languages must give the same number of entries, since
// positions are checked against the English list.
std::vector<std::string> NavOptionEntries(NavOption option, Lang lang)
{
    switch (option) {
    case NavOption::Squelch:
        return Numbers(0, 9);
    case NavOption::Timeout: {
        std::vector<std::string> seconds;
        // With Off in front, the position equals steps: byte 1 is 15 s and byte 40 is 600 s.
        for (int steps = 1; steps <= 40; ++steps)
            seconds.push_back(std::to_string(steps * 15) + (lang == Lang::English ? " s" : "秒"));
        return OffThen(seconds, lang);
    }
    case NavOption::BatterySave:
        return OffThen({"1:1", "1:2", "1:4"}, lang);
    case NavOption::Backlight:
        return PickAll({kOff, {"5 s", "5秒"}, {"10 s", "10秒"}, {"Always", "常亮"}}, lang);
    case NavOption::PowerOnDisplay:
        return PickAll({{"Logo", "标志"}, {"Battery Voltage", "电池电压"}}, lang);
    case NavOption::ScanMode:
        return PickAll({{"Time", "时间"}, {"Carrier", "载波"}, {"Search", "搜索"}}, lang);
    case NavOption::PriorityChannel:
        return OffThen(Numbers(1, 128), lang);
    case NavOption::Beep:
    case NavOption::RogerBeep:
        return PickAll({kOff, kOn}, lang);
    case NavOption::VoicePrompt:
        return PickAll({kOff, {"English", "英文"}, {"Chinese", "中文"}}, lang);
    case NavOption::VoxLevel:
        return OffThen(Numbers(1, 9), lang);
    case NavOption::VoxDelay:
        return PickAll({{"0.5 s", "0.5秒"},
                        {"1.0 s", "1.0秒"},
                        {"1.5 s", "1.5秒"},
                        {"2.0 s", "2.0秒"},
                        {"2.5 s", "2.5秒"}},
                       lang);
    case NavOption::KeyLock:
        return PickAll({{"Manual", "手动"}, {"Auto", "自动"}}, lang);
    case NavOption::SideKeyShort:
    case NavOption::SideKeyLong:
        return PickAll({kOff,
                        {"Monitor", "监听"},
                        {"Scan", "扫描"},
                        {"VOX", "声控"},
                        {"Tx Power", "发射功率"},
                        {"Alarm", "报警"}},
                       lang);
    }
    return {};
}

// An address past the end of image and a byte past the end of the list both give -1. Squelch has
// ten entries, so byte 9 gives 9 and byte 10 gives -1.
int NavOptionPosition(std::span<const std::uint8_t> image, NavOption option)
{
    const std::size_t address = NavOptionFor(option).address;
    if (address >= image.size())
        return -1;
    const int value = image[address];
    const int count = static_cast<int>(NavOptionEntries(option, Lang::English).size());
    return value < count ? value : -1;
}

// NavOptionPosition gives -1 for an unlisted byte, and storing that -1 back leaves the byte alone,
// so an unchanged value survives. The longest list has 129 entries, so the cast to a byte loses
// nothing.
void StoreNavOption(std::span<std::uint8_t> image, NavOption option, int position)
{
    const std::size_t address = NavOptionFor(option).address;
    const int count = static_cast<int>(NavOptionEntries(option, Lang::English).size());
    if (address < image.size() && position >= 0 && position < count)
        image[address] = static_cast<std::uint8_t>(position);
}

std::string NavOptionText(std::span<const std::uint8_t> image, NavOption option, Lang lang)
{
    const int position = NavOptionPosition(image, option);
    if (position < 0)
        return {};
    return NavOptionEntries(option, lang)[static_cast<std::size_t>(position)];
}

// Each step takes the lowest two digits: 44600625 becomes 25 06 60 44, and 670 in two bytes
// becomes 70 06. With too few bytes the top is lost: 12345 in two bytes is stored as 45 23.
void PutBcdLsbFirst(std::uint32_t n, std::span<std::uint8_t> bytes)
{
    for (std::uint8_t &b : bytes) {
        b = BcdByte(static_cast<int>(n % 100));
        n /= 100;
    }
}

std::uint32_t BcdLsbFirstValue(std::span<const std::uint8_t> bytes)
{
    std::uint32_t n = 0;
    for (std::size_t k = bytes.size(); k-- > 0;)
        n = n * 100 + static_cast<std::uint32_t>(BcdByteValue(bytes[k]));
    return n;
}

// The entry number must be 2 to 5, since it is turned straight into an offset: entry 3 has its
// twelve bytes at 0x82C and its setting at 0x81D. Values come back as read, with no range check.
DirectEntry DecodeDirectEntry(std::span<const std::uint8_t> image, int entry)
{
    const auto e = image.subspan(EntryAddress(entry), kEntrySize);
    DirectEntry d;
    d.rxTenHz = BcdLsbFirstValue(e.subspan(0, 4));
    d.txTenHz = BcdLsbFirstValue(e.subspan(4, 4));
    d.rxTone = BcdLsbFirstValue(e.subspan(8, 2));
    d.txTone = BcdLsbFirstValue(e.subspan(10, 2));
    d.setting = image[EntrySettingAddress(entry)];
    return d;
}

void EncodeDirectEntry(const DirectEntry &value, std::span<std::uint8_t> image, int entry)
{
    const auto e = image.subspan(EntryAddress(entry), kEntrySize);
    PutBcdLsbFirst(value.rxTenHz, e.subspan(0, 4));
    PutBcdLsbFirst(value.txTenHz, e.subspan(4, 4));
    PutBcdLsbFirst(value.rxTone, e.subspan(8, 2));
    PutBcdLsbFirst(value.txTone, e.subspan(10, 2));
    image[EntrySettingAddress(entry)] = value.setting;
}

std::optional<std::uint32_t> EntryFrequencyFromText(std::string_view text)
{
    const auto exact = FrequencyToTenHzExact(ParseLeadingDouble(text));
    if (!exact || *exact < kLowestTenHz || *exact > kHighestTenHz)
        return std::nullopt;
    return static_cast<std::uint32_t>(*exact);
}

std::vector<std::string> EntryToneList()
{
    const auto &tones = ToneTexts();
    // The search starts after "OFF" and stops at the first text beginning with D, so the tone
    // table must list its CTCSS tones before the codes. If it held no code, the whole table would
    // be returned.
    const auto firstCode = std::find_if(tones.begin() + 1, tones.end(),
                                        [](const std::string &t) { return t[0] == 'D'; });
    return std::vector<std::string>(tones.begin(), firstCode);
}

std::optional<std::uint32_t> EntryToneFromText(std::string_view text)
{
    if (text == "OFF")
        return 0u;
    const auto &tones = ToneTexts();
    // Index 0 is "OFF"; the CTCSS tones follow, then the DCS codes the entries cannot carry.
    for (std::size_t i = 1; i < tones.size() && tones[i][0] != 'D'; ++i) {
        if (tones[i] == text) {
            // Decimal scaling: x 100000 then / 10000 is x 10 with no binary rounding.
            const auto exact = FrequencyToTenHzExact(ParseLeadingDouble(text));
            // "67.0" gives 6700000 and then 670. The optional is read without a test because text
            // has just matched a tone of the table.
            return static_cast<std::uint32_t>(*exact / 10000);
        }
    }
    return std::nullopt;
}

std::string EntryFrequencyText(std::uint32_t tenHz)
{
    return tenHz == 0 ? std::string() : FormatFixed(tenHz / 100000.0, 5);
}

std::string EntryToneText(std::uint32_t tenths)
{
    if (tenths == 0)
        return "OFF";
    const std::string text = FormatFixed(tenths / 10.0, 1);
    // Looking the text up again filters out values that no listed tone has: 670 gives "67.0" and
    // comes back as 670, while 16665, read from two 0xFF bytes, gives "1666.5", finds no match and
    // shows empty.
    return EntryToneFromText(text) == tenths ? text : std::string();
}

// The first eight bytes go out as stored, because the image already keeps them in packet order.
std::array<std::uint8_t, 8> EntryFrequencyPacket(std::span<const std::uint8_t> image, int entry)
{
    std::array<std::uint8_t, 8> packet{};
    const auto e = image.subspan(EntryAddress(entry), 8);
    std::copy(e.begin(), e.end(), packet.begin());
    return packet;
}

std::array<std::uint8_t, 8> EntryTonePacket(std::span<const std::uint8_t> image, int entry)
{
    const auto e = image.subspan(EntryAddress(entry) + 8, 4);
    // The setting goes last, at index 7, where EntryReceivedLine reads it.
    return {e[0], e[1], e[2], e[3], 0xFB, 0x01, 0x01, image[EntrySettingAddress(entry)]};
}

// An entry that is not set has 0 here and fails the lower limit. The transmit frequency is not
// looked at, so it may be 0.
bool EntrySendable(const DirectEntry &entry)
{
    return entry.rxTenHz >= kLowestTenHz && entry.rxTenHz <= kHighestTenHz;
}

std::string EntryReceivedLine(int entry, std::span<const std::uint8_t> frequencyPacket,
                              std::span<const std::uint8_t> tonePacket)
{
    // Unlike EntryFrequencyText, this prints a frequency that is not set as 0.00000, so the line
    // keeps a value after each label.
    auto frequency = [](std::uint32_t tenHz) { return FormatFixed(tenHz / 100000.0, 5); };
    auto tone = [](std::uint32_t tenths) {
        const std::string text = EntryToneText(tenths);
        // EntryToneText gives an empty text for an unlisted value; the raw number is printed
        // instead, such as "?16665".
        return text.empty() ? "?" + std::to_string(tenths) : text;
    };
    return "entry " + std::to_string(entry) + " rx " +
           frequency(BcdLsbFirstValue(frequencyPacket.subspan(0, 4))) + " tx " +
           frequency(BcdLsbFirstValue(frequencyPacket.subspan(4, 4))) + " rxtone " +
           tone(BcdLsbFirstValue(tonePacket.subspan(0, 2))) + " txtone " +
           tone(BcdLsbFirstValue(tonePacket.subspan(2, 2))) + " setting " +
           std::to_string(tonePacket[7]);
}

} // namespace norvik

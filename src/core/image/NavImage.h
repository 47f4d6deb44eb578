// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav radio's memory image (3168 bytes): its address map, the radio-wide options that
// its settings dialog edits, the four direct entries the direct entry command sends, and the
// image File New gives. Channel records and names use norvik's encoding at norvik's addresses
// (ChannelRecord.h); the grid reaches them through the nav grid model (grid/GridModel.h).
//
//   0x000-0x7FF  128 channel records, 16 bytes each (ChannelRecord.h; scan is bit 3 of +13,
//                byte +12 is the whole Opt Signal code, there is no scrambler)
//   0x800-0x81A  radio-wide options, one byte each, below
//   0x81B        version byte: the firmware the image was made for (0x01)
//   0x81C-0x81F  setting byte of direct entries 2, 3, 4, 5: squelch level 0-9
//   0x820-0x84F  direct entries 2, 3, 4, 5, 12 bytes each, as the radio receives them:
//                +0 Rx frequency, +4 Tx frequency: 8 BCD digits, least significant pair
//                first, 10 Hz units (446.00625 -> 25 06 60 44; 0 = not set)
//                +8 Rx tone, +10 Tx tone: tenths of Hz as 4 BCD digits, least significant
//                pair first (67.0 -> 70 06; 0 = OFF)
//   0x850-0xC4F  channel names, 8 bytes per channel (ChannelRecord.h)
//   0xC50-0xC5F  reserved: kept as read from the radio, 0xFF in a fresh image
//
//   Options (byte = list position; a byte outside its list shows empty and is kept until a
//   value is chosen). Page and fresh value in brackets:
//   0x800  Squelch Level        0-9                                  [General, 3]
//   0x801  Time-out Timer       0 Off, 1-40 x 15 s                   [General, 4 = 60 s]
//   0x802  Battery Save         0 Off, 1 1:1, 2 1:2, 3 1:4           [General, 2]
//   0x803  Backlight            0 Off, 1 5 s, 2 10 s, 3 Always       [General, 1]
//   0x804  Power-on Display     0 Logo, 1 Battery Voltage            [General, 0]
//   0x805  Scan Mode            0 Time, 1 Carrier, 2 Search          [General, 1]
//   0x806  Priority Channel     0 Off, 1-128                         [General, 0]
//   0x807  Beep                 0 Off, 1 On                          [Audio, 1]
//   0x808  Voice Prompt         0 Off, 1 English, 2 Chinese          [Audio, 1]
//   0x809  Roger Beep           0 Off, 1 On                          [Audio, 0]
//   0x80A  VOX Level            0 Off, 1-9                           [Audio, 0]
//   0x80B  VOX Delay            0-4: 0.5, 1.0, 1.5, 2.0, 2.5 s       [Audio, 1]
//   0x80C  Key Lock             0 Manual, 1 Auto                     [Keys, 0]
//   0x80D  Side Key Short Press 0 Off, 1 Monitor, 2 Scan, 3 VOX,     [Keys, 1]
//                               4 Tx Power, 5 Alarm
//   0x80E  Side Key Long Press  as the short press                   [Keys, 2]
//   0x80F-0x81A  reserved for later options: kept, 0xFF in a fresh image
#pragma once

#include "text/Language.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvik {

inline constexpr std::size_t kNavImageSize = 3168;

using NavImage = std::array<std::uint8_t, kNavImageSize>;

inline constexpr std::size_t kAddrNavOptions = 0x800;
inline constexpr std::size_t kAddrNavVersion = 0x81B;
inline constexpr std::uint8_t kNavCurrentVersion = 0x01;
inline constexpr std::size_t kAddrEntrySettings = 0x81C;
inline constexpr std::size_t kAddrEntries = 0x820;
inline constexpr std::size_t kEntrySize = 12;
inline constexpr std::size_t kAddrNavReserved = 0xC50;

inline constexpr int kFirstEntry = 2;
inline constexpr int kLastEntry = 5;
inline constexpr int kEntrySettingMax = 9;

// The image of File New: no channel in use, names 0xFF, the options' fresh values, version 0x01,
// entries not set with tones OFF, setting bytes 0, reserved bytes 0xFF.
NavImage FreshNavImage();

// --- radio-wide options ----------------------------------------------------------------------

// The settings dialog's pages under the tree's first node.
enum class NavPage { General, Audio, Keys };

enum class NavOption : int {
    Squelch,
    Timeout,
    BatterySave,
    Backlight,
    PowerOnDisplay,
    ScanMode,
    PriorityChannel,
    Beep,
    VoicePrompt,
    RogerBeep,
    VoxLevel,
    VoxDelay,
    KeyLock,
    SideKeyShort,
    SideKeyLong,
};
inline constexpr int kNavOptionCount = 15;

struct NavOptionInfo
{
    NavOption option;
    std::size_t address;
    NavPage page;
    BiText caption;
    std::uint8_t freshValue;
};

// Every option in address order.
const std::array<NavOptionInfo, kNavOptionCount> &NavOptions();
const NavOptionInfo &NavOptionFor(NavOption option);

// The entries of an option's list in lang; the position is the stored byte.
std::vector<std::string> NavOptionEntries(NavOption option, Lang lang);
// The list position the image holds, or -1 when its byte is outside the list.
int NavOptionPosition(std::span<const std::uint8_t> image, NavOption option);
// Stores a position; -1 or a position outside the list keeps the stored byte.
void StoreNavOption(std::span<std::uint8_t> image, NavOption option, int position);
// The shown text of the option's value; empty when the byte is outside the list.
std::string NavOptionText(std::span<const std::uint8_t> image, NavOption option, Lang lang);

// Captions of the settings dialog's tree (its pages) and the direct entry texts.
namespace nav_captions {
inline constexpr BiText kRadio{"Radio", "对讲机"};
inline constexpr BiText kDirectEntries{"Direct entries", "直选"};
inline constexpr BiText kPort{"Port", "端口"};
inline constexpr BiText kGeneral{"General", "常规"};
inline constexpr BiText kAudio{"Audio", "音频"};
inline constexpr BiText kKeys{"Keys", "按键"};
inline constexpr BiText kEntry{"Entry %d", "直选%d"};
inline constexpr BiText kRxFrequency{"Rx Frequency", "接收频率"};
inline constexpr BiText kTxFrequency{"Tx Frequency", "发射频率"};
inline constexpr BiText kRxTone{"Rx Tone", "接收信令"};
inline constexpr BiText kTxTone{"Tx Tone", "发射信令"};
inline constexpr BiText kSetting{"Squelch Setting", "静噪设置"};
} // namespace nav_captions

// --- direct entries ----------------------------------------------------------------------------

// One direct entry as stored: frequencies in 10 Hz units (0 = not set), tones in tenths of a
// hertz (0 = OFF), the setting byte.
struct DirectEntry
{
    std::uint32_t rxTenHz = 0;
    std::uint32_t txTenHz = 0;
    std::uint32_t rxTone = 0;
    std::uint32_t txTone = 0;
    std::uint8_t setting = 0;
    bool operator==(const DirectEntry &) const = default;
};

inline std::size_t EntryAddress(int entry)
{
    return kAddrEntries + kEntrySize * static_cast<std::size_t>(entry - kFirstEntry);
}
inline std::size_t EntrySettingAddress(int entry)
{
    return kAddrEntrySettings + static_cast<std::size_t>(entry - kFirstEntry);
}

DirectEntry DecodeDirectEntry(std::span<const std::uint8_t> image, int entry);
void EncodeDirectEntry(const DirectEntry &value, std::span<std::uint8_t> image, int entry);

// n as packed BCD digits into bytes, least significant pair first (higher digits dropped).
void PutBcdLsbFirst(std::uint32_t n, std::span<std::uint8_t> bytes);
// The number of packed BCD bytes, least significant pair first.
std::uint32_t BcdLsbFirstValue(std::span<const std::uint8_t> bytes);

// A frequency field from its text: MHz x 100000, truncated; nullopt when the text is not a
// frequency of 67-521 MHz (the entry cannot be sent).
std::optional<std::uint32_t> EntryFrequencyFromText(std::string_view text);
// The tone list of an entry: "OFF" and the CTCSS tones of the tone table (an entry carries no
// DCS code).
std::vector<std::string> EntryToneList();
// A tone from the tone list's text: "OFF" 0, a CTCSS tone its tenths of Hz; nullopt otherwise.
std::optional<std::uint32_t> EntryToneFromText(std::string_view text);
// "446.00625"; empty when not set.
std::string EntryFrequencyText(std::uint32_t tenHz);
// "OFF", "67.0"; empty for a value that is no tone of the list.
std::string EntryToneText(std::uint32_t tenths);

// The bytes the direct entry command sends for entry: the frequency packet and the tone packet.
std::array<std::uint8_t, 8> EntryFrequencyPacket(std::span<const std::uint8_t> image, int entry);
std::array<std::uint8_t, 8> EntryTonePacket(std::span<const std::uint8_t> image, int entry);
// True when the entry can be sent: its receive frequency is set and within 67-521 MHz.
bool EntrySendable(const DirectEntry &entry);

// The line norvik-sim prints for an entry it received:
// "entry 2 rx 446.00625 tx 446.00625 rxtone 67.0 txtone OFF setting 3".
std::string EntryReceivedLine(int entry, std::span<const std::uint8_t> frequencyPacket,
                              std::span<const std::uint8_t> tonePacket);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// One channel's 16-byte record, its name and scan bit, and the band-limit bytes: the field
// codecs that the grid conversions and the radio link build on.
//
//   record at 16 x i (channel i + 1):
//   +0  +1  +2  +3 | +4  +5  +6  +7 | +8  +9 | +10 +11 | +12        | +13   | +14    | +15
//   RxFrequency    | TxFrequency    | RxTone | TxTone  | OptSignal  | Flags | PttId  | Spare
//   8 BCD digits, least significant pair first,        | low: signal| see   | bit 0  | kept
//   10 Hz units; absent when +3 (+7) is 0xFF or 0x00   | high: scram| below | on     |
//
//   Flags: bit 0 repeat invert forward, bits 1-2 busy lock (0 off, 1 carrier, 2/3 QT/DQT),
//          bit 3 scan add, bit 4 wide, bit 5 high power, bits 6-7 kept.
//   Name at 0x850 + 8 x i: codes 0-9 digits, 10-35 'A'-'Z', 36 '-', 37 space, 0xFF end/fill.
//   Scan bitmap at 0xC50: channel i is bit (i mod 8) of byte 0xC50 + i / 8.
//   Band limits: 0xFF0 = L / 10 and 0xFF1 = U / 10 as BCD, 0xFF2 = L mod 10 << 4 | U mod 10.
#pragma once

#include "image/RadioImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

// Record offsets.
inline constexpr std::size_t kOffRxFreq = 0;
inline constexpr std::size_t kOffTxFreq = 4;
inline constexpr std::size_t kOffRxTone = 8;
inline constexpr std::size_t kOffTxTone = 10;
inline constexpr std::size_t kOffOptSignalScram = 12;
inline constexpr std::size_t kOffFlags = 13;
inline constexpr std::size_t kOffPttId = 14;

// ChannelFlags bits.
inline constexpr std::uint8_t kFlagForward = 0x01;
inline constexpr std::uint8_t kFlagBusyMask = 0x06;
inline constexpr std::uint8_t kFlagScan = 0x08;
inline constexpr std::uint8_t kFlagWide = 0x10;
inline constexpr std::uint8_t kFlagHighPower = 0x20;

inline std::size_t RecordAddress(int channel)
{
    return kRecordSize * static_cast<std::size_t>(channel);
}
inline std::size_t NameAddress(int channel)
{
    return kAddrNames + kNameSize * static_cast<std::size_t>(channel);
}

// A packed-BCD byte read as two digits: high nibble x 10 + low nibble (non-decimal nibbles
// count with their value, so 0xFA reads as 160).
inline int BcdByteValue(std::uint8_t b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}
// n from 0 to 99 as packed BCD. Other values give (n / 10) x 16 + n % 10 truncated to a byte,
// so 100 to 159 put the tens in the high nibble as a non-decimal digit (123 gives 0xC3).
inline std::uint8_t BcdByte(int n)
{
    return static_cast<std::uint8_t>((n / 10) * 16 + n % 10);
}
// The byte that reads back as n under BcdByteValue, for n up to 165: what a byte with
// non-decimal nibbles showed stores back the same. Other values are packed as BCD digits and
// truncated to a byte.
std::uint8_t BcdPairByte(long n);

// True when the frequency whose first byte is at p is present (its top byte is not FF or 00).
inline bool FrequencyPresent(const std::uint8_t *p)
{
    return p[3] != 0xFF && p[3] != 0x00;
}
// The 10 Hz count of four BCD bytes at p, least significant pair first.
std::uint32_t DecodeFrequency(const std::uint8_t *p);
// Stores a 10 Hz count at p; 0 is stored as absent (four 0xFF bytes).
void EncodeFrequency(std::uint32_t tenHz, std::uint8_t *p);

bool ChannelInUse(std::span<const std::uint8_t> image, int channel);

// The channels in use (numbered from 0) that no radio can hold: a frequency that is not eight
// decimal digits or lies outside 67-521 MHz, or a tone or code that is not in the list. A file
// of random bytes shows many; a channel file read from a radio shows none.
std::vector<int> ImplausibleChannels(std::span<const std::uint8_t> image);

// Character of a name code, or 0 when the code has no character.
char NameCodeChar(std::uint8_t code);
// Code of a name character; 0xFF for any character outside the alphabet.
std::uint8_t NameCharCode(char c);
// The name shown for a channel: characters up to the first 0xFF or code without a character.
std::string DecodeName(std::span<const std::uint8_t> image, int channel);
// Stores up to 8 bytes of text; positions after the text become 0xFF.
void EncodeName(std::string_view text, std::span<std::uint8_t> image, int channel);

void SetScanBit(std::span<std::uint8_t> image, int channel, bool on);
bool ScanBit(std::span<const std::uint8_t> image, int channel);

struct BandLimits
{
    int low;  // whole MHz
    int high; // whole MHz
    bool operator==(const BandLimits &) const = default;
};
// Reads the band as the type-setting bar shows it: a non-decimal nibble cuts the number there.
BandLimits DecodeBandLimits(const RadioImage &image);
// Stores three decimal digits of each limit; limits of 1000 MHz or more are truncated as bytes.
void EncodeBandLimits(BandLimits band, RadioImage &image);

} // namespace norvik

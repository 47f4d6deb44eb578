// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's whole programmable memory as one flat byte array, numbered like the radio's own
// addresses, and the address map every other part of the core indexes it by.
//
//   0x000-0x7FF  128 channel records, 16 bytes each (ChannelRecord.h)
//   0x800-0x809  carried unchanged
//   0x80A        0xEE in a fresh image
//   0x80B        radio type code: 0x38 + type index
//   0x80C-0x80F  carried unchanged
//   0x810-0x84F  settings block: option bytes and six ID fields (SettingsBlock.h)
//   0x850-0xC4F  channel names, 8 bytes per channel
//   0xC50-0xC5F  scan bitmap, one bit per channel
//   0xC60-0xC67  audio levels (0xC60-0xC64) and three carried bytes
//   0xC68-0xFEF  never exchanged with the radio; kept in the file
//   0xFF0-0xFF2  band limits
//   0xFF3-0xFFF  carried unchanged
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvik {

inline constexpr std::size_t kImageSize = 4096;

using RadioImage = std::array<std::uint8_t, kImageSize>;

inline constexpr int kChannelCount = 128;
inline constexpr std::size_t kRecordSize = 16;
inline constexpr std::size_t kAddrFreshMarker = 0x80A;
inline constexpr std::size_t kAddrTypeCode = 0x80B;
inline constexpr std::size_t kAddrSettings = 0x810;
inline constexpr std::size_t kAddrNames = 0x850;
inline constexpr std::size_t kNameSize = 8;
inline constexpr std::size_t kAddrScanBitmap = 0xC50;
inline constexpr std::size_t kAddrAudioLevels = 0xC60;
inline constexpr std::size_t kAddrBandLimits = 0xFF0;

// Sets the mask's bits of byte when on, clears them otherwise; the other bits stay.
inline void SetBits(std::uint8_t &byte, std::uint8_t mask, bool on)
{
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// The image of File New: every byte 0xFF but the settings defaults, type 0x38 and band 400-480.
RadioImage FreshImage();

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// The 261 tone and code texts offered for a channel's receive and transmit squelch signal, and
// the two-byte tone field of a channel record with its conversions to and from those texts.
//
//   tone field (low byte first):  high byte 0xFF/0x00  no tone
//                                 0x01-0x7F            CTCSS, tenths of Hz as 4 BCD digits
//                                 0x80-0xBF            DCS normal:   first octal digit + 0x80,
//                                 0xC0-0xFE            DCS inverted: first octal digit + 0xC0,
//                                                      low byte the other two digits as BCD
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

inline constexpr int kToneCount = 261;

// "OFF", the 50 CTCSS tones, 105 DCS codes sent normal, the same 105 inverted.
std::vector<std::string> BuildToneTable();
// The same table, built once: what the tone editor offers and typed tones are matched against.
const std::vector<std::string> &ToneTexts();

struct ToneBytes
{
    std::uint8_t low;
    std::uint8_t high;
    bool operator==(const ToneBytes &) const = default;
};

// Text shown for a tone field; "OFF" for no tone on a channel in use, empty when not in use.
std::string ToneToText(ToneBytes tone, bool channelInUse);

// Bytes stored for a cell text; "OFF", the empty text and anything that reads as 0 give FF FF.
ToneBytes TextToTone(std::string_view text);

} // namespace norvik

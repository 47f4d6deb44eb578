// SPDX-License-Identifier: GPL-3.0-or-later
// The functions the radio's two side keys can do on a short and a long press, their names in
// both languages, which of them each of the four side-key boxes offers, and the codec of the two
// side-key bytes. The Side Key dialog only wires its four boxes to these functions.
//
//   0x81D  Side Key1: high nibble short press, low nibble long press
//   0x81E  Side Key2: high nibble short press, low nibble long press
//   codes 0-10 are named (SideKeyFunction); 11-15 have no name and open as an empty box
#pragma once

#include "image/RadioImage.h"
#include "text/Language.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

inline constexpr std::size_t kAddrSideKey1 = 0x81D;
inline constexpr std::size_t kAddrSideKey2 = 0x81E;

enum class SideKeyFunction : int {
    NoFunction = 0,
    Monitor = 1,
    ScanOnOff = 2,
    ScanTemporaryDelete = 3,
    HighLowPower = 4,
    TalkAround = 5,
    ReverseFrequency = 6,
    VoxOnOff = 7,
    ScramblerOnOff = 8,
    Call = 9,
    FM = 10,
};

inline constexpr int kSideKeyFunctionCount = 11;

// The eleven names indexed by code, English and Chinese (the Chinese blanks are significant).
const std::array<BiText, kSideKeyFunctionCount> &SideKeyFunctionNames();

// Name of a code in lang; the empty text for codes outside 0-10.
std::string SideKeyFunctionName(int code, Lang lang);

// The first code whose name in lang equals text exactly; 0 ("NO Function") when none does,
// the empty text of an unselected box included.
int SideKeyCodeFromName(std::string_view text, Lang lang);

// The four boxes, in the order the dialog binds them to its members' data.
enum class SideKeyBox : int { Key1Short = 0, Key1Long = 1, Key2Short = 2, Key2Long = 3 };

inline constexpr int kSideKeyBoxCount = 4;

// Codes a box offers, in list order: Call only on long presses, Monitor only on Side Key1.
const std::vector<int> &SideKeyBoxCodes(SideKeyBox box);

// The entry texts of a box in lang, in list order.
std::vector<std::string> SideKeyBoxEntries(SideKeyBox box, Lang lang);

// List position of a code in a box; -1 when the box does not offer it (or it has no name).
int SideKeyBoxPosition(SideKeyBox box, int code);

// The four boxes' selections as codes; -1 stands for a box with no selection.
struct SideKeys
{
    std::array<int, kSideKeyBoxCount> code{-1, -1, -1, -1};

    int &operator[](SideKeyBox box) { return code[static_cast<int>(box)]; }
    int operator[](SideKeyBox box) const { return code[static_cast<int>(box)]; }
    bool operator==(const SideKeys &) const = default;
};

// What a box shows when the dialog opens: the code of its nibble, -1 (an empty box) for a code
// the box does not offer.
int OpenedSideKey(SideKeyBox box, std::span<const std::uint8_t> image);
// Stores a box's nibble, the other nibble kept; an empty box (-1), and a code the box does not
// offer, store 0.
void StoreSideKey(SideKeyBox box, int code, std::span<std::uint8_t> image);

// What the four boxes show when the dialog opens: a nibble the box does not offer opens empty.
SideKeys DecodeSideKeys(std::span<const std::uint8_t> image);

// Writes 0x81D and 0x81E only. An empty box, and a code its box does not offer, store 0.
void EncodeSideKeys(const SideKeys &keys, std::span<std::uint8_t> image);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/SideKey.h"

#include <algorithm>

namespace norvik {

// Maps side-key codes to names and box positions, and packs the four boxes' codes into two image
// bytes, one nibble each. The name table is indexed by code, so its order must match
// SideKeyFunction. The per-box code lists decide what a box offers; both opening and storing check
// a code against them through SideKeyBoxPosition. DecodeSideKeys and EncodeSideKeys apply the
// single-box functions to each box in turn.
const std::array<BiText, kSideKeyFunctionCount> &SideKeyFunctionNames()
{
    static const std::array<BiText, kSideKeyFunctionCount> kNames = {{
        {"NO Function", "无"},
        {"Monitor", "监听"},
        {"Scan ON/OFF", "扫描  开/关"},
        {"Scan Temperary Delete", "扫描暂时取消"},
        {"High/Low Power", "高/低 功率"},
        {"Talk Around", "脱网"},
        {"Reverse Frequency", "频率反转"},
        {"Vox ON/OFF", "声控 开/关"},
        {"Scrambler ON/OFF", "扰频器 开/关"},
        {"Call", "呼叫"},
        {"FM", "收音机"},
    }};
    return kNames;
}

std::string SideKeyFunctionName(int code, Lang lang)
{
    if (code < 0 || code >= kSideKeyFunctionCount)
        return {};
    return SideKeyFunctionNames()[code].pick(lang);
}

// The text must be in the same language as lang. A result of 0 does not tell "NO Function" from an
// unknown text.
int SideKeyCodeFromName(std::string_view text, Lang lang)
{
    const auto &names = SideKeyFunctionNames();
    for (int code = 0; code < kSideKeyFunctionCount; ++code) {
        if (text == names[code].pick(lang))
            return code;
    }
    return 0;
}

const std::vector<int> &SideKeyBoxCodes(SideKeyBox box)
{
    // Rows follow the SideKeyBox values, which index them directly.
    static const std::array<std::vector<int>, kSideKeyBoxCount> kCodes = {{
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 10},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {0, 2, 3, 4, 5, 6, 7, 8, 10},
        {0, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    }};
    return kCodes[static_cast<int>(box)];
}

std::vector<std::string> SideKeyBoxEntries(SideKeyBox box, Lang lang)
{
    std::vector<std::string> entries;
    for (int code : SideKeyBoxCodes(box))
        entries.push_back(SideKeyFunctionName(code, lang));
    return entries;
}

// Position and code differ once a list leaves a code out: FM, code 10, is at position 9 for
// Key1Short and 8 for Key2Short.
int SideKeyBoxPosition(SideKeyBox box, int code)
{
    const std::vector<int> &codes = SideKeyBoxCodes(box);
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

namespace {

// The byte of a box and the shift of its nibble: high for a short press, low for a long one.
std::size_t SideKeyAddress(SideKeyBox box)
{
    return box == SideKeyBox::Key1Short || box == SideKeyBox::Key1Long ? kAddrSideKey1
                                                                       : kAddrSideKey2;
}

int SideKeyShift(SideKeyBox box)
{
    return box == SideKeyBox::Key1Short || box == SideKeyBox::Key2Short ? 4 : 0;
}

} // namespace

// No name is a prefix of another in either language, so selecting by the nibble's name prefix
// comes down to: the code itself if the box offers it, else no selection.
int OpenedSideKey(SideKeyBox box, std::span<const std::uint8_t> image)
{
    // A byte of 0x2A opens as 2 for the short press and 10 for the long one.
    const int nibble = (image[SideKeyAddress(box)] >> SideKeyShift(box)) & 0x0F;
    return SideKeyBoxPosition(box, nibble) < 0 ? -1 : nibble;
}

void StoreSideKey(SideKeyBox box, int code, std::span<std::uint8_t> image)
{
    // The -1 of an empty box must become 0 before the shift, or its set bits would spill over the
    // other nibble.
    const int stored = SideKeyBoxPosition(box, code) < 0 ? 0 : code;
    std::uint8_t &byte = image[SideKeyAddress(box)];
    const int shift = SideKeyShift(box);
    // Storing 5 for Key1Short in 0x2A clears the high nibble to give 0x0A, then sets it to give
    // 0x5A.
    byte = static_cast<std::uint8_t>((byte & ~(0x0F << shift)) | (stored << shift));
}

// Decoding and encoding again is not neutral for codes a box does not offer: 0x9A at Side Key1
// opens as -1 and 10, and is stored as 0x0A.
SideKeys DecodeSideKeys(std::span<const std::uint8_t> image)
{
    SideKeys keys;
    for (int i = 0; i < kSideKeyBoxCount; ++i)
        keys.code[static_cast<std::size_t>(i)] = OpenedSideKey(static_cast<SideKeyBox>(i), image);
    return keys;
}

void EncodeSideKeys(const SideKeys &keys, std::span<std::uint8_t> image)
{
    // Two boxes share each byte, but each store keeps the other nibble, so the order does not
    // matter.
    for (int i = 0; i < kSideKeyBoxCount; ++i)
        StoreSideKey(static_cast<SideKeyBox>(i), keys.code[static_cast<std::size_t>(i)], image);
}

} // namespace norvik

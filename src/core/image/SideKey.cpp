// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/SideKey.h"

#include <algorithm>

namespace norvik {

// Names the side-key codes and converts the two side-key bytes to and from the selections of the
// four boxes. The code list of each box drives the rest: it gives the box its entries, and
// SideKeyBoxPosition searches it to tell whether a code is offered. Decoding and encoding both
// rest on that search, but for a code not offered the first gives -1 and the second 0.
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

int SideKeyCodeFromName(std::string_view text, Lang lang)
{
    const auto &names = SideKeyFunctionNames();
    for (int code = 0; code < kSideKeyFunctionCount; ++code) {
        // Only names in lang are compared, so lang must be the language the text was made in.
        if (text == names[code].pick(lang))
            return code;
    }
    return 0;
}

const std::vector<int> &SideKeyBoxCodes(SideKeyBox box)
{
    // Rows follow the SideKeyBox values, which index them below. A position is an index into its
    // row, not a code: in the third row code 10 sits at position 8.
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

int SideKeyBoxPosition(SideKeyBox box, int code)
{
    const std::vector<int> &codes = SideKeyBoxCodes(box);
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

namespace {

// No name is a prefix of another in either language, so selecting by the nibble's name prefix
// comes down to: the code itself if the box offers it, else no selection.
int OpenedCode(SideKeyBox box, int nibble)
{
    return SideKeyBoxPosition(box, nibble) < 0 ? -1 : nibble;
}

int StoredCode(SideKeyBox box, int code)
{
    // Every row holds 0, so the fallback is a code the box offers, and results stay within one
    // nibble.
    return SideKeyBoxPosition(box, code) < 0 ? 0 : code;
}

} // namespace

SideKeys DecodeSideKeys(const RadioImage &image)
{
    SideKeys keys;
    keys[SideKeyBox::Key1Short] = OpenedCode(SideKeyBox::Key1Short, image[kAddrSideKey1] >> 4);
    keys[SideKeyBox::Key1Long] = OpenedCode(SideKeyBox::Key1Long, image[kAddrSideKey1] & 0x0F);
    keys[SideKeyBox::Key2Short] = OpenedCode(SideKeyBox::Key2Short, image[kAddrSideKey2] >> 4);
    keys[SideKeyBox::Key2Long] = OpenedCode(SideKeyBox::Key2Long, image[kAddrSideKey2] & 0x0F);
    return keys;
}

void EncodeSideKeys(const SideKeys &keys, RadioImage &image)
{
    // Example: a stored 0x9A opens as -1 and 10, as short presses lack code 9; storing that gives
    // 0 * 16 + 10 = 0x0A.
    image[kAddrSideKey1] = static_cast<std::uint8_t>(
        StoredCode(SideKeyBox::Key1Short, keys[SideKeyBox::Key1Short]) * 16 +
        StoredCode(SideKeyBox::Key1Long, keys[SideKeyBox::Key1Long]));
    image[kAddrSideKey2] = static_cast<std::uint8_t>(
        StoredCode(SideKeyBox::Key2Short, keys[SideKeyBox::Key2Short]) * 16 +
        StoredCode(SideKeyBox::Key2Long, keys[SideKeyBox::Key2Long]));
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// Which bits of the image each settings editor may write, and a check that nothing else moved.
#pragma once

#include "image/RadioImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace norvik::test {

using BitMask = std::array<std::uint8_t, kImageSize>;

// Bits the Optional Features OK writes; 0x812 is written whole unless told otherwise.
inline BitMask OptionalFeaturesMask(bool languageSelected = true)
{
    BitMask mask{};
    mask[0x810] = 0x30;
    mask[0x812] = languageSelected ? 0xFF : 0x44;
    for (std::size_t a = 0x813; a <= 0x81B; ++a)
        mask[a] = 0xFF;
    mask[0x816] = 0x07;
    mask[0x81F] = 0x02;
    for (std::size_t a = 0x820; a <= 0x84F; ++a)
        mask[a] = 0xFF;
    for (std::size_t a = 0xC60; a <= 0xC63; ++a)
        mask[a] = 0xFF;
    mask[0xC64] = 0x03;
    return mask;
}

inline BitMask SideKeyMask()
{
    BitMask mask{};
    mask[0x81D] = 0xFF;
    mask[0x81E] = 0xFF;
    return mask;
}

inline ::testing::AssertionResult
OnlyMaskedBitsChanged(const RadioImage &before, const RadioImage &after, const BitMask &mask)
{
    for (std::size_t a = 0; a < kImageSize; ++a) {
        const auto changed = static_cast<std::uint8_t>((before[a] ^ after[a]) & ~mask[a]);
        if (changed != 0)
            return ::testing::AssertionFailure() << "byte 0x" << std::hex << a << " changed from 0x"
                                                 << int(before[a]) << " to 0x" << int(after[a]);
    }
    return ::testing::AssertionSuccess();
}

} // namespace norvik::test

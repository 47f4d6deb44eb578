// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/RadioImage.h"

#include <gtest/gtest.h>

using namespace norvik;

// Checks a new image by sampling preset bytes at fixed addresses, then counting the bytes that
// differ from 0xFF.
TEST(FreshImage, HoldsTheDefaultsAndFFElsewhere)
{
    const RadioImage image = FreshImage();
    EXPECT_EQ(image[0x80A], 0xEE);
    EXPECT_EQ(image[0x80B], 0x38);
    EXPECT_EQ(image[0x812], 0xC4);
    EXPECT_EQ(image[0x81C], 0xFF);
    EXPECT_EQ(image[0x81D], 0x12);
    EXPECT_EQ(image[0x81E], 0x78);
    EXPECT_EQ(image[0xC64], 0x02);
    EXPECT_EQ(image[0xFF0], 0x40);
    EXPECT_EQ(image[0xFF1], 0x48);
    EXPECT_EQ(image[0xFF2], 0x00);
    // The count also catches a preset added or lost at an address not sampled above, so it must
    // change with the presets.
    int notFF = 0;
    for (std::uint8_t b : image)
        notFF += b != 0xFF;
    EXPECT_EQ(notFF, 24); // every preset byte differs from 0xFF
    for (std::size_t a = 0; a < 0x800; ++a)
        ASSERT_EQ(image[a], 0xFF) << a;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The channel plan the virtual radio holds unless it is given a memory: a small UHF business
// plan (PMR channels, a repeater pair, site and security channels, a receive-only channel) with
// CTCSS tones, DCS codes, names, scan membership, power and bandwidth set as a dealer would.
#pragma once

#include "radio/ModelProfile.h"

#include <cstdint>
#include <vector>

namespace norvik {

// The whole memory image of a demonstration radio of the model (its image size): the model
// row's demonstration image, or its fresh image when it has none.
std::vector<std::uint8_t> DemoImage(RadioModel model);
// The plan in norvik's and norvik-nav's images (the rows of radio/ModelTable read them).
std::vector<std::uint8_t> NorvikDemoImage();
std::vector<std::uint8_t> NavDemoImage();

} // namespace norvik

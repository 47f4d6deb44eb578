// SPDX-License-Identifier: GPL-3.0-or-later
// The memory the virtual radio holds unless it is given one: the model's demonstration plan
// (image/DemoImages.h), or its fresh image when the model has none.
#pragma once

#include "image/DemoImages.h"
#include "radio/ModelProfile.h"

#include <cstdint>
#include <vector>

namespace norvik {

// The whole memory image of a demonstration radio of the model (its image size).
std::vector<std::uint8_t> DemoImage(RadioModel model);

} // namespace norvik

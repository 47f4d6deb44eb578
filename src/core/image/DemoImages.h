// SPDX-License-Identifier: GPL-3.0-or-later
// The channel plan of a demonstration radio, as norvik's and norvik-nav's images: a small UHF
// business plan (PMR channels, a repeater pair, site and security channels, a receive-only
// channel) with CTCSS tones, DCS codes, names, scan membership, power and bandwidth set as a
// dealer would; and what the virtual radio reports of itself. The model table's rows read them.
#pragma once

#include <cstdint>
#include <vector>

namespace norvik {

// The firmware versions and the model identifier the virtual radio reports.
inline constexpr std::uint8_t kNorvikSimVersion = 55;
inline constexpr std::uint8_t kNavSimVersion = 0x01;
inline constexpr const char *kNavSimModelId = "NAV3";

std::vector<std::uint8_t> NorvikDemoImage();
std::vector<std::uint8_t> NavDemoImage();

} // namespace norvik

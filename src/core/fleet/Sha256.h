// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 (FIPS 180-4), for the image hashes of the programming log: a radio's memory is a few
// kilobytes, so a plain one-shot implementation serves.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace norvik {

std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data);

// The digest as 64 lower-case hex digits.
std::string Sha256Hex(std::span<const std::uint8_t> data);

} // namespace norvik

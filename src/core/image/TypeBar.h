// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the type-setting bar above norvik's grid, as the image keeps them outside the
// channel records: the radio type, the Manul Setting list (bit 7 of the byte the settings block
// shares) and the band limits.
//
//   0x80B  type code: 0x38 + the TYPE list's index (above 0x3A opens as the first entry, below
//          0x38 as no selection; no selection stores 0x37)
//   0x811  written as 0xA8 every time the bar is stored (the grid store's mark)
//   0x812  bit 7: 1 = the Manul Setting list's first entry; the other bits are the settings
//          block's (SettingsBlock.h)
//   0xFF0-0xFF2  band limits (ChannelRecord.h)
//
// The functions take the image as a span: a byte beyond a shorter image (a model without the bar)
// reads as 0 and takes no store.
#pragma once

#include "image/ChannelRecord.h"
#include "text/Language.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvik {

inline constexpr std::size_t kAddrGridStamp = 0x811;
inline constexpr std::size_t kAddrManualLanguage = 0x812;

// The bar's values: the TYPE and Manul Setting list selections (-1 for none) and the band
// limits in whole MHz.
struct TypeBar
{
    int typeIndex = 0;
    int manualIndex = 0;
    BandLimits band{0, 0};
    bool operator==(const TypeBar &) const = default;
};

// The entries of the TYPE list, for type codes 0x38, 0x39 and 0x3A.
std::vector<std::string> TypeEntries(Lang lang);
// Entries of the Manul Setting list.
std::vector<std::string> ManualEntries(Lang lang);

// Each value of the bar as the image holds it.
int TypeIndexFromImage(std::span<const std::uint8_t> image);
int ManualIndexFromImage(std::span<const std::uint8_t> image);
BandLimits BandFromImage(std::span<const std::uint8_t> image);
TypeBar TypeBarFromImage(std::span<const std::uint8_t> image);

// Each value stored, the other bits and bytes kept.
void StoreTypeIndex(int index, std::span<std::uint8_t> image);
void StoreManualIndex(int index, std::span<std::uint8_t> image);
void StoreBand(BandLimits band, std::span<std::uint8_t> image);
// The whole bar as the grid store leaves it: type, manual bit, 0x811 = 0xA8, band limits.
void StoreTypeBar(const TypeBar &bar, std::span<std::uint8_t> image);

} // namespace norvik

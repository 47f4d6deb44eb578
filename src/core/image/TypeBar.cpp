// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/TypeBar.h"

#include "image/RadioImage.h"

namespace norvik {

namespace {

// The 0 for a missing byte has a meaning in each reader: as a type code it gives -0x38, which
// becomes -1, and as the manual byte it has bit 7 clear, position 1.
std::uint8_t ByteAt(std::span<const std::uint8_t> image, std::size_t address)
{
    return address < image.size() ? image[address] : 0;
}

} // namespace

std::vector<std::string> TypeEntries(Lang lang)
{
    return PickAll({{"Standard", "标准型"}, {"Professional", "专业型"}, {"Amateur", "业余型"}},
                   lang);
}

std::vector<std::string> ManualEntries(Lang lang)
{
    return PickAll({{"YES", "是"}, {"NO", "否"}}, lang);
}

int TypeIndexFromImage(std::span<const std::uint8_t> image)
{
    const int t = static_cast<int>(ByteAt(image, kAddrTypeCode)) - 0x38;
    // The two ends differ: 0x3B gives 3 and opens as entry 0, while 0x37 gives -1 and stays no
    // selection.
    return t > 2 ? 0 : (t < 0 ? -1 : t);
}

int ManualIndexFromImage(std::span<const std::uint8_t> image)
{
    return ByteAt(image, kAddrManualLanguage) < 0x80 ? 1 : 0;
}

BandLimits BandFromImage(std::span<const std::uint8_t> image)
{
    return DecodeBandLimits(image);
}

TypeBar TypeBarFromImage(std::span<const std::uint8_t> image)
{
    return {TypeIndexFromImage(image), ManualIndexFromImage(image), BandFromImage(image)};
}

void StoreTypeIndex(int index, std::span<std::uint8_t> image)
{
    // An index of -1 stores 0x37, which TypeIndexFromImage turns back into -1.
    if (kAddrTypeCode < image.size())
        image[kAddrTypeCode] = static_cast<std::uint8_t>(0x38 + index);
}

void StoreManualIndex(int index, std::span<std::uint8_t> image)
{
    // Only index 0 sets the bit; 1 and -1 both clear it, so a stored -1 reads back as 1.
    if (kAddrManualLanguage < image.size())
        SetBits(image[kAddrManualLanguage], 0x80, index == 0);
}

void StoreBand(BandLimits band, std::span<std::uint8_t> image)
{
    EncodeBandLimits(band, image);
}

void StoreTypeBar(const TypeBar &bar, std::span<std::uint8_t> image)
{
    StoreTypeIndex(bar.typeIndex, image);
    StoreManualIndex(bar.manualIndex, image);
    if (kAddrGridStamp < image.size())
        image[kAddrGridStamp] = 0xA8;
    StoreBand(bar.band, image);
}

} // namespace norvik

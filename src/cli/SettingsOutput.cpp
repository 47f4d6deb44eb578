// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "image/NavImage.h"
#include "image/SettingsBlock.h"

#include <algorithm>

namespace norvik::cli {

int PrintSettings(std::span<const std::uint8_t> image, RadioModel model, Lang lang)
{
    std::vector<std::pair<std::string, std::string>> lines;
    if (model == RadioModel::Nav) {
        lines = DescribeNavSettings(image, lang);
    } else {
        RadioImage radio;
        std::copy(image.begin(), image.end(), radio.begin());
        lines = DescribeSettings(radio, lang);
    }
    std::string out;
    for (const auto &[caption, value] : lines)
        out += caption + ": " + value + '\n';
    return WriteStandardText(out, lang);
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "model/ModelTable.h"

namespace norvik::cli {

// Prints an image's settings to standard output: DescribeOptions supplies them, each becomes a
// "caption: value" line, and WriteStandardText's result is returned.
int PrintSettings(std::span<const std::uint8_t> image, RadioModel model, Lang lang)
{
    const DescribedValues lines = DescribeOptions(model, image, lang);
    std::string out;
    for (const auto &[caption, value] : lines)
        out += caption + ": " + value + '\n';
    return WriteStandardText(out, lang);
}

} // namespace norvik::cli

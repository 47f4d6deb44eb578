#include "Cli.h"

#include "image/SettingsBlock.h"

#include <iostream>

namespace norvik::cli {

int PrintSettings(const RadioImage &image, Lang lang)
{
    for (const auto &[caption, value] : DescribeSettings(image, lang))
        std::cout << caption << ": " << value << '\n';
    std::cout << std::flush;
    return std::cout ? kExitOk : kExitFile;
}

} // namespace norvik::cli

#include "Cli.h"

#include "image/SettingsBlock.h"

namespace norvik::cli {

int PrintSettings(const RadioImage &image, Lang lang)
{
    std::string out;
    for (const auto &[caption, value] : DescribeSettings(image, lang))
        out += caption + ": " + value + '\n';
    return WriteStandardOutput(out, lang);
}

} // namespace norvik::cli

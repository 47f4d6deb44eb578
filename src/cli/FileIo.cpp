#include "Cli.h"

#include <iostream>

namespace norvik::cli {

void PrintError(const std::string &message)
{
    std::cerr << "norvik-cli: " << message << '\n';
}

bool ReadImageFile(const std::string &path, std::span<std::uint8_t> image, std::string &error,
                   ReadLength length, Lang lang)
{
    if (const auto failure = ReadFilePrefix(path, image, length)) {
        error = FileReadErrorText(*failure, lang);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string &path, const std::uint8_t *data, std::size_t size,
                         std::string &error, Lang lang)
{
    if (const auto failure = norvik::WriteFileAtomically(path, std::span(data, size))) {
        error = FileWriteErrorText(*failure, lang);
        return false;
    }
    return true;
}

bool CheckOutputPath(const std::string &path, std::string &error, Lang lang)
{
    if (const auto failure = CheckWritable(path)) {
        error = FileWriteErrorText(*failure, lang);
        return false;
    }
    return true;
}

} // namespace norvik::cli

// Channel files of the two radios differ only in size; a file of the other radio's size is
// refused with the name of the program that edits it, before anything reads or writes it.
#include "Cli.h"

#include <filesystem>

namespace norvik::cli {

bool OtherModelFile(const std::string &path, RadioModel model, std::string &error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return false; // the read that follows reports it
    const RadioModel other = model == RadioModel::Nav ? RadioModel::Norvik : RadioModel::Nav;
    if (size != ProfileFor(other).imageSize)
        return false;
    if (other == RadioModel::Nav)
        error = path + " holds " + std::to_string(size) +
                " bytes: it is a norvik-nav channel file (.nvn). Open it with norvik-nav, or "
                "give norvik-cli --model nav";
    else
        error = path + " holds " + std::to_string(size) +
                " bytes: it is a norvik channel file (.nvk). Open it with norvik, or give "
                "norvik-cli --model norvik";
    return true;
}

} // namespace norvik::cli

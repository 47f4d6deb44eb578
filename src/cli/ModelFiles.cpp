// SPDX-License-Identifier: GPL-3.0-or-later
// Channel files of the two radios differ only in size; a file of the other radio's size is
// refused with the name of the program that edits it, before anything reads or writes it.
#include "Cli.h"
#include "safety/SafetyTexts.h"

#include <filesystem>

namespace norvik::cli {

namespace {
constexpr BiText kNavFile{"%1 holds %2 bytes: it is a norvik-nav channel file (.nvn). Open it with "
                          "norvik-nav, or give norvik-cli --model nav",
                          "%1 有 %2 字节：这是 norvik-nav 的频道文件（.nvn）。请用 norvik-nav "
                          "打开，或给 norvik-cli 加上 --model nav"};
constexpr BiText kNorvikFile{"%1 holds %2 bytes: it is a norvik channel file (.nvk). Open it with "
                             "norvik, or give norvik-cli --model norvik",
                             "%1 有 %2 字节：这是 norvik 的频道文件（.nvk）。请用 norvik 打开，"
                             "或给 norvik-cli 加上 --model norvik"};
} // namespace

bool OtherModelFile(const std::string &path, RadioModel model, std::string &error, Lang lang)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return false; // the read that follows reports it
    const RadioModel other = model == RadioModel::Nav ? RadioModel::Norvik : RadioModel::Nav;
    if (size != ProfileFor(other).imageSize)
        return false;
    const BiText &text = other == RadioModel::Nav ? kNavFile : kNorvikFile;
    error = Fill(text.pick(lang), {path, std::to_string(size)});
    return true;
}

bool ReadModelImage(const std::string &path, RadioModel model, std::vector<std::uint8_t> &image,
                    std::string &error, Lang lang, ReadLength length)
{
    if (OtherModelFile(path, model, error, lang))
        return false;
    image.resize(ProfileFor(model).imageSize);
    return ReadImageFile(path, image, error, length, lang);
}

int LoadModelImage(const Options &options, const std::string &path,
                   std::vector<std::uint8_t> &image, ReadLength length)
{
    std::string error;
    if (ReadModelImage(path, options.radioModel(), image, error, options.language(), length))
        return kExitOk;
    PrintError(error);
    return kExitFile;
}

} // namespace norvik::cli

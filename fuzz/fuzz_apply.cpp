// SPDX-License-Identifier: GPL-3.0-or-later
// apply's table reader on any bytes, for every model of the model table: a table that is not
// taken leaves the image as it was; one that is taken leaves an image whose dump, applied again,
// is taken and changes nothing (dump then apply works on any file). The first byte chooses the
// language, the charset named with --encoding and the image the table goes into.
#include "Tables.h"
#include "model/ModelTable.h"

#include <cstdlib>
#include <string>

using namespace norvik;
using namespace norvik::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > kMaxTableBytes)
        return 0;
    const std::uint8_t how = data[0];
    const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const Lang lang = how & 1 ? Lang::Chinese : Lang::English;
    static const char *const kEncodings[] = {"", "", "GB18030", "UTF-16"};
    const std::string encoding = kEncodings[(how >> 1) & 3];
    for (const ModelInfo *info : AllModels()) {
        const RadioModel model = info->model();
        // A fresh image, or the demonstration plan with channels in use.
        std::vector<std::uint8_t> image =
            (how & 8) && info->demoImage ? info->demoImage() : info->freshImage();
        image.resize(info->imageSize(), 0xFF);
        const std::vector<std::uint8_t> before = image;
        const AppliedTable applied =
            ApplyTable(bytes, "table.txt", "table.txt", encoding, model, image, lang);
        if (!applied.applied()) {
            if (image != before || (!applied.read && applied.error.empty()))
                std::abort();
            continue;
        }
        const std::string dump = TableText(ImageTable(*info->grid, image, lang));
        std::vector<std::uint8_t> again = image;
        const AppliedTable reapplied = ApplyTable(dump, "dump", "dump", "", model, again, lang);
        if (!reapplied.applied() || again != image)
            std::abort();
    }
    return 0;
}

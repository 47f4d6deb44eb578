// SPDX-License-Identifier: GPL-3.0-or-later
// Image -> grid -> image, for every model of the model table: whatever bytes an image holds,
// what the grid shows must store back to an image that shows the same, and storing that again
// must change nothing. Texts typed into cells go through the same conversions and must never
// crash them.
#include "Tables.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "image/NavImage.h"
#include "image/ToneTable.h"
#include "model/ModelTable.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

using namespace norvik;
using norvik::cli::StoreTable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        // Typed texts: every conversion a cell text goes through.
        const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
        (void)TextToTone(text);
        (void)TypedToneText(text);
        (void)CheckFrequencyEntry(text, {static_cast<int>(data[0]), 480}, EntryEvent::Enter,
                                  Lang::Chinese);
        (void)EntryFrequencyFromText(text);
        (void)EntryToneFromText(text);
        const int row = 1 + data[0] % 128;
        for (const ModelInfo *info : AllModels()) {
            ChannelTable table(*info->grid);
            for (int col = 1; col < table.cols(); ++col)
                table.setText(row, col, std::string(text));
            std::vector<std::uint8_t> image = info->freshImage();
            StoreTable(table, info->model(), image);
            if (info->typeBar()) {
                // Any type bar, valid or not.
                RadioImage radio = FreshImage();
                GridToImage(table, TypeBar{data[0] % 4 - 1, data[0] % 3 - 1, {data[0], 999}},
                            radio);
            }
            (void)CommitFrequency(table, row, 1, text, ImageBand(info->model(), image),
                                  EntryEvent::LeaveCell, Lang::English);
            const BandLimits band =
                data[0] & 2 ? kWholeBand : BandLimits{static_cast<int>(data[0]) % 200 + 67, 521};
            (void)CommitFrequency(table, 1 + row % 128, 2, text, band, EntryEvent::Enter,
                                  Lang::Chinese);
        }
        return 0;
    }
    for (const ModelInfo *info : AllModels()) {
        const RadioModel model = info->model();
        std::vector<std::uint8_t> image(info->imageSize());
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = data[(i + 1) % size];
        for (Lang lang : {Lang::English, Lang::Chinese}) {
            const ChannelTable shown = ImageTable(*info->grid, image, lang);
            std::vector<std::uint8_t> stored = image;
            StoreTable(shown, model, stored);
            if (!(ImageTable(*info->grid, stored, lang) == shown))
                std::abort();
            std::vector<std::uint8_t> again = stored;
            StoreTable(ImageTable(*info->grid, stored, lang), model, again);
            if (again != stored)
                std::abort();
            // norvik-nav's grid writes only its channel records and names.
            if (model == RadioModel::Nav &&
                (!std::equal(image.begin() + 0x800, image.begin() + 0x850,
                             stored.begin() + 0x800) ||
                 !std::equal(image.begin() + 0xC50, image.end(), stored.begin() + 0xC50)))
                std::abort();
        }
    }
    return 0;
}

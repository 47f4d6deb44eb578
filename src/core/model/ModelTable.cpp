// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ModelTable.h"

#include "grid/GridModel.h"
#include "image/DemoImages.h"
#include "image/NavImage.h"
#include "image/RadioImage.h"
#include "image/SettingsBlock.h"
#include "model/SettingsTable.h"

#include <algorithm>
#include <deque>

namespace norvik {

// Reads through grid unchecked, so the row must have one; RegisterModel turns away rows that
// don't.
bool ModelInfo::typeBar() const
{
    return grid->typeBar;
}

namespace {

// Copies the elements, so the result stands on its own even when the image passed in is a
// temporary.
template <typename Image> std::vector<std::uint8_t> Bytes(const Image &image)
{
    return {image.begin(), image.end()};
}

ModelInfo NorvikInfo()
{
    ModelInfo info;
    info.profile = &NorvikProfile();
    info.grid = &NorvikGrid();
    info.program = "norvik";
    info.extension = ".nvk";
    // The lambda captures nothing, which lets it convert to the plain function pointer freshImage
    // is.
    info.freshImage = [] { return Bytes(FreshImage()); };
    info.demoImage = NorvikDemoImage;
    info.settings = &NorvikSettings();
    info.reportTitle = {"Norvik channel report", "Norvik 频道报表"};
    info.simVersion = kNorvikSimVersion;
    info.unitKeys = {"id"};
    return info;
}

ModelInfo NavInfo()
{
    ModelInfo info;
    info.profile = &NavProfile();
    info.grid = &NavGrid();
    info.program = "norvik-nav";
    info.extension = ".nvn";
    info.freshImage = [] { return Bytes(FreshNavImage()); };
    info.demoImage = NavDemoImage;
    info.settings = &NavSettings();
    info.reportTitle = {"Norvik-Nav channel report", "Norvik-Nav 频道报表"};
    // The pages join without gaps: 22, 32, 32, 32 and 10 channels make up 1-128.
    info.reportPages = {{1, 22}, {23, 54}, {55, 86}, {87, 118}, {119, 128}};
    info.directEntry = true;
    info.simVersion = kNavSimVersion;
    info.simModelId = kNavSimModelId;
    return info;
}

struct Registry
{
    std::deque<ModelInfo> rows; // a deque keeps the rows where they are as rows are added
    // Points into rows. Growing this vector may move its own array, which is what ends an earlier
    // AllModels() span; the rows themselves stay put.
    std::vector<const ModelInfo *> all;

    Registry()
    {
        // The order here decides DefaultModel() and the fallback of ModelInfoFor(), as both take
        // the front row.
        for (ModelInfo info : {NorvikInfo(), NavInfo()}) {
            rows.push_back(std::move(info));
            // The address must be that of the stored row: info is a copy that ends with this pass
            // of the loop.
            all.push_back(&rows.back());
        }
    }
};

Registry &TheRegistry()
{
    // Built on the first call, so a RegisterModel() call finds the built-in rows already in place
    // and its own row lands after them.
    static Registry registry;
    return registry;
}

} // namespace

std::span<const ModelInfo *const> AllModels()
{
    return TheRegistry().all;
}

const ModelInfo &ModelInfoFor(RadioModel model)
{
    const auto all = AllModels();
    for (const ModelInfo *info : all) {
        if (info->model() == model)
            return *info;
    }
    // front() is valid here because the constructor adds two rows and no function removes one.
    return *all.front();
}

std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    for (const ModelInfo *info : AllModels())
        names.push_back(info->name());
    return names;
}

RadioModel DefaultModel()
{
    return AllModels().front()->model();
}

std::optional<RadioModel> ModelOfImageSize(std::uint64_t size)
{
    for (const ModelInfo *info : AllModels()) {
        // The first match wins, so a registered model whose image size equals an earlier row's is
        // not found this way.
        if (info->imageSize() == size)
            return info->model();
    }
    return std::nullopt;
}

bool RegisterModel(const ModelInfo &info)
{
    Registry &registry = TheRegistry();
    // Must come before the loop: model() and name() read through profile.
    if (!info.profile || !info.grid || !info.freshImage)
        return false;
    for (const ModelInfo *row : registry.all) {
        if (row->model() == info.model() || row->name() == info.name())
            return false;
    }
    registry.rows.push_back(info);
    // Keeps the address of the copy in rows, so the caller's info may go away after the call.
    registry.all.push_back(&registry.rows.back());
    return true;
}

const ModelProfile &ProfileFor(RadioModel model)
{
    return *ModelInfoFor(model).profile;
}

const GridModel &GridFor(RadioModel model)
{
    return *ModelInfoFor(model).grid;
}

std::vector<std::uint8_t> FreshImageFor(RadioModel model)
{
    return ModelInfoFor(model).freshImage();
}

std::optional<RadioModel> ModelFromName(const std::string &name)
{
    for (const ModelInfo *info : AllModels()) {
        if (info->name() == name)
            return info->model();
    }
    return std::nullopt;
}

std::vector<const GridModel *> AllGrids()
{
    std::vector<const GridModel *> grids;
    for (const ModelInfo *info : AllModels()) {
        // Models may share a grid; comparing pointers lists each grid once, at its first model's
        // place.
        if (std::find(grids.begin(), grids.end(), info->grid) == grids.end())
            grids.push_back(info->grid);
    }
    return grids;
}

BandLimits ImageBand(RadioModel model, std::span<const std::uint8_t> image)
{
    // The GridModel argument picks the grid's own overload, so this is no recursion.
    return ImageBand(GridFor(model), image);
}

DescribedValues DescribeOptions(RadioModel model, std::span<const std::uint8_t> image, Lang lang,
                                bool forReport)
{
    const ModelInfo &info = ModelInfoFor(model);
    return info.settings ? DescribeTable(*info.settings, image, lang, forReport)
                         : DescribedValues{};
}

} // namespace norvik

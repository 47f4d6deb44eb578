// SPDX-License-Identifier: GPL-3.0-or-later
// The radio models of the family, as data: one row per model with everything in which the
// models differ outside the transfer protocol (the profile) and the grid's columns (GridModel):
// the program and file extension, the fresh and demonstration images, the radio-wide values,
// the report's pages and title, and what the virtual radio answers. Shared code reads a model's
// row instead of comparing models, so a further model is a row, a profile and a grid. The table
// sits above the layers it ties together (radio, grid, image): they take a profile, a grid or a
// band, never a model id to look up.
//
// RadioModel is an open id: norvik and norvik-nav are the built-in rows; RegisterModel adds
// another (a test's model with no radio behind it) before the rows are first read.
#pragma once

#include "grid/ChannelTable.h"
#include "grid/GridModel.h"
#include "radio/ModelProfile.h"
#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace norvik {

struct GridModel;
struct SettingsTable;

using DescribedValues = std::vector<std::pair<std::string, std::string>>;

// A page of a report with fixed pages: channels first..last (1-128), in use or not.
struct ReportPage
{
    int first = 1;
    int last = 128;
};

struct ModelInfo
{
    const ModelProfile *profile = nullptr; // id, --model name, image size, the protocol
    const GridModel *grid = nullptr;       // the channel grid's columns
    std::string program;                   // the program that edits its files: "norvik-nav"
    std::string extension;                 // its channel files': ".nvn"
    // The image File New gives, imageSize bytes.
    std::vector<std::uint8_t> (*freshImage)() = nullptr;
    // The memory of a demonstration radio; none: the fresh image.
    std::vector<std::uint8_t> (*demoImage)() = nullptr;
    // The radio-wide values (SettingsTable.h); none: the model has no radio-wide values of its
    // own.
    const SettingsTable *settings = nullptr;
    // The report: its title, and its fixed pages; none: the channels in use, as they fit.
    BiText reportTitle{"", ""};
    std::vector<ReportPage> reportPages;
    // The radio takes the direct entry command (the entries live in its image).
    bool directEntry = false;
    // What the virtual radio reports of itself: its firmware version and, when the profile
    // names none, its model identifier.
    std::uint8_t simVersion = 0;
    std::string simModelId;
    // The value keys that usually differ from one radio of a fleet to the next (its unit IDs):
    // the columns a fleet's table starts with, after the port.
    std::vector<std::string> unitKeys;

    RadioModel model() const { return profile->model; }
    const std::string &name() const { return profile->name; }
    std::size_t imageSize() const { return profile->imageSize; }
    // The type bar (type code, band limits) lives in the image and bounds the frequencies.
    bool typeBar() const;
};

// Every model, the built-in ones first (norvik, then norvik-nav), then any registered.
std::span<const ModelInfo *const> AllModels();
// The row of model; the first row for an id no row has.
const ModelInfo &ModelInfoFor(RadioModel model);
// The --model names of every model, in table order ("norvik", "nav").
std::vector<std::string> ModelNames();
// The model when nothing names one (norvik).
RadioModel DefaultModel();
// The first model whose images are size bytes, if any.
std::optional<RadioModel> ModelOfImageSize(std::uint64_t size);

// Adds a model's row (its profile and grid must outlive the program); false when its id or
// name is taken. Call it at start-up, before the rows are read from more than one thread: a
// span AllModels() gave before is no longer valid.
bool RegisterModel(const ModelInfo &info);

// The parts of model's row.
const ModelProfile &ProfileFor(RadioModel model);
const GridModel &GridFor(RadioModel model);
// The image File New gives for the model (profile.imageSize bytes).
std::vector<std::uint8_t> FreshImageFor(RadioModel model);
// The model of that --model name ("norvik", "nav"); nullopt for any other name.
std::optional<RadioModel> ModelFromName(const std::string &name);
// The grids of every model, so that text from any program's table can be read by its columns.
std::vector<const GridModel *> AllGrids();
// The band entered frequencies must lie in for an image of model (ImageBand of its grid).
BandLimits ImageBand(RadioModel model, std::span<const std::uint8_t> image);

// Every radio-wide value of model's row as (caption, shown value), as the dialogs and the type
// bar show them, in the table's order; forReport: with the captions of the report's first page.
DescribedValues DescribeOptions(RadioModel model, std::span<const std::uint8_t> image, Lang lang,
                                bool forReport = false);

} // namespace norvik

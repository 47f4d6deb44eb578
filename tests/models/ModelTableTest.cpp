// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the two radios: what the programs, norvik-cli, the report and the virtual radio
// read of each model.
#include "model/ModelTable.h"
#include "grid/GridModel.h"
#include "sim/VirtualRadio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace norvik;

namespace {

struct RowCase
{
    const char *label;
    RadioModel model;
    const char *name;
    const char *program;
    const char *extension;
    std::size_t imageSize;
    int columns;
    bool typeBar;
    bool directEntry;
    const char *titleEn;
    const char *titleZh;
    std::vector<std::pair<int, int>> pages; // none: the channels in use, as they fit
    std::uint8_t simVersion;
    const char *simModelId; // "": the profile's identifier
};

class BuiltInRow : public ::testing::TestWithParam<RowCase>
{
};

const RowCase kRows[] = {
    {"norvik",
     RadioModel::Norvik,
     "norvik",
     "norvik",
     ".nvk",
     4096,
     14,
     true,
     false,
     "Norvik channel report",
     "Norvik 频道报表",
     {},
     55,
     ""},
    {"nav",
     RadioModel::Nav,
     "nav",
     "norvik-nav",
     ".nvn",
     3168,
     13,
     false,
     true,
     "Norvik-Nav channel report",
     "Norvik-Nav 频道报表",
     {{1, 22}, {23, 54}, {55, 86}, {87, 118}, {119, 128}},
     0x01,
     "NAV3"},
};

} // namespace

TEST_P(BuiltInRow, HoldsWhatTheProgramsRead)
{
    const RowCase &c = GetParam();
    const ModelInfo &row = ModelInfoFor(c.model);
    EXPECT_EQ(row.name(), c.name);
    EXPECT_EQ(row.program, c.program);
    EXPECT_EQ(row.extension, c.extension);
    EXPECT_EQ(row.imageSize(), c.imageSize);
    EXPECT_EQ(row.grid->cols(), c.columns);
    EXPECT_EQ(row.typeBar(), c.typeBar);
    EXPECT_EQ(row.directEntry, c.directEntry);
    EXPECT_STREQ(row.reportTitle.pick(Lang::English), c.titleEn);
    EXPECT_STREQ(row.reportTitle.pick(Lang::Chinese), c.titleZh);
    std::vector<std::pair<int, int>> pages;
    for (const ReportPage &page : row.reportPages)
        pages.emplace_back(page.first, page.last);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(row.simVersion, c.simVersion);
    EXPECT_EQ(row.simModelId, c.simModelId);
    // The radio-wide values of a fresh image: one line per option, none empty of a caption.
    const auto values = DescribeOptions(c.model, FreshImageFor(c.model), Lang::English);
    EXPECT_FALSE(values.empty());
    for (const auto &[caption, value] : values)
        EXPECT_FALSE(caption.empty());
    // The virtual radio holds the row's demonstration plan unless given a memory.
    const VirtualRadio radio(VirtualRadioConfig{c.model, {}, std::nullopt, {}, {}});
    EXPECT_EQ(radio.memory(), row.demoImage());
}

INSTANTIATE_TEST_SUITE_P(Rows, BuiltInRow, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(ModelTable, BuiltInModelsComeFirstAndNorvikIsTheDefault)
{
    const auto all = AllModels();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0]->model(), RadioModel::Norvik);
    EXPECT_EQ(all[1]->model(), RadioModel::Nav);
    EXPECT_EQ(DefaultModel(), RadioModel::Norvik);
    const std::vector<std::string> names = ModelNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "norvik");
    EXPECT_EQ(names[1], "nav");
    EXPECT_EQ(ModelFromName("norvik-nav"), std::nullopt);
    EXPECT_EQ(ModelOfImageSize(100), std::nullopt);
    // An id no row has reads as the first row, as before a model could be added.
    EXPECT_EQ(&ModelInfoFor(static_cast<RadioModel>(-1)), all[0]);
}

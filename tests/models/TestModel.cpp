// SPDX-License-Identifier: GPL-3.0-or-later
// A third radio model that exists only here: another image size, another column set (the name
// first, no PTT ID, no repeat invert, no scrambler), no radio, two radio-wide values of its own,
// no demonstration plan. It registers itself before the tests run, so the contract tests of
// ModelContractTest.cpp take it as they take norvik and norvik-nav, with no change to the core.
#include "grid/GridModel.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"

#include <gtest/gtest.h>

namespace {

using namespace norvik;

constexpr RadioModel kTestModel = static_cast<RadioModel>(100);
constexpr std::size_t kTestImageSize = 0xC80; // channels, names and scan bitmap, then 0x20 spare

const ModelProfile &TestProfile()
{
    static const ModelProfile profile = [] {
        ModelProfile p;
        p.model = kTestModel;
        p.name = "test3";
        p.imageSize = kTestImageSize;
        p.blockCount = int(kTestImageSize / kBlockSize);
        p.progressMaximum = p.blockCount;
        p.stepWhileBelow = p.blockCount;
        return p;
    }();
    return profile;
}

const GridModel &TestGrid()
{
    using enum Field;
    static const GridModel grid{{Channel, Name, RxFrequency, TxFrequency, RxTone, TxTone, Width,
                                 Power, Scan, OptSignal, BusyLock},
                                StandardRecord().with(OptSignal, {12, 0xFF}),
                                true};
    return grid;
}

// Two radio-wide values in the spare bytes after the scan bitmap.
const SettingsTable &TestSettings()
{
    static const SettingsTable table = [] {
        SettingsTable t;
        t.rows.push_back(ListByteRow("squelch_level", {"Squelch Level", "静噪等级"},
                                     SettingEditor::Settings, 0xC60, [](Lang) {
                                         std::vector<std::string> levels;
                                         for (int n = 0; n <= 9; ++n)
                                             levels.push_back(std::to_string(n));
                                         return levels;
                                     }));
        t.rows.push_back(
            CheckBitRow("beep", {"Beep", "按键音"}, SettingEditor::Settings, 0xC61, 0x01));
        return t;
    }();
    return table;
}

ModelInfo TestInfo()
{
    ModelInfo info;
    info.profile = &TestProfile();
    info.grid = &TestGrid();
    info.program = "norvik-test3";
    info.extension = ".nv3";
    info.freshImage = [] { return std::vector<std::uint8_t>(kTestImageSize, 0xFF); };
    info.settings = &TestSettings();
    info.reportTitle = {"Test model channel report", "测试机型频道报表"};
    info.reportPages = {{1, 64}, {65, 128}};
    return info;
}

const bool kRegistered = RegisterModel(TestInfo());

} // namespace

TEST(TestModel, IsRegisteredOnceUnderItsOwnIdAndName)
{
    ASSERT_TRUE(kRegistered);
    EXPECT_EQ(AllModels().size(), 3u);
    EXPECT_EQ(&ModelInfoFor(kTestModel).profile->name, &TestProfile().name);
    EXPECT_EQ(ModelFromName("test3"), kTestModel);
    // A second row under a taken id or name is refused.
    EXPECT_FALSE(RegisterModel(TestInfo()));
    ModelInfo sameName = TestInfo();
    static ModelProfile otherId = TestProfile();
    otherId.model = static_cast<RadioModel>(101);
    sameName.profile = &otherId;
    EXPECT_FALSE(RegisterModel(sameName));
    EXPECT_EQ(AllModels().size(), 3u);
}

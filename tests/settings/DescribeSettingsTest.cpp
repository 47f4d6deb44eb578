// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <gtest/gtest.h>

#include <set>

using namespace norvik;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Linear search that returns the first row with this caption, so a repeated caption would hide the
// later row; the Chinese test checks that captions are distinct.
std::string ValueOf(const Rows &rows, const std::string &caption)
{
    for (const auto &[c, v] : rows) {
        if (c == caption)
            return v;
    }
    // Some tests expect an empty value, so a missing row has to fail here: the empty string
    // returned below would otherwise pass their comparison. The failure is non-fatal, and the
    // remaining lookups still run.
    ADD_FAILURE() << "no row " << caption;
    return {};
}

} // namespace

TEST(DescribeSettings, FreshImageInEnglish)
{
    // Compared as a whole, so row order, letter case and the spelling of each caption all count.
    // IDs that are not set still get a row, with an empty value.
    const Rows expected = {
        {"Time-out Timer", "OFF"},
        {"Squelch Level", "05"},
        {"Language Choose", "Off"},
        {"Vox Switch", "Off"},
        {"Vox Gain Level", "1"},
        {"Priority Channel", "1"},
        {"Roger", "Off"},
        {"Beep", "On"},
        {"Battery Save", "On"},
        {"Group ID", ""},
        {"ID", ""},
        {"Call ID", ""},
        {"Kill ID", ""},
        {"Check ID", ""},
        {"Listen ID", ""},
        {"Begin of Tx", "Off"},
        {"End of Tx", "Off"},
        {"Opt Signal In Frequent Mode", "None"},
        {"Repeat Invert", "Forward"},
        {"MIC Gain Level", "0"},
        {"Audio Recieve Gain Level", "0"},
        {"Modulation Gain Level", "1"},
        {"Audio Output Gain Level", "1"},
        {"compander", "Off"},
        {"Pre/De-emphasis", "On"},
        {"Scrambler Activation", "Off"},
        {"Side Key1 Short Press", "Monitor"},
        {"Side Key1 Long Press", "Scan ON/OFF"},
        {"Side Key2 Short Press", "Vox ON/OFF"},
        {"Side Key2 Long Press", "Scrambler ON/OFF"},
    };
    EXPECT_EQ(DescribeSettings(FreshImage(), Lang::English), expected);
}

TEST(DescribeSettings, FreshImageInChinese)
{
    const Rows rows = DescribeSettings(FreshImage(), Lang::Chinese);
    // Fatal on a mismatch: both languages must describe the same number of settings before single
    // rows are looked at.
    ASSERT_EQ(rows.size(), DescribeSettings(FreshImage(), Lang::English).size());
    std::set<std::string> captions;
    for (const auto &row : rows)
        captions.insert(row.first);
    EXPECT_EQ(captions.size(), rows.size()) << "captions must be distinct";
    // The timer's "OFF" stays as it is in Chinese, while the scrambler's "Off" becomes "关".
    EXPECT_EQ(ValueOf(rows, "发射限时"), "OFF");
    EXPECT_EQ(ValueOf(rows, "声控增益等级"), "1");
    EXPECT_EQ(ValueOf(rows, "扰频激活"), "关");
    EXPECT_EQ(ValueOf(rows, "中继信令反相"), "正向");
    // The two spaces after "扫描" are part of the expected text; the other key actions have one.
    EXPECT_EQ(ValueOf(rows, "侧键1 长按"), "扫描  开/关");
    EXPECT_EQ(ValueOf(rows, "侧键2 短按"), "声控 开/关");
    EXPECT_EQ(ValueOf(rows, "侧键2 长按"), "扰频器 开/关");
}

TEST(DescribeSettings, ShowsValuesAsTheDialogsOpenThem)
{
    RadioImage image = FreshImage();
    image[0x814] = 40;
    image[0x813] = 11;
    image[0x815] = 12;
    image[0x81B] = 0;
    image[0x81A] = 3;
    image[0x812] = 0x01;
    image[0x81D] = 0x9A;
    image[0x81E] = 0x1B;
    image[0xC62] = 0;
    // The 0xFF in the middle is skipped and does not end the ID: '1', '2', gap, '3' reads as
    // "123".
    const std::uint8_t id[] = {0x31, 0x32, 0xFF, 0x33};
    std::copy(std::begin(id), std::end(id), image.begin() + 0x830);
    // Lower-case letters are shown in upper case, so "ab1" becomes "AB1".
    const std::uint8_t kill[] = {'a', 'b', '1'};
    std::copy(std::begin(kill), std::end(kill), image.begin() + 0x840);
    const Rows rows = DescribeSettings(image, Lang::English);
    EXPECT_EQ(ValueOf(rows, "Time-out Timer"), "600");
    // Out-of-range settings do not all end alike: some rows fall back to a listed choice, others
    // turn empty but keep their place in the list.
    EXPECT_EQ(ValueOf(rows, "Squelch Level"), "00");
    EXPECT_EQ(ValueOf(rows, "Vox Gain Level"), "4");
    EXPECT_EQ(ValueOf(rows, "Priority Channel"), "");
    EXPECT_EQ(ValueOf(rows, "Scrambler Activation"), "3");
    EXPECT_EQ(ValueOf(rows, "Language Choose"), "English");
    EXPECT_EQ(ValueOf(rows, "Beep"), "Off");
    EXPECT_EQ(ValueOf(rows, "Battery Save"), "Off");
    EXPECT_EQ(ValueOf(rows, "ID"), "123");
    EXPECT_EQ(ValueOf(rows, "Kill ID"), "AB1");
    // Fresh images show "1" here and an action for each side key, so an empty value comes from the
    // bytes changed above.
    EXPECT_EQ(ValueOf(rows, "Modulation Gain Level"), "");
    EXPECT_EQ(ValueOf(rows, "Side Key1 Short Press"), "");
    EXPECT_EQ(ValueOf(rows, "Side Key1 Long Press"), "FM");
    EXPECT_EQ(ValueOf(rows, "Side Key2 Short Press"), "");
    EXPECT_EQ(ValueOf(rows, "Side Key2 Long Press"), "");
    // The same bytes in the other language: numbers stay, named choices are translated.
    const Rows zh = DescribeSettings(image, Lang::Chinese);
    EXPECT_EQ(ValueOf(zh, "声控增益等级"), "4");
    EXPECT_EQ(ValueOf(zh, "侧键1 长按"), "收音机");
    EXPECT_EQ(ValueOf(zh, "语言选择"), "英文");
}

TEST(DescribeSettings, BlankImage)
{
    // Each byte is 0xFF, as in erased memory, so no row can rely on a fresh default.
    RadioImage image;
    image.fill(0xFF);
    const Rows rows = DescribeSettings(image, Lang::English);
    EXPECT_EQ(ValueOf(rows, "Time-out Timer"), "OFF");
    EXPECT_EQ(ValueOf(rows, "Squelch Level"), "00");
    EXPECT_EQ(ValueOf(rows, "Language Choose"), "English");
    // A switch can read as "On" here, although a fresh image has it "Off".
    EXPECT_EQ(ValueOf(rows, "Vox Switch"), "On");
    EXPECT_EQ(ValueOf(rows, "Vox Gain Level"), "4");
    EXPECT_EQ(ValueOf(rows, "Roger"), "");
    // An ID made up only of 0xFF has no characters left once they are skipped.
    EXPECT_EQ(ValueOf(rows, "Group ID"), "");
    EXPECT_EQ(ValueOf(rows, "Opt Signal In Frequent Mode"), "None");
    EXPECT_EQ(ValueOf(rows, "MIC Gain Level"), "");
    EXPECT_EQ(ValueOf(rows, "Side Key2 Long Press"), "");
}

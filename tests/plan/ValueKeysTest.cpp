// SPDX-License-Identifier: GPL-3.0-or-later
// Values by key: radio-wide values by their settings key, channel fields as "ch<N>.<field>",
// and the keys that name nothing, with why in both languages.
#include "plan/ValueKeys.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"

#include <gtest/gtest.h>

using namespace norvik;

// Parsing gives either a ValueKey or a BiString saying why not, and a parsed key then serves both
// StoreValue and ValueText on the same image. StoreValue's result tests false when the value was
// taken and true when it was refused.
TEST(ValueKeys, NameASettingOrAChannelsFieldAndStoreThroughTheirChecks)
{
    for (RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        std::vector<std::uint8_t> image = FreshImageFor(model);
        const auto rx = ParseValueKey(model, "ch5.rx_frequency");
        ASSERT_TRUE(std::holds_alternative<ValueKey>(rx));
        // Stored before the name, so that channel 5 has a receive frequency by the time its name
        // is written.
        EXPECT_FALSE(StoreValue(model, image, std::get<ValueKey>(rx), "446.00625"));
        const auto name = ParseValueKey(model, ChannelValueKey(5, Field::Name));
        ASSERT_TRUE(std::holds_alternative<ValueKey>(name));
        EXPECT_FALSE(StoreValue(model, image, std::get<ValueKey>(name), "RPT-A"));
        // Both fields are read back only after both stores, so a name store that disturbed the
        // frequency would show here.
        EXPECT_EQ(ValueText(model, image, std::get<ValueKey>(name), Lang::English), "RPT-A");
        EXPECT_EQ(ValueText(model, image, std::get<ValueKey>(rx), Lang::English), "446.00625");

        const SettingRow &first = ModelInfoFor(model).settings->rows.front();
        const auto setting = ParseValueKey(model, first.key);
        ASSERT_TRUE(std::holds_alternative<ValueKey>(setting));
        // Compares addresses: the key must point at the row in the model's own settings table, not
        // at an equal copy.
        EXPECT_EQ(std::get<ValueKey>(setting).setting, &first);
    }
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Norvik);
    const std::vector<std::uint8_t> before = image;
    const auto squelch = std::get<ValueKey>(ParseValueKey(RadioModel::Norvik, "squelch_level"));
    // A refused value must also leave every byte of the image as it was.
    EXPECT_TRUE(StoreValue(RadioModel::Norvik, image, squelch, "12"));
    EXPECT_EQ(image, before);
}

TEST(ValueKeys, AKeyThatNamesNothingSaysWhy)
{
    struct Case
    {
        const char *key;
        const char *english;
    };
    // 0 and 129 lie just outside the channel range. A bad field is reported by the part after the
    // dot alone, as with nmae, but ch5 and ch5x.name are reported whole.
    const Case cases[] = {
        {"squelch_levle", "squelch_levle is not a value of this radio"},
        {"ch0.name", "there is no channel 0: channels are 1 to 128"},
        {"ch129.name", "there is no channel 129: channels are 1 to 128"},
        {"ch5.nmae", "nmae is not a field of this radio's channels"},
        {"ch5.channel", "channel is not a field of this radio's channels"},
        {"ch5", "ch5 is not a value of this radio"},
        {"ch5x.name", "ch5x.name is not a value of this radio"},
        {"", " is not a value of this radio"},
    };
    for (const Case &c : cases) {
        const auto parsed = ParseValueKey(RadioModel::Norvik, c.key);
        // Must be an ASSERT, since std::get below throws if the key parsed after all.
        ASSERT_TRUE(std::holds_alternative<BiString>(parsed)) << c.key;
        EXPECT_EQ(std::get<BiString>(parsed).en, c.english);
        EXPECT_FALSE(std::get<BiString>(parsed).zh.empty());
    }
}

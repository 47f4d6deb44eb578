// SPDX-License-Identifier: GPL-3.0-or-later
// One channel's field as text: shown as the grid shows it, stored as typing it into the grid
// stores it, refused with why in both languages; only the channel's own bytes change.
#include "edit/FieldText.h"
#include "image/ChannelRecord.h"
#include "model/ModelTable.h"

#include <gtest/gtest.h>

using namespace norvik;

namespace {

// The addresses of image that differ from before, outside channel's record, name and scan bit.
std::vector<std::size_t> OtherChanges(const std::vector<std::uint8_t> &before,
                                      const std::vector<std::uint8_t> &image, int channel)
{
    // Field calls count channels from 1 while the address helpers take an index from 0, so channel
    // 5 is index 4.
    const int i = channel - 1;
    std::vector<std::size_t> other;
    for (std::size_t a = 0; a < image.size(); ++a) {
        // The bitmap packs eight channels into a byte, and the whole byte is let through: for
        // channel 5, index 4, that is byte 4 / 8 = 0, shared with channels 1 to 8.
        const bool own = (a >= RecordAddress(i) && a < RecordAddress(i) + kRecordSize) ||
                         (a >= NameAddress(i) && a < NameAddress(i) + kNameSize) ||
                         a == kAddrScanBitmap + std::size_t(i) / 8;
        if (!own && image[a] != before[a])
            other.push_back(a);
    }
    return other;
}

} // namespace

TEST(ChannelFieldText, AFrequencyBringsTheChannelIntoUseAsTypingDoes)
{
    for (RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        std::vector<std::uint8_t> image = FreshImageFor(model);
        const std::vector<std::uint8_t> before = image;
        // The store returns an optional message, so an empty result means the text was taken.
        ASSERT_FALSE(StoreChannelField(model, image, 5, Field::RxFrequency, "446.00625"));
        // Just the receive frequency was typed; a channel not yet in use takes the same value for
        // transmit, and defaults such as DTMF and high power.
        EXPECT_EQ(ChannelFieldText(model, image, 5, Field::TxFrequency, Lang::English),
                  "446.00625");
        EXPECT_EQ(ChannelFieldText(model, image, 5, Field::OptSignal, Lang::English), "DTMF");
        EXPECT_EQ(ChannelFieldText(model, image, 5, Field::Power, Lang::Chinese), "高");
        EXPECT_TRUE(OtherChanges(before, image, 5).empty());

        // The name can be stored now because the channel is in use, and its small letters come
        // back as capitals.
        ASSERT_FALSE(StoreChannelField(model, image, 5, Field::Name, "base"));
        EXPECT_EQ(ChannelFieldText(model, image, 5, Field::Name, Lang::English), "BASE");
        // Stored under the Chinese word and read as the English one, so the image must keep a
        // setting and not its text.
        ASSERT_FALSE(StoreChannelField(model, image, 5, Field::Power, "低"));
        EXPECT_EQ(ChannelFieldText(model, image, 5, Field::Power, Lang::English), "Low");
        // Emptying both frequencies empties the channel.
        ASSERT_FALSE(StoreChannelField(model, image, 5, Field::RxFrequency, ""));
        // After the first emptying the transmit frequency is still there, so it takes this second
        // one to free the channel and its name.
        ASSERT_FALSE(StoreChannelField(model, image, 5, Field::TxFrequency, ""));
        EXPECT_EQ(ChannelFieldText(model, image, 5, Field::Name, Lang::English), "");
        EXPECT_TRUE(OtherChanges(before, image, 5).empty());
    }
}

TEST(ChannelFieldText, RefusedTextsStoreNothingAndSayWhyInBothLanguages)
{
    struct Case
    {
        RadioModel model;
        int channel;
        Field field;
        const char *text;
        const char *en; // a part of the English message
        const char *zh; // a part of the Chinese one
    };
    // 300 parses but lies outside the band. 446.0013 MHz is 44600130 units of 10 Hz, which none of
    // 250, 500 and 625 divides. The name is refused because channel 5 of a fresh image has no
    // frequency yet.
    const Case cases[] = {
        {RadioModel::Norvik, 5, Field::RxFrequency, "abc", "is not a frequency in MHz", "频率"},
        {RadioModel::Norvik, 5, Field::RxFrequency, "300", "Out Of Range", "超出范围"},
        {RadioModel::Nav, 5, Field::RxFrequency, "446.0013", "step value", "倍数"},
        {RadioModel::Norvik, 5, Field::Name, "ABC", "not in use", "未使用"},
        {RadioModel::Nav, 5, Field::Scram, "Off", "is not a field of this radio", "不是"},
        {RadioModel::Norvik, 129, Field::Name, "A", "there is no channel 129", "没有频道 129"},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> image = FreshImageFor(c.model);
        const std::vector<std::uint8_t> before = image;
        const std::optional<BiString> refused =
            StoreChannelField(c.model, image, c.channel, c.field, c.text);
        // A missing message must stop the test here, since the next lines dereference it.
        ASSERT_TRUE(refused) << c.text;
        EXPECT_NE(refused->en.find(c.en), std::string::npos) << refused->en;
        EXPECT_NE(refused->zh.find(c.zh), std::string::npos) << refused->zh;
        EXPECT_EQ(image, before) << c.text;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings tables as text: each value shown as its dialog shows it and stored from a typed
// text with the dialog's checks, refused with a message in both languages; a stored value
// changes only its own bits; the keys a text plan names the values by.
#include "model/SettingsTable.h"
#include "image/RadioImage.h"
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace norvik;

namespace {

// StoreSetting and SettingText are used here on a byte vector, not on the fixed-size RadioImage.
std::vector<std::uint8_t> Fresh()
{
    const RadioImage image = FreshImage();
    return {image.begin(), image.end()};
}

struct StoreCase
{
    const char *name;
    const char *key;
    const char *typed;
    std::size_t address; // the byte to look at
    int stored;          // its value after the store; -1 when refused (the byte as fresh)
    const char *shown;   // SettingText in English afterwards
};

// GoogleTest finds this through the argument's namespace, so it must stay beside StoreCase.
// Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const StoreCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoreSettingText : public testing::TestWithParam<StoreCase>
{
};

// Stores a typed text through the row and reads it back as text. A refusal must name the caption
// in both languages and leave the image untouched, so the text shown afterwards is still the fresh
// one.
TEST_P(StoreSettingText, ChecksAsTheDialogAndStoresAsItsOk)
{
    const StoreCase &c = GetParam();
    const SettingRow &row = NorvikSettings().row(c.key);
    // Stops here if the key led to another row, before the rest is judged by the wrong setting.
    ASSERT_EQ(row.key, c.key);
    std::vector<std::uint8_t> image = Fresh();
    const std::vector<std::uint8_t> fresh = image;
    const std::optional<BiString> refused = StoreSetting(row, c.typed, image);
    if (c.stored < 0) {
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->en.find(row.caption.en + ": \""), std::string::npos) << refused->en;
        EXPECT_NE(refused->zh.find(row.caption.zh + "："), std::string::npos) << refused->zh;
        EXPECT_EQ(image, fresh);
    } else {
        // The message is evaluated only on failure, when refused does hold a value.
        ASSERT_FALSE(refused) << refused->en;
        EXPECT_EQ(image[c.address], c.stored);
    }
    EXPECT_EQ(SettingText(row, image, Lang::English), c.shown);
}

// Typed text is checked more strictly than the encoders check theirs: group "2345" is refused
// where EncodeIdField would store "1345", and '*' in an ID is refused, not turned into '0'. List
// texts match in either language and in any case. "20" is refused because it is no multiple of 15
// seconds. A single row also keeps its neighbours' bits, so storing a language turns 0xC4 into
// 0xC7 with bit 7 intact. 0xFF0 and 0xFF1 hold the first two digits of the band's limits, 136
// giving 0x13.
INSTANTIATE_TEST_SUITE_P(
    Norvik, StoreSettingText,
    testing::Values(StoreCase{"SquelchEntry", "squelch_level", "07", 0x813, 7, "07"},
                    StoreCase{"SquelchNotAnEntry", "squelch_level", "11", 0x813, -1, "05"},
                    StoreCase{"LanguageOtherLanguagesText", "language_choose", "英文", 0x812, 0xC7,
                              "English"},
                    StoreCase{"LanguageKeepsBeepAndManual", "language_choose", "chinese", 0x812,
                              0xC6, "Chinese"},
                    StoreCase{"TimeoutSeconds", "time_out_timer", "600", 0x814, 40, "600"},
                    StoreCase{"TimeoutOff", "time_out_timer", "off", 0x814, 0, "OFF"},
                    StoreCase{"TimeoutOffStep", "time_out_timer", "20", 0x814, -1, "OFF"},
                    StoreCase{"VoxGainEntry", "vox_gain_level", "9", 0x815, 9, "9"},
                    StoreCase{"VoxGainNotAnEntry", "vox_gain_level", "12", 0x815, -1, "1"},
                    StoreCase{"BeepOff", "beep", "Off", 0x812, 0x84, "Off"},
                    StoreCase{"BeepChinese", "beep", "开", 0x812, 0xC4, "On"},
                    StoreCase{"BeepNeither", "beep", "yes", 0x812, -1, "On"},
                    StoreCase{"IdUpperCase", "call_id", "ab12", 0x828, 'A', "AB12"},
                    StoreCase{"IdStarRefused", "call_id", "12*", 0x828, -1, ""},
                    StoreCase{"IdTooLong", "kill_id", "123456789", 0x840, -1, ""},
                    StoreCase{"GroupIdDigits", "group_id", "1999", 0x820, '1', "1999"},
                    StoreCase{"GroupIdAbove1999", "group_id", "2345", 0x820, -1, ""},
                    StoreCase{"GroupIdLetter", "group_id", "12a", 0x820, -1, ""},
                    StoreCase{"BandWithDash", "band", "136-174", 0xFF0, 0x13, "136 – 174"},
                    StoreCase{"BandAsShown", "band", "400 – 470", 0xFF1, 0x47, "400 – 470"},
                    StoreCase{"BandNotTwoNumbers", "band", "400", 0xFF0, -1, "400 – 480"},
                    StoreCase{"BandFourDigits", "band", "400 – 1000", 0xFF0, -1, "400 – 480"},
                    StoreCase{"TypeEntry", "type", "Amateur", 0x80B, 0x3A, "Amateur"},
                    StoreCase{"ManualNo", "manul_setting", "NO", 0x812, 0x44, "NO"},
                    StoreCase{"SideKeyName", "side_key_2_long_press", "Call", 0x81E, 0x79, "Call"},
                    StoreCase{"SideKeyNotOffered", "side_key_2_short_press", "Monitor", 0x81E, -1,
                              "Vox ON/OFF"}),
    [](const auto &info) { return std::string(info.param.name); });

// Roger has two entries, so a stored 7 is shown as an empty text. Storing that empty text must be
// accepted and change nothing, or a value that was merely shown and stored back would be refused
// or lost.
TEST(StoreSettingText, AnEmptyListTextKeepsTheValueAsAnEmptyBoxDoes)
{
    std::vector<std::uint8_t> image = Fresh();
    image[0x819] = 7; // Roger outside its list: an empty box
    const std::vector<std::uint8_t> before = image;
    const SettingRow &roger = NorvikSettings().row("roger");
    EXPECT_EQ(SettingText(roger, image, Lang::English), "");
    EXPECT_FALSE(StoreSetting(roger, "", image));
    EXPECT_EQ(image, before);
}

// A long list of numbers is named by its ends, "1 to 128", and a short one by each entry, "Off,
// On". The Chinese message has its own full-width punctuation, so it is compared whole.
TEST(StoreSettingText, NotAChoiceNamesTheEntriesAsTheDialogDoes)
{
    const SettingRow &priority = NorvikSettings().row("priority_channel");
    const BiString message = NotAChoice(priority.caption, "200", priority.entries);
    EXPECT_EQ(message.en,
              "Priority Channel: \"200\" is not one of its choices. Choose one from the list: 1 to "
              "128.");
    EXPECT_EQ(message.zh, "优先信道：“200”不是可选的值。请从列表中选择：1 到 128。");
    const SettingRow &roger = NorvikSettings().row("roger");
    EXPECT_EQ(NotAChoice(roger.caption, "x", roger.entries).en,
              "Roger: \"x\" is not one of its choices. Choose one from the list: Off, On.");
}

// Letters become lower case, blanks, hyphens and slashes become underscores, and a leading blank
// is dropped. A digit right after a letter is split off as well: "Side Key1" gives "side_key_1".
TEST(SettingKeys, FromTheCaptions)
{
    struct Case
    {
        const char *caption;
        const char *key;
    };
    for (const Case &c :
         {Case{"Squelch Level", "squelch_level"},
          Case{"Side Key1 Short Press", "side_key_1_short_press"},
          Case{"Time-out Timer", "time_out_timer"}, Case{"Pre/De-emphasis", "pre_de_emphasis"},
          Case{"Entry 2 Rx Frequency", "entry_2_rx_frequency"}, Case{" ID", "id"},
          Case{"VOX Level", "vox_level"}})
        EXPECT_EQ(KeyFromCaption(c.caption), c.key) << c.caption;
}

// Ties each key to its English caption, so rewording a caption without its key fails here, as does
// the reverse.
TEST(SettingKeys, NorviksCaptionsGiveItsKeys)
{
    // The band's caption carries its unit; the others' keys are their captions'.
    for (const SettingRow &row : NorvikSettings().rows) {
        if (row.key != "band")
            EXPECT_EQ(row.key, KeyFromCaption(row.caption.en));
    }
    for (const SettingRow &row : NavSettings().rows)
        EXPECT_EQ(row.key, KeyFromCaption(row.caption.en));
}

// What the dialogs' OK writes is the rows' stores in order: Language Choose rewrites byte 0x812
// whole (the type bar's bit 7 with it), Beep and Battery Save follow; another editor's bits are
// put back after it.
TEST(StoreEditorRows, OptionalFeaturesOkThenTheTypeBarsBitKept)
{
    std::vector<std::uint8_t> image = Fresh();
    const std::vector<std::uint8_t> before = image;
    const SettingsTable &table = NorvikSettings();
    // Both lambdas read from before, not from the image being written. Language Choose clears Beep
    // and Battery Save on its way, and their rows must still store what the dialog opened with.
    const auto opened = [&](const SettingRow &row) { return row.value(before); };
    const auto text = [&](const SettingRow &row) { return row.text(before); };
    StoreEditorRows(table, SettingEditor::OptionalFeatures, opened, text, image);
    // Bit 7 is gone at this point, which shows that the next call has something to restore.
    EXPECT_EQ(image[0x812], 0x44);
    // Must follow the stores and needs the image from before them, the only place where the old
    // bit 7 still exists.
    KeepOtherEditorsBits(table, SettingEditor::OptionalFeatures, before, image);
    // Comparing the whole image shows that the rows put back their own values and that no other
    // byte moved.
    EXPECT_EQ(image, before);
}

} // namespace

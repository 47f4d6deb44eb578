// SPDX-License-Identifier: GPL-3.0-or-later
// Plans: an image as text and back, byte for byte, for the demonstration and fresh images and
// for random images a radio can hold; one changed value changes its own bytes and no others;
// Chinese texts read as the English ones; and every kind of bad plan refused with where and why,
// the image left as it was.
#include "plan/Plan.h"

#include "edit/ChannelSheet.h"
#include "edit/FieldText.h"
#include "image/ChannelRecord.h"
#include "image/ToneTable.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "plan/ValueKeys.h"

#include "RandomImages.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>

using namespace norvik;
using namespace norvik::test;

namespace {

const RadioModel kModels[] = {RadioModel::Norvik, RadioModel::Nav};

// The plan must come back as the same bytes, and its export as the same text, stored over the
// image itself and over the fresh image.
void ExpectRoundTrip(RadioModel model, const std::vector<std::uint8_t> &image,
                     const std::string &what)
{
    // This first export is the reference for both passes below.
    const std::string text = ExportPlan(model, image);
    // With the image as its own base, bytes the plan does not speak of come from the base and the
    // rest from the text, so the result can be held to byte equality.
    const PlanResult into = ApplyPlan(text, &image, model);
    ASSERT_TRUE(into.ok) << what << "\n"
                         << (into.errors.empty()
                                 ? ""
                                 : PlanMessageLine("plan", into.errors[0], Lang::English))
                         << "\n"
                         << text;
    EXPECT_EQ(into.model, model);
    // The sizes must agree before the loop indexes both images by the same address.
    ASSERT_EQ(into.image.size(), image.size());
    // ASSERT stops at the first byte that differs and names its address, where going on could
    // print a line for each byte after it.
    for (std::size_t a = 0; a < image.size(); ++a)
        ASSERT_EQ(into.image[a], image[a]) << what << ": byte 0x" << std::hex << a << "\n" << text;
    EXPECT_EQ(ExportPlan(model, into.image), text) << what;
    // Without a base the plan lands on a fresh image. Bytes a plan does not carry may then differ
    // from the image it came from, so this pass compares the exported texts and not the bytes.
    const PlanResult fresh = ApplyPlan(text, nullptr, model);
    ASSERT_TRUE(fresh.ok) << what;
    EXPECT_EQ(ExportPlan(model, fresh.image), text) << what;
}

} // namespace

TEST(Plan, DemonstrationAndFreshImagesComeBackByteForByte)
{
    for (RadioModel model : kModels) {
        ExpectRoundTrip(model, DemoOf(model), "demonstration");
        ExpectRoundTrip(model, FreshImageFor(model), "fresh");
    }
}

TEST(Plan, RandomImagesARadioCanHoldComeBackByteForByte)
{
    for (RadioModel model : kModels) {
        // The seed is fixed for each model, so the "#17" in a failure message names the same image
        // on the next run.
        std::mt19937 rng(20270104u + unsigned(model));
        for (int i = 0; i < 200; ++i) {
            const std::vector<std::uint8_t> image = RandomImage(model, rng);
            ExpectRoundTrip(model, image, ModelInfoFor(model).name() + " #" + std::to_string(i));
            // An ASSERT that fails inside ExpectRoundTrip leaves that function alone, not this
            // test. Without this check the loop would go on and report the remaining images too.
            if (HasFailure())
                return;
        }
    }
}

TEST(Plan, TextsAndFrequenciesAreQuotedAndEachChannelIsOneLine)
{
    const std::string text = ExportPlan(RadioModel::Norvik, DemoOf(RadioModel::Norvik));
    // The line break in front ties the match to the start of a line, and the two keys must follow
    // each other directly.
    EXPECT_NE(text.find("\nmodel: norvik\nformat: 1\n"), std::string::npos);
    EXPECT_NE(text.find("  manul_setting: \"YES\"\n"), std::string::npos);
    EXPECT_NE(text.find("  time_out_timer: \"OFF\"\n"), std::string::npos);
    EXPECT_NE(text.find("  side_key_2_short_press: \"Vox ON/OFF\"\n"), std::string::npos);
    // A channel number is written plain, while the choices above are quoted even where they look
    // like words YAML might convert.
    EXPECT_NE(text.find("  priority_channel: 1\n"), std::string::npos);
    // The whole line is compared, so the order of the fields, the five decimals of the frequencies
    // and the quotes are all fixed by this one text. A change to any of them in the export has to
    // be made here too.
    EXPECT_NE(text.find("\n  - {ch: 5, rx_frequency: \"439.12500\", tx_frequency: \"431.52500\", "
                        "rx_tone: \"OFF\", tx_tone: \"123.0\", width: \"Wide\", scan: \"Yes\", "
                        "tx_power: \"High\", opt_signal: \"None\", pttid: \"ON\", busy_lock: "
                        "\"Carrier\", repeat_invert: \"Forward\", scram: \"Off\", name: "
                        "\"RPT-A\"}\n"),
              std::string::npos)
        << text;
    const std::string nav = ExportPlan(RadioModel::Nav, DemoOf(RadioModel::Nav));
    // The blank after the 1 is part of the match: it keeps a version such as 12 from passing and
    // requires that something follows the number on its line.
    EXPECT_NE(nav.find("\nmodel: nav\nformat: 1\nfirmware_version: 1 "), std::string::npos) << nav;
    // The search runs over the whole export, so the key may not turn up in a comment either.
    EXPECT_EQ(nav.find("scram"), std::string::npos);
    // "channels: []" and its line break are 13 bytes, so finding them first at size - 13 means
    // that the empty list ends the plan and stands nowhere before.
    EXPECT_EQ(ExportPlan(RadioModel::Nav, FreshImageFor(RadioModel::Nav)).find("channels: []\n"),
              ExportPlan(RadioModel::Nav, FreshImageFor(RadioModel::Nav)).size() - 13);
}

TEST(Plan, ChineseTextsReadAsTheEnglishOnes)
{
    for (RadioModel model : kModels) {
        const ModelInfo &info = ModelInfoFor(model);
        const std::vector<std::uint8_t> image = DemoOf(model);
        // The plan as it would read with every value in the Chinese the dialogs and grid show.
        std::string text = "model: " + info.name() + "\nformat: 1\nsettings:\n";
        for (const SettingRow &row : info.settings->rows)
            text += "  " + row.key + ": \"" + SettingText(row, image, Lang::Chinese) + "\"\n";
        text += "channels:\n";
        const ChannelTable table = ImageTable(*info.grid, image, Lang::Chinese);
        for (int ch = 1; ch <= kChannelCount; ++ch) {
            // Unused rows are left out, as a line with empty values would not stand for an unused
            // channel.
            if (!RowInUse(table, ch))
                continue;
            text += "  - {ch: " + std::to_string(ch);
            // Column 0 is the channel number, already written as ch.
            for (int col = 1; col < info.grid->cols(); ++col)
                text += std::string(", ") + FieldInfoOf(info.grid->field(col)).key + ": \"" +
                        table.text(ch, col) + "\"";
            text += "}\n";
        }
        // Guards the test itself: if the tables gave English texts for Chinese, the comparison
        // below would pass without having tried a single Chinese value.
        EXPECT_NE(text.find("\"窄\""), std::string::npos);
        // There is no base, so a value that was not understood cannot be hidden by the same value
        // already standing in the image.
        const PlanResult r = ApplyPlan(text, nullptr, model);
        // The message is put together only when the assertion fails, so at(0) is not reached for a
        // plan that was accepted without errors.
        ASSERT_TRUE(r.ok) << PlanMessageLine("plan", r.errors.at(0), Lang::English);
        EXPECT_EQ(ExportPlan(model, r.image), ExportPlan(model, image));
    }
}

namespace {

// The bits of the image a value lives in, one mask a byte.
using Bits = std::map<std::size_t, std::uint8_t>;

// The mask of an entry applies to its first byte and any further bytes count whole: address 0x10,
// length 3 and mask 0x0F give 0x0F at 0x10 and 0xFF at 0x11 and 0x12. Entries that share a byte
// are joined by the or, which starts from the 0 a new map entry holds.
Bits SettingBitsOf(const SettingRow &row)
{
    Bits bits;
    for (const SettingBits &b : row.bits)
        for (std::size_t k = 0; k < b.length; ++k)
            bits[b.address + k] |= k == 0 ? b.mask : 0xFF;
    return bits;
}

// Works out from the field's kind where its value may lie, independently of the code that stores
// it. ExpectOnlyBits then holds an edited image to this map.
Bits FieldBitsOf(const GridModel &grid, int channel, Field field)
{
    Bits bits;
    // Channels count from 1 in plans and grids, from 0 in the image's addresses.
    const int i = channel - 1;
    const FieldInfo &info = FieldInfoOf(field);
    const FieldPlace &place = grid.record.place(field);
    const std::size_t record = RecordAddress(i) + place.offset;
    switch (info.kind) {
    case FieldKind::Frequency:
        for (std::size_t k = 0; k < 4; ++k)
            bits[record + k] = 0xFF;
        break;
    case FieldKind::Tone:
        bits[record] = bits[record + 1] = 0xFF;
        break;
    // Names lie in an area of their own, so the place within the channel record plays no part for
    // them.
    case FieldKind::Name:
        for (std::size_t k = 0; k < kNameSize; ++k)
            bits[NameAddress(i) + k] = 0xFF;
        break;
    default:
        // The other kinds share their byte with neighbours, so just the bits of the mask may
        // change.
        bits[record] = place.mask;
        // Such a field may also change the channel's bit in the scan bitmap, eight channels to a
        // byte with the lowest first. Channel 5 has i = 4, so byte 0 and mask 0x10; channel 10 has
        // i = 9, so byte 1 and mask 0x02.
        if (info.inScanBitmap && grid.scanBitmap)
            bits[kAddrScanBitmap + std::size_t(i / 8)] |= std::uint8_t(1u << (i % 8));
        break;
    }
    return bits;
}

// Every changed bit of after lies in bits, and at least one changed.
void ExpectOnlyBits(const std::vector<std::uint8_t> &before, const std::vector<std::uint8_t> &after,
                    const Bits &bits, const std::string &what)
{
    ASSERT_EQ(before.size(), after.size()) << what;
    bool changed = false;
    for (std::size_t a = 0; a < before.size(); ++a) {
        // The exclusive or leaves a 1 for each bit that differs between the two images.
        const std::uint8_t diff = before[a] ^ after[a];
        if (!diff)
            continue;
        changed = true;
        const auto it = bits.find(a);
        // A byte that is not in the map allows no change at all.
        const std::uint8_t allowed = it == bits.end() ? 0 : it->second;
        // With allowed bits 0x10, a difference of 0x11 leaves 0x01 and fails: a neighbour in the
        // same byte was touched.
        EXPECT_EQ(diff & ~allowed, 0) << what << ": byte 0x" << std::hex << a << " changed from 0x"
                                      << int(before[a]) << " to 0x" << int(after[a]);
    }
    // An edit that was accepted but stored nothing would pass the loop above, so it is caught
    // here. Not every allowed bit has to change, as two values can have bits in common.
    EXPECT_TRUE(changed) << what << ": nothing changed";
}

// text with the line of key (a setting) given value.
std::string WithSetting(const std::string &text, const std::string &key, const std::string &value)
{
    // The line break and the two blanks are needed: the key id would otherwise be found inside
    // call_id or group_id.
    const std::string start = "\n  " + key + ": ";
    const std::size_t at = text.find(start);
    EXPECT_NE(at, std::string::npos) << key;
    // The search starts one further on, since the match itself begins with a line break.
    const std::size_t end = text.find('\n', at + 1);
    // The rest of the old line goes, whatever followed the value included. The new value goes in
    // as it is, so the caller brings the quotes.
    return text.substr(0, at + start.size()) + value + text.substr(end);
}

// text with field key of channel's line given value.
std::string WithField(const std::string &text, int channel, const std::string &key,
                      const std::string &value)
{
    // The comma ends the number, so channel 1 does not match the line of channel 12.
    const std::string start = "\n  - {ch: " + std::to_string(channel) + ",";
    const std::size_t line = text.find(start);
    EXPECT_NE(line, std::string::npos) << channel;
    const std::size_t end = text.find('\n', line + 1);
    // The line is cut out first, so that the replacement cannot reach the same field of another
    // channel.
    std::string row = text.substr(line, end - line);
    // The blank in front keeps a key from matching as the tail of a longer one. The old value must
    // be quoted, as the export writes it.
    const std::regex field(" " + key + ": \"[^\"]*\"");
    // The value serves as a replacement format, where $ has a meaning of its own, so it must hold
    // none.
    row = std::regex_replace(row, field, " " + key + ": " + value,
                             std::regex_constants::format_first_only);
    return text.substr(0, line) + row + text.substr(end);
}

// Nothing is escaped, so this is for texts without quotes or backslashes.
std::string QuotedText(const std::string &text)
{
    return "\"" + text + "\"";
}

} // namespace

// Starts from the demonstration plan and changes one value at a time, always in the original text,
// so edits do not add up. Each result is checked twice: only the value's own bits changed, and the
// new value reads back as the text that was given.
TEST(Plan, ChangingOneValueChangesExactlyItsBytes)
{
    for (RadioModel model : kModels) {
        const ModelInfo &info = ModelInfoFor(model);
        const std::vector<std::uint8_t> base = DemoOf(model);
        const std::string text = ExportPlan(model, base);
        for (const SettingRow &row : info.settings->rows) {
            const std::string now = SettingText(row, base, Lang::English);
            // Another value the plan takes as a whole (a band that keeps every channel).
            std::optional<std::string> other;
            // Declared outside the loop because the checks below it need the result of the text
            // that was accepted.
            PlanResult r;
            for (const std::string &t : SettingTexts(row, Lang::English)) {
                if (t == now)
                    continue;
                r = ApplyPlan(WithSetting(text, row.key, QuotedText(t)), &base, model);
                // A text may be a valid choice and still be refused for the plan as a whole, such
                // as a band the demonstration channels lie outside of. One that leaves the bytes
                // as they were proves nothing either, so the search goes on.
                if (r.ok && r.image != base) {
                    other = t;
                    break;
                }
            }
            // A setting for which no other value is accepted fails the test and is not passed
            // over, so a new row of the table needs at least two values that work with the
            // demonstration plan.
            ASSERT_TRUE(other) << row.key;
            ExpectOnlyBits(base, r.image, SettingBitsOf(row), info.name() + " " + row.key);
            EXPECT_EQ(SettingText(row, r.image, Lang::English), *other) << row.key;
        }
        // Every field of a channel in use (channel 5 is in use in both demonstration plans).
        const GridModel &grid = *info.grid;
        const ChannelTable table = ImageTable(grid, base, Lang::English);
        const int ch = 5;
        // A field of an unused channel would be refused for want of a frequency, and the edits
        // below would fail for that reason.
        ASSERT_TRUE(RowInUse(table, ch));
        // One fixed sequence serves all columns, so the values tried are the same on each run as
        // long as the columns stay as they are.
        std::mt19937 rng(7);
        for (int col = 1; col < grid.cols(); ++col) {
            const Field f = grid.field(col);
            const std::string now = table.text(ch, col);
            std::string other;
            // An empty text means that nothing was found yet. The loop ends at the first usable
            // value and gives up after 200 tries.
            for (int attempt = 0; attempt < 200 && other.empty(); ++attempt) {
                // Drawn within the image's own band, so that a random frequency is not refused as
                // out of range.
                std::string t = RandomFieldText(rng, f, ImageBand(grid, base));
                const FieldInfo &fi = FieldInfoOf(f);
                // For a list the random text is dropped and the entries are taken in turn, which
                // is sure to reach each of them. With Wide set and the entries Wide and Narrow,
                // attempt 0 gives Wide, the value already there, and attempt 1 gives Narrow.
                if (fi.kind == FieldKind::List)
                    t = fi.entries[std::size_t(attempt) % fi.entries.size()].en;
                if (t != now && !t.empty())
                    other = t;
            }
            ASSERT_FALSE(other.empty()) << FieldInfoOf(f).key;
            const std::string key = FieldInfoOf(f).key;
            const PlanResult r =
                ApplyPlan(WithField(text, ch, key, QuotedText(other)), &base, model);
            ASSERT_TRUE(r.ok) << key << ": "
                              << PlanMessageLine("plan", r.errors.at(0), Lang::English);
            ExpectOnlyBits(base, r.image, FieldBitsOf(grid, ch, f), info.name() + " " + key);
            // Read back through another path than the export, so a mistake shared by exporting and
            // applying would still show.
            EXPECT_EQ(ChannelFieldText(model, r.image, ch, f, Lang::English), other) << key;
        }
    }
}

TEST(Plan, WhatThePlanLeavesOutKeepsTheBase)
{
    const std::vector<std::uint8_t> base = DemoOf(RadioModel::Norvik);
    // Settings left out keep their values; listed channels keep the fields not given; channels
    // not listed are cleared unless kept.
    const std::string text = "model: norvik\nformat: 1\nsettings:\n  squelch_level: 7\n"
                             "channels:\n  - {ch: 5, name: \"NEW\"}\n";
    // No options are passed, so this is the default treatment of channels that are not listed:
    // they are cleared.
    const PlanResult r = ApplyPlan(text, &base, RadioModel::Norvik);
    ASSERT_TRUE(r.ok) << PlanMessageLine("plan", r.errors.at(0), Lang::English);
    const ChannelTable before = ImageTable(NorvikGrid(), base, Lang::English);
    const ChannelTable after = ImageTable(NorvikGrid(), r.image, Lang::English);
    EXPECT_EQ(after.fieldText(5, Field::Name), "NEW");
    EXPECT_EQ(after.fieldText(5, Field::RxFrequency), before.fieldText(5, Field::RxFrequency));
    EXPECT_EQ(after.fieldText(5, Field::TxTone), before.fieldText(5, Field::TxTone));
    // Channels 1 and 32 are in the base but not in the plan's list.
    EXPECT_FALSE(RowInUse(after, 1));
    EXPECT_FALSE(RowInUse(after, 32));
    const SettingRow &squelch = NorvikSettings().row("squelch_level");
    const SettingRow &beep = NorvikSettings().row("beep");
    // The plan says 7 and the setting's own text is 07: a number is accepted without its leading
    // zero, but the program shows its own form.
    EXPECT_EQ(SettingText(squelch, r.image, Lang::English), "07");
    EXPECT_EQ(SettingText(beep, r.image, Lang::English), SettingText(beep, base, Lang::English));

    // The same text over the same base, so the option alone makes the difference to the result
    // above.
    PlanOptions keep;
    keep.keepChannels = true;
    const PlanResult kept = ApplyPlan(text, &base, RadioModel::Norvik, keep);
    ASSERT_TRUE(kept.ok);
    const ChannelTable keptTable = ImageTable(NorvikGrid(), kept.image, Lang::English);
    // These channels are missing from the plan, so all their columns must match the base.
    for (int ch : {1, 16, 32})
        for (int col = 1; col < keptTable.cols(); ++col)
            EXPECT_EQ(keptTable.text(ch, col), before.text(ch, col));

    // A new channel takes a new channel's values where its line says nothing, as typing its
    // frequency into the grid gives them; its Tx is its Rx.
    const PlanResult fresh =
        ApplyPlan("model: norvik\nformat: 1\nchannels:\n  - {ch: 9, rx_frequency: \"446.00625\"}\n",
                  nullptr, RadioModel::Norvik);
    ASSERT_TRUE(fresh.ok);
    const ChannelTable t = ImageTable(NorvikGrid(), fresh.image, Lang::English);
    EXPECT_EQ(t.fieldText(9, Field::TxFrequency), "446.00625");
    EXPECT_EQ(t.fieldText(9, Field::Width), "Wide");
    // This is the value of a new channel. An empty or zeroed field would not do: the
    // demonstration's channel 5 shows that "None" is a separate choice.
    EXPECT_EQ(t.fieldText(9, Field::OptSignal), "DTMF");
}

TEST(Plan, TheBandOfThePlansOwnTypeBarChecksItsFrequencies)
{
    // 145.01250 lies within 136 – 174 and outside the fresh image's band, so the plan passes only
    // if its band setting is taken into account before its channels are checked.
    const std::string text = "model: norvik\nformat: 1\nsettings:\n  band: \"136 – 174\"\n"
                             "channels:\n  - {ch: 1, rx_frequency: \"145.01250\"}\n";
    const PlanResult r = ApplyPlan(text, nullptr, RadioModel::Norvik);
    ASSERT_TRUE(r.ok) << PlanMessageLine("plan", r.errors.at(0), Lang::English);
    // The fresh image's band (400-480) would refuse it.
    const PlanResult refused =
        ApplyPlan("model: norvik\nformat: 1\nchannels:\n  - {ch: 1, rx_frequency: \"145.01250\"}\n",
                  nullptr, RadioModel::Norvik);
    ASSERT_FALSE(refused.ok);
    // An error in a channel line names its key as the channel and the field together, so it can be
    // told apart from a setting's.
    EXPECT_EQ(refused.errors.at(0).key, "ch1.rx_frequency");
    EXPECT_NE(refused.errors.at(0).text.en.find("Out Of Range"), std::string::npos)
        << refused.errors.at(0).text.en;
}

TEST(Plan, AReadOnlyFirmwareVersionIsKeptAndAnOtherOneSaidSo)
{
    const std::vector<std::uint8_t> base = FreshImageFor(RadioModel::Nav);
    const PlanResult r =
        ApplyPlan("model: nav\nformat: 1\nfirmware_version: 7\n", &base, RadioModel::Nav);
    ASSERT_TRUE(r.ok);
    // The version in the plan is not stored, so an accepted plan can still leave the image exactly
    // as it was.
    EXPECT_EQ(r.image, base);
    ASSERT_EQ(r.warnings.size(), 1u);
    // "firmware_version: " is 18 characters long, so the value stands in column 19; columns count
    // from 1.
    EXPECT_EQ(PlanMessageLine("p.yaml", r.warnings[0], Lang::English),
              "p.yaml:3:19: firmware_version: the plan was made for firmware version 7; the "
              "image keeps 1, the radio's own (it is not a setting)");
}

namespace {

// One refused plan and the start of the first message it must give. Further errors in the same
// plan are not looked at.
struct BadPlan
{
    const char *name;
    std::string text;
    RadioModel model;    // the base's
    const char *where;   // "line:column: key" or ": key" for the whole file
    const char *english; // part of the message
};

// GoogleTest finds this by argument lookup and prints the name as the parameter. The cases are
// numbered in the test names, so this tells which one failed, and it keeps a text of megabytes out
// of the output.
void PrintTo(const BadPlan &c, std::ostream *os)
{
    *os << c.name;
}

class BadPlans : public testing::TestWithParam<BadPlan>
{
};

const std::string kHead = "model: norvik\nformat: 1\n";

// The filling is made of YAML comments, so the plan's size is the only reason to refuse it. The
// text ends with the first line that reaches the size asked for.
std::string LongText(std::size_t bytes)
{
    std::string text = kHead + "channels:\n";
    while (text.size() < bytes)
        text += "# a comment line to make the file long\n";
    return text;
}

} // namespace

TEST_P(BadPlans, AreRefusedWithWhereAndWhyAndTheImageAsItWas)
{
    const BadPlan &c = GetParam();
    const std::vector<std::uint8_t> base = DemoOf(c.model);
    const PlanResult r = ApplyPlan(c.text, &base, c.model);
    EXPECT_FALSE(r.ok);
    // A refused plan still returns an image, and that is the base unchanged, with nothing of the
    // plan stored halfway.
    EXPECT_EQ(r.image, base);
    ASSERT_FALSE(r.errors.empty());
    const std::string en = PlanMessageLine("p.yaml", r.errors[0], Lang::English);
    const std::string zh = PlanMessageLine("p.yaml", r.errors[0], Lang::Chinese);
    // Searching backwards from position 0 can match at the start only, so this asks whether the
    // message begins with the place. A case for the whole file starts with a colon itself: ":
    // model: " gives "p.yaml: model: ", while "4:9: beep: " gets a colon put in front and gives
    // "p.yaml:4:9: beep: ".
    EXPECT_EQ(en.rfind(std::string("p.yaml") + (c.where[0] == ':' ? "" : ":") + c.where, 0), 0u)
        << en;
    EXPECT_NE(en.find(c.english), std::string::npos) << en;
    // The Chinese message must differ as a whole line, which catches a text that was left in
    // English.
    EXPECT_NE(zh, en);
    EXPECT_FALSE(r.errors[0].text.zh.empty());
}

// A wrong value is placed at the value and an unknown key at the key. In "  beep: YES" eight
// characters come before the value, hence 4:9, while a misspelt setting is reported at 4:3. For a
// quoted value the column is that of the opening quote. Cases that give just "4:" leave the column
// open.
INSTANTIATE_TEST_SUITE_P(
    Plan, BadPlans,
    testing::Values(
        BadPlan{"List", "- model: norvik\n- format: 1\n", RadioModel::Norvik, "1:1: ",
                "a plan is a mapping of keys (model:, format:, settings:, channels:), not a list"},
        BadPlan{"Scalar", "norvik\n", RadioModel::Norvik, "1:1: ", "not a single value"},
        BadPlan{"Empty", "", RadioModel::Norvik, ": ", "not nothing"},
        BadPlan{"NotYaml", "model: norvik\nformat: [1\n", RadioModel::Norvik,
                "3:1: ", "this is not YAML a plan can be read from"},
        BadPlan{"TabIndent", kHead + "settings:\n\tbeep: \"On\"\n", RadioModel::Norvik,
                "4:", "(a tab: YAML indents with blanks only)"},
        BadPlan{"TabInChannelLine", kHead + "channels:\n\t- {ch: 1}\n", RadioModel::Norvik,
                "4:", "(a tab: YAML indents with blanks only)"},
        BadPlan{"NotUtf8", kHead + "channels:\n  - {ch: 1, name: \"\xC3\x28\"}\n",
                RadioModel::Norvik, "4:20: ", "not UTF-8 text here: save it as UTF-8"},
        BadPlan{"TenMegabytes", LongText(10 * 1024 * 1024), RadioModel::Norvik, ": ",
                "a plan is at most 1048576 bytes"},
        BadPlan{"OtherModel", "model: nav\nformat: 1\n", RadioModel::Norvik, "1:8: model: ",
                "this plan is for norvik-nav (model: nav), not for a norvik image: store it into "
                "a norvik-nav file (.nvn), or make one with --new"},
        BadPlan{"UnknownModel", "model: norvick\nformat: 1\n", RadioModel::Norvik,
                "1:8: model: ", "\"norvick\" is not a radio model: the models are norvik, nav"},
        BadPlan{"NoModel", "format: 1\n", RadioModel::Norvik,
                ": model: ", "missing: a plan names its model (norvik, nav)"},
        BadPlan{"NoFormat", "model: norvik\n", RadioModel::Norvik,
                ": format: ", "missing: a plan names its format (1)"},
        BadPlan{"NewerFormat", "model: norvik\nformat: 2\n", RadioModel::Norvik,
                "2:9: format: ", "format 2 is not one this program reads: it reads format 1"},
        BadPlan{"UnknownTopKey", kHead + "setings:\n  beep: \"On\"\n", RadioModel::Norvik,
                "3:1: setings: ",
                "not a key of a plan; its keys are model, format, "
                "firmware_version, settings, channels (did you mean settings?)"},
        BadPlan{"KeyTwice", kHead + "format: 1\n", RadioModel::Norvik,
                "3:1: format: ", "format is given twice (first on line 2)"},
        BadPlan{"UnknownSetting", kHead + "settings:\n  squelch_levle: 5\n", RadioModel::Norvik,
                "4:3: squelch_levle: ",
                "not a setting of this radio; every setting is in a "
                "plan norvik-cli export-plan writes (did you mean "
                "squelch_level?)"},
        BadPlan{"OutOfRange", kHead + "settings:\n  squelch_level: 12\n", RadioModel::Norvik,
                "4:18: squelch_level: ", "\"12\" is not one of its choices"},
        BadPlan{"YesAsBoolean", kHead + "settings:\n  beep: YES\n", RadioModel::Norvik,
                "4:9: beep: ", "Beep: \"YES\" is neither On nor Off."},
        BadPlan{"SettingAsList", kHead + "settings:\n  beep: [On]\n", RadioModel::Norvik,
                "4:9: beep: ", "the value must be a single text or number, not a list"},
        BadPlan{"SettingsAsList", kHead + "settings:\n  - beep\n", RadioModel::Norvik,
                "4:3: settings: ", "settings: is a mapping of setting keys to values, not a list"},
        BadPlan{"IdCharacters", kHead + "settings:\n  call_id: \"12#4\"\n", RadioModel::Norvik,
                "4:12: call_id: ", "Call ID"},
        BadPlan{"IdTooLong", kHead + "settings:\n  group_id: \"12345\"\n", RadioModel::Norvik,
                "4:13: group_id: ", "Group ID"},
        BadPlan{"ValueTooLong", kHead + "settings:\n  id: \"" + std::string(300, 'A') + "\"\n",
                RadioModel::Norvik, "4:7: id: ", "the value is 300 bytes long"},
        BadPlan{"BandNotABand", kHead + "settings:\n  band: \"400\"\n", RadioModel::Norvik,
                "4:9: band: ", "400"},
        BadPlan{"FirmwareOnNorvik", kHead + "firmware_version: 1\n", RadioModel::Norvik,
                "3:19: firmware_version: ", "this model keeps no firmware version in its image"},
        BadPlan{"FirmwareNotANumber", "model: nav\nformat: 1\nfirmware_version: new\n",
                RadioModel::Nav, "3:19: firmware_version: ", "\"new\" is not a firmware version"},
        BadPlan{"ChannelsAsMapping", kHead + "channels:\n  ch: 1\n", RadioModel::Norvik,
                "4:3: channels: ", "channels: is a list of channels, one {ch: N, ...} a line"},
        BadPlan{"ChannelAsText", kHead + "channels:\n  - 446.00625\n", RadioModel::Norvik,
                "4:5: channels: ", "a channel is a mapping such as {ch: 5, rx_frequency: "},
        BadPlan{"NoChannelNumber", kHead + "channels:\n  - {name: \"A\"}\n", RadioModel::Norvik,
                "4:5: ch: ", "missing: a channel line names its channel, as {ch: 5, ...}"},
        BadPlan{"ChannelZero", kHead + "channels:\n  - {ch: 0, name: \"A\"}\n", RadioModel::Norvik,
                "4:10: ch: ", "\"0\" is not a channel number: channels are 1 to 128"},
        BadPlan{"Channel129", kHead + "channels:\n  - {ch: 129}\n", RadioModel::Norvik,
                "4:10: ch: ", "\"129\" is not a channel number"},
        BadPlan{"ChannelTwice",
                kHead + "channels:\n  - {ch: 3, rx_frequency: \"446.00625\"}\n  - {ch: 3}\n",
                RadioModel::Norvik, "5:10: ch: ", "channel 3 is listed twice (first on line 4)"},
        BadPlan{"UnknownField", kHead + "channels:\n  - {ch: 3, rx: \"446.00625\"}\n",
                RadioModel::Norvik, "4:13: ch3.rx: ",
                "not a field of this radio's channels: the fields are ch, rx_frequency"},
        BadPlan{"NavHasNoScrambler",
                "model: nav\nformat: 1\nchannels:\n  - {ch: 3, scram: \"1\"}\n", RadioModel::Nav,
                "4:13: ch3.scram: ", "not a field of this radio's channels"},
        BadPlan{"FrequencyOffStep", kHead + "channels:\n  - {ch: 2, rx_frequency: \"435.1234\"}\n",
                RadioModel::Norvik, "4:27: ch2.rx_frequency: ", "step value(6.25K/5k/2.5k)"},
        BadPlan{"FrequencyNotANumber", kHead + "channels:\n  - {ch: 2, rx_frequency: \"abc\"}\n",
                RadioModel::Norvik,
                "4:27: ch2.rx_frequency: ", "'abc' is not a frequency in MHz such as 446.00625"},
        BadPlan{"ToneNotInList",
                kHead + "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", rx_tone: \"66.6\"}\n",
                RadioModel::Norvik,
                "4:49: ch2.rx_tone: ", "'66.6' is not a tone or code of the list"},
        BadPlan{"ListTextNotAnEntry",
                kHead + "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", width: \"Medium\"}\n",
                RadioModel::Norvik, "4:47: ch2.width: ", "'Medium' is not one of Wide, Narrow"},
        BadPlan{"FieldOfAnUnusedChannel", kHead + "channels:\n  - {ch: 100, name: \"A\"}\n",
                RadioModel::Norvik,
                "4:21: ch100.name: ", "channel 100 is not in use: give it a frequency first"},
        BadPlan{"ChineseName",
                kHead + "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", name: \"中继\"}\n",
                RadioModel::Norvik, "4:46: ch2.name: ",
                "'中继' is not a name: at most 6 characters of A-Z, 0-9, - and space"},
        BadPlan{"YamlSpecialCharactersInAName",
                kHead + "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", name: \"A: #B\"}\n",
                RadioModel::Norvik, "4:46: ch2.name: ", "'A: #B' is not a name"},
        BadPlan{"UnquotedAliasAsName",
                kHead + "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", name: *RPT}\n",
                RadioModel::Norvik, "4:", "this is not YAML a plan can be read from"},
        BadPlan{"NameAsList",
                kHead + "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", name: [A, B]}\n",
                RadioModel::Norvik,
                "4:46: ch2.name: ", "the value must be a single text or number, not a list"}));

TEST(Plan, CrlfLineEndsAByteOrderMarkAndUtf16ReadAsPlainUtf8)
{
    const std::string lf = "model: norvik\nformat: 1\nsettings:\n  beep: \"Off\"\n"
                           "channels:\n  - {ch: 2, rx_frequency: \"446.00625\", name: \"AB\"}\n";
    // The image of the plain text is what each of the other encodings must give, byte for byte.
    const PlanResult plain = ApplyPlan(lf, nullptr, RadioModel::Norvik);
    ASSERT_TRUE(plain.ok);
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The mark of little-endian UTF-16; each character that follows is its ASCII byte and then a
    // zero byte, so m becomes 6D 00.
    std::string utf16 = "\xFF\xFE";
    for (char c : "\xEF\xBB\xBF" + crlf) // the mark is dropped below; ASCII text only
        if (c != '\0' && static_cast<unsigned char>(c) < 0x80)
            utf16 += std::string{c, '\0'};
    // The mark and the line ends are tried apart and together, then UTF-16 with CRLF.
    for (const std::string &text : {crlf, "\xEF\xBB\xBF" + lf, "\xEF\xBB\xBF" + crlf, utf16}) {
        const PlanResult r = ApplyPlan(text, nullptr, RadioModel::Norvik);
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? ""
                                               : PlanMessageLine("p", r.errors[0], Lang::English));
        EXPECT_EQ(r.image, plain.image);
    }
    // Line and column count without the mark, and with CRLF as with LF.
    const std::string bad = "\xEF\xBB\xBFmodel: norvik\r\nformat: 1\r\nsettings:\r\n  beep: 3\r\n";
    const PlanResult r = ApplyPlan(bad, nullptr, RadioModel::Norvik);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(PlanMessageLine("p", r.errors.at(0), Lang::English).substr(0, 14), "p:4:9: beep: B");
}

TEST(Plan, EveryErrorIsToldInTheOrderOfTheText)
{
    const std::vector<std::uint8_t> base = DemoOf(RadioModel::Norvik);
    const PlanResult r = ApplyPlan(kHead + "settings:\n  squelch_level: 99\n  beeep: \"On\"\n"
                                           "  roger: \"Loud\"\nchannels:\n"
                                           "  - {ch: 1, rx_frequency: \"9999\"}\n",
                                   &base, RadioModel::Norvik);
    // Reading goes on after an error, so one run reports them all: a wrong value, an unknown key,
    // another wrong value and a channel's frequency. The count is asserted before the entries are
    // indexed.
    ASSERT_EQ(r.errors.size(), 4u);
    EXPECT_EQ(r.errors[0].key, "squelch_level");
    EXPECT_EQ(r.errors[1].key, "beeep");
    EXPECT_EQ(r.errors[2].key, "roger");
    EXPECT_EQ(r.errors[3].key, "ch1.rx_frequency");
    EXPECT_EQ(r.errors[3].line, 8);
    EXPECT_EQ(r.image, base);
}

TEST(Plan, ModelOfAPlanAndPlanFileNames)
{
    EXPECT_EQ(PlanModel("model: nav\nformat: 1\n"), RadioModel::Nav);
    EXPECT_EQ(PlanModel("# a plan\nmodel: norvik\n"), RadioModel::Norvik);
    // A model that no row has, a list, bytes that are no text and broken YAML all give no model,
    // and none of them throws.
    EXPECT_EQ(PlanModel("model: other\n"), std::nullopt);
    EXPECT_EQ(PlanModel("- model: nav\n"), std::nullopt);
    EXPECT_EQ(PlanModel("\x02NORVIK\xff\xff"), std::nullopt);
    EXPECT_EQ(PlanModel("model: [nav\n"), std::nullopt);
    // The case of the extension does not matter, and a name that is nothing but .yml counts too,
    // although std::filesystem sees no extension in it.
    for (const char *name : {"a.yaml", "B.YML", "dir.x/plan.Yaml", ".yml"})
        EXPECT_TRUE(IsPlanFileName(name)) << name;
    // The last extension decides, so a.yaml.nvk is not a plan, and the word yaml without a dot is
    // not an extension.
    for (const char *name : {"a.nvk", "yaml", "a.yaml.nvk", "a.yam", ""})
        EXPECT_FALSE(IsPlanFileName(name)) << name;
    // With neither key nor line set, the message is about the whole file and has no position.
    PlanMessage whole;
    whole.text = {"why", "为何"};
    EXPECT_EQ(PlanMessageLine("p.yaml", whole, Lang::English), "p.yaml: why");
    // With a place and a key the order is file, line, column, key and text. The key stays as the
    // plan spells it in either language.
    whole.key = "model";
    whole.line = 3;
    whole.column = 8;
    EXPECT_EQ(PlanMessageLine("p.yaml", whole, Lang::Chinese), "p.yaml:3:8: model: 为何");
}

TEST(Plan, UnquotedValuesAreReadAsWrittenNeverAsBooleansOrNumbers)
{
    // What another YAML reader would take for a boolean, a number or null is the text written.
    const std::string text = "model: norvik\nformat: 1\nsettings:\n  manul_setting: NO\n"
                             "  call_id: 0012\n  id: 1E3\nchannels:\n"
                             "  - {ch: 1, rx_frequency: 446.10, name: NO}\n"
                             "  - {ch: 2, rx_frequency: 446.1, name: -1}\n"
                             "  - {ch: 3, rx_frequency: 446.00625, name: ON}\n"
                             "  - {ch: 4, rx_frequency: 446.0125, name: \"0012\", tx_tone: 67}\n";
    const PlanResult r = ApplyPlan(text, nullptr, RadioModel::Norvik);
    ASSERT_TRUE(r.ok) << PlanMessageLine("p", r.errors.at(0), Lang::English);
    const ChannelTable t = ImageTable(NorvikGrid(), r.image, Lang::English);
    // The frequency is shown with five decimals however many the plan gives.
    EXPECT_EQ(t.fieldText(1, Field::RxFrequency), "446.10000");
    EXPECT_EQ(t.fieldText(1, Field::Name), "NO");
    EXPECT_EQ(t.fieldText(2, Field::Name), "-1");
    EXPECT_EQ(t.fieldText(3, Field::Name), "ON");
    EXPECT_EQ(t.fieldText(4, Field::Name), "0012");
    // A tone may be given without its decimal: 67 finds the list's 67.0.
    EXPECT_EQ(t.fieldText(4, Field::TxTone), "67.0");
    EXPECT_EQ(SettingText(NorvikSettings().row("manul_setting"), r.image, Lang::English), "NO");
    EXPECT_EQ(SettingText(NorvikSettings().row("call_id"), r.image, Lang::English), "0012");
    // Taken as a number this would have become 1000, and the call ID above would have lost its
    // leading zeros.
    EXPECT_EQ(SettingText(NorvikSettings().row("id"), r.image, Lang::English), "1E3");
    // The export quotes them all.
    const std::string out = ExportPlan(RadioModel::Norvik, r.image);
    // The quotes keep other YAML readers from converting these values. The brace after the names
    // belongs to the match because the name is the last field of a channel's line.
    for (const char *quoted :
         {"manul_setting: \"NO\"", "call_id: \"0012\"", "id: \"1E3\"", "name: \"NO\"}",
          "name: \"-1\"}", "name: \"ON\"}", "rx_frequency: \"446.10000\""})
        EXPECT_NE(out.find(quoted), std::string::npos) << quoted << "\n" << out;
}

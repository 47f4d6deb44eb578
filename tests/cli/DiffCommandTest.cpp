// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli diff: two channel files compared channel by channel and option by option, in the
// grid's texts and the chosen language; files of two models refused.
#include "CliTestSupport.h"

#include "image/NavImage.h"
#include "image/RadioImage.h"
#include "image/SettingsBlock.h"
#include "image/TypeBar.h"

#include <gtest/gtest.h>

#include <functional>

using namespace norvik;
using namespace norvik::test;

namespace {

using Image = std::string;

// Channel ch (1-128) receiving and transmitting on the frequency given as packed BCD digits,
// least significant pair first (446.00625 MHz: 25 06 60 44).
void SetChannel(Image &image, int ch, std::initializer_list<unsigned char> bcd)
{
    // Channels count from 1 and records from 0: channel 17 starts at 16 * kRecordSize.
    const std::size_t at = std::size_t(ch - 1) * kRecordSize;
    std::size_t i = 0;
    for (unsigned char b : bcd) {
        image[at + i] = char(b);
        // The transmit frequency follows the receive frequency four bytes later in the same
        // layout. Pass exactly four bytes: a fifth would run from the receive field into the
        // transmit field, and nothing here checks for it.
        image[at + 4 + i] = char(b);
        ++i;
    }
}

// Each call builds a new copy with the same bytes. The tests rely on this: they write one call's
// result as the first file and edit another's for the second, so only the edit can differ.
Image NorvikPlan()
{
    const RadioImage fresh = FreshImage();
    Image image(fresh.begin(), fresh.end());
    SetChannel(image, 3, {0x25, 0x06, 0x60, 0x44});
    SetChannel(image, 17, {0x25, 0x06, 0x60, 0x44});
    // The digits read from the last pair to the first: 44 60 18 75 is 446.01875 MHz. Channels 3
    // and 17 are both on 446.00625 MHz.
    SetChannel(image, 100, {0x75, 0x18, 0x60, 0x44});
    image[kAddrSquelch] = 5;
    return image;
}

// Only the second file is edited, so in the expected text the plan's value stands left of the
// arrow and the edited one right of it.
struct DiffCase
{
    const char *name;
    std::function<void(Image &)> change; // applied to the second file
    std::string lang;
    std::string expected; // the whole standard output
};

// gtest calls this to print a parameter and finds it through the type's namespace, so it must stay
// beside DiffCase. Without it, gtest would print the raw bytes of the struct.
void PrintTo(const DiffCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliDiff : public testing::TestWithParam<DiffCase>
{
};

TEST_P(CliDiff, NamesExactlyWhatDiffers)
{
    const DiffCase &c = GetParam();
    TempDir dir;
    Image second = NorvikPlan();
    c.change(second);
    WriteFile(dir.file("a.nvk"), NorvikPlan());
    WriteFile(dir.file("b.nvk"), second);
    const RunResult r =
        RunCli(dir, "--lang " + c.lang + " diff " + dir.file("a.nvk") + " " + dir.file("b.nvk"));
    // As diff(1): 0 when the files are the same, 1 when they differ.
    const bool same = c.expected == "no differences\n" || c.expected == "没有差异\n";
    // The expected status follows from the expected text, so a case in a further language needs
    // its "no differences" sentence added here.
    EXPECT_EQ(r.status, same ? 0 : 1) << r.err;
    // The whole output is compared, so an extra line for an unchanged cell fails the case as
    // surely as a missing one.
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliDiff,
    testing::Values(DiffCase{"Same", [](Image &) {}, "en", "no differences\n"},
                    DiffCase{"SameChinese", [](Image &) {}, "zh", "没有差异\n"},
                    DiffCase{"OneRxFrequency",
                             [](Image &i) {
                                 // Only the two low pairs of the receive half change: 25 06 60 44
                                 // becomes 50 12 60 44, or 446.01250 MHz. The transmit half keeps
                                 // its value, hence a single line of output.
                                 i[16 * kRecordSize + 0] = char(0x50),
                                                      i[16 * kRecordSize + 1] = 0x12;
                             },
                             "en", "channel 17: Rx Frequency 446.00625 -> 446.01250\n"},
                    DiffCase{"TwoChannelsOutOfThree",
                             [](Image &i) {
                                 // SetChannel writes both halves, so each edited channel gives an
                                 // Rx line and a Tx line. Channel 17 is in use but the same in
                                 // both files and must not appear.
                                 SetChannel(i, 3, {0x50, 0x12, 0x60, 0x44});
                                 SetChannel(i, 100, {0x25, 0x06, 0x60, 0x44});
                             },
                             "en",
                             "channel 3: Rx Frequency 446.00625 -> 446.01250\n"
                             "channel 3: Tx Frequency 446.00625 -> 446.01250\n"
                             "channel 100: Rx Frequency 446.01875 -> 446.00625\n"
                             "channel 100: Tx Frequency 446.01875 -> 446.00625\n"},
                    DiffCase{"ChannelGone",
                             [](Image &i) {
                                 // A record filled with 0xFF counts as an empty channel. The loss
                                 // is told cell by cell, with (empty) on the right; the expected
                                 // text has no line for Opt Signal or Name.
                                 std::fill_n(i.begin() + 16 * kRecordSize, kRecordSize, char(0xFF));
                             },
                             "en",
                             "channel 17: Rx Frequency 446.00625 -> (empty)\n"
                             "channel 17: Tx Frequency 446.00625 -> (empty)\n"
                             "channel 17: Rx Tone OFF -> (empty)\n"
                             "channel 17: Tx Tone OFF -> (empty)\n"
                             "channel 17: W/N Wide -> (empty)\n"
                             "channel 17: Scan Yes -> (empty)\n"
                             "channel 17: Tx Power High -> (empty)\n"
                             "channel 17: PTTID ON -> (empty)\n"
                             "channel 17: BusyLock QT/DQT -> (empty)\n"
                             "channel 17: Repeat Invert Forward -> (empty)\n"
                             "channel 17: Scram 8 -> (empty)\n"},
                    DiffCase{"SquelchChinese", [](Image &i) { i[kAddrSquelch] = 3; }, "zh",
                             "选项：静噪等级 05 -> 03\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CliDiffFiles, RefusesFilesOfTwoModelsAndMissingFiles)
{
    TempDir dir;
    WriteFile(dir.file("a.nvk"), NorvikPlan());
    // The content is nothing but 0xFF, so the model can be told only from the length of the file.
    WriteFile(dir.file("n.nvn"), std::string(kNavImageSize, '\xFF'));
    const RunResult models = RunCli(dir, "diff " + dir.file("a.nvk") + " " + dir.file("n.nvn"));
    // Status 1 already means that the files differ, so a comparison that could not be made has to
    // end with 2.
    EXPECT_EQ(models.status, 2);
    // The message is checked in two pieces because the path of the second file stands between
    // them.
    EXPECT_NE(models.err.find("is a norvik file and"), std::string::npos) << models.err;
    EXPECT_NE(models.err.find("a nav file; only files of one radio model can be compared"),
              std::string::npos)
        << models.err;
    // Nothing may reach standard output, where it could be taken for a list of differences.
    EXPECT_EQ(models.out, "");
    const RunResult missing = RunCli(dir, "diff " + dir.file("a.nvk") + " " + dir.file("none.nvk"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.nvk"), std::string::npos) << missing.err;
    // Two norvik-nav files need no --model: the size tells.
    WriteFile(dir.file("m.nvn"), std::string(kNavImageSize, '\xFF'));
    const RunResult nav = RunCli(dir, "diff " + dir.file("n.nvn") + " " + dir.file("m.nvn"));
    EXPECT_EQ(nav.status, 0) << nav.err;
    EXPECT_EQ(nav.out, "no differences\n");
}

} // namespace

// Two files that differ only in the Type Setting bar differ: a write sends those bytes.
TEST(CliDiffFiles, TypeBarInBothLanguages)
{
    TempDir dir;
    Image changed = NorvikPlan();
    changed[kAddrTypeCode] = char(0x3A);                                      // Standard -> Amateur
    // The mask clears the top bit, which holds the YES or NO, and leaves the other seven bits of
    // the byte as they were.
    changed[kAddrManualLanguage] = char(changed[kAddrManualLanguage] & 0x7F); // YES -> NO
    // The two limits share three bytes of packed digits: 0x13 and 0x17 hold the leading 13 and 17,
    // and 0x64 adds the last digits, 6 for 136 and 4 for 174.
    changed[kAddrBandLimits] = char(0x13); // band 400-480 -> 136-174
    changed[kAddrBandLimits + 1] = char(0x17);
    changed[kAddrBandLimits + 2] = char(0x64);
    WriteFile(dir.file("a.nvk"), NorvikPlan());
    WriteFile(dir.file("b.nvk"), changed);
    const std::string files = dir.file("a.nvk") + " " + dir.file("b.nvk");
    const RunResult en = RunCli(dir, "diff " + files);
    EXPECT_EQ(en.status, 1) << en.err;
    // The lines come in the order Type, Band, Manul Setting, which is not the order of the edits
    // above.
    EXPECT_EQ(en.out, "option: Type Standard -> Amateur\n"
                      "option: Band (MHz) 400 – 480 -> 136 – 174\n"
                      "option: Manul Setting YES -> NO\n");
    // The same two files again: captions and values are translated, while the numbers and the
    // order stay.
    const RunResult zh = RunCli(dir, "--lang zh diff " + files);
    EXPECT_EQ(zh.status, 1) << zh.err;
    EXPECT_EQ(zh.out, "选项：机型 标准型 -> 业余型\n"
                      "选项：频段 (MHz) 400 – 480 -> 136 – 174\n"
                      "选项：手动设置 是 -> 否\n");
}

TEST(CliDiffFiles, NavOptionsAndDirectEntriesInBothLanguages)
{
    TempDir dir;
    // Here the model has to be named, as there is no file yet to tell it from. The test must stop
    // on failure, because the bytes read back are indexed below and a missing file would put those
    // indexes out of range.
    ASSERT_EQ(RunCli(dir, "--model nav new -o " + dir.file("a.nvn")).status, 0);
    std::string changed = ReadFile(dir.file("a.nvn"));
    // The output shows the meaning of the stored value and not the value itself: a 3 here reads 45
    // s, in place of the 60 s of a new file.
    changed[0x801] = 3; // time-out timer
    // This value is shown as it is stored, 9, under a caption that carries the entry's number.
    changed[0x81C] = 9; // entry 2's squelch setting
    WriteFile(dir.file("b.nvn"), changed);
    const std::string files = dir.file("a.nvn") + " " + dir.file("b.nvn");
    // No --model is given; diff recognises the files by itself.
    const RunResult en = RunCli(dir, "diff " + files);
    EXPECT_EQ(en.status, 1) << en.err;
    EXPECT_EQ(en.out,
              "option: Time-out Timer 60 s -> 45 s\noption: Entry 2 Squelch Setting 0 -> 9\n");
    const RunResult zh = RunCli(dir, "--lang zh diff " + files);
    EXPECT_EQ(zh.status, 1) << zh.err;
    EXPECT_EQ(zh.out, "选项：发射限时 60秒 -> 45秒\n选项：直选2 静噪设置 0 -> 9\n");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli --model nav on norvik-nav channel files: new, dump, apply and settings, and the
// refusal of a file of the other radio, which names the program to use and changes nothing.
#include "CliTestSupport.h"

#include "image/ChannelRecord.h"
#include "image/NavImage.h"
#include "image/RadioImage.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace norvik;
using namespace norvik::test;

namespace {

// Random bytes, with about half the channels in use so that every flag text shows.
NavImage RandomNavImage(std::mt19937 &rng)
{
    NavImage image;
    for (auto &b : image)
        b = static_cast<std::uint8_t>(rng());
    // Every second channel gets a valid receive frequency over its first four bytes; the rest of
    // the record stays random, transmit frequency and flags included.
    for (int ch = 0; ch < kChannelCount; ch += 2) {
        std::uint8_t *r = image.data() + RecordAddress(ch);
        // In steps of 10 Hz this runs from 6700000, or 67.00000 MHz, to 6700000 + 625 * 69999 =
        // 50449375, or 504.49375 MHz, on a 6.25 kHz raster. That is at most eight digits, which
        // fit the four bytes at two digits each.
        EncodeFrequency(6700000 + 625 * static_cast<std::uint32_t>(rng() % 70000), r);
    }
    return image;
}

} // namespace

TEST(CliNav, NewWritesTheFreshImageWhichDumpsThirteenFields)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "--model nav new -o " + dir.file("f.nvn")).status, 0);
    EXPECT_EQ(ReadFile(dir.file("f.nvn")), ImageBytes(FreshNavImage()));
    for (const auto &[lang, header] :
         {std::pair{"en", "CH\tRx Frequency\tTx Frequency\tRx Tone\tTx Tone\t W/N \tScan\t"
                          "Tx Power\t Opt Signal\tPTTID\tBusyLock\tRepeat Invert\tName"},
          std::pair{"zh", "频道\t接收频率\t发射频率\t接收信令\t发射信令\t 宽/窄\t扫描添加\t"
                          "发射功率\t 可选信令\tPTTID\t繁忙锁定\t中继信令反相\t名称"}}) {
        const RunResult dump =
            RunCli(dir, std::string("--model nav --lang ") + lang + " dump " + dir.file("f.nvn"));
        ASSERT_EQ(dump.status, 0) << dump.err;
        const auto lines = Lines(dump.out);
        ASSERT_EQ(lines.size(), 129u);
        EXPECT_EQ(lines[0], header);
        // Thirteen fields take twelve tabs, one less than a norvik row, which has the extra Scram
        // column.
        for (int ch = 1; ch <= 128; ++ch)
            EXPECT_EQ(lines[static_cast<std::size_t>(ch)],
                      std::to_string(ch) + std::string(12, '\t'));
    }
}

TEST(CliNav, DumpApplyDumpGivesTheSameTextsAndKeepsTheOtherBytes)
{
    TempDir dir;
    std::mt19937 rng(11);
    for (int round = 0; round < 4; ++round) {
        const NavImage image = RandomNavImage(rng);
        WriteFile(dir.file("r.nvn"), ImageBytes(image));
        // The file is written once per round, so the zh pass reads what the en apply stored, and
        // the byte checks after the loop see the result of both applies.
        for (const char *lang : {"en", "zh"}) {
            const std::string dumpCmd =
                std::string("--model nav --lang ") + lang + " dump " + dir.file("r.nvn");
            const RunResult first = RunCli(dir, dumpCmd);
            ASSERT_EQ(first.status, 0) << first.err;
            ASSERT_EQ(Lines(first.out).size(), 129u);
            WriteFile(dir.file("table.txt"), first.out);
            const RunResult apply = RunCli(dir, "--model nav apply " + dir.file("table.txt") +
                                                    " --into " + dir.file("r.nvn"));
            ASSERT_EQ(apply.status, 0) << apply.err;
            EXPECT_EQ(RunCli(dir, dumpCmd).out, first.out) << "round " << round << " " << lang;
        }
        // Storing the grid writes only channel records and names.
        const std::string stored = ReadFile(dir.file("r.nvn"));
        // The loops below index up to kNavImageSize, so a shorter file has to stop the test first.
        ASSERT_EQ(stored.size(), kNavImageSize);
        // The 128 records of 16 bytes end at 0x800, and the names fill the 1024 bytes from 0x850
        // to 0xC4F, 8 per channel. The bytes between and after these blocks are compared with the
        // random values from before the applies, so a stray write is very likely to show.
        for (std::size_t a = 0x800; a < 0x850; ++a)
            EXPECT_EQ(static_cast<std::uint8_t>(stored[a]), image[a]) << a;
        for (std::size_t a = 0xC50; a < kNavImageSize; ++a)
            EXPECT_EQ(static_cast<std::uint8_t>(stored[a]), image[a]) << a;
    }
}

TEST(CliNav, ApplyStoresAnEditedLineAsTheGridDoes)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "--model nav new -o " + dir.file("f.nvn")).status, 0);
    std::string table = RunCli(dir, "--model nav dump " + dir.file("f.nvn")).out;
    const std::string bare = "1" + std::string(12, '\t') + "\n";
    // The search starts at the end of the header. Rows 11, 21 and so on end in the same text as
    // the row of channel 1, but row 1 comes first and is the one found.
    table.replace(table.find(bare, table.find('\n')), bare.size(),
                  "1\t446.00625\t446.00625\t67.0\tD023N\tWide\tYes\tHigh\tCCIR\tON\tCarrier\t"
                  "Forward\tBASE\n");
    WriteFile(dir.file("t.txt"), table);
    const RunResult apply =
        RunCli(dir, "--model nav apply " + dir.file("t.txt") + " --into " + dir.file("f.nvn"));
    ASSERT_EQ(apply.status, 0) << apply.err;
    const std::string image = ReadFile(dir.file("f.nvn"));
    // char may be signed, which would turn 0xFB into a negative number; going through uint8_t
    // keeps it at 251, and int makes a failure print as a number.
    auto at = [&](std::size_t a) { return static_cast<int>(static_cast<std::uint8_t>(image[a])); };
    // 446.00625 becomes 44600625, stored as 25 06 60 44 with the lowest pair first. The tone 67.0
    // is 670 tenths, padded to 0670 and stored as 70 06; D023N gives 0x23 and then 0x80, the digit
    // 0 with the top bit set. Bytes 4 to 7 are left out of this check.
    EXPECT_EQ((std::vector<int>{at(0), at(1), at(2), at(3), at(8), at(9), at(10), at(11)}),
              (std::vector<int>{0x25, 0x06, 0x60, 0x44, 0x70, 0x06, 0x23, 0x80}));
    EXPECT_EQ(at(12), 4);       // CCIR, the whole byte
    EXPECT_EQ(at(13), 0xFB);    // kept bits 6-7, high, wide, scan, carrier, forward
    EXPECT_EQ(at(0xC50), 0xFF); // no scan bitmap: the reserved bytes stay
    // A table of norvik's 14 fields is refused.
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("n.nvk")).status, 0);
    WriteFile(dir.file("wide.txt"), RunCli(dir, "dump " + dir.file("n.nvk")).out);
    // Taken after the edit above, so the refused apply must leave that edit in place.
    const std::string before = ReadFile(dir.file("f.nvn"));
    const RunResult refused =
        RunCli(dir, "--model nav apply " + dir.file("wide.txt") + " --into " + dir.file("f.nvn"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("14 fields where 13"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(dir.file("f.nvn")), before);
}

TEST(CliNav, SettingsListOptionsAndEntries)
{
    TempDir dir;
    NavImage image = FreshNavImage();
    EncodeDirectEntry({44600625, 43152500, 670, 0, 4}, image, 3);
    image[0x802] = 0x77; // outside its list: shown empty
    WriteFile(dir.file("s.nvn"), ImageBytes(image));
    const RunResult en = RunCli(dir, "--model nav settings " + dir.file("s.nvn"));
    ASSERT_EQ(en.status, 0) << en.err;
    const auto lines = Lines(en.out);
    // Fifteen options, then four entries of five lines. The first entry is number 2, so entry 3
    // starts at 15 + 5 * (3 - 2) = 20.
    ASSERT_EQ(lines.size(), 15u + 4u * 5u);
    EXPECT_EQ(lines[0], "Squelch Level: 3");
    EXPECT_EQ(lines[1], "Time-out Timer: 60 s");
    EXPECT_EQ(lines[2], "Battery Save: ");
    EXPECT_EQ(lines[15], "Entry 2 Rx Frequency: ");
    EXPECT_EQ(lines[20], "Entry 3 Rx Frequency: 446.00625");
    EXPECT_EQ(lines[21], "Entry 3 Tx Frequency: 431.52500");
    EXPECT_EQ(lines[22], "Entry 3 Rx Tone: 67.0");
    EXPECT_EQ(lines[23], "Entry 3 Tx Tone: OFF");
    EXPECT_EQ(lines[24], "Entry 3 Squelch Setting: 4");
    // The order does not depend on the language, so the same indices serve here.
    const RunResult zh = RunCli(dir, "--model nav --lang zh settings " + dir.file("s.nvn"));
    EXPECT_EQ(Lines(zh.out)[0], "静噪等级: 3");
    EXPECT_EQ(Lines(zh.out)[20], "直选3 接收频率: 446.00625");
}

TEST(CliNav, AFileOfAnotherRadioThanModelSaysIsRefusedNamingBoth)
{
    TempDir dir;
    const std::string nav = dir.file("a.nvn"), norvik = dir.file("b.nvk");
    WriteFile(nav, ImageBytes(FreshNavImage()));
    const RadioImage fresh = FreshImage();
    WriteFile(norvik, std::string(fresh.begin(), fresh.end()));
    // This table has no channel rows, yet the two apply cases expect a message about the model:
    // the kind of the target is reported, not the short table.
    WriteFile(dir.file("t.txt"), "header\n");
    struct Case
    {
        std::string args;
        std::string names;
    };
    // --model is a check: a file of the other radio is refused naming both models.
    const Case cases[] = {
        {"--model norvik dump " + nav,
         "norvik-nav channel file (.nvn), not one of --model norvik; leave --model out"},
        {"--model norvik settings " + nav, "or give --model nav"},
        {"--model norvik apply " + dir.file("t.txt") + " --into " + nav, "--model norvik"},
        {"--model norvik write --port sim " + nav, "norvik-nav channel file (.nvn)"},
        {"--model nav dump " + norvik, "norvik channel file (.nvk), not one of --model nav"},
        {"--model nav settings " + norvik, "or give --model norvik"},
        {"--model nav apply " + dir.file("t.txt") + " --into " + norvik, "--model nav"},
        {"--model nav write --port sim " + norvik, "norvik channel file (.nvk)"},
        {"--lang zh --model norvik dump " + nav,
         "这是 norvik-nav 的频道文件（.nvn），不是 --model norvik"},
        {"--lang zh --model nav read --port sim --sim-image " + norvik + " -o " + dir.file("r"),
         "这是 norvik 的频道文件（.nvk）"},
        {"write --port sim --sim-image " + norvik + " " + nav,
         "it is a norvik channel file (.nvk), but " + nav + " is a norvik-nav channel file"},
    };
    // The last case gives no --model: there the simulated radio's image and the file to write
    // disagree with each other. Empty standard output shows that no table and no result line was
    // printed before the refusal.
    for (const Case &c : cases) {
        const RunResult r = RunCli(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    EXPECT_EQ(ReadFile(nav), ImageBytes(FreshNavImage()));
    EXPECT_EQ(ReadFile(norvik), std::string(fresh.begin(), fresh.end()));
}

// Nobody can answer the firmware-version question on the command line: the radio is not
// written, and the question, on stderr and in the result line, names the radio's version and
// the file's.
TEST(CliNav, WriteToAnotherFirmwareVersionNamesBothVersions)
{
    TempDir dir;
    NavImage image = FreshNavImage();
    image[kAddrNavVersion] = 5; // the virtual radio reports version 1
    WriteFile(dir.file("v5.nvn"), ImageBytes(image));
    struct Case
    {
        const char *lang;
        const char *question;
    };
    const Case cases[] = {
        {"en", "The radio's firmware version is 1, but this data is made for firmware version 5. "
               "Write anyway?"},
        {"zh", "对讲机的固件版本为 1，但此数据适用于固件版本 5。是否继续写入？"},
    };
    for (const Case &c : cases) {
        const RunResult r = RunCli(dir, std::string("--model nav --lang ") + c.lang +
                                            " write --port sim " + dir.file("v5.nvn"));
        // 3 and not the 2 of a refused file: the file itself is valid, but the transfer did not go
        // through.
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_NE(r.err.find(c.question), std::string::npos) << r.err;
        // The whole of standard output is compared, so nothing may follow the result line. Its
        // lead-in stays English in the zh case too.
        EXPECT_EQ(r.out, std::string("sim: failed: ") + c.question + "\n");
    }
}

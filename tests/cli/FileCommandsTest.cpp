// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliTestSupport.h"

#include "image/ChannelRecord.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvik;
using namespace norvik::test;

namespace {} // namespace

TEST(CliNewAndDump, FreshImageDumpsHeadersAndBareChannelNumbers)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("f.nvk")).status, 0);
    // new has to write the library's fresh image byte for byte, with nothing before or after it.
    EXPECT_EQ(ReadFile(dir.file("f.nvk")), ImageBytes(FreshImage()));
    const RunResult dump = RunCli(dir, "dump " + dir.file("f.nvk"));
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto lines = Lines(dump.out);
    // One header line and 128 channels.
    ASSERT_EQ(lines.size(), 129u);
    // The spaces around W/N and before Opt Signal are part of the captions and have to stay in the
    // expected text.
    EXPECT_EQ(lines[0], "CH\tRx Frequency\tTx Frequency\tRx Tone\tTx Tone\t W/N \tScan\tTx Power\t"
                        " Opt Signal\tPTTID\tBusyLock\tRepeat Invert\tScram\tName");
    // With the header at index 0, a channel's number is also its line's index. Empty channels are
    // listed too, and apply depends on that: it refuses a table with rows missing.
    for (int ch = 1; ch <= 128; ++ch)
        EXPECT_EQ(lines[static_cast<std::size_t>(ch)], std::to_string(ch) + std::string(13, '\t'));
    const RunResult zh = RunCli(dir, "--lang zh dump " + dir.file("f.nvk"));
    // substr counts bytes: the caption's two characters take three bytes each in UTF-8.
    EXPECT_EQ(Lines(zh.out)[0].substr(0, 6), "频道");
}

TEST(CliApply, DumpApplyDumpGivesTheSameTexts)
{
    TempDir dir;
    // The seed is fixed and the standard defines the generator's sequence, so each run tests the
    // same four images and a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 4; ++round) {
        RadioImage image;
        // Random bytes fill the records with values no one would enter. Whatever text dump makes
        // of them, apply has to accept.
        for (auto &b : image)
            b = static_cast<std::uint8_t>(rng());
        WriteFile(dir.file("r.nvk"), ImageBytes(image));
        // The Chinese pass works on the image the English pass has just written back, not on the
        // random one.
        for (const char *lang : {"en", "zh"}) {
            const std::string dumpCmd =
                std::string("--lang ") + lang + " dump " + dir.file("r.nvk");
            const RunResult first = RunCli(dir, dumpCmd);
            ASSERT_EQ(first.status, 0);
            WriteFile(dir.file("table.txt"), first.out);
            // No --lang is passed, so a table dumped in Chinese has to be understood without being
            // told its language.
            const RunResult apply =
                RunCli(dir, "apply " + dir.file("table.txt") + " --into " + dir.file("r.nvk"));
            ASSERT_EQ(apply.status, 0) << apply.err;
            // Texts are compared and not bytes: the image itself may come out different as long as
            // it reads the same.
            EXPECT_EQ(RunCli(dir, dumpCmd).out, first.out) << "round " << round << " " << lang;
        }
    }
}

TEST(CliApply, EditedTableReachesTheImage)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("f.nvk")).status, 0);
    auto lines = Lines(RunCli(dir, "dump " + dir.file("f.nvk")).out);
    lines[3] =
        "3\t446.00625\t446.00625\t67.0\tD023N\tWide\tYes\tHigh\tDTMF\tON\tClose\tForward\tOff"
        "\tBASE";
    std::string table;
    for (const auto &l : lines)
        table += l + "\r\n"; // a table saved on Windows reads the same
    WriteFile(dir.file("t.txt"), table);
    ASSERT_EQ(RunCli(dir, "apply " + dir.file("t.txt") + " --into " + dir.file("f.nvk")).status, 0);
    const std::string bytes = ReadFile(dir.file("f.nvk"));
    ASSERT_EQ(bytes.size(), 4096u);
    // Channel 3 starts at byte 2 * 16 = 32. Its receive frequency, 446.00625 MHz, is stored as 25
    // 06 60 44 with the least significant pair first, so bytes 32 and 35 are its two ends.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[32]), 0x25);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[35]), 0x44);
    EXPECT_EQ(Lines(RunCli(dir, "dump " + dir.file("f.nvk")).out)[3], lines[3]);
}

struct ErrorCase
{
    const char *what;
    std::string tableText; // written to t.txt
    int status;
};

TEST(CliErrors, BadInputIsRefusedWithAMessageAndNothingWritten)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("f.nvk")).status, 0);
    const std::string original = ReadFile(dir.file("f.nvk"));
    std::string good = RunCli(dir, "dump " + dir.file("f.nvk")).out;
    std::string fewFields = good;
    // Turning one tab into a space joins two cells and leaves row 5 with 13 fields. The line break
    // in the search keeps it off rows such as 15, and the + 1 steps over it.
    fewFields.replace(fewFields.find("\n5\t") + 1, 2, "5 ");
    // Cuts right before row 100 and keeps the line break, so the remaining rows are complete and
    // only their number is wrong.
    std::string shortTable = good.substr(0, good.find("\n100\t") + 1);
    std::string swapped = good;
    // Row 5 now calls itself 6, so the sequence runs 4, 6, 6, 7.
    swapped.replace(swapped.find("\n5\t") + 1, 1, "6");

    // Each table has one defect only. The extra row, for instance, has the right number of fields,
    // so that its being the 129th is all there is to refuse.
    const ErrorCase cases[] = {
        {"too few fields", fewFields, 2},
        {"too few lines", shortTable, 2},
        {"out of order", swapped, 2},
        {"extra line", good + "129" + std::string(13, '\t') + "\n", 2},
    };
    for (const ErrorCase &c : cases) {
        WriteFile(dir.file("t.txt"), c.tableText);
        const RunResult r =
            RunCli(dir, "apply " + dir.file("t.txt") + " --into " + dir.file("f.nvk"));
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_NE(r.err.find("norvik-cli: "), std::string::npos) << c.what;
        // Compared after each case, so that a write is blamed on the table that caused it.
        EXPECT_EQ(ReadFile(dir.file("f.nvk")), original) << c.what;
    }

    const RunResult missing = RunCli(dir, "dump " + dir.file("nothing.nvk"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read " + dir.file("nothing.nvk") + ": No such file"),
              std::string::npos);

    // One byte short of a whole image.
    WriteFile(dir.file("short.nvk"), original.substr(0, 4095));
    const RunResult shortFile = RunCli(dir, "dump " + dir.file("short.nvk"));
    EXPECT_EQ(shortFile.status, 2);
    EXPECT_NE(shortFile.err.find("4095 bytes"), std::string::npos) << shortFile.err;
    // Not even the header may be printed for a file that turns out to be too short.
    EXPECT_TRUE(shortFile.out.empty());
    // The intact table goes back into t.txt, so the refusal that follows can be due only to the
    // short target.
    WriteFile(dir.file("t.txt"), good);
    EXPECT_EQ(RunCli(dir, "apply " + dir.file("t.txt") + " --into " + dir.file("short.nvk")).status,
              2);
    EXPECT_EQ(ReadFile(dir.file("short.nvk")), original.substr(0, 4095));

    // A missing file name, an unknown command and an unknown language are wrong usage and give 1,
    // unlike the 2 for bad files above.
    EXPECT_EQ(RunCli(dir, "dump").status, 1);
    EXPECT_EQ(RunCli(dir, "frobnicate").status, 1);
    EXPECT_EQ(RunCli(dir, "--lang fr dump " + dir.file("f.nvk")).status, 1);
}

// A longer file is read for its first image; only a file of exactly one image is changed.
TEST(CliFiles, LongerFileIsDumpedForItsFirstImageButNotChanged)
{
    TempDir dir;
    RadioImage image = FreshImage();
    // The frequency is given in units of 10 Hz: 43512500 is 435.12500 MHz. The start of the image
    // is channel 1's receive field.
    EncodeFrequency(43512500, image.data());
    WriteFile(dir.file("long.nvk"), ImageBytes(image) + "TAIL");
    const RunResult dump = RunCli(dir, "dump " + dir.file("long.nvk"));
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(Lines(dump.out)[1].substr(0, 11), "1\t435.12500");
    // The file's own dump is a valid table, so only the size of the target can make apply refuse.
    WriteFile(dir.file("t.txt"), dump.out);
    const RunResult apply =
        RunCli(dir, "apply " + dir.file("t.txt") + " --into " + dir.file("long.nvk"));
    EXPECT_EQ(apply.status, 2);
    EXPECT_NE(apply.err.find("holds 4100 bytes, a channel file of this radio holds exactly 4096"),
              std::string::npos)
        << apply.err;
    // The four bytes after the image must survive as well; 4096 + 4 gives the 4100 in the message.
    EXPECT_EQ(ReadFile(dir.file("long.nvk")), ImageBytes(image) + "TAIL");
}

TEST(CliSettings, PrintsOneCaptionValueLineEach)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("f.nvk")).status, 0);
    const RunResult r = RunCli(dir, "settings " + dir.file("f.nvk"));
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    // Only a lower bound, so that options can be added without touching this test.
    ASSERT_GT(lines.size(), 20u);
    for (const auto &line : lines)
        EXPECT_NE(line.find(": "), std::string::npos) << line;
    EXPECT_NE(r.out.find("Time-out Timer: OFF\n"), std::string::npos);
}

// The Type Setting bar's three values come first, as the window shows the bar above the grid,
// then the options as the dialogs show them.
TEST(CliSettings, TypeBarFirstInBothLanguages)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "new -o " + dir.file("f.nvk")).status, 0);
    std::string image = ReadFile(dir.file("f.nvk"));
    // With these two bytes set, the bar reads Professional and NO, where a fresh image has
    // Standard and YES. The band is left at 400 – 480.
    image[0x80B] = char(0x39);
    image[0x812] = char(0x44);
    WriteFile(dir.file("f.nvk"), image);
    const RunResult en = RunCli(dir, "settings " + dir.file("f.nvk"));
    ASSERT_EQ(en.status, 0) << en.err;
    // Everything before the first dialog option is compared, so a line too many in the bar fails.
    // Should the caption be missing, find gives npos, the whole output is taken and the comparison
    // fails too.
    EXPECT_EQ(en.out.substr(0, en.out.find("Time-out Timer")),
              "Type: Professional\nBand (MHz): 400 – 480\nManul Setting: NO\n");
    const RunResult zh = RunCli(dir, "--lang zh settings " + dir.file("f.nvk"));
    ASSERT_EQ(zh.status, 0) << zh.err;
    EXPECT_EQ(zh.out.substr(0, zh.out.find("发射限时")),
              "机型: 专业型\n频段 (MHz): 400 – 480\n手动设置: 否\n");
}

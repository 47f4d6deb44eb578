// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/FrequencyEntry.h"
#include "image/ToneTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace norvik;

// A frequency in MHz and the count of 10 Hz units it must become: 145.0125 * 100000 = 14501250.
struct TenHzCase
{
    double mhz;
    std::uint32_t tenHz;
};

class FrequencyScaling : public ::testing::TestWithParam<TenHzCase>
{
};

TEST_P(FrequencyScaling, IsExactInDecimal)
{
    // Most decimal fractions have no exact double, so a product by 100000 can fall just below the
    // whole count, and a bare cast would then lose one unit.
    EXPECT_EQ(FrequencyToTenHz(GetParam().mhz), GetParam().tenHz) << GetParam().mhz;
}

// The last two cases fix the edges: digits past the fifth decimal are dropped, not rounded, and a
// negative value wraps modulo 2^32, so -435.0 gives 4294967296 - 43500000 = 4251467296. Callers
// must therefore check the range before they scale.
INSTANTIATE_TEST_SUITE_P(
    Values, FrequencyScaling,
    ::testing::Values(TenHzCase{145.0125, 14501250u}, TenHzCase{446.00625, 44600625u},
                      TenHzCase{435.125, 43512500u}, TenHzCase{136.0025, 13600250u},
                      TenHzCase{462.5625, 46256250u}, TenHzCase{0.0, 0u},
                      TenHzCase{435.123456789, 43512345u}, // truncated toward zero
                      TenHzCase{-435.0, static_cast<std::uint32_t>(-43500000)}));

TEST(FrequencyScaling, EveryFiveDecimalTextScalesExactly)
{
    // Every 10 Hz step of the radio's range, through the text the grid shows.
    for (std::uint32_t n = kLowestTenHz; n <= kHighestTenHz; n += 997) {
        // The loop samples every 997th count. As 997 ends in 7, the last digit moves on by 7 each
        // time and takes all ten values in ten samples.
        char text[32];
        std::snprintf(text, sizeof text, "%3.5f", n / 100000.0);
        ASSERT_EQ(FrequencyToTenHz(std::strtod(text, nullptr)), n) << text;
    }
}

// One typed text with the band it is checked against, in MHz with both ends allowed. A refused
// entry expects an empty stored text and its messages in the order they are reported.
struct EntryCase
{
    const char *entry;
    int low, high;
    EntryEvent event;
    const char *stored;
    std::vector<std::string> messages;
};

class FrequencyCheckTest : public ::testing::TestWithParam<EntryCase>
{
};

// Whole message lists are compared, so an extra message or a changed order fails just as a missing
// one does.
TEST_P(FrequencyCheckTest, StoresOrRefuses)
{
    const EntryCase &c = GetParam();
    const FrequencyCheck check =
        CheckFrequencyEntry(c.entry, {c.low, c.high}, c.event, Lang::English);
    EXPECT_EQ(check.text, c.stored) << c.entry;
    EXPECT_EQ(check.messages, c.messages) << c.entry;
}

// The messages are matched byte for byte, including the full-width comma and the mixed letter case
// of the units.
const std::string kFormat = "Error Data Format，Please input again";
const std::string kRange = "Out Of Range";
const std::string kStep = "Error data Value，Please input according the step value(6.25K/5k/2.5k)";
// The event matters beyond the check: on a row's first frequency, leaving the cell clears an old
// name while Enter keeps it.
constexpr auto kLeave = EntryEvent::LeaveCell;
constexpr auto kEnter = EntryEvent::Enter;

INSTANTIATE_TEST_SUITE_P(
    Entries, FrequencyCheckTest,
    ::testing::Values(
        EntryCase{"435.125", 400, 480, kEnter, "435.12500", {}},
        EntryCase{"145.0125", 136, 174, kLeave, "145.01250", {}},
        EntryCase{"435.1234", 400, 480, kLeave, "", {kStep}},
        EntryCase{"462.5625", 400, 480, kLeave, "462.56250", {}},
        EntryCase{"136.0025", 136, 174, kLeave, "136.00250", {}},
        EntryCase{"446.00625", 400, 480, kEnter, "446.00625", {}},
        // More decimals than the radio keeps: the checked, truncated value is stored.
        EntryCase{"446.006259", 400, 480, kLeave, "446.00625", {}},
        EntryCase{"145.012509", 136, 174, kEnter, "145.01250", {}},
        EntryCase{"480", 400, 480, kLeave, "480.00000", {}},
        EntryCase{"480.00625", 400, 480, kLeave, "", {kRange}},
        EntryCase{"66.99999", 0, 999, kLeave, "", {kFormat}},
        EntryCase{"521.00001", 0, 999, kLeave, "", {kFormat}},
        EntryCase{"abc", 400, 480, kLeave, "", {kFormat}},
        EntryCase{"-435", 400, 480, kEnter, "", {kFormat}},
        EntryCase{"435,125", 400, 480, kLeave, "435.00000", {}},
        EntryCase{" +4.35125e2xyz", 400, 480, kLeave, "435.12500", {}},
        EntryCase{"435.125", 0, 0, kLeave, "", {kRange}}, EntryCase{"", 400, 480, kLeave, "", {}},
        // Out of band and off-step: Enter reports both, leaving the cell only the first.
        EntryCase{"480.1234", 400, 480, kEnter, "", {kRange, kStep}},
        EntryCase{"480.1234", 400, 480, kLeave, "", {kRange}},
        // A count that only fits 32 bits after wrapping is not a frequency of the radio.
        EntryCase{"43384.84796", 0, 999, kLeave, "", {kFormat}},
        EntryCase{"43379604.6896", 400, 480, kEnter, "", {kFormat}},
        EntryCase{"1e300", 400, 480, kLeave, "", {kFormat}},
        EntryCase{"1e400", 400, 480, kEnter, "", {kFormat}},
        EntryCase{"399.99", 400, 480, kLeave, "", {kRange}},
        EntryCase{"435", 430, 434, kLeave, "", {kRange}},
        EntryCase{"  440.5", 400, 480, kLeave, "440.50000", {}}));

TEST(FrequencyCheck, MessagesOfBothLanguages)
{
    // The band is fixed at 400 to 480 here, so 300 is a frequency the radio knows but the band
    // refuses.
    auto zh = [](const char *entry, EntryEvent e) {
        return CheckFrequencyEntry(entry, {400, 480}, e, Lang::Chinese).messages;
    };
    EXPECT_EQ(zh("abc", kLeave),
              std::vector<std::string>{"输入数据错误，请按正确的格式及大小重新输入"});
    EXPECT_EQ(zh("300", kLeave), std::vector<std::string>{"超出范围"});
    EXPECT_EQ(zh("435.1234", kLeave),
              std::vector<std::string>{"输入数据错误，请按6.25K/5k/2.5k的倍数重新输入"});
    // The Chinese step message differs between the events in one letter, 2.5k on leaving and 2.5K
    // on Enter, so the two cannot share one string.
    EXPECT_EQ(zh("435.1234", kEnter),
              std::vector<std::string>{"输入数据错误，请按6.25K/5k/2.5K的倍数重新输入"});
}

namespace {

// Makes a locale with a decimal comma available: an installed one, or one compiled from the
// system's locale sources into a scratch directory that LOCPATH points at.
bool UseDecimalCommaLocale()
{
#ifdef _WIN32
    // A failed setlocale returns null and leaves the current locale in place, so the second name
    // can be tried directly.
    return std::setlocale(LC_NUMERIC, "German_Germany.1252") || std::setlocale(LC_NUMERIC, "de-DE");
#else
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    // Being static, the directory is made once per process however often this is called. mkdtemp
    // overwrites the X characters in place, so it needs a writable array, and the result is copied
    // because that array ends with the lambda.
    static const std::string dir = [] {
        char pattern[] = "/tmp/norvik-locale-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "");
    }();
    if (dir.empty())
        return false;
    // The handler is registered after dir is constructed, which guarantees that it runs before dir
    // is destroyed at exit. The static flag keeps it from being registered twice.
    static const bool cleanup = [] {
        return std::atexit([] { std::filesystem::remove_all(dir); }) == 0;
    }();
    (void)cleanup;
    // The output directory carries the locale's own name because setlocale looks for that name
    // below LOCPATH.
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    // This has to precede the setlocale call, which reads the variable when it searches for the
    // locale.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
#endif
}

} // namespace

TEST(FrequencyCheck, DoesNotDependOnTheLocale)
{
    // A null locale only queries. The returned text may be overwritten by the next setlocale call,
    // so it is copied before the locale is changed.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!UseDecimalCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // Proves that the comma is really in force; without it the rest could pass under an ordinary
    // decimal point.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    // A parser that followed the locale would stop at the point and store 435.00000.
    const FrequencyCheck check = CheckFrequencyEntry("435.125", {400, 480}, kLeave, Lang::English);
    // Frequency and tone go from text to image and back while the comma is active, covering both
    // parsing and formatting.
    ChannelTable table;
    ImageToGrid(FreshImage(), table, Lang::English);
    table.setText(1, kColRxFreq, "446.00625");
    table.setText(1, kColRxTone, "67.0");
    RadioImage image = FreshImage();
    GridToImage(table, TypeBarFromImage(image), image);
    ChannelTable shown;
    ImageToGrid(image, shown, Lang::English);
    // The locale is restored before the results are compared, so they are judged and printed under
    // the former one.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(check.text, "435.12500");
    EXPECT_EQ(shown.text(1, kColRxFreq), "446.00625");
    EXPECT_EQ(shown.text(1, kColRxTone), "67.0");
}

namespace {

ChannelTable EmptyTable()
{
    ChannelTable t;
    WriteChannelNumbers(t);
    return t;
}

// Column 0 is left out, so a column's text sits at its number less one: 0 and 1 are the
// frequencies, 2 and 3 the tones, 6 the power and 12 the name.
std::vector<std::string> Row(const ChannelTable &t, int row)
{
    std::vector<std::string> out;
    for (int c = 1; c < kGridCols; ++c)
        out.push_back(t.text(row, c));
    return out;
}

// The row that typing 435.125 as the first receive frequency must give in English: transmit copies
// it, the settings get defaults and the name stays empty.
const std::vector<std::string> kNewChannel = {"435.12500", "435.12500", "OFF",  "OFF", "Wide",
                                              "Yes",       "High",      "DTMF", "ON",  "Close",
                                              "Forward",   "Off",       ""};

} // namespace

TEST(CommitFrequency, FirstFrequencyOfARowCreatesAChannel)
{
    for (EntryEvent event : {kEnter, kLeave}) {
        ChannelTable t = EmptyTable();
        // A name left in a row without frequencies, to show what each event does with it.
        t.setText(5, kColName, "KEEP");
        EXPECT_TRUE(
            CommitFrequency(t, 5, kColRxFreq, "435.125", {400, 480}, event, Lang::English).empty());
        std::vector<std::string> expected = kNewChannel;
        expected[12] = event == kEnter ? "KEEP" : ""; // Enter leaves the name alone
        EXPECT_EQ(Row(t, 5), expected);
    }
    ChannelTable t = EmptyTable();
    // The copy goes one way: a transmit frequency typed first leaves the receive cell empty,
    // though the other settings still get their defaults.
    CommitFrequency(t, 1, kColTxFreq, "446.00625", {400, 480}, kLeave, Lang::Chinese);
    EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"", "446.00625", "OFF", "OFF", "宽", "是", "高",
                                                   "DTMF", "开", "关闭", "正向", "关", ""}));
}

TEST(CommitFrequency, ChangingAFrequencyKeepsTheRestOfTheRow)
{
    ChannelTable t = EmptyTable();
    CommitFrequency(t, 1, kColRxFreq, "435.125", {400, 480}, kLeave, Lang::English);
    t.setText(1, kColPower, "Low");
    // The row is in use by now, so no defaults are written over Low and the transmit cell keeps
    // 435.12500 instead of following the new receive value.
    CommitFrequency(t, 1, kColRxFreq, "436", {400, 480}, kLeave, Lang::English);
    std::vector<std::string> expected = kNewChannel;
    expected[0] = "436.00000";
    expected[6] = "Low";
    EXPECT_EQ(Row(t, 1), expected);
}

TEST(CommitFrequency, RefusedEntryLeavesTheRowAsItWas)
{
    ChannelTable t = EmptyTable();
    CommitFrequency(t, 1, kColRxFreq, "435.125", {400, 480}, kLeave, Lang::English);
    t.setText(1, kColRxTone, "67.0");
    const ChannelTable before = t;
    for (EntryEvent event : {kEnter, kLeave}) {
        // 435.1234 is inside the band and merely off the step, so Enter has one message to report,
        // like leaving the cell.
        const auto messages =
            CommitFrequency(t, 1, kColRxFreq, "435.1234", {400, 480}, event, Lang::English);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(t, before);
    }
}

TEST(CommitFrequency, EmptyingFrequenciesClearsTonesThenTheRow)
{
    ChannelTable t = EmptyTable();
    CommitFrequency(t, 1, kColRxFreq, "435.125", {400, 480}, kLeave, Lang::English);
    t.setText(1, kColName, "BASE");
    // Rx emptied, Tx kept: only the Rx tone goes.
    CommitFrequency(t, 1, kColRxFreq, "", {400, 480}, kLeave, Lang::English);
    std::vector<std::string> expected = kNewChannel;
    expected[0] = "";
    expected[2] = "";
    expected[12] = "BASE";
    EXPECT_EQ(Row(t, 1), expected);
    // Tx emptied too, tones now empty: the whole row goes.
    CommitFrequency(t, 1, kColTxFreq, "", {400, 480}, kLeave, Lang::English);
    EXPECT_EQ(Row(t, 1), std::vector<std::string>(13));
}

TEST(CommitFrequency, OnEnterARowWithoutFrequenciesLosesItsSettingsButNotTheOtherTone)
{
    ChannelTable t = EmptyTable();
    CommitFrequency(t, 1, kColTxFreq, "435.125", {400, 480}, kEnter, Lang::English);
    t.setText(1, kColRxTone, "67.0");
    CommitFrequency(t, 1, kColTxFreq, "", {400, 480}, kEnter, Lang::English);
    // Emptying the transmit frequency clears its own tone and the settings. The receive tone at
    // index 2 survives, unlike on leaving the cell, where a row is cleared only once both tones
    // are empty.
    std::vector<std::string> expected(13);
    expected[2] = "67.0";
    EXPECT_EQ(Row(t, 1), expected);
}

TEST(CommitText, OnlyARowInUseTakesAText)
{
    ChannelTable t = EmptyTable();
    t.setText(2, kColName, "OLD");
    // With no frequency in the row, Enter changes nothing, whereas leaving the cell empties it.
    // Setting a receive frequency below is enough to make the row accept the name.
    CommitText(t, 2, kColName, "NEW", kEnter);
    EXPECT_EQ(t.text(2, kColName), "OLD");
    CommitText(t, 2, kColName, "NEW", kLeave);
    EXPECT_EQ(t.text(2, kColName), "");
    t.setText(2, kColRxFreq, "435.12500");
    CommitText(t, 2, kColName, "NEW", kEnter);
    EXPECT_EQ(t.text(2, kColName), "NEW");
}

struct TypedToneCase
{
    const char *typed;
    // A null pointer is kept apart from "OFF", which is a valid result and what an empty text
    // stores.
    const char *stored; // nullptr: refused
};

class TypedTone : public ::testing::TestWithParam<TypedToneCase>
{
};

// The list's spelling of the entry a text names; a text that names none is refused, never
// stored as OFF.
TEST_P(TypedTone, StoresTheListsSpellingOrRefuses)
{
    const TypedToneCase &c = GetParam();
    // The two functions must agree on every text: the first reports a refusal as an empty
    // optional, the second as a message in the chosen language.
    const std::optional<std::string> tone = TypedToneText(c.typed);
    const ToneCheck check = CheckToneEntry(c.typed, Lang::Chinese);
    if (c.stored) {
        EXPECT_EQ(tone, std::string(c.stored));
        EXPECT_FALSE(check.refused());
        EXPECT_EQ(check.text, c.stored);
    } else {
        EXPECT_EQ(tone, std::nullopt);
        EXPECT_TRUE(check.refused());
        EXPECT_TRUE(check.text.empty());
        EXPECT_NE(check.message.find("信令"), std::string::npos) << check.message;
        EXPECT_NE(CheckToneEntry(c.typed, Lang::English).message.find("D023N"), std::string::npos);
    }
}

// Numbers match by value, so "067" and "67.00" both give 67.0, but nothing is rounded: 67.04 is
// refused although 67.0 is near. D24 is refused because padding it to three digits still names no
// entry of the list.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedTone,
    ::testing::Values(TypedToneCase{"d023n", "D023N"}, TypedToneCase{"100.0", "100.0"},
                      TypedToneCase{"100", "100.0"}, TypedToneCase{"67", "67.0"},
                      TypedToneCase{"67.00", "67.0"}, TypedToneCase{"067", "67.0"},
                      TypedToneCase{" 88.5 ", "88.5"}, TypedToneCase{"", "OFF"},
                      TypedToneCase{"off", "OFF"}, TypedToneCase{"OFF67.0", nullptr},
                      TypedToneCase{"F67.0", nullptr}, TypedToneCase{"67.04", nullptr},
                      TypedToneCase{"67.0.", nullptr}, TypedToneCase{"66", nullptr},
                      TypedToneCase{"D02", nullptr}, TypedToneCase{"D023X", nullptr},
                      TypedToneCase{".", nullptr}, TypedToneCase{"abc", nullptr},
                      // DCS codes typed short: two digits, no letter, small letters.
                      TypedToneCase{"D23N", "D023N"}, TypedToneCase{"d23i", "D023I"},
                      TypedToneCase{"D23", "D023N"}, TypedToneCase{"d754", "D754N"},
                      TypedToneCase{" D23I ", "D023I"}, TypedToneCase{"D24", nullptr},
                      TypedToneCase{"D23X", nullptr}, TypedToneCase{"D0023N", nullptr},
                      TypedToneCase{"DN", nullptr}, TypedToneCase{"D", nullptr}));

TEST(TypedTone, ACodeTypedInSmallLettersStoresTheCode)
{
    // The first byte holds the digits 23, and the second holds the leading 0 with the top bit set.
    EXPECT_EQ(TextToTone(*TypedToneText("d023n")), (ToneBytes{0x23, 0x80}));
}

TEST(PreloadEntry, PrefixThenTheSameOptSignalCodeThenTheFirstEntry)
{
    const std::vector<std::string> before = EditorEntries(kColOptSignal, Lang::English);
    const std::vector<std::string> after = SwitchedEditorEntries(kColOptSignal, Lang::English);
    // Results are indexes from 0. The match by stored code serves the signal column: the Chinese
    // word for high power falls back to 0 in the English list, though High is entry 1.
    EXPECT_EQ(PreloadEntry(kColOptSignal, "MSK", before), 1);
    EXPECT_EQ(PreloadEntry(kColOptSignal, "MSK", after), 1); // "MDC1200" stores MSK's code
    EXPECT_EQ(PreloadEntry(kColOptSignal, "ccir", after), 3);
    EXPECT_EQ(PreloadEntry(kColOptSignal, "", after), 0);
    EXPECT_EQ(PreloadEntry(kColOptSignal, "XYZ", after), 0); // names no signal
    EXPECT_EQ(PreloadEntry(kColPower, "High", EditorEntries(kColPower, Lang::English)), 1);
    EXPECT_EQ(PreloadEntry(kColPower, "高", EditorEntries(kColPower, Lang::English)), 0);
}

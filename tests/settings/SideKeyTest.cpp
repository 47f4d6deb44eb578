// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/SideKey.h"
#include "OwnedBits.h"
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvik;

namespace {

// Checks how the two side-key bytes of a radio image, 0x81D for key 1 and 0x81E for key 2, turn
// into four function codes and back. Each byte holds the short-press code in its high nibble and
// the long-press code in its low one. Decoding gives -1 for a code that the key's box does not
// offer, and encoding stores such a code as 0. The tests cover this round trip, the function names
// in both languages, the code list of each box, and that the encoders leave other bits alone.
SideKeys Keys(int key1Short, int key1Long, int key2Short, int key2Long)
{
    SideKeys keys;
    keys.code = {key1Short, key1Long, key2Short, key2Long};
    return keys;
}

// One row of the byte table: two raw bytes, the codes they open as, and the bytes written back.
// The stored bytes differ from the raw ones wherever a nibble opens as -1, since that nibble comes
// back as 0.
struct SideKeyCase
{
    // Becomes the suffix of the GoogleTest case name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char *what;
    std::uint8_t key1;
    std::uint8_t key2;
    SideKeys opens;
    std::uint8_t storedKey1;
    std::uint8_t storedKey2;
};

class SideKeyBytes : public ::testing::TestWithParam<SideKeyCase>
{
};

constexpr Lang kLangs[] = {Lang::English, Lang::Chinese};
constexpr SideKeyBox kBoxes[] = {SideKeyBox::Key1Short, SideKeyBox::Key1Long, SideKeyBox::Key2Short,
                                 SideKeyBox::Key2Long};

} // namespace

TEST_P(SideKeyBytes, OpenAndStoreBack)
{
    const SideKeyCase &c = GetParam();
    RadioImage image = FreshImage();
    image[0x81D] = c.key1;
    image[0x81E] = c.key2;
    // Copied after the two bytes are set, so the mask check at the end sees only what
    // EncodeSideKeys changed.
    const RadioImage before = image;
    const SideKeys keys = DecodeSideKeys(image);
    EXPECT_EQ(keys, c.opens);
    EncodeSideKeys(keys, image);
    EXPECT_EQ(image[0x81D], c.storedKey1);
    EXPECT_EQ(image[0x81E], c.storedKey2);
    EXPECT_TRUE(norvik::test::OnlyMaskedBitsChanged(before, image, norvik::test::SideKeyMask()));
}

// In CallNotOfferedForKey1Short, 0x9A splits into 9 and 10. Key 1 short does not offer 9, so it
// opens as -1, while 10 is kept, and the byte is stored as 0x0A.
INSTANTIATE_TEST_SUITE_P(
    Bytes, SideKeyBytes,
    ::testing::Values(
        SideKeyCase{"Fresh", 0x12, 0x78, Keys(1, 2, 7, 8), 0x12, 0x78},
        SideKeyCase{"CallNotOfferedForKey1Short", 0x9A, 0x78, Keys(-1, 10, 7, 8), 0x0A, 0x78},
        SideKeyCase{"MonitorShortAndCode11OnKey2", 0x12, 0x1B, Keys(1, 2, -1, -1), 0x12, 0x00},
        SideKeyCase{"MonitorLongOnKey2", 0x12, 0x01, Keys(1, 2, 0, -1), 0x12, 0x00},
        SideKeyCase{"FmShortCallLong", 0xA9, 0xA9, Keys(10, 9, 10, 9), 0xA9, 0xA9},
        SideKeyCase{"Blank", 0xFF, 0xFF, Keys(-1, -1, -1, -1), 0x00, 0x00},
        SideKeyCase{"NoFunction", 0x00, 0x00, Keys(0, 0, 0, 0), 0x00, 0x00},
        SideKeyCase{"Codes11To15", 0xBC, 0xDE, Keys(-1, -1, -1, -1), 0x00, 0x00}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(SideKeyNames, ExactTextsInBothLanguages)
{
    // Indexed by function code, so the order of the texts is part of the check, and both arrays
    // need an entry for every code below kSideKeyFunctionCount.
    const char *english[] = {"NO Function",
                             "Monitor",
                             "Scan ON/OFF",
                             "Scan Temperary Delete",
                             "High/Low Power",
                             "Talk Around",
                             "Reverse Frequency",
                             "Vox ON/OFF",
                             "Scrambler ON/OFF",
                             "Call",
                             "FM"};
    const char *chinese[] = {"无",           "监听", "扫描  开/关", "扫描暂时取消",
                             "高/低 功率",   "脱网", "频率反转",    "声控 开/关",
                             "扰频器 开/关", "呼叫", "收音机"};
    for (int code = 0; code < kSideKeyFunctionCount; ++code) {
        EXPECT_EQ(SideKeyFunctionName(code, Lang::English), english[code]);
        EXPECT_EQ(SideKeyFunctionName(code, Lang::Chinese), chinese[code]);
    }
    for (int code : {-1, 11, 15, 255}) {
        EXPECT_EQ(SideKeyFunctionName(code, Lang::English), "");
        EXPECT_EQ(SideKeyFunctionName(code, Lang::Chinese), "");
    }
    EXPECT_EQ(static_cast<int>(SideKeyFunction::FM), 10);
    EXPECT_EQ(static_cast<int>(SideKeyFunction::Call), 9);
}

TEST(SideKeyNames, BothLanguagesGiveTheSameCodes)
{
    for (int code = 0; code < kSideKeyFunctionCount; ++code) {
        const int fromEnglish =
            SideKeyCodeFromName(SideKeyFunctionName(code, Lang::English), Lang::English);
        const int fromChinese =
            SideKeyCodeFromName(SideKeyFunctionName(code, Lang::Chinese), Lang::Chinese);
        EXPECT_EQ(fromEnglish, code);
        EXPECT_EQ(fromChinese, code);
    }
}

// A lookup needs the exact text in the given language: a different case, a trailing blank or the
// other language's name gives 0, the code of "NO Function", and not -1.
TEST(SideKeyNames, TextsThatAreNoNameStoreNoFunction)
{
    const std::pair<const char *, Lang> cases[] = {
        {"", Lang::English},         {"", Lang::Chinese},           {"monitor", Lang::English},
        {"Monitor ", Lang::English}, {"扫描 开/关", Lang::Chinese}, // one blank instead of two
        {"Monitor", Lang::Chinese},  {"监听", Lang::English},
    };
    for (const auto &[text, lang] : cases)
        EXPECT_EQ(SideKeyCodeFromName(text, lang), 0) << text;
}

TEST(SideKeyBoxes, EntriesKeepCodeOrderWithTheirGaps)
{
    // Rows follow the numeric values of SideKeyBox. Code 9 is left out of both short-press boxes
    // and code 1 out of both key 2 boxes, so a position in a box is not always its code: in
    // Key2Short, code 2 sits at position 1.
    const std::vector<int> expected[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 10},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {0, 2, 3, 4, 5, 6, 7, 8, 10},
        {0, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    };
    for (SideKeyBox box : kBoxes) {
        const std::vector<int> &codes = SideKeyBoxCodes(box);
        EXPECT_EQ(codes, expected[static_cast<int>(box)]);
        for (Lang lang : kLangs) {
            const std::vector<std::string> entries = SideKeyBoxEntries(box, lang);
            // Stops the test on a size mismatch, because the loop below indexes entries by the
            // size of codes.
            ASSERT_EQ(entries.size(), codes.size());
            for (std::size_t i = 0; i < codes.size(); ++i) {
                EXPECT_EQ(entries[i], SideKeyFunctionName(codes[i], lang));
                EXPECT_EQ(SideKeyBoxPosition(box, codes[i]), static_cast<int>(i));
            }
        }
    }
    EXPECT_EQ(SideKeyBoxPosition(SideKeyBox::Key1Short, 9), -1);
    EXPECT_EQ(SideKeyBoxPosition(SideKeyBox::Key2Short, 1), -1);
    EXPECT_EQ(SideKeyBoxPosition(SideKeyBox::Key2Long, 1), -1);
    EXPECT_EQ(SideKeyBoxPosition(SideKeyBox::Key1Long, 11), -1);
}

// Tries all 256 byte values and compares the decoder with a separate route: name the nibble, find
// that name among the box's entries, then map the position back to a code.
TEST(SideKeyDecode, OpensAsThePrefixSearchOfEachBoxInBothLanguages)
{
    for (Lang lang : kLangs) {
        for (int value = 0; value < 256; ++value) {
            RadioImage image = FreshImage();
            image[0x81D] = static_cast<std::uint8_t>(value);
            image[0x81E] = static_cast<std::uint8_t>(value);
            const SideKeys keys = DecodeSideKeys(image);
            // Both bytes hold the same value, so key 1 and key 2 share nibbles. The order is that
            // of the boxes: short then long, key 1 then key 2.
            const int nibbles[] = {value >> 4, value & 0x0F, value >> 4, value & 0x0F};
            for (SideKeyBox box : kBoxes) {
                const int index = static_cast<int>(box);
                const int position = FindEntryByPrefix(SideKeyBoxEntries(box, lang),
                                                       SideKeyFunctionName(nibbles[index], lang));
                const int expected = position < 0 ? -1 : SideKeyBoxCodes(box)[position];
                EXPECT_EQ(keys[box], expected) << value << " box " << index;
            }
        }
    }
}

TEST(SideKeyEncode, NamesChosenInEitherLanguageStoreTheSameByte)
{
    for (Lang lang : kLangs) {
        RadioImage image = FreshImage();
        SideKeys keys = DecodeSideKeys(image);
        keys[SideKeyBox::Key2Short] = SideKeyCodeFromName(SideKeyFunctionName(10, lang), lang);
        keys[SideKeyBox::Key2Long] = SideKeyCodeFromName(SideKeyFunctionName(9, lang), lang);
        EncodeSideKeys(keys, image);
        // Code 10 in the high nibble and 9 in the low one give 0xA9. Key 1 was not changed, so its
        // byte keeps the fresh 0x12.
        EXPECT_EQ(image[0x81E], 0xA9);
        EXPECT_EQ(image[0x81D], 0x12);
    }
}

TEST(SideKeyEncode, CodesABoxDoesNotOfferStoreNoFunction)
{
    RadioImage image = FreshImage();
    // Each code here is refused by its own box: 9 by Key1Short, 11 by Key1Long, and 1 by both key
    // 2 boxes. The second call uses offered codes, so 8 and 9 pack into 0x89.
    EncodeSideKeys(Keys(9, 11, 1, 1), image);
    EXPECT_EQ(image[0x81D], 0x00);
    EXPECT_EQ(image[0x81E], 0x00);
    EncodeSideKeys(Keys(8, 9, 10, 9), image);
    EXPECT_EQ(image[0x81D], 0x89);
    EXPECT_EQ(image[0x81E], 0xA9);
}

TEST(SideKeyEncode, TouchesOnlyTheTwoSideKeyBytes)
{
    // The fixed seed repeats the same sequence on each run with a given standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // Reaches past the valid codes 0 to 10 on both sides, so refused codes must also leave the
    // other bits alone.
    std::uniform_int_distribution<int> code(-1, 15);
    for (int round = 0; round < 50; ++round) {
        RadioImage before;
        for (auto &b : before)
            b = static_cast<std::uint8_t>(byte(rng));
        RadioImage image = before;
        EncodeSideKeys(Keys(code(rng), code(rng), code(rng), code(rng)), image);
        ASSERT_TRUE(
            norvik::test::OnlyMaskedBitsChanged(before, image, norvik::test::SideKeyMask()));
    }
}

TEST(SideKeyEncode, OptionalFeaturesNeverTouchTheSideKeys)
{
    RadioImage image = FreshImage();
    // Both bytes hold codes their boxes refuse. A pass through the side-key decoder and encoder
    // would turn them into 0x0A and 0x00, so unchanged bytes show that the optional features do
    // not rewrite them.
    image[0x81D] = 0x9A;
    image[0x81E] = 0x1B;
    EncodeOptionalFeatures(DecodeOptionalFeatures(image), image);
    EXPECT_EQ(image[0x81D], 0x9A);
    EXPECT_EQ(image[0x81E], 0x1B);
}

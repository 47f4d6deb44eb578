// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnedBits.h"
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace norvik;
using norvik::test::OnlyMaskedBitsChanged;
using norvik::test::OptionalFeaturesMask;

namespace {

// The same seed gives the same image again, so a failure that prints its seed can be repeated with
// the same standard library.
RadioImage RandomImage(unsigned seed)
{
    std::mt19937 rng(seed);
    // Draws int and narrows afterwards, because the standard does not allow
    // uniform_int_distribution over an eight-bit type.
    std::uniform_int_distribution<int> byte(0, 255);
    RadioImage image;
    for (auto &b : image)
        b = static_cast<std::uint8_t>(byte(rng));
    return image;
}

} // namespace

// The expected numbers are list positions, not stored bytes: language 2 stands for code 0 in the
// low bits of 0x812, and priorityChannel 0 for a stored 1.
TEST(OptionalFeaturesDecode, FreshImageOpensWithTheDefaults)
{
    OptionalFeatures expected;
    expected.timeoutSteps = 0;
    expected.squelch = 5;
    expected.language = 2;
    // Position 1 is the switch with bit 2 of 0x816 clear; the position runs opposite to the bit.
    expected.voxSwitch = 1;
    expected.voxGain = 1;
    expected.priorityChannel = 0;
    expected.roger = 0;
    expected.beep = true;
    expected.batterySave = true;
    expected.beginOfTx = false;
    expected.endOfTx = false;
    expected.optSignal = 3;
    expected.repeatInvert = 0;
    expected.micGain = 0;
    expected.receiveGain = 0;
    expected.modulationGain = 0; // level 1
    expected.outputGain = 0;     // level 1
    expected.compander = 0;
    expected.preDeEmphasis = 1;
    expected.scrambler = 0;
    EXPECT_EQ(DecodeOptionalFeatures(FreshImage()), expected);
}

// Decoding and encoding must be inverses on the default image. The one exception is 0x812, which
// goes from 0xC4 to 0x44: decoding always finds a language, and storing a language rewrites that
// byte whole, without bit 7.
TEST(OptionalFeaturesEncode, UnchangedOkOnFreshImageOnlyClearsTheManualBit)
{
    const RadioImage fresh = FreshImage();
    RadioImage image = fresh;
    EncodeOptionalFeatures(DecodeOptionalFeatures(image), image);
    for (std::size_t a = 0; a < kImageSize; ++a) {
        // 0x44 is Beep (0x40) and Battery Save (0x04) with language code 0.
        const std::uint8_t expected = a == 0x812 ? 0x44 : fresh[a];
        EXPECT_EQ(image[a], expected) << std::hex << a;
    }
}

// One stored byte: what its control opens with, and what OK without change stores back.
struct ByteCase
{
    const char *what;
    std::size_t address;
    std::uint8_t stored;
    int OptionalFeatures::*field; // nullptr for bytes without a control
    // Ignored when field is null; -1 means the box opens with nothing selected.
    int opens;
    // Differs from stored where decoding replaces a bad value or encoding normalizes the byte.
    std::uint8_t storedBack;
};

class OptionByte : public ::testing::TestWithParam<ByteCase>
{
};

// Sets one byte of a fresh image, then runs the decode and encode that an OK without change
// amounts to. This shows which bad values are repaired and which survive.
TEST_P(OptionByte, OpensAndStoresBack)
{
    const ByteCase &c = GetParam();
    RadioImage image = FreshImage();
    image[c.address] = c.stored;
    const OptionalFeatures f = DecodeOptionalFeatures(image);
    if (c.field) {
        EXPECT_EQ(f.*(c.field), c.opens);
    }
    // Taken after the byte is set, so the loop below compares with what the encoder was really
    // given.
    const RadioImage before = image;
    EncodeOptionalFeatures(f, image);
    EXPECT_EQ(image[c.address], c.storedBack);
    // Nothing else of the block moves, bar the manual bit of the shared byte.
    for (std::size_t a = 0; a < kImageSize; ++a) {
        // 0x812 is left out because OK drops its bit 7 in every case, whichever byte the case is
        // about.
        if (a != c.address && a != 0x812) {
            EXPECT_EQ(image[a], before[a]) << std::hex << a;
        }
    }
}

using F = OptionalFeatures;

// Bad values follow three policies. Squelch above 10 and time-out above 40 open as 0 and are
// stored as 0; VOX gain above 9 opens as 4 and is stored as 4; the other lists open empty and keep
// the byte, as Roger 2 does. Language codes 0, 1, 2, 3 open at positions 2, 0, 1, 0, and position
// 0 is stored as code 3, so 0xC5 comes back as 0x47. Priority channel, modulation and output gain
// are stored one above their position. 0x817 and 0x818 have no control but are forced to 4 and 0.
INSTANTIATE_TEST_SUITE_P(
    Bytes, OptionByte,
    ::testing::Values(ByteCase{"SquelchTop", 0x813, 10, &F::squelch, 10, 10},
                      ByteCase{"Squelch11", 0x813, 11, &F::squelch, 0, 0},
                      ByteCase{"SquelchFF", 0x813, 0xFF, &F::squelch, 0, 0},
                      ByteCase{"Timeout40", 0x814, 40, &F::timeoutSteps, 40, 40},
                      ByteCase{"Timeout41", 0x814, 41, &F::timeoutSteps, 0, 0},
                      ByteCase{"TimeoutFF", 0x814, 0xFF, &F::timeoutSteps, 0, 0},
                      ByteCase{"VoxGainOff", 0x815, 0, &F::voxGain, 0, 0},
                      ByteCase{"VoxGain9", 0x815, 9, &F::voxGain, 9, 9},
                      ByteCase{"VoxGain10", 0x815, 10, &F::voxGain, 4, 4},
                      ByteCase{"VoxGain12", 0x815, 12, &F::voxGain, 4, 4},
                      ByteCase{"VoxGainFF", 0x815, 0xFF, &F::voxGain, 4, 4},
                      ByteCase{"LanguageCode0", 0x812, 0xC4, &F::language, 2, 0x44},
                      ByteCase{"LanguageCode1", 0x812, 0xC5, &F::language, 0, 0x47},
                      ByteCase{"LanguageCode2", 0x812, 0xC6, &F::language, 1, 0x46},
                      ByteCase{"LanguageCode3", 0x812, 0x07, &F::language, 0, 0x07},
                      ByteCase{"SharedByteSpareBitsDropped", 0x812, 0xBB, &F::language, 0, 0x03},
                      ByteCase{"Priority1", 0x81B, 1, &F::priorityChannel, 0, 1},
                      ByteCase{"Priority128", 0x81B, 128, &F::priorityChannel, 127, 128},
                      ByteCase{"Priority0Kept", 0x81B, 0, &F::priorityChannel, -1, 0},
                      ByteCase{"Priority129Kept", 0x81B, 129, &F::priorityChannel, -1, 129},
                      ByteCase{"Roger1", 0x819, 1, &F::roger, 1, 1},
                      ByteCase{"Roger2Kept", 0x819, 2, &F::roger, -1, 2},
                      ByteCase{"Scrambler8", 0x81A, 8, &F::scrambler, 8, 8},
                      ByteCase{"Scrambler9Kept", 0x81A, 9, &F::scrambler, -1, 9},
                      ByteCase{"OptSignalVoxSwitchAllSet", 0x816, 0xFF, &F::optSignal, 3, 0xFF},
                      ByteCase{"VoxSwitchOn", 0x816, 0x04, &F::voxSwitch, 0, 0x04},
                      ByteCase{"VoxSwitchOffSpareKept", 0x816, 0xF9, &F::voxSwitch, 1, 0xF9},
                      ByteCase{"Mic7", 0xC60, 7, &F::micGain, 7, 7},
                      ByteCase{"Mic8Kept", 0xC60, 8, &F::micGain, -1, 8},
                      ByteCase{"Receive8Kept", 0xC61, 0xFF, &F::receiveGain, -1, 0xFF},
                      ByteCase{"Modulation7", 0xC62, 7, &F::modulationGain, 6, 7},
                      ByteCase{"Modulation0Kept", 0xC62, 0, &F::modulationGain, -1, 0},
                      ByteCase{"Modulation8Kept", 0xC62, 8, &F::modulationGain, -1, 8},
                      ByteCase{"Output0Kept", 0xC63, 0, &F::outputGain, -1, 0},
                      ByteCase{"AudioFlagsAllSet", 0xC64, 0xFF, &F::compander, 1, 0xFF},
                      ByteCase{"PreDeEmphasisOffSpareKept", 0xC64, 0xFD, &F::preDeEmphasis, 0,
                               0xFD},
                      ByteCase{"RepeatInvertReverse", 0x81F, 0x00, &F::repeatInvert, 1, 0x00},
                      ByteCase{"RepeatInvertForward", 0x81F, 0x02, &F::repeatInvert, 0, 0x02},
                      ByteCase{"Fixed4", 0x817, 0x00, nullptr, 0, 4},
                      ByteCase{"Fixed0", 0x818, 0xFF, nullptr, 0, 0},
                      ByteCase{"TxFlagsSpareKept", 0x810, 0xCF, nullptr, 0, 0xCF},
                      ByteCase{"NotUsedByteKept", 0x81C, 0x5A, nullptr, 0, 0x5A},
                      ByteCase{"GridByteKept", 0x811, 0x00, nullptr, 0, 0x00}),
    [](const auto &info) { return std::string(info.param.what); });

// One bit of each pair is set, then the other, so each box is seen both ticked and clear and a
// swapped pair of masks would fail.
TEST(OptionalFeaturesDecode, CheckBoxesFollowTheirBits)
{
    RadioImage image = FreshImage();
    image[0x810] = 0x20;
    image[0x812] = 0x40;
    OptionalFeatures f = DecodeOptionalFeatures(image);
    EXPECT_TRUE(f.beginOfTx);
    EXPECT_FALSE(f.endOfTx);
    EXPECT_TRUE(f.beep);
    EXPECT_FALSE(f.batterySave);
    image[0x810] = 0x10;
    image[0x812] = 0x04;
    f = DecodeOptionalFeatures(image);
    EXPECT_FALSE(f.beginOfTx);
    EXPECT_TRUE(f.endOfTx);
    EXPECT_FALSE(f.beep);
    EXPECT_TRUE(f.batterySave);
}

// Each control set here gets a value other than its default, so one that wrote nothing would be
// noticed. The bytes are literals, which pins the layout itself and not just that encoder and
// decoder agree.
TEST(OptionalFeaturesEncode, WritesEveryControlToItsBits)
{
    RadioImage image = FreshImage();
    OptionalFeatures f = DecodeOptionalFeatures(image);
    f.timeoutSteps = 40;
    f.squelch = 9;
    f.language = 1;
    f.voxSwitch = 0;
    f.voxGain = 7;
    f.priorityChannel = 99;
    f.roger = 1;
    f.beep = false;
    f.batterySave = false;
    f.beginOfTx = true;
    f.endOfTx = true;
    f.optSignal = 2;
    f.repeatInvert = 1;
    f.micGain = 3;
    f.receiveGain = 4;
    f.modulationGain = 5;
    f.outputGain = 6;
    f.compander = 1;
    f.preDeEmphasis = 0;
    f.scrambler = 8;
    EncodeOptionalFeatures(f, image);
    // 0x30 comes from the two transmit flags; 0x80 is a bit of the fresh byte that OK leaves
    // alone.
    EXPECT_EQ(image[0x810], 0xB0);
    // Language position 1 is code 2. Beep and Battery Save are off, and bit 7 went with the
    // rewrite of the byte.
    EXPECT_EQ(image[0x812], 0x02);
    EXPECT_EQ(image[0x813], 9);
    EXPECT_EQ(image[0x814], 40);
    EXPECT_EQ(image[0x815], 7);
    // Opt Signal 2 in bits 1-0, plus 0x04 because Vox Switch position 0 sets bit 2.
    EXPECT_EQ(image[0x816], 0x06);
    EXPECT_EQ(image[0x819], 1);
    EXPECT_EQ(image[0x81A], 8);
    // Channels count from 1 and positions from 0, so position 99 is stored as 100.
    EXPECT_EQ(image[0x81B], 100);
    // Repeat invert position 1 clears bit 1, and the other bits of the fresh 0xFF stay.
    EXPECT_EQ(image[0x81F], 0xFD);
    EXPECT_EQ(image[0xC60], 3);
    EXPECT_EQ(image[0xC61], 4);
    EXPECT_EQ(image[0xC62], 6);
    EXPECT_EQ(image[0xC63], 7);
    // Compander sets bit 0; position 0 of Pre/De-emphasis clears bit 1.
    EXPECT_EQ(image[0xC64], 0x01);
    EXPECT_EQ(DecodeOptionalFeatures(image), f);
}

// With no language selected only the bits of Beep (0x40) and Battery Save (0x04) are written. Thus
// 0xBF with both off becomes 0xBB, and bit 7, the spare bits and the language code all survive.
TEST(OptionalFeaturesEncode, LanguageWithoutSelectionKeepsTheOtherBitsOfTheSharedByte)
{
    struct Case
    {
        std::uint8_t before;
        bool beep;
        bool batterySave;
        std::uint8_t after;
    };
    const Case cases[] = {
        {0x83, true, false, 0xC3},
        {0xBF, false, false, 0xBB},
        {0x00, true, true, 0x44},
        {0xC4, false, true, 0x84},
    };
    for (const Case &c : cases) {
        RadioImage image = FreshImage();
        image[0x812] = c.before;
        OptionalFeatures f = DecodeOptionalFeatures(image);
        // Has to be set by hand: decoding gives a language for any byte, so -1 can come only from
        // the caller.
        f.language = -1;
        f.beep = c.beep;
        f.batterySave = c.batterySave;
        EncodeOptionalFeatures(f, image);
        // Cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(image[0x812], c.after) << int(c.before);
    }
}

// The counterpart of the case without a selection: once a language is chosen, the byte is built
// from the language code, Beep and Battery Save alone, and nothing of the old 0xB8 remains.
TEST(OptionalFeaturesEncode, LanguageSelectionRewritesTheSharedByteWhole)
{
    // The stored code for each list position. Code 1 is missing because it is only read, as
    // position 0, and never written.
    const std::uint8_t codes[] = {3, 2, 0};
    for (int position = 0; position < 3; ++position) {
        RadioImage image = FreshImage();
        image[0x812] = 0xB8; // manual bit and spare bits set
        OptionalFeatures f = DecodeOptionalFeatures(image);
        f.language = position;
        f.beep = true;
        f.batterySave = false;
        EncodeOptionalFeatures(f, image);
        EXPECT_EQ(image[0x812], 0x40 | codes[position]) << position;
    }
}

// Each control changes only its own bits, and an empty one changes none. From 0xFF, Opt Signal 0
// clears bits 1-0 and Vox Switch 1 clears bit 2, which leaves 0xF8.
TEST(OptionalFeaturesEncode, OptSignalAndVoxSwitchShareTheirByteBitByBit)
{
    struct Case
    {
        std::uint8_t before;
        int optSignal;
        // 0 sets bit 2, 1 clears it, -1 leaves it as it is.
        int voxSwitch;
        std::uint8_t after;
    };
    const Case cases[] = {
        {0xFC, 1, -1, 0xFD}, // Vox Switch empty: bit 2 and the spare bits stay
        {0x07, -1, 1, 0x03}, // Opt Signal empty: bits 1-0 stay
        {0x00, 2, 0, 0x06},
        {0xFF, 0, 1, 0xF8},
    };
    for (const Case &c : cases) {
        RadioImage image = FreshImage();
        image[0x816] = c.before;
        OptionalFeatures f = DecodeOptionalFeatures(image);
        f.optSignal = c.optSignal;
        f.voxSwitch = c.voxSwitch;
        EncodeOptionalFeatures(f, image);
        EXPECT_EQ(image[0x816], c.after) << int(c.before);
    }
}

// Each value is -1 or one past the end of its list, and the encoder must then leave the stored
// bits alone. Squelch belongs here too, although a bad squelch byte is turned into 0 on decoding.
// Time-out and VOX gain are not in the list because they store a substitute.
TEST(OptionalFeaturesEncode, OutOfRangeControlValuesKeepWhatIsStored)
{
    RadioImage image = FreshImage();
    const RadioImage before = image;
    OptionalFeatures f = DecodeOptionalFeatures(image);
    f.squelch = 11;
    f.priorityChannel = 128;
    f.roger = -1;
    f.optSignal = 4;
    f.voxSwitch = 2;
    f.repeatInvert = -1;
    f.micGain = 8;
    f.receiveGain = -1;
    // A valid level byte but no valid position: the list has seven entries, so its positions end
    // at 6.
    f.modulationGain = 7;
    f.outputGain = -1;
    f.compander = 2;
    f.preDeEmphasis = -1;
    f.scrambler = 9;
    EncodeOptionalFeatures(f, image);
    for (std::size_t a :
         {0x813, 0x816, 0x819, 0x81A, 0x81B, 0x81F, 0xC60, 0xC61, 0xC62, 0xC63, 0xC64})
        EXPECT_EQ(image[a], before[a]) << std::hex << a;
}

// These two never keep the old byte. A time-out outside 0 to 40 is stored as 0, and a VOX gain
// outside 0 to 9 as 5. That 5 is not the 4 which a bad stored byte opens with: the two substitutes
// belong to opposite directions.
TEST(OptionalFeaturesEncode, TimeoutAndVoxGainOutsideTheirRanges)
{
    struct Case
    {
        int timeout;
        int voxGain;
        std::uint8_t timeoutByte;
        std::uint8_t voxByte;
    };
    const Case cases[] = {{41, 10, 0, 5}, {-1, -1, 0, 5}, {0, 0, 0, 0}, {1, 9, 1, 9}};
    for (const Case &c : cases) {
        RadioImage image = FreshImage();
        OptionalFeatures f = DecodeOptionalFeatures(image);
        f.timeoutSteps = c.timeout;
        f.voxGain = c.voxGain;
        EncodeOptionalFeatures(f, image);
        EXPECT_EQ(image[0x814], c.timeoutByte) << c.timeout;
        EXPECT_EQ(image[0x815], c.voxByte) << c.voxGain;
    }
}

// Random images put arbitrary values into the spare bits and neighbouring bytes, so a careless
// whole-byte write shows up. The mask says which bits may change, not what they must become.
TEST(OptionalFeaturesEncode, TouchesNoBitItDoesNotOwn)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        const RadioImage before = RandomImage(seed);
        RadioImage image = before;
        EncodeOptionalFeatures(DecodeOptionalFeatures(image), image);
        // The default mask allows all of 0x812, since the decoded features always carry a
        // language.
        ASSERT_TRUE(OnlyMaskedBitsChanged(before, image, OptionalFeaturesMask())) << seed;

        // Every control moved, the language box left empty.
        std::mt19937 rng(seed);
        // The ranges reach past both ends of most lists, so writing, keeping and substituting are
        // mixed within one image.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        OptionalFeatures f;
        f.timeoutSteps = pick(-1, 45);
        f.squelch = pick(-1, 12);
        f.language = -1;
        f.voxSwitch = pick(-1, 2);
        f.voxGain = pick(-1, 12);
        f.priorityChannel = pick(-1, 130);
        f.roger = pick(-1, 3);
        f.beep = pick(0, 1);
        f.batterySave = pick(0, 1);
        // Too long, and its first digit is above 1; with the long id and the hyphen in callId it
        // exercises cutting and replacing, which must stay inside the fields' own bytes.
        f.groupId = "98765";
        f.id = "abcdefghijk";
        f.callId = "Z-9";
        f.beginOfTx = pick(0, 1);
        f.endOfTx = pick(0, 1);
        f.optSignal = pick(-1, 4);
        f.repeatInvert = pick(-1, 2);
        f.micGain = pick(-1, 8);
        f.receiveGain = pick(-1, 8);
        f.modulationGain = pick(-1, 8);
        f.outputGain = pick(-1, 8);
        f.compander = pick(-1, 2);
        f.preDeEmphasis = pick(-1, 2);
        f.scrambler = pick(-1, 10);
        // Starts again from the random bytes; otherwise the first OK would already have normalized
        // what the second is to be tested on.
        image = before;
        EncodeOptionalFeatures(f, image);
        // With no language, only 0x44 of 0x812 may change, so the narrower mask is needed to catch
        // a whole-byte write.
        ASSERT_TRUE(OnlyMaskedBitsChanged(before, image, OptionalFeaturesMask(false))) << seed;
        EXPECT_EQ(image[0x817], 4);
        EXPECT_EQ(image[0x818], 0);
    }
}

// The whole image is filled with one value, so each control meets each possible byte. A position
// past its list would make a dialog select an entry that does not exist.
TEST(OptionalFeaturesDecode, AcceptsEveryByteValue)
{
    // Whatever a byte holds, every position decoded is one its list has, or none.
    for (int v = 0; v < 256; ++v) {
        RadioImage image;
        image.fill(static_cast<std::uint8_t>(v));
        const OptionalFeatures f = DecodeOptionalFeatures(image);
        struct Check
        {
            OptionList list;
            int position;
        };
        const Check checks[] = {
            {OptionList::Squelch, f.squelch},
            {OptionList::Language, f.language},
            {OptionList::VoxSwitch, f.voxSwitch},
            {OptionList::VoxGain, f.voxGain},
            {OptionList::PriorityChannel, f.priorityChannel},
            {OptionList::Roger, f.roger},
            {OptionList::OptSignal, f.optSignal},
            {OptionList::RepeatInvert, f.repeatInvert},
            {OptionList::MicGain, f.micGain},
            {OptionList::ReceiveGain, f.receiveGain},
            {OptionList::ModulationGain, f.modulationGain},
            {OptionList::OutputGain, f.outputGain},
            {OptionList::Compander, f.compander},
            {OptionList::PreDeEmphasis, f.preDeEmphasis},
            {OptionList::Scrambler, f.scrambler},
        };
        for (const Check &c : checks) {
            // The English size will do, because both languages are held to the same counts by the
            // OptionLists tests.
            const int size = static_cast<int>(OptionListEntries(c.list, Lang::English).size());
            EXPECT_TRUE(c.position >= -1 && c.position < size) << v;
        }
        // The time-out has no list, so its range is checked against the step limit instead.
        EXPECT_GE(f.timeoutSteps, 0);
        EXPECT_LE(f.timeoutSteps, kTimeoutMaxSteps);
        // Positions that always exist never open empty.
        EXPECT_NE(f.squelch, -1);
        EXPECT_NE(f.language, -1);
        EXPECT_NE(f.voxGain, -1);
    }
}

// Ties the decoder's rule for VOX gain to a search in the real entries. Byte 9 finds "9" at
// position 9; byte 12 finds nothing, as no entry begins with "12", and falls back to position 4.
TEST(OptionalFeaturesDecode, VoxGainOpensAsTheBoxsPrefixSearchWouldInBothLanguages)
{
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::vector<std::string> entries = OptionListEntries(OptionList::VoxGain, lang);
        for (int v = 0; v < 256; ++v) {
            RadioImage image = FreshImage();
            image[0x815] = static_cast<std::uint8_t>(v);
            // Zero has no numeric entry; it is the first one, "Off" or "关", so the search uses
            // that entry's own text.
            const std::string search = v == 0 ? entries[0] : std::to_string(v);
            int expected = FindEntryByPrefix(entries, search);
            if (expected < 0)
                expected = 4;
            EXPECT_EQ(DecodeOptionalFeatures(image).voxGain, expected) << v;
        }
    }
}

// One step is 15 seconds, so 4 steps show "60" and the limit of 40 shows "600". A byte above the
// limit counts as off and is not clamped to 40.
TEST(TimeoutText, ShowsOffOrSeconds)
{
    const std::pair<int, const char *> cases[] = {
        {0, "OFF"}, {1, "15"}, {4, "60"}, {39, "585"}, {40, "600"}};
    for (const auto &[steps, text] : cases)
        EXPECT_EQ(TimeoutText(steps), text) << steps;
    EXPECT_EQ(TimeoutStepsFromByte(40), 40);
    EXPECT_EQ(TimeoutStepsFromByte(41), 0);
    EXPECT_EQ(TimeoutStepsFromByte(255), 0);
}

// Leading blanks and a sign are accepted and anything after the digits is ignored, so "7x" gives
// 7. Text without a leading number gives 0, and a number outside 0 to 9 gives 5, even one too
// large for an int.
TEST(VoxGainFromText, ReadsTheLeadingNumberAsOkDoes)
{
    const std::pair<const char *, int> cases[] = {
        {"Off", 0}, {"关", 0}, {"", 0},    {"1", 1},
        {"9", 9},   {"4", 4},  {"12", 5},  {"10", 5},
        {"-1", 5},  {"-0", 0}, {" +3", 3}, {"\t7", 7},
        {"7x", 7},  {"x7", 0}, {"+", 0},   {"99999999999999999999999", 5},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(VoxGainFromText(text), value) << text;
}

// The search text must be a prefix of the entry, not the reverse: "123" does not find "12". ASCII
// case is ignored, but blanks must match exactly, so one space does not find the entry with two.
// An empty search selects nothing instead of the first entry.
TEST(FindEntryByPrefix, SelectsLikeAComboBox)
{
    const std::vector<std::string> entries = {"Off", "1", "12", "Scan ON/OFF", "扫描  开/关"};
    EXPECT_EQ(FindEntryByPrefix(entries, "off"), 0);
    EXPECT_EQ(FindEntryByPrefix(entries, "OF"), 0);
    EXPECT_EQ(FindEntryByPrefix(entries, "1"), 1);
    EXPECT_EQ(FindEntryByPrefix(entries, "12"), 2);
    EXPECT_EQ(FindEntryByPrefix(entries, "123"), -1);
    EXPECT_EQ(FindEntryByPrefix(entries, "scan on"), 3);
    EXPECT_EQ(FindEntryByPrefix(entries, "扫描  开"), 4);
    EXPECT_EQ(FindEntryByPrefix(entries, "扫描 开"), -1);
    EXPECT_EQ(FindEntryByPrefix(entries, ""), -1);
}

// Positions are stored without regard to language, so a list that differed in length between the
// two would open a different or missing entry after a switch.
TEST(OptionLists, HaveTheirCountsInBothLanguages)
{
    const std::pair<OptionList, std::size_t> counts[] = {
        {OptionList::Squelch, 11},          {OptionList::Language, 3},
        {OptionList::VoxSwitch, 2},         {OptionList::VoxGain, 10},
        {OptionList::PriorityChannel, 128}, {OptionList::Roger, 2},
        {OptionList::OptSignal, 4},         {OptionList::RepeatInvert, 2},
        {OptionList::MicGain, 8},           {OptionList::ReceiveGain, 8},
        {OptionList::ModulationGain, 7},    {OptionList::OutputGain, 7},
        {OptionList::Compander, 2},         {OptionList::PreDeEmphasis, 2},
        {OptionList::Scrambler, 9},
    };
    for (const auto &[list, count] : counts) {
        EXPECT_EQ(OptionListEntries(list, Lang::English).size(), count);
        EXPECT_EQ(OptionListEntries(list, Lang::Chinese).size(), count);
    }
}

TEST(OptionLists, BuiltListsHoldTheirNumbers)
{
    EXPECT_EQ(OptionListEntries(OptionList::VoxGain, Lang::English).front(), "Off");
    EXPECT_EQ(OptionListEntries(OptionList::VoxGain, Lang::Chinese).front(), "关");
    EXPECT_EQ(OptionListEntries(OptionList::VoxGain, Lang::Chinese).back(), "9");
    EXPECT_EQ(OptionListEntries(OptionList::Scrambler, Lang::Chinese).front(), "关");
    EXPECT_EQ(OptionListEntries(OptionList::Scrambler, Lang::English).back(), "8");
    // Entry "1" is position 0, which is why the stored channel is one above the position.
    EXPECT_EQ(OptionListEntries(OptionList::PriorityChannel, Lang::English).front(), "1");
    EXPECT_EQ(OptionListEntries(OptionList::PriorityChannel, Lang::English).back(), "128");
    EXPECT_EQ(OptionListEntries(OptionList::MicGain, Lang::English).front(), "0");
    EXPECT_EQ(OptionListEntries(OptionList::MicGain, Lang::English).back(), "7");
    EXPECT_EQ(OptionListEntries(OptionList::ModulationGain, Lang::English).front(), "1");
    EXPECT_EQ(OptionListEntries(OptionList::OutputGain, Lang::English).back(), "7");
    // -1 and one past the last position both give an empty text, so a box without a selection
    // needs no check by the caller.
    EXPECT_EQ(OptionListText(OptionList::Scrambler, -1, Lang::English), "");
    EXPECT_EQ(OptionListText(OptionList::Scrambler, 9, Lang::English), "");
}

// The entries are padded to two digits, since as plain text "10" would sort before "2" and a
// sorted box would no longer have the level as its position.
TEST(OptionLists, SquelchEntriesStayInPositionOrderWhenSorted)
{
    const std::vector<std::string> entries = OptionListEntries(OptionList::Squelch, Lang::English);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_EQ(entries[5], "05");
    EXPECT_EQ(entries[10], "10");
}

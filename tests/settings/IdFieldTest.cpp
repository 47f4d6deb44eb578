// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnedBits.h"
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <gtest/gtest.h>

using namespace norvik;

namespace {

using Bytes = std::array<std::uint8_t, 8>;

// Eight raw bytes and the text they must decode to. Group gets eight as well, although only its
// first four are read.
struct DecodeCase
{
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char *what;
    IdField field;
    Bytes bytes;
    const char *text;
};

class IdDecode : public ::testing::TestWithParam<DecodeCase>
{
};

constexpr std::uint8_t X = 0xFF;

} // namespace

// The bytes are poked straight into the image, so decoding is checked without relying on
// EncodeIdField. The single field's decoder and the whole dialog's must agree.
TEST_P(IdDecode, ReadsTheText)
{
    const DecodeCase &c = GetParam();
    RadioImage image = FreshImage();
    std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + IdFieldAddress(c.field));
    EXPECT_EQ(DecodeIdField(image, c.field), c.text);
    EXPECT_EQ(DecodeOptionalFeatures(image).idText(c.field), c.text);
}

// A byte that is no digit or letter is skipped and does not end the text: 31 32 FF 33 reads "123".
// '@', '[' and '`' sit right beside the letter ranges, and 0xC1 and 0xE1 are 'A' and 'a' with the
// top bit set, so a loose range check or a dropped top bit would show. Group takes digits only,
// from its first four bytes: '1' 'A' 'b' '2' '3' gives "12", as the '3' is the fifth byte.
INSTANTIATE_TEST_SUITE_P(
    Fields, IdDecode,
    ::testing::Values(
        DecodeCase{"Empty", IdField::Id, {X, X, X, X, X, X, X, X}, ""},
        DecodeCase{"GapSkipped", IdField::Id, {0x31, 0x32, X, 0x33, X, X, X, X}, "123"},
        DecodeCase{"LowerCaseAsUpper", IdField::Call, {0x61, 0x62, 0x31, X, X, X, X, X}, "AB1"},
        DecodeCase{
            "FullLength", IdField::Listen, {'Z', '9', 'A', '0', 'q', 'r', 'S', '1'}, "Z9A0QRS1"},
        DecodeCase{"ZeroAndPunctuationSkipped",
                   IdField::Kill,
                   {0x00, '-', 'K', 0x7F, '@', '[', '`', '7'},
                   "K7"},
        DecodeCase{
            "HighBytesSkipped", IdField::Check, {0xC1, 'A', 0xE1, 'b', 0x80, X, X, '5'}, "AB5"},
        DecodeCase{"GroupFirstFourOnly",
                   IdField::Group,
                   {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, X, X},
                   "1234"},
        DecodeCase{"GroupSkipsLetters", IdField::Group, {'1', 'A', 'b', '2', '3', X, X, X}, "12"},
        DecodeCase{"GroupGapSkipped", IdField::Group, {X, '9', X, '8', X, X, X, X}, "98"}),
    [](const auto &info) { return std::string(info.param.what); });

namespace {

struct EncodeCase
{
    const char *what;
    IdField field;
    const char *text;
    Bytes bytes;
};

class IdEncode : public ::testing::TestWithParam<EncodeCase>
{
};

} // namespace

TEST_P(IdEncode, StoresTheBytes)
{
    const EncodeCase &c = GetParam();
    const RadioImage before = FreshImage();
    RadioImage image = before;
    EncodeIdField(c.text, c.field, image);
    const std::size_t base = IdFieldAddress(c.field);
    Bytes stored;
    std::copy(image.begin() + base, image.begin() + base + 8, stored.begin());
    EXPECT_EQ(stored, c.bytes);
    // A field owns exactly eight bytes; a longer text such as "0123456789" must not run into the
    // next field.
    for (std::size_t a = 0; a < kImageSize; ++a) {
        if (a < base || a >= base + 8) {
            ASSERT_EQ(image[a], before[a]) << std::hex << a;
        }
    }

    // The same through the dialog's OK.
    image = before;
    // Only the eight bytes are compared on this route, because OK also rewrites 0x812 and so
    // clears its bit 7.
    OptionalFeatures f = DecodeOptionalFeatures(image);
    f.idText(c.field) = c.text;
    EncodeOptionalFeatures(f, image);
    std::copy(image.begin() + base, image.begin() + base + 8, stored.begin());
    EXPECT_EQ(stored, c.bytes);
}

// Unlike decoding, encoding replaces a bad character with '0' and keeps its place: "ab-1" becomes
// "AB01". A multi-byte UTF-8 character counts once, and so does a cut-off sequence. The BrokenUtf8
// literal is split because the 'A' would otherwise be read as part of the hex escape. Group is cut
// to four characters first, then a leading digit above 1 becomes '1' if there are four: "987654"
// gives "9876", then "1876", while "234" stays.
INSTANTIATE_TEST_SUITE_P(
    Fields, IdEncode,
    ::testing::Values(
        EncodeCase{"Empty", IdField::Id, "", {X, X, X, X, X, X, X, X}},
        EncodeCase{
            "OtherCharacterAsZero", IdField::Id, "ab-1", {0x41, 0x42, 0x30, 0x31, X, X, X, X}},
        EncodeCase{
            "FullLength", IdField::Call, "abcDEF12", {'A', 'B', 'C', 'D', 'E', 'F', '1', '2'}},
        EncodeCase{"LongerTextCut",
                   IdField::Listen,
                   "0123456789",
                   {'0', '1', '2', '3', '4', '5', '6', '7'}},
        EncodeCase{"MinusInKillId", IdField::Kill, "-9", {'0', '9', X, X, X, X, X, X}},
        EncodeCase{
            "NonAsciiIsOneCharacter", IdField::Check, "中1é", {'0', '1', '0', X, X, X, X, X}},
        EncodeCase{"BrokenUtf8",
                   IdField::Check,
                   "\xE4\xB8"
                   "A\x80",
                   {'0', 'A', '0', X, X, X, X, X}},
        EncodeCase{"Group234", IdField::Group, "234", {'2', '3', '4', X, X, X, X, X}},
        EncodeCase{"Group2345", IdField::Group, "2345", {'1', '3', '4', '5', X, X, X, X}},
        EncodeCase{"Group1999", IdField::Group, "1999", {'1', '9', '9', '9', X, X, X, X}},
        EncodeCase{"Group0999", IdField::Group, "0999", {'0', '9', '9', '9', X, X, X, X}},
        EncodeCase{"Group9", IdField::Group, "9", {'9', X, X, X, X, X, X, X}},
        EncodeCase{"GroupLetterAsZero", IdField::Group, "a2b", {'0', '2', '0', X, X, X, X, X}},
        EncodeCase{
            "GroupLetterFirstOfFour", IdField::Group, "Z999", {'0', '9', '9', '9', X, X, X, X}},
        EncodeCase{"GroupLongerTextCutToFour",
                   IdField::Group,
                   "987654",
                   {'1', '8', '7', '6', X, X, X, X}}),
    [](const auto &info) { return std::string(info.param.what); });

// Decoding reads "1234" and encoding pads with 0xFF, so an OK without any change still drops the
// fifth and sixth digits.
TEST(IdField, GroupIdFromSixDigitsRoundTripsAsFourDigits)
{
    RadioImage image = FreshImage();
    const std::uint8_t bytes[] = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0xFF, 0xFF};
    std::copy(std::begin(bytes), std::end(bytes), image.begin() + 0x820);
    EncodeOptionalFeatures(DecodeOptionalFeatures(image), image);
    const std::uint8_t expected[] = {0x31, 0x32, 0x33, 0x34, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.begin() + 0x820));
}

// The gap and the zero byte vanish in decoding, which gives "AB1"; encoding then writes that from
// the field's start and pads the rest.
TEST(IdField, GappedAndLowerCaseFieldsAreCompactedByOk)
{
    RadioImage image = FreshImage();
    const std::uint8_t bytes[] = {0x61, 0xFF, 0x62, 0x00, 0x31, 0xFF, 0xFF, 0xFF};
    std::copy(std::begin(bytes), std::end(bytes), image.begin() + 0x830);
    EncodeOptionalFeatures(DecodeOptionalFeatures(image), image);
    const std::uint8_t expected[] = {0x41, 0x42, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.begin() + 0x830));
}

TEST(IdField, EveryFieldAtItsAddress)
{
    // Literal addresses, since the parameterized tests find their bytes through IdFieldAddress
    // itself. The fields lie eight bytes apart, Group included, although its text holds four
    // characters at most.
    const std::pair<IdField, std::size_t> fields[] = {
        {IdField::Group, 0x820}, {IdField::Call, 0x828}, {IdField::Id, 0x830},
        {IdField::Check, 0x838}, {IdField::Kill, 0x840}, {IdField::Listen, 0x848}};
    for (const auto &[field, address] : fields) {
        EXPECT_EQ(IdFieldAddress(field), address);
        RadioImage image = FreshImage();
        EncodeIdField("1", field, image);
        EXPECT_EQ(image[address], '1');
        EXPECT_EQ(DecodeIdField(image, field), "1");
    }
    EXPECT_EQ(IdFieldMaxLength(IdField::Group), 4);
    EXPECT_EQ(IdFieldMaxLength(IdField::Kill), 8);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader and writer: RFC 4180 quoting, every line ending, the byte-order mark, the line
// each record starts on, faults kept to the record they are in, and writer -> reader round trips.
#include "csv/Csv.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvik;

namespace {

// One row of the reader table: the text handed to ReadCsv and, index by index, what each resulting
// record must hold. The test compares only the number of fields entries with the records read, so
// lines must have as many entries as fields.
struct ReadCase
{
    const char *name;
    std::string text;
    std::vector<std::vector<std::string>> fields;
    std::vector<int> lines;
    // Left empty when no record of the case has a fault; otherwise one entry per record,
    // CsvFault::None included.
    std::vector<CsvFault> faults = {};
};

class CsvRead : public testing::TestWithParam<ReadCase>
{
};

const ReadCase kReadCases[] = {
    {"Plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}, {1, 2}},
    {"NoFinalBreak", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"Crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"LoneCr", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"ByteOrderMark",
     "\xEF\xBB\xBFLocation,Name\n1,A\n",
     {{"Location", "Name"}, {"1", "A"}},
     {1, 2}},
    {"QuotedComma", "\"a,b\",c\n", {{"a,b", "c"}}, {1}},
    {"DoubledQuote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, {1}},
    {"QuotedLineBreaks",
     "\"one\r\ntwo\nthree\",x\nnext\n",
     {{"one\r\ntwo\nthree", "x"}, {"next"}},
     {1, 4}},
    {"EmptyQuoted", "\"\",\"\"\n", {{"", ""}}, {1}},
    {"TrailingComma", "a,\n", {{"a", ""}}, {1}},
    {"EmptyLine", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
    {"BareQuoteInsideField", "5\" whip,x\n", {{"5\" whip", "x"}}, {1}},
    {"BlanksKept", " a , b \n", {{" a ", " b "}}, {1}},
    {"TextAfterQuote",
     "\"ab\"cd,x\nnext\n",
     {{"abcd", "x"}, {"next"}},
     {1, 2},
     {CsvFault::TextAfterQuote, CsvFault::None}},
    {"UnclosedQuote",
     "a,b\nc,\"open\nmore,text\n",
     {{"a", "b"}, {"c", "open\nmore,text\n"}},
     {1, 2},
     {CsvFault::None, CsvFault::UnclosedQuote}},
    {"Empty", "", {}, {}},
    {"OnlyMark", "\xEF\xBB\xBF", {}, {}},
};

} // namespace

TEST_P(CsvRead, GivesTheFieldsLinesAndFaults)
{
    const ReadCase &c = GetParam();
    const std::vector<CsvRecord> records = ReadCsv(c.text);
    // Must stop the test on a mismatch, because the loop indexes the expected values by record
    // number.
    ASSERT_EQ(records.size(), c.fields.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].fields, c.fields[i]) << "record " << i;
        EXPECT_EQ(records[i].line, c.lines[i]) << "record " << i;
        const CsvFault fault = c.faults.empty() ? CsvFault::None : c.faults[i];
        EXPECT_EQ(records[i].fault, fault) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvRead, testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvRecordBlank, OnlyEmptyOrBlankFieldsMakeABlankRecord)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((CsvRecord{1, {""}}.blank()));
    EXPECT_TRUE((CsvRecord{1, {" ", "\t", ""}}.blank()));
    EXPECT_FALSE((CsvRecord{1, {"", "x"}}.blank()));
}

TEST(CsvWrite, QuotesOnlyFieldsThatNeedIt)
{
    EXPECT_EQ(CsvField("PMR-1"), "PMR-1");
    EXPECT_EQ(CsvField(""), "");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    // The writer quotes this field and doubles its inner quote, although the reader also takes the
    // bare form.
    EXPECT_EQ(CsvField("5\" whip"), "\"5\"\" whip\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField("cr\rhere"), "\"cr\rhere\"");
    EXPECT_EQ(CsvField(" AB"), "\" AB\"");
    EXPECT_EQ(CsvField("AB "), "\"AB \"");
    EXPECT_EQ(CsvLine({"1", "a,b", ""}), "1,\"a,b\",\r\n");
}

TEST(CsvWrite, RandomRecordsReadBackUnchanged)
{
    // A fixed seed gives the same 300 rounds in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Mostly characters that matter to quoting. The bytes above 0x7F are drawn singly, so fields
    // may hold broken UTF-8. 0xEF is absent: a text starting with a byte-order mark would not read
    // back unchanged.
    const std::string alphabet = "ab, \"\r\n\t1\xE4\xB8\xAD";
    for (int round = 0; round < 300; ++round) {
        // Each round writes 1 to 5 records of 1 to 6 fields, each field 0 to 7 bytes long.
        std::vector<std::vector<std::string>> written(1 + rng() % 5);
        std::string text;
        for (auto &record : written) {
            record.resize(1 + rng() % 6);
            for (auto &field : record) {
                for (std::size_t n = rng() % 8; n > 0; --n)
                    field += alphabet[rng() % alphabet.size()];
            }
            // A record of one empty field is an empty line, read back as such.
            text += CsvLine(record);
        }
        const std::vector<CsvRecord> read = ReadCsv(text);
        ASSERT_EQ(read.size(), written.size()) << text;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].fields, written[i]) << text;
            EXPECT_EQ(read[i].fault, CsvFault::None);
        }
    }
}

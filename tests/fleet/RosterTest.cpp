// SPDX-License-Identifier: GPL-3.0-or-later
// The roster of a fleet: rows of per-radio values over a plan, counters down the empty cells,
// and the rosters that are refused whole, each error with its line and column.
#include "fleet/Roster.h"

#include "sim/DemoPlan.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace norvik;

namespace {

// Makes a fresh copy of the demo image for each call, so a test may change its own plan without
// affecting another. ReadRoster checks a roster against this plan, and RowImage lays a row's
// values over it.
std::vector<std::uint8_t> Plan()
{
    return DemoImage(RadioModel::Norvik);
}

// Every error of a roster as norvik-cli prints it, a line each.
std::string Errors(const RosterResult &result, Lang lang = Lang::English)
{
    std::string text;
    // Gives an empty string when there are no errors, so comparing the whole text also catches an
    // error too many or one out of order.
    for (const RosterMessage &message : result.errors)
        text += RosterMessageLine("r.csv", message, lang) + "\n";
    return text;
}

// Writes a row as its port and then key=value@line:column for each value it holds, such as "COM1
// id=2001@2:2". A cell that gave no value does not appear at all.
std::string Values(const RosterRow &row)
{
    std::string text = row.port;
    for (const RosterValue &value : row.values)
        text += " " + value.key + "=" + value.text + "@" + std::to_string(value.line) + ":" +
                std::to_string(value.column);
    return text;
}

} // namespace

TEST(Roster, CountersGoOnDownTheEmptyCellsUntilTheNextFilledOne)
{
    const std::vector<std::uint8_t> plan = Plan();
    const RosterResult result = ReadRoster("port,id,call_id,ch5.name\r\n"
                                           "COM1,2001+,0098+,RPT-A\r\n"
                                           "COM2,,,\r\n"
                                           "\r\n" // an empty line between radios is no radio
                                           "COM3,,777,\r\n"
                                           "COM4,,,RPT-B\r\n"
                                           "COM5,3001+,,\r\n"
                                           "COM6,,\r\n", // cells left off the end are empty
                                           RadioModel::Norvik, plan);
    ASSERT_TRUE(result.ok) << Errors(result);
    EXPECT_EQ(result.roster.columns,
              (std::vector<std::string>{"port", "id", "call_id", "ch5.name"}));
    std::vector<std::string> rows;
    for (const RosterRow &row : result.roster.rows)
        rows.push_back(std::to_string(row.line) + " " + Values(row) + " unit " + row.unitId());
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "2 COM1 id=2001@2:2 call_id=0098@2:3 ch5.name=RPT-A@2:4 unit 2001",
                        "3 COM2 id=2002@3:2 call_id=0099@3:3 unit 2002",
                        "5 COM3 id=2003@5:2 call_id=777@5:3 unit 2003",
                        "6 COM4 id=2004@6:2 ch5.name=RPT-B@6:4 unit 2004",
                        "7 COM5 id=3001@7:2 unit 3001", "8 COM6 id=3002@8:2 unit 3002"}));
}

TEST(Roster, RowImageIsThePlanWithExactlyItsRowsValuesChanged)
{
    const std::vector<std::uint8_t> plan = Plan();
    // The headings are in mixed case, and the keys looked up below are lower case. The second
    // radio has only a port, for the check that an empty row changes nothing.
    const RosterResult result = ReadRoster("Port,ID,ch5.name,squelch_level\n"
                                           "/dev/ttyUSB0,ab12,RPT-A,03\n"
                                           "/dev/ttyUSB1,,,\n",
                                           RadioModel::Norvik, plan);
    ASSERT_TRUE(result.ok) << Errors(result);
    // The ID box takes letters upper case: the row keeps the value as the radio holds it.
    EXPECT_EQ(result.roster.rows[0].unitId(), "AB12");
    const std::vector<std::uint8_t> first =
        RowImage(RadioModel::Norvik, plan, result.roster.rows[0]);
    // Each value alone, stored over the plan, gives the bytes the row must change, no others.
    std::vector<std::uint8_t> expected = plan;
    // Builds the expected image through StoreValue directly, without the roster, so the two ways
    // of writing the same values check each other. StoreValue returns something only when it
    // refuses the value.
    for (const auto &[key, text] : {std::pair{"id", "AB12"}, std::pair{"ch5.name", "RPT-A"},
                                    std::pair{"squelch_level", "03"}}) {
        const auto value = ParseValueKey(RadioModel::Norvik, key);
        ASSERT_FALSE(StoreValue(RadioModel::Norvik, expected, std::get<ValueKey>(value), text));
    }
    EXPECT_EQ(first, expected);
    EXPECT_NE(first, plan);
    // Bounds the change separately from the comparison above, at 17 bytes. It is an upper limit
    // because a byte that already held the new value is not counted.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < plan.size(); ++i)
        changed += first[i] != plan[i];
    EXPECT_LE(changed, 8u + 8u + 1u) << "the ID, the name and the squelch byte at most";
    // A row without values is the plan itself.
    EXPECT_EQ(RowImage(RadioModel::Norvik, plan, result.roster.rows[1]), plan);
}

// One refused roster and the complete text of its errors. Lines and columns count from 1; a fault
// of a whole line has no column, and a fault of the whole file has neither.
struct BadRoster
{
    const char *name;
    const char *csv;
    const char *errors; // as norvik-cli prints them
};

class BadRosters : public ::testing::TestWithParam<BadRoster>
{
};

// The text must match in full, so a case also fails when one mistake sets off further errors.
TEST_P(BadRosters, AreRefusedWholeWithLineAndColumn)
{
    const RosterResult result = ReadRoster(GetParam().csv, RadioModel::Norvik, Plan());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Errors(result), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRosters,
    ::testing::Values(
        BadRoster{"UnknownKey", "port,id,squelch\nCOM1,1,5\n",
                  "r.csv:1:3: squelch is not a value of this radio\n"},
        BadRoster{"NoSuchChannel", "port,ch129.name\nCOM1,A\n",
                  "r.csv:1:2: there is no channel 129: channels are 1 to 128\n"},
        BadRoster{"RefusedValue", "port,squelch_level\nCOM1,12\n",
                  "r.csv:2:2: squelch_level: Squelch Level: \"12\" is not one of its choices. "
                  "Choose one from the list: 00 to 10.\n"},
        BadRoster{"RefusedName", "port,ch1.name\nCOM1,\"RPT,A\"\n",
                  "r.csv:2:2: ch1.name: channel 1, Name: 'RPT,A' is not a name: at most 6 "
                  "characters of A-Z, 0-9, - and space\n"},
        BadRoster{"DuplicateIds", "port,id\nCOM1,7\nCOM2,8\nCOM3,7\n",
                  "r.csv:4:2: id: 7 is also the ID of line 2 (--allow-duplicate-ids allows "
                  "this)\n"},
        BadRoster{"CountedIntoAnId", "port,id\nCOM1,5+\nCOM2,6\nCOM3,\nCOM4,6\n",
                  "r.csv:5:2: id: 6 is also the ID of line 3 (--allow-duplicate-ids allows "
                  "this)\n"},
        BadRoster{"EmptyPort", "port,id\nCOM1,1\n  ,2\n",
                  "r.csv:3:1: port: no port given: name the radio's port (a device, COMn or "
                  "sim)\n"},
        BadRoster{"SamePortTwice", "id,port\n1,/dev/ttyUSB0\n2,COM3\n3,/dev/ttyUSB0\n4,com3\n",
                  "r.csv:4:2: port: /dev/ttyUSB0 is also the port of line 2: each radio needs a "
                  "port of its own\n"
                  "r.csv:5:2: port: com3 is also the port of line 3: each radio needs a port of "
                  "its own\n"},
        BadRoster{"CounterPastTheFieldsLength", "port,id\nCOM1,99999998+\nCOM2,\nCOM3,\n",
                  "r.csv:4:2: id: ID: \"100000000\" is not an ID: at most 8 digits and letters. "
                  "(counted on from 99999998+ on line 2)\n"},
        BadRoster{"CounterPastTheFieldsRange", "port,group_id\nCOM1,1998+\nCOM2,\nCOM3,\n",
                  "r.csv:4:2: group_id: Group ID: \"2000\" is not a group ID: at most 4 digits, "
                  "from 0000 to 1999 when there are four. (counted on from 1998+ on line 2)\n"},
        BadRoster{"NoPortColumn", "id,call_id\n1,2\n",
                  "r.csv:1: the first line has no port column: name one column port\n"},
        BadRoster{"Empty", "\n\n",
                  "r.csv: the roster is empty: its first line names the columns (port, then "
                  "value keys such as id or ch5.name), each line after it one radio\n"},
        BadRoster{"HeaderOnly", "port,id\n",
                  "r.csv: the roster names no radio: add a line for each radio below the first\n"},
        BadRoster{"SameColumnTwice", "port,id,ID\nCOM1,1,2\n",
                  "r.csv:1:3: id is also the name of column 2\n"},
        BadRoster{"ColumnWithoutName", "port,,id\nCOM1,,2\n",
                  "r.csv:1:2: column 2 has no name: name it by a value key or delete it\n"},
        BadRoster{"MoreCellsThanColumns", "port,id\nCOM1,1,x\n",
                  "r.csv:2:3: this line has more cells than the first line has columns\n"},
        BadRoster{"UnclosedQuote", "port,id\nCOM1,\"1\n",
                  "r.csv:2:1: a quoted cell is not closed: add the closing \"\n"},
        BadRoster{"Garbage",
                  "\x7f"
                  "ELF\x02\x01\x01\n\x01,\xff\xfe\n",
                  "r.csv:1:1: \x7f"
                  "elf\x02\x01\x01 is not a value of this radio\n"
                  "r.csv:1: the first line has no port column: name one column port\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Roster, DuplicateIdsPassWhenAllowedAndEveryErrorIsInBothLanguages)
{
    // Duplicate IDs are refused unless this is set; the DuplicateIds case above reads a similar
    // roster with the default options.
    RosterOptions allow;
    allow.allowDuplicateIds = true;
    EXPECT_TRUE(ReadRoster("port,id\nCOM1,7\nCOM2,7\n", RadioModel::Norvik, Plan(), allow).ok);
    const RosterResult result =
        ReadRoster("port,id,squelch_level\nCOM1,7,12\n,7,\n", RadioModel::Norvik, Plan());
    ASSERT_EQ(result.errors.size(), 3u) << Errors(result);
    for (const RosterMessage &message : result.errors) {
        EXPECT_FALSE(message.text.en.empty());
        EXPECT_FALSE(message.text.zh.empty());
        EXPECT_NE(message.text.en, message.text.zh);
    }
    // Entry 1 is the missing port, as errors come in the order of the cells. Only the message is
    // translated; the file, line and column in front stay the same.
    EXPECT_EQ(RosterMessageLine("r.csv", result.errors[1], Lang::Chinese),
              "r.csv:3:1: port: 没有端口：请填写对讲机的端口（设备、COMn 或 sim）");
}

#ifndef _WIN32
// Ports are compared by the device they lead to and not only by their spelling, since two rows
// reaching one radio would program it twice.
TEST(Roster, ADeviceByTwoNamesIsThePortTwice)
{
    // As /dev/serial/by-id/usb-... names /dev/ttyUSB0.
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("norvik-by-id-" + std::to_string(::getpid()));
    // The link points to /dev/null because that exists on any POSIX system, so the path can be
    // resolved without a serial adapter. The process number in the link's name keeps test runs at
    // the same time apart.
    std::filesystem::create_symlink("/dev/null", link);
    const RosterResult result = ReadRoster("port,id\n/dev/null,1\nsim,2\n" + link.string() + ",3\n",
                                           RadioModel::Norvik, Plan());
    std::filesystem::remove(link);
    // The message repeats the port as the roster spells it, not the device it resolves to, so the
    // user can find the cell. The link may be gone by now, as only its path is needed as text.
    EXPECT_EQ(Errors(result), "r.csv:4:1: port: " + link.string() +
                                  " is also the port of line 2: each radio needs a port of its "
                                  "own\n");
}
#endif

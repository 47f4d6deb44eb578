// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli write --roster against norvik-sim programs on pseudo-terminals: every radio gets the
// plan plus exactly its row's values, the programming log has a line a radio with its ID, hash
// and outcome, a faulty radio fails alone and --only-failed repeats only it, and a roster with an
// error opens no port.
#include "ChildProcess.h"
#include "RadioTestSupport.h"

#include "fleet/ProgrammingLog.h"
#include "plan/ValueKeys.h"
#include "safety/ImageCompare.h"
#include "sim/DemoPlan.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace norvik::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Each test makes its Scratch first, so it is destroyed last: the simulators and the files they
// save are done with before the folder goes.
class Scratch
{
public:
    Scratch()
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/norvik-roster-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the by-id link goes and
    // the terminal behind it stays.
    ~Scratch() { fs::remove_all(m_path); }
    std::string operator/(const std::string &name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// A file that cannot be opened gives empty Bytes and no error, so a caller that indexes the result
// has to check its size first.
Bytes ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The memory a norvik-sim saved after its write (it saves a moment after the last block).
Bytes Saved(const std::string &path)
{
    // Waits at most 300 times 10 ms, about three seconds. If the file still is not there, the read
    // below returns empty Bytes.
    for (int n = 0; n < 300 && !fs::exists(path); ++n)
        std::this_thread::sleep_for(10ms);
    return ReadBytes(path);
}

// Bytes outside the ranges the program writes may differ without failing a test. Both images must
// reach the end of the last range, because the sizes are not compared here.
bool SameWrittenBytes(const Bytes &a, const Bytes &b)
{
    for (const ByteRange &r : WrittenRanges(NorvikProfile()))
        for (std::size_t i = r.first; i < r.first + r.length; ++i)
            if (a[i] != b[i])
                return false;
    return true;
}

// The plan with the values stored as the dialogs store them.
Bytes With(Bytes image, const std::vector<std::pair<std::string, std::string>> &values)
{
    // The image came in by value, so the caller's plan stays as it was and every radio's
    // expectation starts from the same bytes. A key that does not parse makes std::get throw, so
    // nothing is stored under a wrong key.
    for (const auto &[key, text] : values) {
        const auto parsed = ParseValueKey(RadioModel::Norvik, key);
        EXPECT_TRUE(std::holds_alternative<ValueKey>(parsed)) << key;
        EXPECT_FALSE(StoreValue(RadioModel::Norvik, image, std::get<ValueKey>(parsed), text));
    }
    return image;
}

// Owning the child through unique_ptr makes a Sim movable but not copyable, and resetting child
// lets go of one simulator while the rest of the fleet stays.
struct Sim
{
    std::unique_ptr<Child> child;
    std::string port;
    std::string saved;
};

// The name becomes part of the save file's name, so it must be unique within the folder, or two
// simulators would save over each other.
Sim StartSim(const Scratch &dir, const std::string &name, const std::string &fault = {})
{
    Sim sim;
    sim.saved = dir / ("saved-" + name);
    std::vector<std::string> args{NORVIK_SIM_EXE, "--save", sim.saved};
    if (!fault.empty())
        args.insert(args.end(), {"--fault", fault});
    sim.child = Spawn(args);
    // The simulator's first output line is the path of its terminal. Reading it here also means
    // that the port is known before a roster is written with it.
    sim.port = ReadLine(sim.child->out);
    EXPECT_EQ(sim.port.rfind("/dev/pts/", 0), 0u) << sim.port;
    return sim;
}

std::vector<LogEntry> LogOf(const std::string &path)
{
    const auto read = ReadLog(path);
    // The streamed message is evaluated only when the expectation fails. That matters here, since
    // std::get<BiString> would throw on a log that was read well.
    EXPECT_TRUE(std::holds_alternative<std::vector<LogEntry>>(read)) << std::get<BiString>(read).en;
    return std::holds_alternative<std::vector<LogEntry>>(read)
               ? std::get<std::vector<LogEntry>>(read)
               : std::vector<LogEntry>{};
}

// Eight radios, IDs counted from 2001, two of them with a channel name of their own; the
// sixth radio's port is a link (as a /dev/serial/by-id name is) so that a test can put another
// radio behind it.
struct Fleet
{
    // sims, ports and expected share one index, which is the roster row counted from 0. For the
    // sixth radio sims[5].port is the real terminal while ports[5] is the link.
    std::vector<Sim> sims;
    std::vector<std::string> ports; // as the roster names them
    std::string roster;
    std::vector<Bytes> expected; // each radio's memory: the plan with its row's values
};

// faulty is an index from 0, and the default of -1 matches no radio, so the whole fleet then runs
// without a fault.
Fleet StartFleet(const Scratch &dir, const Bytes &plan, int faulty = -1)
{
    Fleet fleet;
    std::string csv = "port,id,ch2.name\n";
    for (int i = 0; i < 8; ++i) {
        fleet.sims.push_back(
            StartSim(dir, std::to_string(i), i == faulty ? std::string("no-ack=5") : ""));
        std::string port = fleet.sims.back().port;
        if (i == 5) {
            fs::create_symlink(port, dir / "by-id-radio6");
            // From here on the link stands for the port, so the roster, the command's output and
            // the log are all expected to show the link and not its target.
            port = dir / "by-id-radio6";
        }
        fleet.ports.push_back(port);
        const std::string name = i == 2 ? "DESK-3" : i == 6 ? "CAR 7" : "";
        // Only the first row has an ID, "2001+"; the others leave the cell empty and count on. The
        // third row reads "<port>,,DESK-3" and has to come out as ID 2003.
        csv += port + "," + (i == 0 ? "2001+" : "") + "," + name + "\n";
        std::vector<std::pair<std::string, std::string>> values{{"id", std::to_string(2001 + i)}};
        if (!name.empty())
            values.emplace_back("ch2.name", name);
        // The expectation is built from the plain number, not from the roster's counter, so it
        // checks the counting as well. A row without a name adds no value and keeps the plan's
        // channel name.
        fleet.expected.push_back(With(plan, values));
    }
    fleet.roster = dir / "roster.csv";
    WriteText(fleet.roster, csv);
    return fleet;
}

// The plan file is the bare image, byte for byte, with nothing before or after it.
std::string PlanFile(const Scratch &dir, const Bytes &plan)
{
    const std::string path = dir / "plan.nvk";
    WriteText(path, std::string(plan.begin(), plan.end()));
    return path;
}

TEST(RosterFleet, EightRadiosGetThePlanPlusTheirRowAndALogLineEach)
{
    Scratch dir;
    const Bytes plan = DemoImage(RadioModel::Norvik);
    Fleet fleet = StartFleet(dir, plan);
    auto cli = Spawn({NORVIK_CLI_EXE, "-q", "write", "--roster", fleet.roster, "--log",
                      dir / "log.csv", PlanFile(dir, plan)});
    const std::string out = ReadAll(cli->out);
    // Read before the exit status is checked, so that a wrong status can be reported together with
    // what the command said.
    const std::string err = ReadAll(cli->err);
    ASSERT_EQ(cli->wait(), 0) << err;
    std::string lines;
    for (int i = 0; i < 8; ++i)
        lines += fleet.ports[i] + " (id " + std::to_string(2001 + i) + "): ok\n";
    // Compared as a whole: the lines must come in roster order, and nothing else may be on
    // standard output.
    EXPECT_EQ(out, lines);

    for (int i = 0; i < 8; ++i) {
        const Bytes memory = Saved(fleet.sims[i].saved);
        // Stops the test on a short or missing save, since the comparison below indexes both
        // images without checking their length.
        ASSERT_EQ(memory.size(), kImageSize) << i;
        // Byte by byte: the plan, with only this row's values changed.
        EXPECT_TRUE(SameWrittenBytes(memory, fleet.expected[i])) << i;
        // Guards against a comparison that passes on anything: the row's ID must show up as a
        // difference from the bare plan within the compared ranges.
        EXPECT_FALSE(SameWrittenBytes(memory, plan)) << i;
    }

    const std::vector<LogEntry> log = LogOf(dir / "log.csv");
    ASSERT_EQ(log.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const LogEntry &entry = log[std::size_t(i)];
        EXPECT_EQ(entry.program, "norvik-cli");
        EXPECT_EQ(entry.port, fleet.ports[i]);
        EXPECT_EQ(entry.model, "norvik");
        EXPECT_EQ(entry.firmware, "55"); // what norvik-sim reports by default
        // The hash covers the image with the row's values in it, not the plan file that all rows
        // share.
        EXPECT_EQ(entry.imageHash, LogImageHash(fleet.expected[i]));
        EXPECT_EQ(entry.outcome, "ok");
        // This run has no --verify, so the column stays empty; the next test passes the option and
        // finds "ok" there.
        EXPECT_EQ(entry.verify, "");
        // Only the cells a row fills in are logged, the ID first, and the ID appears as counted:
        // the first row logs "2001", not "2001+".
        std::vector<std::pair<std::string, std::string>> values{{"id", std::to_string(2001 + i)}};
        if (i == 2)
            values.emplace_back("ch2.name", "DESK-3");
        if (i == 6)
            values.emplace_back("ch2.name", "CAR 7");
        EXPECT_EQ(entry.unitValues, values) << i;
    }
    // Hashes tell the radios apart: every radio got an image of its own.
    EXPECT_NE(log[0].imageHash, log[1].imageHash);
}

// Three runs build on one log: the first leaves eight entries with one failure, the second reads
// it and appends one, and the third reads it and finds no work.
TEST(RosterFleet, AFaultyRadioFailsAloneAndOnlyFailedRepeatsOnlyIt)
{
    Scratch dir;
    const Bytes plan = DemoImage(RadioModel::Norvik);
    Fleet fleet = StartFleet(dir, plan, 5);
    const std::string planFile = PlanFile(dir, plan);
    const std::string log = dir / "log.csv";
    auto cli = Spawn({NORVIK_CLI_EXE, "-q", "write", "--roster", fleet.roster, "--verify", "--log",
                      log, planFile});
    const std::string out = ReadAll(cli->out);
    const std::string err = ReadAll(cli->err);
    // Status 3 is a run in which a radio failed, as opposed to 0 when all went well and 2 for a
    // roster that was refused.
    EXPECT_EQ(cli->wait(), 3) << err;
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> v;
        std::size_t at = 0;
        // A last piece without a newline would be dropped, so the count of eight below also shows
        // that each line was ended.
        for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
            v.push_back(out.substr(at, end - at));
        return v;
    }();
    ASSERT_EQ(lines.size(), 8u) << out;
    for (int i = 0; i < 8; ++i) {
        const std::string label = fleet.ports[i] + " (id " + std::to_string(2001 + i) + "): ";
        // Only the start of the line is compared, because a failure goes on with its reason.
        EXPECT_EQ(lines[i].rfind(label + (i == 5 ? "failed: " : "ok"), 0), 0u) << lines[i];
        if (i != 5)
            EXPECT_TRUE(SameWrittenBytes(Saved(fleet.sims[i].saved), fleet.expected[i])) << i;
    }
    EXPECT_NE(err.find("7 of 8 radios programmed; failed: " + fleet.ports[5] + " (id 2006)"),
              std::string::npos)
        << err;
    std::vector<LogEntry> entries = LogOf(log);
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[5].outcome.rfind("failed: ", 0), 0u) << entries[5].outcome;
    EXPECT_EQ(entries[4].verify, "ok");

    // The radio is mended (another one is plugged in behind its by-id name): only it is written.
    fleet.sims[5].child.reset();
    // The new name gives the replacement a save file of its own, so its memory cannot be mistaken
    // for anything the faulty radio left.
    Sim mended = StartSim(dir, "mended");
    // create_symlink fails on a name that exists, so the old link has to go first. The roster and
    // the log stay valid because both name the link.
    fs::remove(fleet.ports[5]);
    fs::create_symlink(mended.port, fleet.ports[5]);
    std::vector<fs::file_time_type> before;
    // The sixth slot gets a placeholder to keep the indices in step; it is never compared.
    for (int i = 0; i < 8; ++i)
        before.push_back(i == 5 ? fs::file_time_type{} : fs::last_write_time(fleet.sims[i].saved));
    // The same log is both the list of failures to repeat and the file that receives the new
    // entry.
    auto again = Spawn({NORVIK_CLI_EXE, "-q", "write", "--roster", fleet.roster, "--only-failed",
                        log, "--log", log, planFile});
    const std::string againOut = ReadAll(again->out);
    const std::string againErr = ReadAll(again->err);
    EXPECT_EQ(again->wait(), 0) << againErr;
    // The ID is still 2006 although only one row is written: the counter runs over the whole
    // roster, not over the selected rows.
    EXPECT_EQ(againOut, fleet.ports[5] + " (id 2006): ok\n");
    EXPECT_TRUE(SameWrittenBytes(Saved(mended.saved), fleet.expected[5]));
    for (int i = 0; i < 8; ++i) {
        // The times are compared because a second write of the same values would leave the
        // contents equal and go unnoticed.
        if (i != 5)
            EXPECT_EQ(fs::last_write_time(fleet.sims[i].saved), before[i]) << i << " written again";
    }
    entries = LogOf(log);
    // Eight entries from the first run plus one appended, so the repeat is at index 8 and the old
    // failure is still at index 5.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[8].port, fleet.ports[5]);
    EXPECT_EQ(entries[8].outcome, "ok");
    // Nothing failed any more: a third run has nothing to do and touches no radio.
    auto third =
        Spawn({NORVIK_CLI_EXE, "write", "--roster", fleet.roster, "--only-failed", log, planFile});
    // The log still holds the old failure for this port, so the later "ok" entry has to be the one
    // that counts.
    EXPECT_EQ(ReadAll(third->out), "");
    EXPECT_NE(ReadAll(third->err).find("nothing to do"), std::string::npos);
    EXPECT_EQ(third->wait(), 0);
}

struct BadFleetRoster
{
    const char *name;
    // A function rather than a text, since the terminal's path is known only at run time. The
    // lambdas capture nothing, which lets them convert to a plain function pointer.
    std::string (*csv)(const std::string &port); // the roster for a radio on port
    const char *message;                         // stderr holds it
};

class BadFleetRosters : public ::testing::TestWithParam<BadFleetRoster>
{
};

TEST_P(BadFleetRosters, OpenNoPort)
{
    Scratch dir;
    const Bytes plan = DemoImage(RadioModel::Norvik);
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
    const std::string roster = dir / "roster.csv";
    // Most cases put a good row for this live radio ahead of the faulty one, so a command that
    // wrote while it was still checking would be caught.
    WriteText(roster, GetParam().csv(rig.devicePath()));
    auto cli = Spawn({NORVIK_CLI_EXE, "write", "--roster", roster, "--log", dir / "log.csv",
                      PlanFile(dir, plan)});
    const std::string out = ReadAll(cli->out);
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 2) << err;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("norvik-cli: " + roster + GetParam().message), std::string::npos) << err;
    EXPECT_NE(err.find("no radio was programmed"), std::string::npos) << err;
    rig.settle();
    EXPECT_TRUE(rig.radio->received().empty()) << "a byte went to the radio";
    EXPECT_TRUE(LogOf(dir / "log.csv").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFleetRosters,
    ::testing::Values(
        BadFleetRoster{"UnknownKey",
                       [](const std::string &p) { return "port,id,colour\n" + p + ",1,red\n"; },
                       ":1:3: colour is not a value of this radio"},
        BadFleetRoster{"RefusedValue",
                       [](const std::string &p) {
                           return "port,id,squelch_level\n" + p + ",1,05\nCOM7,2,eleven\n";
                       },
                       ":3:3: squelch_level: Squelch Level: \"eleven\" is not one of its choices"},
        BadFleetRoster{"DuplicateIds",
                       [](const std::string &p) { return "port,id\n" + p + ",42\nCOM7,42\n"; },
                       ":3:2: id: 42 is also the ID of line 2"},
        BadFleetRoster{"EmptyPort",
                       [](const std::string &p) { return "port,id\n" + p + ",1\n,2\n"; },
                       ":3:1: port: no port given"},
        BadFleetRoster{"SamePortTwice",
                       [](const std::string &p) { return "port,id\n" + p + ",1\n" + p + ",2\n"; },
                       ":3:1: port: "},
        BadFleetRoster{"CounterPastTheFieldsLength",
                       [](const std::string &p) { return "id,port\n99999999+," + p + "\n,COM7\n"; },
                       ":3:1: id: ID: \"100000000\" is not an ID: at most 8 digits and letters. "
                       "(counted on from 99999999+ on line 2)"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace norvik::test

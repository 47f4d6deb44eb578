// SPDX-License-Identifier: GPL-3.0-or-later
// Writing radios safely, against virtual radios on real pseudo-terminals: the read-back after a
// write, the backup read before it, a fleet written at once with one faulty radio, and the same
// through norvik-cli write with several norvik-sim programs running side by side.
#include "ChildProcess.h"
#include "RadioTestSupport.h"
#include "ShortTransfers.h"

#include "safety/Backups.h"
#include "safety/Programming.h"
#include "sim/DemoPlan.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace norvik::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every program these tests start keeps its backups in a scratch data folder, never the user's.
class ScratchDataHome : public ::testing::Environment
{
public:
    // googletest calls this before the first test runs, so the variable is already set when a test
    // spawns a program, and the child inherits it. The last argument of setenv, 1, replaces a
    // value the user has set.
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/norvik-data-XXXXXX";
        m_path = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    // Runs after the last test, so the backups of the whole run stay on disk until then.
    void TearDown() override { fs::remove_all(m_path); }

private:
    fs::path m_path;
};
// Registered while the globals are initialised, before main can start the tests. googletest takes
// ownership of the object and deletes it, so nothing here may.
const auto *const kScratchDataHome = ::testing::AddGlobalTestEnvironment(new ScratchDataHome);

// A folder for one test, removed with its contents when the object goes out of scope. The tests
// declare it before the child programs that use its files, so that those objects are destroyed
// first.
class Scratch
{
public:
    Scratch()
    {
        char pattern[] = "/tmp/norvik-safe-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(m_path); }
    fs::path operator/(const std::string &name) const { return m_path / name; }

private:
    fs::path m_path;
};

// Reads a whole file. One that cannot be opened gives empty Bytes and no error, so a check of the
// size tells a missing file from a wrong one.
Bytes ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The demonstration plan with channel 17 a copy of channel 1, so that it is in use.
Bytes PlanWithChannel17(RadioModel model)
{
    Bytes image = DemoImage(model);
    // Channels count from 1 and records from 0, so channel 17 is record 16. With 16-byte records
    // it starts at 16 * 16 = 256 = 0x100, the address the faults and messages below refer to.
    std::copy_n(image.begin(), kRecordSize, image.begin() + 16 * kRecordSize);
    return image;
}

// Compares two memories in the ranges that a write with profile p covers and ignores the bytes
// outside them, where radio and image may differ. Both must reach to the end of the last range,
// since the indexes are not checked here.
bool SameWrittenBytes(const ModelProfile &p, const Bytes &a, const Bytes &b)
{
    for (const ByteRange &r : WrittenRanges(p))
        for (std::size_t i = r.first; i < r.first + r.length; ++i)
            if (a[i] != b[i])
                return false;
    return true;
}

TEST(SafeProgramming, VerifyPassesOnAGoodRadio)
{
    for (RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        RadioRig rig(LinkKind::Pty, Config(model));
        ScriptedHost host;
        const ModelProfile profile = ShortProfile(model, 40);
        TransferEngine engine(profile, host, rig.opener());
        const Bytes image = PlanWithChannel17(model);
        ProgramPlan plan;
        plan.verify = true;
        std::vector<ProgramStage> stages;
        const ProgramResult r = ProgramRadio(engine, rig.devicePath(), image, plan, Lang::English,
                                             [&](ProgramStage s) { stages.push_back(s); });
        EXPECT_TRUE(r.ok()) << r.message;
        // Stops here if there is no verify result, since the next line reads through the optional.
        ASSERT_TRUE(r.verify);
        EXPECT_TRUE(r.verify->passed());
        // No Backup stage appears because plan.keepBackup was left empty; with verify set, the run
        // goes from Write to Verify and ends in Ok.
        EXPECT_EQ(stages,
                  (std::vector{ProgramStage::Write, ProgramStage::Verify, ProgramStage::Ok}));
        EXPECT_TRUE(host.messages.empty());
    }
}

// One byte that the virtual radio stores wrongly, and what the read-back must then say about it.
struct BadStoreCase
{
    const char *name;
    RadioModel model;
    // Offset in the radio's memory, not a channel number: 0x101 is 0x100 + 1, the second byte of
    // channel 17's record.
    std::size_t address;
    Lang lang;
    // Looked up one by one in the message. The frequency texts stop at the arrow, because the
    // value after it depends on how the virtual radio spoils the byte.
    std::vector<std::string> expected; // parts of the failure message
};

// googletest finds this overload through the type of its argument and prints the name instead of a
// dump of the bytes.
void PrintTo(const BadStoreCase &c, std::ostream *os)
{
    *os << c.name;
}

class VerifyNamesWhatTheRadioGotWrong : public testing::TestWithParam<BadStoreCase>
{
};

// The write itself goes through; the fault comes to light when the memory is read back and
// compared, hence failedAt is Verify and not Write.
TEST_P(VerifyNamesWhatTheRadioGotWrong, OverAPty)
{
    const BadStoreCase &c = GetParam();
    VirtualRadioConfig config = Config(c.model);
    // The fault has to be in the configuration before the rig is built from it.
    config.faults.badStore.insert(c.address);
    RadioRig rig(LinkKind::Pty, config);
    ScriptedHost host(c.lang);
    const ModelProfile profile = ShortProfile(c.model, 40);
    TransferEngine engine(profile, host, rig.opener());
    ProgramPlan plan;
    plan.verify = true;
    const ProgramResult r =
        ProgramRadio(engine, rig.devicePath(), PlanWithChannel17(c.model), plan, c.lang);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failedAt, ProgramStage::Verify);
    ASSERT_TRUE(r.verify);
    // Exactly the one address: the neighbouring bytes of the same record must not be reported with
    // it.
    EXPECT_EQ(r.verify->addresses, std::vector<std::size_t>{c.address});
    for (const std::string &part : c.expected)
        EXPECT_NE(r.message.find(part), std::string::npos) << part << "\n" << r.message;
}

// 0x101 and 0x105 fall in the record that starts at 0x100, one byte into it for Rx and five for
// Tx, so the message names the channel and the field. 0xFF1 belongs to no channel and is reported
// as an option. The case names become part of the test names, so they must be plain letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Faults, VerifyNamesWhatTheRadioGotWrong,
                         testing::Values(BadStoreCase{"NorvikRxFrequency",
                                                      RadioModel::Norvik,
                                                      0x101,
                                                      Lang::English,
                                                      {"verify failed", "channel 17 (0x0101)",
                                                       "channel 17: Rx Frequency 446.00625 -> "}},
                                         BadStoreCase{"NavTxFrequency",
                                                      RadioModel::Nav,
                                                      0x105,
                                                      Lang::English,
                                                      {"channel 17 (0x0105)",
                                                       "channel 17: Tx Frequency 446.00625 -> "}},
                                         BadStoreCase{"NorvikBandLimitChinese",
                                                      RadioModel::Norvik,
                                                      0xFF1,
                                                      Lang::Chinese,
                                                      {"校验失败", "选项（0x0FF1）"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two runs with keepBackup set. In the first the old memory is kept and then overwritten; in the
// second the backup read breaks off, and the write must not start.
TEST(SafeProgramming, BackupHoldsThePreviousMemoryAndAFailedOneLeavesTheRadioUnwritten)
{
    Scratch dir;
    const ModelProfile profile = ShortProfile(RadioModel::Norvik, 24);
    {
        VirtualRadioConfig config = Config(RadioModel::Norvik);
        // A memory unlike the image to be written, so that a backup taken after the write would
        // not match it.
        config.memory = PatternImage(kImageSize, 0x33);
        const Bytes previous = config.memory;
        RadioRig rig(LinkKind::Pty, config);
        ScriptedHost host;
        TransferEngine engine(profile, host, rig.opener());
        std::string kept;
        ProgramPlan plan;
        // An empty optional tells ProgramRadio that the backup was kept; a text is the reason why
        // it was not.
        plan.keepBackup = [&](std::span<const std::uint8_t> memory) -> std::optional<std::string> {
            const KeptBackup backup = WriteBackup((dir / "backups").string(), RadioModel::Norvik,
                                                  rig.devicePath(), memory);
            kept = backup.path;
            return backup.error ? std::optional<std::string>("not kept") : std::nullopt;
        };
        const Bytes image = DemoImage(RadioModel::Norvik);
        const ProgramResult r = ProgramRadio(engine, rig.devicePath(), image, plan, Lang::English);
        ASSERT_TRUE(r.ok()) << r.message;
        // The backup is the radio's memory before the write; the radio now holds the image.
        const Bytes backup = ReadBytes(kept);
        // The file has the full image size although the short profile transfers less. The size is
        // asserted first because the comparison below indexes into it.
        ASSERT_EQ(backup.size(), kImageSize);
        EXPECT_TRUE(SameWrittenBytes(profile, backup, previous));
        EXPECT_TRUE(SameWrittenBytes(profile, rig.radio->memory(), image));
        EXPECT_EQ(fs::path(kept).parent_path(), dir / "backups");
        // rfind with position 0 looks at the start alone, so a result of 0 means that the name
        // begins with the prefix.
        EXPECT_EQ(fs::path(kept).filename().string().rfind("norvik-", 0), 0u);
    }
    {
        SimFaults faults;
        // The fault strikes during the backup read, which comes before the first block is written.
        faults.shortReply[3] = 5;
        VirtualRadioConfig config = Config(RadioModel::Norvik, faults);
        // The configuration's memory is left at its default, which is this demonstration plan.
        const Bytes previous = DemoImage(RadioModel::Norvik);
        RadioRig rig(LinkKind::Pty, config);
        ScriptedHost host;
        TransferEngine engine(profile, host, rig.opener());
        // Stays false if keepBackup is not called: a memory that was read in part must not be
        // handed over as a backup.
        bool handed = false;
        ProgramPlan plan;
        plan.keepBackup = [&](std::span<const std::uint8_t>) -> std::optional<std::string> {
            handed = true;
            return std::nullopt;
        };
        const ProgramResult r = ProgramRadio(engine, rig.devicePath(),
                                             PatternImage(kImageSize, 0x44), plan, Lang::English);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failedAt, ProgramStage::Backup);
        EXPECT_FALSE(handed);
        EXPECT_NE(r.message.find("backup read failed, the radio was not written"),
                  std::string::npos)
            << r.message;
        // Compares the whole memory and not just the written ranges, so a single stray byte would
        // show.
        EXPECT_EQ(rig.radio->memory(), previous);
    }
}

// Cancel says what the radio holds: unchanged when no block reached it, else partly written.
TEST(SafeProgramming, CancelledWriteSaysWhetherTheRadioWasTouched)
{
    struct Case
    {
        std::optional<std::string> cancelAtStatus; // none: at the first look, before the handshake
        // The expected flag, and also whether the radio's memory must differ afterwards.
        bool partWritten;
        const char *said;
    };
    const Case cases[] = {
        {std::nullopt, false, "cancelled before writing: the radio is unchanged"},
        {"5", true, "cancelled: the radio's memory may be partly written"},
    };
    for (const Case &c : cases) {
        const Bytes previous = DemoImage(RadioModel::Norvik);
        RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
        ScriptedHost host;
        if (c.cancelAtStatus)
            host.cancelAtStatus = c.cancelAtStatus;
        else
            host.cancelAfterPolls = 0;
        // The host's cancel switch is set before the engine runs, since the run is over when
        // ProgramRadio returns.
        TransferEngine engine(ShortProfile(RadioModel::Norvik, 40), host, rig.opener());
        // The empty plan asks for neither backup nor verify, so the cancel falls into the write
        // itself.
        const ProgramResult r = ProgramRadio(engine, rig.devicePath(),
                                             PatternImage(kImageSize, 0x44), {}, Lang::English);
        EXPECT_EQ(r.outcome, TransferOutcome::Cancelled) << c.partWritten;
        EXPECT_EQ(r.partWritten, c.partWritten) << c.partWritten;
        EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
        // The pattern differs from the demonstration plan, so the memory is equal to the previous
        // one exactly when no block arrived.
        EXPECT_EQ(rig.radio->memory() == previous, !c.partWritten) << c.partWritten;
    }
}

// The ports share one image but have separate results: the fault at index 2 must neither stop the
// other three nor show up in their results.
TEST(SafeProgramming, FleetOfFourWithOneFaultyProgramsThreeAndReportsOne)
{
    const ModelProfile profile = ShortProfile(RadioModel::Nav, 40);
    std::vector<std::unique_ptr<RadioRig>> rigs;
    std::vector<std::string> ports;
    for (int i = 0; i < 4; ++i) {
        VirtualRadioConfig config = Config(RadioModel::Nav);
        if (i == 2)
            config.faults.badStore.insert(0x100);
        // Held by pointer, so that a rig stays where it is when the vector grows.
        rigs.push_back(std::make_unique<RadioRig>(LinkKind::Pty, config));
        ports.push_back(rigs.back()->devicePath());
    }
    FleetRequest request;
    request.profile = profile;
    request.ports = ports;
    request.openerFor = [](const std::string &) { return PortOpener(OpenDevicePort); };
    // The leading true switches verify on; without the read-back the radio with the bad byte would
    // pass as written. The other two members stay empty, so no backup is made.
    request.planFor = [](const std::string &) { return ProgramPlan{true, {}, {}}; };
    int ticks = 0;
    std::vector<PortProgress> last;
    const Bytes image = PlanWithChannel17(RadioModel::Nav);
    const std::vector<ProgramResult> results =
        ProgramFleet(request, image, [&](const std::vector<PortProgress> &p) {
            ++ticks;
            // Each call overwrites the snapshot, so after the run it holds the final stage of the
            // ports.
            last = p;
        });
    ASSERT_EQ(results.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i].ok(), i != 2) << i << ": " << results[i].message;
        EXPECT_EQ(last[i].port, ports[i]);
        EXPECT_EQ(last[i].stage, i == 2 ? ProgramStage::Failed : ProgramStage::Ok);
        rigs[i]->settle();
        // The faulty radio must really hold a wrong byte; otherwise its failure would prove
        // nothing about the read-back.
        EXPECT_EQ(SameWrittenBytes(profile, rigs[i]->radio->memory(), image), i != 2);
    }
    EXPECT_NE(results[2].message.find("channel 17 (0x0100)"), std::string::npos)
        << results[2].message;
    // Progress has to arrive along the way, not in a single call at the end.
    EXPECT_GE(ticks, 2);
}

TEST(SimFaults, BadStoreTakesAnAddress)
{
    SimFaults f;
    std::string error;
    EXPECT_TRUE(ParseFault("bad-store=0x105", f, error)) << error;
    // Without 0x the number is decimal, so this is 17 and not 0x17. Both faults stay in the set,
    // as a second address adds to the first.
    EXPECT_TRUE(ParseFault("bad-store=17", f, error)) << error;
    EXPECT_EQ(f.badStore, (std::set<std::size_t>{0x105, 17}));
    // In order: no value at all, an empty value, a prefix without digits, a negative number, 65536
    // as the first address past 16 bits, and letters after a decimal number.
    for (const char *text : {"bad-store", "bad-store=", "bad-store=0x", "bad-store=-1",
                             "bad-store=0x10000", "bad-store=12abc"}) {
        // Emptied so that the message of the previous text cannot satisfy the check for this one.
        error.clear();
        EXPECT_FALSE(ParseFault(text, f, error)) << text;
        EXPECT_NE(error.find("bad-store=ADDR"), std::string::npos) << text;
    }
}

// ---- norvik-cli write with several norvik-sim programs running at once ----

TEST(CliFleet, WriteFourSimsWithBackupAndVerifyReportsTheFaultyOne)
{
    Scratch dir;
    const Bytes plan = PlanWithChannel17(RadioModel::Norvik);
    {
        // The inner block closes the stream, so the file is complete on disk before the program
        // opens it.
        std::ofstream out(dir / "plan.nvk", std::ios::binary);
        out.write(reinterpret_cast<const char *>(plan.data()), std::streamsize(plan.size()));
    }
    std::vector<std::unique_ptr<Child>> sims;
    std::vector<std::string> ports;
    std::vector<std::string> args{NORVIK_CLI_EXE, "-q",       "write",
                                  "--verify",     "--backup", (dir / "backups").string()};
    for (int i = 0; i < 4; ++i) {
        // The simulators are separate processes, so their memory can be seen only through the file
        // that --save names.
        std::vector<std::string> simArgs{NORVIK_SIM_EXE, "--save",
                                         (dir / ("saved" + std::to_string(i))).string()};
        if (i == 1)
            simArgs.insert(simArgs.end(), {"--fault", "bad-store=0x0101"});
        sims.push_back(Spawn(simArgs));
        // The first line a simulator prints is the path of its terminal. Reading it also waits
        // until the simulator is up, before norvik-cli is given the port.
        ports.push_back(ReadLine(sims.back()->out));
        ASSERT_EQ(ports.back().rfind("/dev/pts/", 0), 0u) << ports.back();
        args.insert(args.end(), {"--port", ports.back()});
    }
    args.push_back((dir / "plan.nvk").string());
    auto cli = Spawn(args);
    // The pipes are read to their end before wait(), since a child blocked on a full pipe would
    // not exit.
    const std::string out = ReadAll(cli->out);
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 3) << err;

    // The lines must come in the order of the --port options, whichever radio finishes first.
    std::string expected;
    for (int i = 0; i < 4; ++i)
        expected += ports[i] + (i == 1 ? ": failed: verify failed" : ": ok") + "\n";
    // The faulty radio's line goes on to name the channel and address.
    const auto failed = out.find(ports[1] + ": failed: ");
    ASSERT_NE(failed, std::string::npos) << out;
    const auto end = out.find('\n', failed);
    const std::string failedLine = out.substr(failed, end - failed);
    EXPECT_NE(failedLine.find("channel 17 (0x0101)"), std::string::npos) << failedLine;
    EXPECT_NE(failedLine.find("channel 17: Rx Frequency 446.00625 -> "), std::string::npos);
    std::string shortened = out;
    // Cuts the detail so that the whole output can be compared. With port /dev/pts/5 the part that
    // stays is 10 + 23 = 33 characters; the erase starts there and stops before the newline, which
    // is kept.
    shortened.erase(failed + (ports[1] + ": failed: verify failed").size(),
                    end - failed - (ports[1] + ": failed: verify failed").size());
    EXPECT_EQ(shortened, expected);
    EXPECT_NE(err.find("3 of 4 radios programmed; failed: " + ports[1]), std::string::npos) << err;

    // Each radio's previous memory (the demonstration plan) is kept under the contract's name.
    int backups = 0;
    const Bytes demo = DemoImage(RadioModel::Norvik);
    for (const auto &entry : fs::directory_iterator(dir / "backups")) {
        const std::string name = entry.path().filename().string();
        ++backups;
        EXPECT_EQ(name.rfind("norvik-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".nvk");
        // The port is part of the file name, with /dev/pts/7 showing up as -pts-, which tells the
        // backups of one run apart.
        EXPECT_NE(name.find("-pts-"), std::string::npos) << name;
        // The full profile is used here because these programs run without the short transfers.
        EXPECT_TRUE(SameWrittenBytes(NorvikProfile(), ReadBytes(entry.path()), demo)) << name;
    }
    // Four files for four radios: none has replaced another, and the faulty radio has its backup
    // too.
    EXPECT_EQ(backups, 4);
    // Every radio was written completely; the faulty one stored a wrong byte.
    for (int i = 0; i < 4; ++i) {
        const fs::path saved = dir / ("saved" + std::to_string(i));
        // The simulator's file can appear a little after norvik-cli has ended. Waits up to 200 *
        // 10 ms = 2 s; if it is still missing, the size check below fails on empty Bytes.
        for (int n = 0; n < 200 && !fs::exists(saved); ++n)
            std::this_thread::sleep_for(10ms);
        const Bytes memory = ReadBytes(saved);
        ASSERT_EQ(memory.size(), kImageSize);
        EXPECT_EQ(SameWrittenBytes(NorvikProfile(), memory, plan), i != 1) << i;
    }
}

TEST(CliFleet, CloneCopiesOneRadioIntoTheOthers)
{
    VirtualRadioConfig source = Config(RadioModel::Nav);
    source.memory = DemoImage(RadioModel::Nav);
    // Makes the source differ from the demonstration plan the targets start with; with equal
    // memories a clone that wrote nothing would pass.
    std::fill_n(source.memory.begin(), 0x100, std::uint8_t(0x25)); // channels 1-16 changed
    RadioRig from(LinkKind::Pty, source);
    RadioRig to1(LinkKind::Pty, Config(RadioModel::Nav));
    RadioRig to2(LinkKind::Pty, Config(RadioModel::Nav));
    // The short transfers: the copy is the subject, not the length of the memory.
    auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "-q", "clone", "--from", from.devicePath(),
                      "--to", to1.devicePath(), "--to", to2.devicePath()},
                     {.environment = {kShortTransfers}});
    const std::string out = ReadAll(cli->out);
    // The streamed part is evaluated only if the check fails, so the error output is not read on
    // success.
    EXPECT_EQ(cli->wait(), 0) << ReadAll(cli->err);
    EXPECT_EQ(out, to1.devicePath() + ": ok\n" + to2.devicePath() + ": ok\n");
    for (RadioRig *rig : {&to1, &to2}) {
        rig->settle();
        // The profile must match the shortened transfers the child was started with, since the
        // rest of the memory is not copied.
        EXPECT_TRUE(SameWrittenBytes(ShortTransferProfile(RadioModel::Nav), rig->radio->memory(),
                                     source.memory));
        EXPECT_NE(rig->radio->memory(), DemoImage(RadioModel::Nav)) << "nothing written";
    }
    // The source radio is one of the two ports only once.
    auto twice =
        Spawn({NORVIK_CLI_EXE, "clone", "--from", from.devicePath(), "--to", from.devicePath()});
    // A port named as both source and target is refused as a usage error, with status 1 and not
    // the 3 of a failed radio.
    EXPECT_EQ(twice->wait(), 1);
    EXPECT_NE(ReadAll(twice->err).find("is given twice"), std::string::npos);
}

TEST(CliFleet, CtrlCStopsEveryRadioWithExitFour)
{
    Scratch dir;
    const Bytes plan = DemoImage(RadioModel::Norvik);
    {
        std::ofstream out(dir / "plan.nvk", std::ios::binary);
        out.write(reinterpret_cast<const char *>(plan.data()), std::streamsize(plan.size()));
    }
    RadioRig first(LinkKind::Pty, Config(RadioModel::Norvik));
    RadioRig second(LinkKind::Pty, Config(RadioModel::Norvik));
    // Runs without the short transfers, so that the write is still going on when the signal
    // arrives.
    auto cli = Spawn({NORVIK_CLI_EXE, "write", "--port", first.devicePath(), "--port",
                      second.devicePath(), (dir / "plan.nvk").string()});
    // Waits up to 1000 * 5 ms = 5 s until both radios have received 100 bytes. By then blocks have
    // reached them, which the expected text about a partly written memory depends on.
    for (int i = 0; i < 1000 &&
                    (first.radio->received().size() < 100 || second.radio->received().size() < 100);
         ++i)
        std::this_thread::sleep_for(5ms);
    ::kill(cli->pid, SIGINT);
    const std::string out = ReadAll(cli->out);
    EXPECT_EQ(cli->wait(), 4);
    EXPECT_EQ(out, first.devicePath() +
                       ": failed: cancelled: the radio's memory may be partly "
                       "written; write it again\n" +
                       second.devicePath() +
                       ": failed: cancelled: the radio's memory may be partly written; write it "
                       "again\n");
    // Opening the ports once more shows that the cancelled program has released them.
    EXPECT_TRUE(OpenPosixSerialPort(first.devicePath()).port) << "port left open";
    EXPECT_TRUE(OpenPosixSerialPort(second.devicePath()).port) << "port left open";
}

} // namespace
} // namespace norvik::test

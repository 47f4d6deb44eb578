// SPDX-License-Identifier: GPL-3.0-or-later
// The programs around the engine: norvik-sim's fault options and its pseudo-terminal, and
// norvik-cli read and write with their exit statuses, Ctrl+C included.
#include "ChildProcess.h"
#include "RadioTestSupport.h"

#include "image/NavImage.h"
#include "image/RadioImage.h"
#include "sim/DemoPlan.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace norvik::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A path that cannot be opened gives an empty result, not an error, so callers compare the size
// before they compare any bytes.
Bytes ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is closed when the function returns, so a program started afterwards finds all the
// bytes on disk.
void WriteFile(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Owns a fresh folder for one test. Tests declare it first, so it is destroyed last, after the
// child processes and rigs whose files and paths it holds.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/norvik-radio-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(m_path); }
    fs::path operator/(const char *name) const { return m_path / name; }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(SimFaults, ParseEveryFaultOfTheCommandLine)
{
    // One SimFaults takes in all ten texts, so the checks below also show that parsing one fault
    // leaves the earlier ones in place.
    SimFaults f;
    std::string error;
    for (const char *faultText :
         {"silent", "no-ident=2", "no-final-ack=1", "wrong-model", "short-reply=5:10", "no-ack=7",
          "bad-ack=8", "hangup=9", "noise", "slow"})
        EXPECT_TRUE(ParseFault(faultText, f, error)) << faultText << ": " << error;
    // A fault without a count is stored as -1 here, while "no-ident=2" below stores its number as
    // it is.
    EXPECT_EQ(f.silent, -1);
    EXPECT_EQ(f.noIdent, 2);
    EXPECT_EQ(f.noFinalAck, 1);
    EXPECT_TRUE(f.wrongModel);
    EXPECT_EQ(f.shortReply.at(5), 10);
    EXPECT_TRUE(f.noAck.count(7));
    EXPECT_TRUE(f.badAck.count(8));
    EXPECT_EQ(f.hangup, 9);
    EXPECT_TRUE(f.noise);
    EXPECT_TRUE(f.slow);
    // These cover an unknown name, a missing or malformed number, a count of zero or less, and a
    // value given to a fault that takes none. For short-reply the length must stay below the full
    // 12-byte block reply: 5:10 passed above, 5:12 is refused.
    for (const char *faultText : {"loud", "short-reply=5", "short-reply=5:12", "no-ack", "no-ack=x",
                                  "hangup=-1", "silent=0", "wrong-model=3"}) {
        // Emptied on each pass so that a message left by the previous text cannot satisfy the
        // check that this one was explained.
        error.clear();
        EXPECT_FALSE(ParseFault(faultText, f, error)) << faultText;
        EXPECT_FALSE(error.empty()) << faultText;
    }
}

TEST(NorvikSim, WriteThroughItsPtyIsSavedAndReadBack)
{
    TempDir dir;
    const fs::path saved = dir / "saved.bin";
    auto sim = Spawn({NORVIK_SIM_EXE, "--model", "nav", "--save", saved.string()});
    // The simulator prints the path of its line first. Reading it here both gives the port to open
    // and shows that the simulator is up.
    const std::string path = ReadLine(sim->out);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;

    ScriptedHost host;
    TransferEngine engine(NavProfile(), host, OpenDevicePort);
    Bytes image = PatternImage(kNavImageSize, 0x19);
    image[NavProfile().imageVersionAddress] = kNavSimVersion;
    const TransferResult r = engine.write(path, image);
    ASSERT_TRUE(r.completed()) << r.text;
    // The simulator saves in its own process, so the file may not exist yet when write() returns.
    // The loop gives it up to 200 × 10 ms, about 2 s; if it never appears, ReadFile returns
    // nothing and the size check fails.
    for (int i = 0; i < 200 && !fs::exists(saved); ++i)
        std::this_thread::sleep_for(10ms);
    const Bytes file = ReadFile(saved);
    ASSERT_EQ(file.size(), kNavImageSize);
    // The first 396 blocks of 8 bytes, offsets 0 to 3167, must come from the written image.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 396 * 8, file.begin()));
    // Past offset 3167 the simulator must still hold the demonstration plan it started with, since
    // no --image was given: the write must leave that part alone.
    EXPECT_TRUE(std::equal(file.begin() + 396 * 8, file.end(),
                           DemoImage(RadioModel::Nav).begin() + 396 * 8));
    ::kill(sim->pid, SIGTERM);
    // SIGTERM counts as an orderly end for the simulator: it exits with 0 instead of dying from
    // the signal.
    EXPECT_EQ(sim->wait(), 0);
}

// --save to a file of the longest name the system takes (255 bytes): the temporary file beside
// it is named to fit.
TEST(NorvikSim, SavesUnderTheLongestName)
{
    TempDir dir;
    const fs::path saved = dir.path() / (std::string(251, 's') + ".nvk");
    auto sim = Spawn({NORVIK_SIM_EXE, "--save", saved.string()});
    const std::string path = ReadLine(sim->out);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    ScriptedHost host;
    TransferEngine engine(NorvikProfile(), host, OpenDevicePort);
    const Bytes image = PatternImage(kImageSize, 0x37);
    ASSERT_TRUE(engine.write(path, image).completed());
    for (int i = 0; i < 300 && !fs::exists(saved); ++i)
        std::this_thread::sleep_for(10ms);
    const Bytes file = ReadFile(saved);
    ASSERT_EQ(file.size(), kImageSize);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 397 * 8, file.begin()));
    ::kill(sim->pid, SIGTERM);
    EXPECT_EQ(sim->wait(), 0);
}

TEST(NorvikSim, HangupLaysANewLineAndServesOnIt)
{
    auto sim = Spawn({NORVIK_SIM_EXE, "--fault", "hangup=1", "--firmware-version", "255"});
    const std::string first = ReadLine(sim->out);
    ScriptedHost host;
    // Three blocks, 0 to 2, so that the read reaches block 1, where hangup=1 drops the line in the
    // middle of the transfer.
    TransferEngine engine(ShortProfile(RadioModel::Norvik, 3), host, OpenDevicePort);
    Bytes image(kImageSize, 0);
    EXPECT_EQ(engine.read(first, image).message, MessageId::NotEnoughBytes);
    const std::string second = ReadLine(sim->out);
    ASSERT_EQ(second.rfind("/dev/pts/", 0), 0u) << second;
    // (The kernel may give the new line the number the dropped one had.)
    // The new line serves the next transfer, which drops at the same block again.
    ScriptedHost again;
    // A single block this time: the read needs only block 0 and is over before the fault at block
    // 1 can strike, so it completes on the new line.
    TransferEngine engine2(ShortProfile(RadioModel::Norvik, 1), again, OpenDevicePort);
    EXPECT_TRUE(engine2.read(second, image).completed());
}

TEST(NorvikSim, VersionIsTheProgramsAndTheFirmwareOptionIsNamedSo)
{
    auto version = Spawn({NORVIK_SIM_EXE, "--version"});
    EXPECT_EQ(version->wait(), 0);
    EXPECT_EQ(ReadAll(version->out).rfind("norvik-sim 0.", 0), 0u);
    // The hangup test above starts with 255, so 256 is the first value past the accepted range.
    // Exit 1 stands for a bad option, as with an unknown fault.
    auto badFirmware = Spawn({NORVIK_SIM_EXE, "--firmware-version", "256"});
    EXPECT_EQ(badFirmware->wait(), 1);
}

TEST(NorvikSim, RefusesUnknownFaultsAndShortImages)
{
    TempDir dir;
    WriteFile(dir / "short.bin", Bytes(100, 0));
    auto bad = Spawn({NORVIK_SIM_EXE, "--fault", "thunder"});
    EXPECT_EQ(bad->wait(), 1);
    EXPECT_NE(ReadAll(bad->err).find("unknown fault"), std::string::npos);
    // The file holds only 100 bytes, too few for an image. The option itself is well formed, so
    // the status is 2, for a file that cannot be used, and not 1.
    auto shortImage = Spawn({NORVIK_SIM_EXE, "--image", (dir / "short.bin").string()});
    EXPECT_EQ(shortImage->wait(), 2);
    // Nothing but a plain file is read, and never more than the memory's size; a --save path
    // that cannot be written is found at the start.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The kind of file has to be checked before it is opened or read: /dev/zero never ends, and
    // opening a pipe that has no partner at the other end can block for good, so the simulator
    // would hang instead of exiting.
    const std::pair<std::vector<std::string>, const char *> refused[] = {
        {{"--image", "/dev/zero"}, "it is a device, not a file"},
        {{"--image", (dir / "fifo").string()}, "named pipe"},
        {{"--image", dir.path().string()}, "it is a folder"},
        {{"--save", (dir / "missing/saved.bin").string()}, "No such file or directory"},
        {{"--save", (dir / "fifo").string()}, "named pipe"},
    };
    for (const auto &[args, message] : refused) {
        // The program's path goes in front as its own argument 0; the options follow it.
        std::vector<std::string> argv{NORVIK_SIM_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        auto sim = Spawn(argv);
        EXPECT_EQ(sim->wait(), 2) << args[1];
        EXPECT_NE(ReadAll(sim->err).find(message), std::string::npos) << args[1];
    }
}

// With --port sim the radio runs inside norvik-cli itself, and --sim-image fills its memory, so
// the output file can be compared with bytes chosen here.
TEST(CliTransfer, ReadFromTheBuiltInRadioWritesTheFileWhenComplete)
{
    TempDir dir;
    const fs::path out = dir / "read.bin";
    const fs::path memory = dir / "memory.bin";
    Bytes radioMemory = PatternImage(kNavImageSize, 0x44);
    WriteFile(memory, radioMemory);
    auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "read", "--port", "sim", "--sim-image",
                      memory.string(), "-o", out.string()});
    // The text is collected before the status is checked so that a failure can print it. The
    // progress line asserted below also arrives on stderr.
    const std::string err = ReadAll(cli->err);
    ASSERT_EQ(cli->wait(), 0) << err;
    EXPECT_NE(err.find("progress 100% (394/394)"), std::string::npos) << err;
    const Bytes file = ReadFile(out);
    ASSERT_EQ(file.size(), kNavImageSize);
    // Only the first 396 × 8 = 3168 bytes are compared with the radio's memory; for the rest of
    // the file just the size is checked.
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 396 * 8, radioMemory.begin()));
}

TEST(CliTransfer, WriteToAPtyRadio)
{
    TempDir dir;
    const fs::path file = dir / "plan.bin";
    Bytes image = PatternImage(kImageSize, 0x2C);
    WriteFile(file, image);
    // The virtual radio lives in this process and norvik-cli in another, with a real
    // pseudo-terminal between them, so the radio's memory can be looked at directly afterwards.
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
    auto cli = Spawn({NORVIK_CLI_EXE, "write", "--port", rig.devicePath(), file.string()});
    const std::string err = ReadAll(cli->err);
    ASSERT_EQ(cli->wait(), 0) << err;
    // The program may exit while its last bytes are still in the line. settle() lets the radio
    // take them in and stops the serving before the counter and memory are read.
    rig.settle();
    EXPECT_EQ(rig.radio->completedWrites(), 1);
    const Bytes radio = rig.radio->memory();
    EXPECT_TRUE(std::equal(radio.begin(), radio.begin() + 397 * 8, image.begin()));
    // Bytes 0xFF0 to 0xFF2 lie far beyond the 397 blocks, which end at 397 × 8 = 3176 (0xC68), so
    // this checks a piece that the run of blocks does not cover.
    EXPECT_TRUE(std::equal(radio.begin() + 0xFF0, radio.begin() + 0xFF3, image.begin() + 0xFF0));
}

TEST(CliTransfer, RadioErrorsExitWithThreeAndTheMessage)
{
    TempDir dir;
    const fs::path out = dir / "never.bin";
    {
        // A silent radio: "Synchronization Error" after four attempts.
        SimFaults faults;
        // The same value that the fault text "silent" gives, with no count after which the radio
        // would start to answer.
        faults.silent = -1;
        RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik, faults));
        auto cli = Spawn({NORVIK_CLI_EXE, "--lang", "zh", "read", "--port", rig.devicePath(), "-o",
                          out.string()});
        const std::string err = ReadAll(cli->err);
        EXPECT_EQ(cli->wait(), 3) << err;
        EXPECT_NE(err.find("同步过程出错"), std::string::npos) << err;
        // A failed read must leave no output file behind, not even an empty or partial one.
        EXPECT_FALSE(fs::exists(out));
    }
    {
        auto cli =
            Spawn({NORVIK_CLI_EXE, "read", "--port", "/dev/norvik-missing", "-o", out.string()});
        const std::string err = ReadAll(cli->err);
        EXPECT_EQ(cli->wait(), 3);
        EXPECT_NE(err.find("Could not Open the Port"), std::string::npos) << err;
    }
}

TEST(CliTransfer, RetriesAnswerCommunicationErrors)
{
    TempDir dir;
    WriteFile(dir / "plan.bin", Bytes(kImageSize, 0x01));
    // The radio withholds its final acknowledgement twice. With 2 retries the third attempt
    // succeeds and the exit is 0; with 1 retry both attempts fail and the exit is 3.
    for (const auto &[retries, expected] : {std::pair{"2", 0}, std::pair{"1", 3}}) {
        SimFaults faults;
        faults.noFinalAck = 2;
        // A new rig for each case, because the fault's count is used up as the radio runs.
        RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik, faults));
        auto cli = Spawn({NORVIK_CLI_EXE, "write", "--retries", retries, "--port", rig.devicePath(),
                          (dir / "plan.bin").string()});
        const std::string err = ReadAll(cli->err);
        EXPECT_EQ(cli->wait(), expected) << err;
        // Even the run that succeeds must have shown the error on the way. The comma in this text
        // is the full-width one, and the search is byte for byte.
        EXPECT_NE(err.find("Communication Error，Please check all the connections"),
                  std::string::npos);
    }
}

TEST(CliTransfer, CtrlCCancelsClosesThePortAndWritesNoFile)
{
    TempDir dir;
    const fs::path out = dir / "cancelled.bin";
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
    // The loop below waits for 35 bytes: 10 of handshake and five block exchanges of 5 bytes each.
    // The signal therefore lands in the middle of the blocks, not in the handshake.
    auto cli = Spawn({NORVIK_CLI_EXE, "read", "--port", rig.devicePath(), "-o", out.string()});
    // Interrupt once a few blocks have gone by.
    for (int i = 0; i < 1000 && rig.radio->received().size() < 10 + 5 * 5; ++i)
        std::this_thread::sleep_for(5ms);
    ::kill(cli->pid, SIGINT);
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 4) << err;
    EXPECT_FALSE(fs::exists(out));
    // Tried before settle(), which stops the server behind this path.
    EXPECT_TRUE(OpenPosixSerialPort(rig.devicePath()).port) << "port left open";
    rig.settle();
    const Bytes log = rig.radio->received();
    const ModelProfile &p = NorvikProfile();
    // The log ends with a complete block exchange, or with the header of a block whose reply was
    // being awaited: no closing command after Cancel.
    ASSERT_GE(log.size(), 10u);
    // What follows the 10 handshake bytes: 5 bytes per block, a 4-byte header and then the
    // acknowledgement, which is sent after the reply. A remainder of 4 is thus a header still
    // waiting for its reply.
    const std::size_t blockBytes = log.size() - 10;
    EXPECT_TRUE(blockBytes % 5 == 0 || blockBytes % 5 == 4) << blockBytes;
    // Builds one block more than were completed, then cuts to the log's length. With a log of 39
    // bytes, blockBytes is 29 and 29 / 5 + 1 = 6 blocks, giving 10 + 30 = 40 bytes, cut to 39: the
    // sixth header without its acknowledgement.
    Bytes expected = Concat(
        [&] {
            Bytes h;
            AppendHandshake(h, p);
            return h;
        }(),
        ReadBlocksLog(p, int(blockBytes / 5) + 1, false));
    expected.resize(std::min(expected.size(), log.size()));
    EXPECT_EQ(log, expected);
}

// Ctrl+C while the handshake waits for a radio that does not answer ends the program at once
// with exit 4, for both models: the wait on the line looks at Cancel, not only the pump points.
// SIGTERM and SIGHUP stop it the same way.
struct HandshakeInterruptCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    RadioModel model;
    // Written as on the simulator's command line and turned into SimFaults by ParseFaults.
    std::vector<std::string> faults;
    std::size_t interruptAfterBytes; // the radio has received this much: the host now waits
    // Last and with a default, so that the Ctrl+C cases can leave it out.
    int signal = SIGINT;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; without it a failing case would be shown as raw bytes.
void PrintTo(const HandshakeInterruptCase &c, std::ostream *os)
{
    *os << c.name;
}

class HandshakeInterrupt : public testing::TestWithParam<HandshakeInterruptCase>
{
};

TEST_P(HandshakeInterrupt, EndsWithExitFourBeforeTheAnswersTimeOut)
{
    const HandshakeInterruptCase &c = GetParam();
    TempDir dir;
    const fs::path out = dir / "never.bin";
    VirtualRadioConfig config = Config(c.model);
    // Must happen before the rig is built: the rig takes its own copy of the configuration, and
    // later changes would not reach the radio.
    ASSERT_TRUE(ParseFaults(c.faults, config.faults));
    RadioRig rig(LinkKind::Pty, config);
    auto cli = Spawn({NORVIK_CLI_EXE, "--model", c.model == RadioModel::Nav ? "nav" : "norvik",
                      "read", "--port", rig.devicePath(), "-o", out.string()});
    // Polls every millisecond so that the clock started below lies close to the true start of the
    // host's wait.
    for (int i = 0; i < 2000 && rig.radio->received().size() < c.interruptAfterBytes; ++i)
        std::this_thread::sleep_for(1ms);
    // Tells a host that never got this far from a loop that ended because the bytes arrived.
    ASSERT_GE(rig.radio->received().size(), c.interruptAfterBytes);
    // The host now waits for an answer that never comes: the signal must end that wait, not
    // the answer's time-out (590 ms), which the deadline is counted from.
    const auto waitStarted = std::chrono::steady_clock::now();
    // Puts the signal well inside the wait, leaving about 540 ms of the 590 for the program to
    // end.
    std::this_thread::sleep_for(50ms);
    ::kill(cli->pid, c.signal);
    // Empty when the program is still running at the deadline, which is what the assertion below
    // reports.
    const std::optional<int> status = cli->waitUntil(waitStarted + 590ms);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - waitStarted);
    std::cout << "[ figure   ] " << c.name << ": ended " << elapsed.count()
              << " ms into the wait, signal " << c.signal << " at 50 ms\n";
    ASSERT_TRUE(status) << "still waiting when the answer's time-out ran out";
    EXPECT_EQ(*status, 4) << ReadAll(cli->err);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(OpenPosixSerialPort(rig.devicePath()).port) << "port left open";
}

// 7 bytes are the opening request, whose acknowledgement a silent radio withholds; 9 add the
// two-byte identification command, which no-ident leaves unanswered. Together they stop the host
// in both waits of the handshake.
const HandshakeInterruptCase kHandshakeInterruptCases[] = {
    {"SilentNorvik", RadioModel::Norvik, {"silent"}, 7},
    {"SilentNav", RadioModel::Nav, {"silent"}, 7},
    {"NoIdentificationNorvik", RadioModel::Norvik, {"no-ident"}, 9},
    {"NoIdentificationNav", RadioModel::Nav, {"no-ident"}, 9},
    {"SigtermNorvik", RadioModel::Norvik, {"silent"}, 7, SIGTERM},
    {"SighupNav", RadioModel::Nav, {"silent"}, 7, SIGHUP},
};

INSTANTIATE_TEST_SUITE_P(Cli, HandshakeInterrupt, testing::ValuesIn(kHandshakeInterruptCases),
                         [](const testing::TestParamInfo<HandshakeInterruptCase> &info) {
                             return std::string(info.param.name);
                         });

// The slow fault answers late, but inside every time-out the host applies with room to spare,
// so a busy machine does not turn it into a broken line: for each reply the protocol reads
// (the 1-byte answers, the 8-byte identification, the 12-byte block reply), the last byte comes
// within three quarters of the total time-out, and the gaps are at most half the interval.
TEST(SimFaults, SlowFitsTheTimeoutsWithMargin)
{
    // Left at its defaults, since only the delay and gap figures are needed; the slow flag itself
    // plays no part here.
    const SimFaults slow;
    for (const ModelProfile *p : {&NorvikProfile(), &NavProfile()}) {
        const CommTimeouts &t = p->timeouts;
        EXPECT_LE(2 * slow.slowGapMs, t.readIntervalMs) << p->name;
        for (std::size_t n : {std::size_t(1), kIdentReplySize, kReadReplySize}) {
            // The first byte comes after the delay and each further one after a gap, so n bytes
            // have n - 1 gaps: 11 for the 12-byte block reply.
            const int last = slow.slowDelayMs + int(n - 1) * slow.slowGapMs;
            const int total = t.readTotalConstantMs + t.readTotalMultiplierMs * int(n);
            // Three quarters written as 4 × last ≤ 3 × total, which keeps to whole numbers and
            // loses nothing to rounding.
            EXPECT_LE(4 * last, 3 * total) << p->name << " reply of " << n;
        }
    }
}

enum class ClosedPipeResult {
    RadioWritten, // norvik-sim saved the whole image
    FileRead,     // the output file holds the radio's memory
    ReadKept,     // the read that could not go out is kept in the data folder
};

struct ClosedPipeCase
{
    const char *name;
    std::vector<std::string> args; // after norvik-cli; PORT, PLAN and OUT are replaced
    int status;
    ClosedPipeResult result;
};

void PrintTo(const ClosedPipeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClosedPipe : public testing::TestWithParam<ClosedPipeCase>
{
};

TEST_P(ClosedPipe, NeverCutsTheTransferAndTheStatusIsItsOwn)
{
    const ClosedPipeCase &c = GetParam();
    TempDir dir;
    const Bytes memory = PatternImage(kImageSize, 0x5A);
    WriteFile(dir / "memory.nvk", memory);
    Bytes plan = PatternImage(kImageSize, 0x21);
    WriteFile(dir / "plan.nvk", plan);
    auto sim = Spawn({NORVIK_SIM_EXE, "--image", (dir / "memory.nvk").string(), "--save",
                      (dir / "saved.nvk").string()});
    const std::string port = ReadLine(sim->out);
    ASSERT_EQ(port.rfind("/dev/pts/", 0), 0u) << port;

    std::vector<std::string> args{NORVIK_CLI_EXE};
    for (const std::string &arg : c.args) {
        args.push_back(arg == "PORT"   ? port
                       : arg == "PLAN" ? (dir / "plan.nvk").string()
                       : arg == "OUT"  ? (dir / "read.nvk").string()
                                       : arg);
    }
    // Standard output and error on one pipe, as in "2>&1 | head -1": the first line is read,
    // then the pipe's reading end is closed while the transfer runs. Backups go to the scratch
    // data folder.
    auto cli = Spawn(args, {{"XDG_DATA_HOME=" + (dir / "data").string(), "LC_ALL=C"}, true});
    ASSERT_FALSE(ReadLine(cli->out).empty());
    ::close(cli->out); // head -1 has its line and goes
    cli->out = -1;
    const std::optional<int> status = cli->waitUntil(std::chrono::steady_clock::now() + 60s);
    ASSERT_TRUE(status) << "still running a minute after its output was closed";
    EXPECT_EQ(*status, c.status) << "(-1: ended by a signal)";

    switch (c.result) {
    case ClosedPipeResult::RadioWritten: {
        for (int i = 0; i < 300 && !fs::exists(dir / "saved.nvk"); ++i)
            std::this_thread::sleep_for(10ms);
        const Bytes saved = ReadFile(dir / "saved.nvk");
        ASSERT_EQ(saved.size(), kImageSize);
        EXPECT_TRUE(std::equal(plan.begin(), plan.begin() + 397 * 8, saved.begin()));
        break;
    }
    case ClosedPipeResult::FileRead: {
        const Bytes read = ReadFile(dir / "read.nvk");
        ASSERT_EQ(read.size(), kImageSize);
        EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 397 * 8, read.begin()));
        break;
    }
    case ClosedPipeResult::ReadKept: {
        std::vector<Bytes> kept;
        std::error_code ec;
        for (const auto &entry : fs::recursive_directory_iterator(dir / "data", ec))
            if (entry.is_regular_file())
                kept.push_back(ReadFile(entry.path()));
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(kept.front().size(), kImageSize);
        EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 397 * 8, kept.front().begin()));
        break;
    }
    }
}

const ClosedPipeCase kClosedPipeCases[] = {
    {"Write", {"write", "--port", "PORT", "PLAN"}, 0, ClosedPipeResult::RadioWritten},
    {"WriteVerify",
     {"write", "--verify", "--port", "PORT", "PLAN"},
     0,
     ClosedPipeResult::RadioWritten},
    {"Read", {"read", "--port", "PORT", "-o", "OUT"}, 0, ClosedPipeResult::FileRead},
    // The memory itself cannot go out: a file error, and the read is kept.
    {"ReadToStandardOutput", {"read", "--port", "PORT", "-o", "-"}, 2, ClosedPipeResult::ReadKept},
};

INSTANTIATE_TEST_SUITE_P(Cli, ClosedPipe, testing::ValuesIn(kClosedPipeCases),
                         [](const testing::TestParamInfo<ClosedPipeCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CliSendEntry, EachEntryReachesNorvikSimWhichPrintsItsLine)
{
    TempDir dir;
    const fs::path file = dir / "plan.nvn";
    NavImage image = FreshNavImage();
    // The fields are receive, transmit, receive tone, transmit tone and setting; the last argument
    // is the entry number. 44600625 is printed as 446.00625 and 670 as 67.0, while a tone of 0 is
    // printed as OFF.
    EncodeDirectEntry({44600625, 44600625, 670, 0, 3}, image, 2);
    EncodeDirectEntry({43912500, 43152500, 0, 1230, 9}, image, 3);
    EncodeDirectEntry({14501250, 14501250, 2541, 2541, 0}, image, 4);
    // A transmit frequency of 0 does not stop an entry from being sent, whereas one without a
    // receive frequency is refused.
    EncodeDirectEntry({52100000, 0, 0, 0, 1}, image, 5);
    WriteFile(file, Bytes(image.begin(), image.end()));

    // No wire pacing and a retry or two: the direct entry's 50 ms time-outs are for a radio, not
    // for a virtual one on a machine busy with other tests; the exact bytes are tested elsewhere.
    auto sim = Spawn({NORVIK_SIM_EXE, "--model", "nav"});
    const std::string path = ReadLine(sim->out);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    const char *lines[] = {
        "entry 2 rx 446.00625 tx 446.00625 rxtone 67.0 txtone OFF setting 3",
        "entry 3 rx 439.12500 tx 431.52500 rxtone OFF txtone 123.0 setting 9",
        "entry 4 rx 145.01250 tx 145.01250 rxtone 254.1 txtone 254.1 setting 0",
        "entry 5 rx 521.00000 tx 0.00000 rxtone OFF txtone OFF setting 1",
    };
    // One simulator serves all four runs in turn, so each run must leave the line fit for the
    // next. Entries start at 2, hence the index entry - 2 below.
    for (int entry = 2; entry <= 5; ++entry) {
        auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "send-entry", std::to_string(entry),
                          "--retries", "2", "--port", path, file.string()});
        const std::string out = ReadAll(cli->out);
        EXPECT_EQ(cli->wait(), 0) << ReadAll(cli->err);
        EXPECT_EQ(out, "Entry " + std::to_string(entry) + " was sent to the radio.\n");
        EXPECT_EQ(ReadLine(sim->out), lines[entry - 2]);
    }
}

TEST(CliSendEntry, UnansweredStepsEndWithTheQuestionAndExitThree)
{
    TempDir dir;
    const fs::path file = dir / "plan.nvn";
    NavImage image = FreshNavImage();
    EncodeDirectEntry({44600625, 44600625, 670, 0, 3}, image, 2);
    WriteFile(file, Bytes(image.begin(), image.end()));
    // A fresh simulator for each fault, so that every case starts from its first step. The three
    // no-h values cover different steps, and all must end in the same question.
    for (const char *fault : {"silent", "no-h=1", "no-h=2", "no-h=3"}) {
        auto sim = Spawn({NORVIK_SIM_EXE, "--model", "nav", "--fault", fault});
        const std::string path = ReadLine(sim->out);
        ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
        auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "--lang", "zh", "send-entry", "2",
                          "--retries", "1", "--port", path, file.string()});
        const std::string err = ReadAll(cli->err);
        EXPECT_EQ(cli->wait(), 3) << fault << ": " << err;
        // Asked twice: once answered Retry, then Cancel.
        std::size_t asked = 0;
        // Counts the occurrences by searching again one byte past each hit. The text is the
        // Chinese message because the program runs with --lang zh.
        for (auto at = err.find("发送直选2时对讲机没有响应"); at != std::string::npos;
             at = err.find("发送直选2时对讲机没有响应", at + 1))
            ++asked;
        EXPECT_EQ(asked, 2u) << fault << ": " << err;
    }
}

// A radio whose line goes away (norvik-sim ended: its pseudo-terminal hangs up) ends the send at
// once, with a message that says so, as the block transfers do: not retry after retry on a line
// that is gone.
TEST(CliSendEntry, ALineThatGoesAwayEndsTheSendAtOnce)
{
    TempDir dir;
    const fs::path file = dir / "plan.nvn";
    NavImage image = FreshNavImage();
    EncodeDirectEntry({44600625, 44600625, 670, 0, 3}, image, 2);
    WriteFile(file, Bytes(image.begin(), image.end()));
    // The radio never answers the wake-up: the command is waiting on the line when it goes.
    auto sim = Spawn({NORVIK_SIM_EXE, "--model", "nav", "--fault", "silent"});
    const std::string path = ReadLine(sim->out);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "send-entry", "2", "--retries", "50",
                      "--port", path, file.string()});
    std::this_thread::sleep_for(1500ms);
    ::kill(sim->pid, SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    const std::optional<int> status = cli->waitUntil(killed + 3s);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);
    std::cout << "[ figure   ] send-entry ended " << elapsed.count()
              << " ms after the line went away\n";
    ASSERT_TRUE(status) << "still retrying 3 s after the line went away";
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(*status, 3) << err;
    EXPECT_NE(err.find("The connection to the radio was lost while entry 2 was being sent"),
              std::string::npos)
        << err;
    // At most the retries of the 1.5 s before: never 50.
    std::size_t retries = 0;
    for (auto at = err.find("retrying"); at != std::string::npos; at = err.find("retrying", at + 1))
        ++retries;
    EXPECT_LE(retries, 3u) << err;
}

TEST(CliSendEntry, RefusesBeforeTheWire)
{
    TempDir dir;
    const fs::path nav = dir / "plan.nvn";
    const NavImage fresh = FreshNavImage();
    WriteFile(nav, Bytes(fresh.begin(), fresh.end()));
    const fs::path norvik = dir / "plan.nvk";
    // Filled to the size of the other model's image, so the name and the contents both belong to
    // norvik.
    WriteFile(norvik, Bytes(kImageSize, 0xFF));
    struct Case
    {
        std::vector<std::string> args;
        // 2 when the file's contents rule out the sending, 1 when the entry number on the command
        // line is itself not accepted.
        int status;
        const char *message;
    };
    // The first case names a device that does not exist, yet expects status 2 and the entry's
    // message. Had the port been opened first, the result would be 3, as in the missing-device
    // read above.
    const Case cases[] = {
        {{"--model", "nav", "send-entry", "2", "--port", "/dev/norvik-missing", nav.string()},
         2,
         "Entry 2 has no receive frequency"},
        {{"--model", "nav", "send-entry", "2", "--port", "sim", norvik.string()},
         2,
         "it is a norvik channel file (.nvk), not one of --model nav"},
        // The model is the file's: no --model is needed to reach the entry's own check.
        {{"send-entry", "2", "--port", "sim", nav.string()}, 2, "Entry 2 has no receive frequency"},
        {{"--model", "nav", "send-entry", "6", "--port", "sim", nav.string()}, 1, "6"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{NORVIK_CLI_EXE};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto cli = Spawn(args);
        const std::string err = ReadAll(cli->err);
        EXPECT_EQ(cli->wait(), c.status) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

} // namespace
} // namespace norvik::test

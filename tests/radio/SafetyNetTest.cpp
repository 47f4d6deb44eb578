// SPDX-License-Identifier: GPL-3.0-or-later
// The safety nets of norvik-cli and norvik-sim, run as a user runs them against a radio on a real
// pseudo-terminal: a complete read is kept when its file cannot be written, an empty name is
// refused, a backup that cannot be kept is said, a killed program leaves the port usable,
// send-entry honours the stop signals, the slow fault fits the direct entry, and a text that
// cannot be written is no success.
#include "ChildProcess.h"
#include "RadioHold.h"
#include "RadioTestSupport.h"
#include "ShortTransfers.h"

#include "image/NavImage.h"
#include "image/RadioImage.h"
#include "radio/DirectEntry.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

namespace norvik::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class Scratch
{
public:
    Scratch()
    {
        char pattern[] = "/tmp/norvik-safety-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    // Gives the owner all rights back first, because a folder without them could not be emptied.
    // The error_code overloads keep a file error from being thrown out of the destructor.
    ~Scratch()
    {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    // Returns a string and not a path, since the result goes straight into command lines and
    // argument lists.
    std::string operator/(const std::string &name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// A file that cannot be opened gives empty Bytes, which the callers catch with a check of the
// size.
Bytes ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is flushed and closed on return, so a child started afterwards finds the complete
// file.
void WriteBytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Between single quotes the shell takes every character as it is, and an empty word survives as
// the argument ''. The word itself must not contain a single quote.
std::string Quoted(const std::string &word)
{
    return "'" + word + "'";
}

// A shell command line run as a child, so that its environment and standard output can be set.
std::unique_ptr<Child> Shell(const std::string &command)
{
    // The callers put exec before the program, which then replaces the shell: the child's pid,
    // signals and exit status are those of the program.
    return Spawn({"/bin/sh", "-c", command});
}

// Waits until the process has its handler of SIGINT installed.
bool WaitForSignalHandler(pid_t pid)
{
    // Gives up after 10000 rounds of at least 1 ms, about 10 s, and then returns false.
    for (int i = 0; i < 10000; ++i) {
        // Opened anew in each round, as the kernel produces the text when the file is read.
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            // SigCgt is a hexadecimal mask of the caught signals with signal n at bit n - 1.
            // SIGINT is 2, so a mask of 0x4002 shifted right by 1 gives 0x2001, whose lowest bit
            // is set.
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1)
                return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The path a message names after "kept as ", up to the colon that follows it.
std::string KeptPath(const std::string &err)
{
    const std::string marker = "the memory read is kept as ";
    const auto at = err.find(marker);
    // An empty result means that the message names no kept file; the caller asserts on it.
    if (at == std::string::npos)
        return {};
    const auto from = at + marker.size();
    // The length is the distance from the start of the path to the text behind it. Searching for
    // the whole ": copy it" keeps a colon inside the path from ending it early.
    return err.substr(from, err.find(": copy it", from) - from);
}

// The bytes a host sends before the block phase: the request, the identification, its
// acknowledgement.
constexpr std::size_t kHandshakeBytes = kRequestSize + 3;
// The radio's count of bytes when the header of read block k is complete (its reply not sent).
constexpr std::size_t ReadHeaderOf(int k)
{
    // Blocks count from 0. A finished block costs the host 5 bytes, and the header of the next one
    // 4, so the third block, k = 2, gives kHandshakeBytes + 10 + 4.
    return kHandshakeBytes + 5 * std::size_t(k) + 4;
}

// --- a complete read whose file cannot be written ----------------------------------------------

enum class Spoil { Folder, Fifo, LinkToDevNull, FolderGone, StandardOutputFull };
// The places in the order in which they are tried: the second is used when the backups folder
// fails, the third when the folder of the output file is gone as well.
enum class KeptIn { Backups, BesideTheFile, TemporaryFolder };

struct KeptReadCase
{
    const char *name;
    Spoil spoil;
    // False puts the data folder below /dev/null, where no backups folder can be made.
    bool backupsUsable;
    KeptIn keptIn;
};

void PrintTo(const KeptReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeptRead : public testing::TestWithParam<KeptReadCase>
{
};

// Starts a read, makes the output unusable while the radio holds a reply, and lets the read
// finish. The memory must then turn up whole in the expected place, and the program must still
// report the failure.
TEST_P(KeptRead, TheMemoryReadIsKeptAndTheMessageSaysWhere)
{
    const KeptReadCase &c = GetParam();
    Scratch dir;
    fs::create_directory(dir / "out");
    fs::create_directory(dir / "tmp");
    const std::string out = dir / "out/plan.nvk";
    VirtualRadioConfig config = Config(RadioModel::Norvik);
    const Bytes memory = PatternImage(kImageSize, 0x3D);
    // A pattern of its own makes the kept file recognisable as the memory of this radio.
    config.memory = memory;
    RadioRig rig(LinkKind::Pty, config);
    // The output is spoiled once the read is under way, the check before the read passed: the
    // radio holds its reply to the third block meanwhile.
    RadioHold hold(*rig.radio, ReadHeaderOf(2));
    // /dev/null is not a folder, so creating anything below it fails for root too, which taking
    // away permissions would not achieve.
    const std::string data = c.backupsUsable ? dir / "data" : "/dev/null/data";
    std::string command = "XDG_DATA_HOME=" + Quoted(data) + " TMPDIR=" + Quoted(dir / "tmp") + " " +
                          kShortTransfers + " exec " + NORVIK_CLI_EXE + " read --port " +
                          rig.devicePath();
    // Writes to /dev/full fail as on a full disk. The other cases name a file, which does not
    // exist yet when the program checks it.
    command += c.spoil == Spoil::StandardOutputFull ? " -o - >/dev/full" : " -o " + Quoted(out);
    auto cli = Shell(command);
    // From here the program is past its check of the output and waits for the radio, so the change
    // below cannot be noticed early.
    ASSERT_TRUE(hold.waitUntilHeld());
    switch (c.spoil) {
    case Spoil::Folder:
        fs::create_directory(out);
        break;
    case Spoil::Fifo:
        // A FIFO without a reader would block a plain open for writing, so the program must
        // recognise it and not hang.
        ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
        break;
    case Spoil::LinkToDevNull:
        // Writing through this link would succeed and lose the memory, so it has to count as a
        // failure.
        fs::create_symlink("/dev/null", out);
        break;
    case Spoil::FolderGone:
        // Takes away the place beside the file too, which leaves the temporary folder.
        fs::remove_all(dir / "out");
        break;
    case Spoil::StandardOutputFull:
        // Nothing to do here: the redirection in the command has spoiled this output from the
        // start.
        break;
    }
    // Only now does the radio send the held reply, and the read runs to its end against the
    // spoiled output.
    hold.release();
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 2) << err;
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    const std::string kept = KeptPath(err);
    // An empty path would make the checks below meaningless, so the test stops here.
    ASSERT_FALSE(kept.empty()) << err;
    switch (c.keptIn) {
    case KeptIn::Backups:
        EXPECT_EQ(kept.rfind(data + "/Norvik/backups/norvik-", 0), 0u) << kept;
        break;
    case KeptIn::BesideTheFile:
        EXPECT_EQ(kept.rfind(dir / "out/norvik-", 0), 0u) << kept;
        break;
    case KeptIn::TemporaryFolder:
        EXPECT_EQ(kept.rfind(dir / "tmp/norvik-", 0), 0u) << kept;
        break;
    }
    const Bytes file = ReadBytes(kept);
    ASSERT_EQ(file.size(), kImageSize) << kept;
    // The file has the full size, but the short transfer has read just the first blockCount *
    // kBlockSize bytes, so no more than these can be compared with the radio.
    const std::size_t readBytes =
        std::size_t(ShortTransferProfile(RadioModel::Norvik).blockCount) * kBlockSize;
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + long(readBytes), memory.begin()));
}

// The first four have a usable backups folder. The last two do not, and differ in whether the
// folder of the output file still exists.
const KeptReadCase kKeptReadCases[] = {
    {"FileTurnedIntoAFolder", Spoil::Folder, true, KeptIn::Backups},
    {"FileTurnedIntoAFifo", Spoil::Fifo, true, KeptIn::Backups},
    {"FileTurnedIntoALinkToDevNull", Spoil::LinkToDevNull, true, KeptIn::Backups},
    {"StandardOutputOnAFullDisk", Spoil::StandardOutputFull, true, KeptIn::Backups},
    {"FifoAndNoBackupsFolder", Spoil::Fifo, false, KeptIn::BesideTheFile},
    {"FolderGoneAndNoBackupsFolder", Spoil::FolderGone, false, KeptIn::TemporaryFolder},
};

INSTANTIATE_TEST_SUITE_P(Cli, KeptRead, testing::ValuesIn(kKeptReadCases),
                         [](const testing::TestParamInfo<KeptReadCase> &info) {
                             return std::string(info.param.name);
                         });

// --- empty names ---------------------------------------------------------------------------------

struct EmptyNameCase
{
    const char *name;
    // "NAV" likewise stands for a norvik-nav file in which entry 2 is filled.
    std::vector<std::string> args; // after the program; "FILE" stands for a good channel file
    // The table has to spell this out in spite of the default, because message follows it in the
    // positional initialisers.
    bool sim = false;              // norvik-sim instead of norvik-cli
    const char *message;
};

void PrintTo(const EmptyNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class EmptyName : public testing::TestWithParam<EmptyNameCase>
{
};

TEST_P(EmptyName, IsAUsageErrorAndNothingRuns)
{
    const EmptyNameCase &c = GetParam();
    Scratch dir;
    const std::string file = dir / "plan.nvk";
    // Both files are valid and written for each case, so the empty name is the one thing wrong
    // with the command.
    WriteBytes(file, PatternImage(kImageSize, 0x21));
    const std::string nav = dir / "plan.nvn";
    NavImage image = FreshNavImage();
    EncodeDirectEntry({44600625, 44600625, 670, 0, 3}, image, 2);
    WriteBytes(nav, Bytes(image.begin(), image.end()));
    // A time limit: a program that took the empty name as the default would run on.
    std::string command =
        std::string("exec timeout -k 2 20 ") + (c.sim ? NORVIK_SIM_EXE : NORVIK_CLI_EXE);
    // Quoting matters most for the empty name: without the quotes the shell would drop it, and the
    // option would take the next word instead.
    for (const std::string &a : c.args)
        command += " " + Quoted(a == "FILE" ? file : a == "NAV" ? nav : a);
    auto child = Shell(command);
    const std::string out = ReadAll(child->out);
    const std::string err = ReadAll(child->err);
    // Status 1 is the usage error. A program stopped by the time limit ends with another status
    // and fails here.
    EXPECT_EQ(child->wait(), 1) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // No radio may be reported as written.
    EXPECT_EQ(out.find(": ok"), std::string::npos) << out;
}

// The commands are otherwise complete, so the message has to name the kind of value that is
// missing: a folder, a channel file, a port or a file.
const EmptyNameCase kEmptyNameCases[] = {
    {"WriteBackup",
     {"write", "--port", "sim", "--backup", "", "FILE"},
     false,
     "a folder name is needed"},
    {"CloneBackup",
     {"clone", "--from", "sim", "--to", "COM9", "--backup", ""},
     false,
     "a folder name is needed"},
    {"WriteSimImage",
     {"write", "--port", "sim", "--sim-image", "", "FILE"},
     false,
     "a channel file is needed"},
    {"ReadSimImage",
     {"read", "--port", "sim", "--sim-image", "", "-o", "-"},
     false,
     "a channel file is needed"},
    {"CloneSimImage",
     {"clone", "--from", "sim", "--to", "COM9", "--sim-image", ""},
     false,
     "a channel file is needed"},
    {"SendEntryPort",
     {"--model", "nav", "send-entry", "2", "--port", "", "NAV"},
     false,
     "a port name is needed"},
    {"SimImage", {"--image", ""}, true, "a file name is needed"},
    {"SimSave", {"--save", ""}, true, "a file name is needed"},
};

INSTANTIATE_TEST_SUITE_P(Programs, EmptyName, testing::ValuesIn(kEmptyNameCases),
                         [](const testing::TestParamInfo<EmptyNameCase> &info) {
                             return std::string(info.param.name);
                         });

// --- a backup that could not be kept is said -----------------------------------------------------

class BackupNotKept : public testing::TestWithParam<std::vector<std::string>>
{
};

// The standard backups folder cannot be made in either case. That must not stop the write, but it
// has to be said on the error output.
TEST_P(BackupNotKept, IsAWarningAndTheWriteStillSucceeds)
{
    Scratch dir;
    const std::string file = dir / "plan.nvk";
    WriteBytes(file, PatternImage(kImageSize, 0x52));
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
    std::string command = kShortTransfers + " XDG_DATA_HOME=/dev/null/data exec " +
                          std::string(NORVIK_CLI_EXE) + " write";
    // With --backup the named folder is usable, and the warning is expected all the same: the copy
    // in the standard backups folder is made in addition to it.
    for (const std::string &option : GetParam())
        command += " " + (option == "DIR" ? Quoted(dir / "backup") : option);
    command += " --port " + rig.devicePath() + " " + Quoted(file);
    auto cli = Shell(command);
    const std::string out = ReadAll(cli->out);
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 0) << err;
    EXPECT_EQ(out, rig.devicePath() + ": ok\n");
    EXPECT_NE(err.find("warning: the radio's memory was not kept in the backups folder: cannot "
                       "write /dev/null/data/Norvik/backups/"),
              std::string::npos)
        << err;
}

INSTANTIATE_TEST_SUITE_P(Cli, BackupNotKept,
                         testing::Values(std::vector<std::string>{"--verify"},
                                         std::vector<std::string>{"--backup", "DIR"}),
                         [](const testing::TestParamInfo<std::vector<std::string>> &info) {
                             // Names the test by its first option, since the dashes of the option
                             // itself are not allowed in a test name.
                             return info.param.front() == "--verify" ? std::string("Verify")
                                                                     : std::string("Backup");
                         });

// --- a killed program leaves the port usable -----------------------------------------------------

// Whether the terminal at path is marked for exclusive use.
int ExclusiveMark(const std::string &path)
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the tests, and
    // O_NONBLOCK keeps the open from waiting for a carrier.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Stays -1 if the ioctl fails, so an unknown state is not mistaken for 0, which means not
    // exclusive.
    int exclusive = -1;
    ::ioctl(fd, TIOCGEXCL, &exclusive);
    ::close(fd);
    return exclusive;
}

#ifdef TIOCGEXCL
// SIGKILL cannot be caught, so the program has no chance to clear a mark on the terminal. The rig
// keeps the pseudo-terminal alive, and a mark left behind would still be there for the next
// program.
TEST(KilledCli, LeavesThePortOpenToTheNextProgram)
{
    Scratch dir;
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
    RadioHold hold(*rig.radio, ReadHeaderOf(2));
    auto cli = Spawn({NORVIK_CLI_EXE, "read", "--port", rig.devicePath(), "-o", dir / "never.nvk"},
                     {.environment = {kShortTransfers}});
    ASSERT_TRUE(hold.waitUntilHeld());
    ::kill(cli->pid, SIGKILL);
    // Child::wait() gives -1 here because the program was ended by a signal and has no exit
    // status.
    EXPECT_EQ(cli->wait(), -1);
    // Released after the program is gone, so that it cannot finish the read before the kill.
    hold.release();
    EXPECT_EQ(ExclusiveMark(rig.devicePath()), 0) << "the pseudo-terminal stays exclusive";
    // The next read works.
    auto again = Spawn({NORVIK_CLI_EXE, "read", "--port", rig.devicePath(), "-o", dir / "a.nvk"},
                       {.environment = {kShortTransfers}});
    const std::string err = ReadAll(again->err);
    EXPECT_EQ(again->wait(), 0) << err;
}
#endif

#ifdef __linux__
// Runs open on a thread of its own without the administrator's capability (root may open an
// exclusive terminal; a user may not), as a user's program would.
PortOpenResult OpenAsAUser(const std::string &path)
{
    PortOpenResult result;
    // The raw system calls change the capabilities of the calling thread alone, so the test's own
    // thread keeps its rights. The join makes sure that result is filled before it is returned.
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of the interface splits the capabilities into two words of 32 bits, hence two
        // elements.
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) == 0) {
            // CAP_SYS_ADMIN is 21, so this clears bit 21 of word 0. The effective set is the one
            // the kernel checks when the terminal is opened.
            data[CAP_SYS_ADMIN / 32].effective &= ~(1u << (CAP_SYS_ADMIN % 32));
            ::syscall(SYS_capset, &header, data);
        }
        result = OpenPosixSerialPort(path);
    }).join();
    return result;
}

// An exclusive mark alone does not prove that the port is in use. The test sets up a mark without
// a holder, then one with a holder, and expects a different problem and text for each.
TEST(ExclusivePort, IsBlamedOnAnotherProgramOnlyWhenOneHoldsIt)
{
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik));
    const std::string path = rig.devicePath();
    {
        // A program that set the mark and was killed: the mark stays, nobody holds the port.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The mark belongs to the terminal and not to the descriptor, and the rig keeps the
        // terminal alive after the close below.
        ASSERT_EQ(::ioctl(fd, TIOCEXCL), 0);
        ::close(fd);
    }
    const PortOpenResult stale = OpenAsAUser(path);
    ASSERT_FALSE(stale.port);
    EXPECT_EQ(stale.problem, PortProblem::Locked);
    const std::string staleText = PortOpenFailureText(stale, Lang::English);
    EXPECT_EQ(staleText.find("in use by another program"), std::string::npos) << staleText;
    EXPECT_NE(staleText.find("no program holds it"), std::string::npos) << staleText;

    // Another program holds it: named, with its process. Only root opens a marked terminal.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a program holding an exclusive terminal needs root to start";
    // The shell opens the terminal as standard input and then becomes sleep, which keeps it open
    // under the same pid. After 30 s it ends by itself.
    auto holder = Shell("exec sleep 30 <" + path);
    bool held = false;
    for (int i = 0; i < 5000 && !held; ++i) {
        std::error_code ec;
        // With the error_code the loop is simply empty if the folder cannot be read, and the next
        // round tries again.
        for (const auto &fd :
             fs::directory_iterator("/proc/" + std::to_string(holder->pid) + "/fd", ec)) {
            std::error_code linkError;
            // The entries of /proc/PID/fd are links to the open files, so one that leads to path
            // shows that the child has the terminal open.
            held = held || fs::read_symlink(fd.path(), linkError) == path;
        }
        if (!held)
            std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(held);
    const PortOpenResult taken = OpenAsAUser(path);
    ASSERT_FALSE(taken.port);
    EXPECT_EQ(taken.problem, PortProblem::InUse);
    EXPECT_EQ(taken.holderPid, holder->pid);
    const std::string takenText = PortOpenFailureText(taken, Lang::English);
    EXPECT_NE(takenText.find("in use by another program (sleep, process " +
                             std::to_string(holder->pid) + ")"),
              std::string::npos)
        << takenText;
}
#endif

// --- send-entry --------------------------------------------------------------------------------

std::string NavFileWithEntry(const Scratch &dir)
{
    const std::string file = dir / "plan.nvn";
    NavImage image = FreshNavImage();
    // Frequencies are in units of 10 Hz and tones in tenths: 44600625 is 446.00625 MHz, 670 is
    // 67.0 and a tone of 0 is OFF. The 3 is the setting, and the last argument is the entry number
    // that send-entry is given.
    EncodeDirectEntry({44600625, 44600625, 670, 0, 3}, image, 2);
    WriteBytes(file, Bytes(image.begin(), image.end()));
    return file;
}

struct EntrySignalCase
{
    const char *name;
    int signal;
    std::vector<std::string> faults;
    // A high count keeps the program retrying until the signal arrives.
    int retries;
    std::size_t requestsBeforeSignal; // 0: as soon as the handler is in place
};

void PrintTo(const EntrySignalCase &c, std::ostream *os)
{
    *os << c.name;
}

class EntrySignal : public testing::TestWithParam<EntrySignalCase>
{
};

// Each signal must lead to the same orderly end, both before the first answer and between retries:
// status 4, the word cancelled and no report of success.
TEST_P(EntrySignal, CancelsWithExitFour)
{
    const EntrySignalCase &c = GetParam();
    Scratch dir;
    const std::string file = NavFileWithEntry(dir);
    VirtualRadioConfig config = Config(RadioModel::Nav);
    ASSERT_TRUE(ParseFaults(c.faults, config.faults));
    RadioRig rig(LinkKind::Pty, config);
    auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "send-entry", "2", "--retries",
                      std::to_string(c.retries), "--port", rig.devicePath(), file});
    // A signal sent before the handler is in place would end the process by default, and wait()
    // would not give 4.
    ASSERT_TRUE(WaitForSignalHandler(cli->pid));
    for (int i = 0; i < 20000 && rig.radio->requests().size() < c.requestsBeforeSignal; ++i)
        std::this_thread::sleep_for(1ms);
    // Tells a timeout of the loop from a wrong reaction to the signal. With a count of 0 it passes
    // at once.
    ASSERT_GE(rig.radio->requests().size(), c.requestsBeforeSignal);
    ::kill(cli->pid, c.signal);
    const std::string out = ReadAll(cli->out);
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 4) << err;
    EXPECT_NE(err.find("cancelled"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

// The retrying cases wait for a second or third request, which shows that a first attempt has
// failed and the program is in its retries.
const EntrySignalCase kEntrySignalCases[] = {
    {"InterruptDuringTheWakeUp", SIGINT, {}, 0, 0},
    {"TerminateDuringTheWakeUp", SIGTERM, {}, 0, 0},
    {"InterruptWhileRetrying", SIGINT, {"no-h=2"}, 20, 2},
    {"TerminateWhileRetrying", SIGTERM, {"no-h=2"}, 20, 2},
    {"HangUpWhileRetrying", SIGHUP, {"no-h=2"}, 20, 3},
};

INSTANTIATE_TEST_SUITE_P(Cli, EntrySignal, testing::ValuesIn(kEntrySignalCases),
                         [](const testing::TestParamInfo<EntrySignalCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CliSendEntry, WorksAgainstTheSlowFaultOfNorvikSim)
{
    Scratch dir;
    const std::string file = NavFileWithEntry(dir);
    auto sim = Spawn({NORVIK_SIM_EXE, "--model", "nav", "--fault", "slow"});
    // The path comes first, so the next line read from the simulator is the one about the entry.
    const std::string path = ReadLine(sim->out);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    // A retry or two, as for every direct entry test on a busy machine.
    auto cli = Spawn({NORVIK_CLI_EXE, "--model", "nav", "send-entry", "2", "--retries", "2",
                      "--port", path, file});
    const std::string out = ReadAll(cli->out);
    EXPECT_EQ(cli->wait(), 0) << ReadAll(cli->err);
    EXPECT_EQ(out, "Entry 2 was sent to the radio.\n");
    // The simulator reports the entry as it received it, so this checks the bytes on the line and
    // not just the sender's own message.
    EXPECT_EQ(ReadLine(sim->out),
              "entry 2 rx 446.00625 tx 446.00625 rxtone 67.0 txtone OFF setting 3");
}

// The direct entry's answers under the slow fault fit its own, shorter time-outs with margin.
TEST(SimFaults, SlowFitsTheDirectEntryTimeoutsWithMargin)
{
    const SimFaults slow;
    const CommTimeouts t = DirectEntryPacing{}.timeouts;
    // A gap may use at most half of the time allowed between two bytes.
    EXPECT_LE(2 * slow.slowEntryGapMs, t.readIntervalMs);
    for (std::size_t n : {std::size_t(1), kIdentReplySize}) {
        // The first byte comes after the delay and the others one gap apart, so n bytes need n - 1
        // gaps; a reply of one byte needs the delay alone.
        const int last = slow.slowEntryDelayMs + int(n - 1) * slow.slowEntryGapMs;
        const int total = t.readTotalConstantMs + t.readTotalMultiplierMs * int(n);
        // Compares whole numbers without a division: the last byte must arrive within three
        // quarters of the total time, so with a total of 1000 ms by 750 ms.
        EXPECT_LE(4 * last, 3 * total) << "reply of " << n;
    }
}

// --- standard output that cannot be written ------------------------------------------------------

struct FullOutputCase
{
    const char *name;
    std::string command; // a shell command; NAV stands for a norvik-nav file with entry 2
    int status;
};

void PrintTo(const FullOutputCase &c, std::ostream *os)
{
    *os << c.name;
}

class FullOutput : public testing::TestWithParam<FullOutputCase>
{
};

TEST_P(FullOutput, IsAnErrorWithAMessage)
{
    const FullOutputCase &c = GetParam();
    Scratch dir;
    std::string command = c.command;
    // The search distinguishes upper and lower case, so the nav after --model is left alone.
    // Commands without the placeholder stay as they are.
    if (const auto at = command.find("NAV"); at != std::string::npos)
        command.replace(at, 3, Quoted(NavFileWithEntry(dir)));
    // Output may be buffered, so the failure can show up as late as the final flush; the program
    // must check that too before it reports success.
    auto child = Shell("exec " + command + " >/dev/full");
    const std::string err = ReadAll(child->err);
    EXPECT_EQ(child->wait(), c.status) << err;
    EXPECT_NE(err.find("cannot write to standard output"), std::string::npos) << err;
}

// The last case has work to do before it prints: the entry goes to the simulated radio, and the
// status is still 2 because the report is lost.
const FullOutputCase kFullOutputCases[] = {
    {"CliHelp", std::string(NORVIK_CLI_EXE) + " --help", 2},
    {"CliVersion", std::string(NORVIK_CLI_EXE) + " --version", 2},
    {"SimHelp", std::string(NORVIK_SIM_EXE) + " --help", 2},
    {"SimVersion", std::string(NORVIK_SIM_EXE) + " --version", 2},
    {"SendEntry", std::string(NORVIK_CLI_EXE) + " --model nav send-entry 2 --port sim NAV", 2},
};

INSTANTIATE_TEST_SUITE_P(Programs, FullOutput, testing::ValuesIn(kFullOutputCases),
                         [](const testing::TestParamInfo<FullOutputCase> &info) {
                             return std::string(info.param.name);
                         });

// --- clone ---------------------------------------------------------------------------------------

TEST(CliClone, ASourceThatFailsEndsWithTheSummary)
{
    SimFaults faults;
    // Makes the source fail, so there is no memory to write into the two targets.
    faults.silent = -1;
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik, faults));
    auto cli =
        Spawn({NORVIK_CLI_EXE, "clone", "--from", rig.devicePath(), "--to", "sim", "--to", "COM9"});
    const std::string out = ReadAll(cli->out);
    const std::string err = ReadAll(cli->err);
    EXPECT_EQ(cli->wait(), 3) << err;
    // The result line is about the source, since neither target gets its turn.
    EXPECT_EQ(out.rfind(rig.devicePath() + ": failed: ", 0), 0u) << out;
    // The total counts the targets, 0 of 2, while the port named as failed is the source.
    EXPECT_NE(err.find("0 of 2 radios programmed; failed: " + rig.devicePath()), std::string::npos)
        << err;
}

} // namespace
} // namespace norvik::test

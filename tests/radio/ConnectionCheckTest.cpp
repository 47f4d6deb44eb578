// SPDX-License-Identifier: GPL-3.0-or-later
// The connection check against seeded faults, each with the verdict it must give and the advice
// in both languages: ports that are not there, not allowed, busy or not serial; a fake sysfs for
// each adapter kind; a line that loops back; norvik-sim (the real program, on a real
// pseudo-terminal) silent, answering garbage, another model, stopping after its identity, with
// an unknown firmware, and killed in the middle of the check. A healthy radio answers and is
// left as it was: nothing written, the next read works.
#include "ChildProcess.h"
#include "FakeSysfs.h"
#include "RadioTestSupport.h"

#include "radio/ConnectionCheck.h"
#include "radio/PosixPortList.h"
#include "radio/UsbChips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace norvik;
using namespace norvik::test;
using namespace std::chrono_literals;

namespace {

// norvik-sim on a pseudo-terminal of its own, as a user starts it.
struct Sim
{
    // Dropping this ends the simulator: Child's destructor sends SIGTERM, reaps the process and
    // closes the pipes.
    std::unique_ptr<Child> child;
    // Known from the simulator's first output line, so it is set only after StartSim has read that
    // line.
    std::string path;
};

// Starts the simulator and waits until it has named its line. The arguments are taken by value
// because the program's path goes in front of them: {"--fault", "silent"} becomes {NORVIK_SIM_EXE,
// "--fault", "silent"}. Spawn runs args[0] as a path and does not search PATH.
Sim StartSim(std::vector<std::string> args)
{
    args.insert(args.begin(), NORVIK_SIM_EXE);
    Sim sim;
    sim.child = Spawn(args);
    // Reading the name also serves as the wait for start-up. If nothing arrives for five seconds,
    // ReadLine returns what it has, so a simulator that fails to start gives a failed expectation
    // and not a hang.
    sim.path = ReadLine(sim.child->out);
    // An EXPECT and not an ASSERT, because gtest's fatal assertions work only in functions that
    // return void.
    EXPECT_EQ(sim.path.rfind("/dev/", 0), 0u) << sim.path;
    return sim;
}

// A line whose far end sends back every byte: a loop-back plug.
class EchoLine
{
public:
    // Opens a pseudo-terminal pair and starts a thread on its master side. What a program writes
    // to path arrives at the master and is written straight back, so the program reads its own
    // bytes.
    EchoLine()
    {
        int slave = -1;
        char name[256] = {};
        EXPECT_EQ(::openpty(&m_master, &slave, name, nullptr, nullptr), 0);
        path = name;
        // Raw mode has to be set before the thread starts. With the terminal's own ECHO left on,
        // bytes written back to the master would be echoed to it again and go round without end;
        // line buffering and newline translation would also change what the check reads.
        termios tio{};
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
        // The slave side stays open for the object's whole life. On Linux, once its last
        // descriptor is closed, the master reports a hang-up at once, and the loop below would
        // spin until the check opened the port.
        m_keeper = slave;
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd fd{m_master, POLLIN, 0};
                // The 20 ms limit lets the loop look at m_stop again on an idle line, so the
                // destructor waits only briefly.
                if (::poll(&fd, 1, 20) <= 0)
                    continue;
                std::uint8_t buffer[256];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0) [[maybe_unused]]
                    const ssize_t w = ::write(m_master, buffer, std::size_t(n));
            }
        });
    }
    ~EchoLine()
    {
        // The order matters: stop, join, then close. Closing first would leave the thread polling
        // a descriptor number that another open could already have taken over.
        m_stop = true;
        m_thread.join();
        ::close(m_keeper);
        ::close(m_master);
    }
    std::string path;

private:
    int m_master = -1;
    int m_keeper = -1;
    // Atomic because the destructor sets it while the thread reads it.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A process that holds the port open with a lock on it, as another Norvik does.
class Holder
{
public:
    // Forks a process that opens and locks the port and then sleeps until it is killed. The
    // constructor returns after the child has reported, so the lock is in place before the check
    // starts.
    explicit Holder(const std::string &path)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        // The child must be a separate process with a name of its own: the PortBusy case looks for
        // "port-holder" in the advice, and for this pid in the transfer's message.
        pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_NAME, "port-holder", 0, 0, 0);
            // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the
            // port from becoming the child's controlling terminal. The descriptor stays open on
            // purpose, since closing it would release the lock.
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            // LOCK_NB makes a lock that is already taken a failure at once, which is then reported
            // as 0.
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
            // The child must not return from here, or it would run on through its copy of the test
            // program. The loop is needed because pause returns after a handled signal.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        // The parent's write end is closed by now, so a child that dies before reporting gives end
        // of file and a failed expectation, not an endless wait.
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 1) << "the holder could not lock " << path;
        ::close(ready[0]);
    }
    ~Holder()
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
};

// Everything one case sets up; it lives for one run of the check.
struct Rig
{
    FakeSystem fake;
    std::vector<Sim> sims;
    std::unique_ptr<EchoLine> echo;
    // Members are destroyed in reverse order, so the holder lets go of the line before sims ends
    // the simulator behind it.
    std::unique_ptr<Holder> holder;
    std::string port;
    RadioModel model = RadioModel::Norvik;
    // Stays empty unless a case sets it, mostly with QuietProfile to keep waits for silence short.
    // It goes into the request as it is.
    std::optional<ModelProfile> profile;
    bool fakeTree = false;                    // the system is the fake sysfs, not the machine's
    bool asUser = false;                      // the check runs without root's rights
    bool killAtHandshake = false;             // the sim is killed while the handshake waits
    std::vector<std::string> expectInDetails; // also looked for in the steps' lines

    // Starts a simulator that the rig keeps alive and gives its device name. The reference points
    // into sims and is valid until the next simulator is added, so cases copy it or use it within
    // the same statement.
    std::string &simPath(std::vector<std::string> args)
    {
        sims.push_back(StartSim(std::move(args)));
        return sims.back().path;
    }
    // The fake tree's /dev/ttyUSB0 is the line to a virtual radio.
    void adapterTo(const FakeUsb &usb, const std::string &line)
    {
        // Without this flag system() would return the machine's own functions, and the adapter
        // added below would not be seen.
        fakeTree = true;
        fake.add(usb);
        // An empty tty stands for an adapter that got no port. No device is linked then, but port
        // still names ttyUSB0, as a user would type it.
        if (!usb.tty.empty())
            fake.linkDevice(usb.tty, line);
        port = "/dev/" + (usb.tty.empty() ? std::string("ttyUSB0") : usb.tty);
    }

    // Gives the check its view of the system. Call it after the case is prepared, since it reads
    // fakeTree and the fake tree's roots at this moment.
    CheckSystem system()
    {
        CheckSystem s = MachineCheckSystem();
        // Cases without a fake tree name a real pseudo-terminal or a plain file, so the names must
        // reach the machine unchanged.
        if (!fakeTree)
            return s;
        // Copied so that the functions below hold their own roots and no reference into the rig.
        // The directories themselves still belong to fake, so the rig has to outlive the check.
        const SystemRoots roots = fake.roots;
        // Moves a /dev name into the fake tree. For "/dev/ttyUSB0", substr(4) leaves "/ttyUSB0",
        // which is appended to roots.dev. Other names pass unchanged.
        auto mapped = [roots](const std::string &name) {
            return name.rfind("/dev/", 0) == 0 ? roots.dev + name.substr(4) : name;
        };
        s.devicePath = mapped;
        // Opening goes through the same mapping as devicePath, so both reach the link that
        // adapterTo made to the simulator's line.
        s.open = [mapped](const std::string &name) { return OpenSerialPort(mapped(name)); };
        s.listPorts = [roots] { return ListSerialPorts(roots); };
        s.adaptersWithoutPort = [roots] { return UsbAdaptersWithoutPort(roots); };
        s.adapterDetails = [roots](const SerialPortInfo &p) {
            return ReadAdapterDetails(roots, p);
        };
        return s;
    }
};

// Silence is waited for with the protocol's own time-outs made shorter.
ModelProfile QuietProfile(RadioModel model)
{
    ModelProfile p = ProfileFor(model);
    // Only the time-outs are replaced; the rest stays as ProfileFor gives it, so the check still
    // behaves as it does for that model.
    p.timeouts = CommTimeouts{30, 100, 50, 50, 50};
    return p;
}

// The adapters of programming cables, each behind the virtual radio's line.
FakeUsb Adapter(const char *vid, const char *pid, const char *maker, const char *product,
                const char *driver, const char *serial)
{
    // The bus address and ttyUSB0 are fixed, so a case adds one adapter. Cases for an adapter
    // without a port clear tty afterwards.
    return FakeUsb{"1-2", vid, pid, maker, product, "ttyUSB0", driver, "", serial};
}

// One row of the fault table. The row is used twice, once for each language, and each time prepare
// gets a new Rig, so it must not count on anything from the earlier run.
struct CheckCase
{
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    std::function<void(Rig &)> prepare;
    Verdict verdict;
    const char *english; // found in the verdict, the advice or a step's line
    // Equal to the English text where the advice quotes something that is not translated, such as
    // a shell command, a port name or received bytes.
    const char *chinese;
    // Set for the cases that use the fake sysfs tree. The test skips them in a build that does not
    // list ports from sysfs.
    bool needsSysfs = false;
};

const std::vector<CheckCase> &Cases()
{
    // A function-local static is built on the first call, so the table does not depend on the
    // order in which static objects of different files are initialised.
    static const std::vector<CheckCase> cases = {
        {"NoSuchPort",
         [](Rig &r) {
             r.fakeTree = true;
             r.fake.add(Adapter("1a86", "7523", "QinHeng", "USB Serial", "ch341-uart", ""));
             // The tree holds only ttyUSB0, so finding that name in the text shows that the user
             // is told which port does exist.
             r.port = "/dev/ttyUSB5";
         },
         Verdict::NoSuchPort, "/dev/ttyUSB0", "/dev/ttyUSB0", true},
        {"AdapterWithoutPort",
         [](Rig &r) {
             r.fakeTree = true;
             FakeUsb taken = Adapter("1a86", "7523", "QinHeng", "USB Serial", "ch341-uart", "");
             // With tty empty the adapter is present on the bus but has no device node, which
             // separates this verdict from NoSuchPort.
             taken.tty.clear(); // brltty took it
             r.fake.add(taken);
             r.port = "/dev/ttyUSB0";
         },
         Verdict::AdapterWithoutPort, "sudo apt remove brltty", "sudo apt remove brltty", true},
        {"CounterfeitFtdiWithoutPort",
         [](Rig &r) {
             r.fakeTree = true;
             // Product id 0000 with neither driver nor port. CounterfeitFtdiWithPort below has the
             // same ids with a port and must give AdapterFault instead.
             FakeUsb bricked = Adapter("0403", "0000", "FTDI", "FT232R USB UART", "", "");
             bricked.tty.clear();
             r.fake.add(bricked);
             r.port = "/dev/ttyUSB0";
         },
         Verdict::AdapterWithoutPort, "new_id", "new_id", true},
        {"NotSerial",
         [](Rig &r) {
             r.port = (fs::temp_directory_path() / "norvik-check-plain-file").string();
             // The temporary stream is closed at the end of this statement, so the file is
             // complete before the check opens it.
             std::ofstream(r.port) << "not a port\n";
         },
         Verdict::NotSerial, "not a serial", "不是串口"},
        {"NoPermission",
         [](Rig &r) {
             // The simulator is a healthy one, so only the missing rights can stop the check.
             r.port = r.simPath({});
             r.asUser = true;
         },
         Verdict::NoPermission, "sudo usermod -aG", "sudo usermod -aG"},
        {"PortBusy",
         [](Rig &r) {
             r.port = r.simPath({});
             // The simulator's path must be in port first, because the holder locks that very
             // line. The radio is healthy here too, so the lock alone decides the verdict.
             r.holder = std::make_unique<Holder>(r.port);
         },
         Verdict::PortBusy, "port-holder, process", "port-holder，进程"},
        {"Ch340SilentRadio",
         [](Rig &r) {
             // This case and the next three give the same NoAnswer verdict. They differ in the
             // adapter's ids, and the expected text is the advice that belongs to that chip.
             r.adapterTo(
                 Adapter("1a86", "7523", "QinHeng Electronics", "USB Serial", "ch341-uart", ""),
                 r.simPath({"--fault", "silent"}));
             r.profile = QuietProfile(r.model);
         },
         Verdict::NoAnswer, "CH341SER", "CH341SER", true},
        {"Pl2303SilentRadio",
         [](Rig &r) {
             r.adapterTo(Adapter("067b", "2303", "Prolific Technology Inc.",
                                 "USB-Serial Controller", "pl2303", ""),
                         r.simPath({"--fault", "silent"}));
             r.profile = QuietProfile(r.model);
         },
         Verdict::NoAnswer, "PHASED OUT", "PHASED OUT", true},
        {"FtdiSilentRadio",
         [](Rig &r) {
             r.adapterTo(Adapter("0403", "6001", "FTDI", "FT232R USB UART", "ftdi_sio", "A10K4X2Z"),
                         r.simPath({"--fault", "silent"}));
             r.profile = QuietProfile(r.model);
             // These come from the steps' lines and not from the advice: the adapter's serial
             // number, its ids and its driver must all be shown.
             r.expectInDetails = {"A10K4X2Z", "0403:6001", "ftdi_sio"};
         },
         Verdict::NoAnswer, "NON GENUINE DEVICE", "NON GENUINE DEVICE", true},
        {"Cp210xSilentRadio",
         [](Rig &r) {
             r.adapterTo(Adapter("10c4", "ea60", "Silicon Labs",
                                 "CP2102 USB to UART Bridge "
                                 "Controller",
                                 "cp210x", "0001"),
                         r.simPath({"--fault", "silent"}));
             r.profile = QuietProfile(r.model);
         },
         Verdict::NoAnswer, "Silicon Labs", "Silicon Labs", true},
        {"CounterfeitFtdiWithPort",
         [](Rig &r) {
             // The radio behind this adapter answers normally, so AdapterFault can come only from
             // the adapter.
             r.adapterTo(Adapter("0403", "0000", "FTDI", "FT232R USB UART", "ftdi_sio", ""),
                         r.simPath({}));
         },
         Verdict::AdapterFault, "FT_PROG", "FT_PROG", true},
        {"EchoingLine",
         [](Rig &r) {
             // Kept in the rig so that the echoing thread runs until the check is over.
             r.echo = std::make_unique<EchoLine>();
             r.port = r.echo->path;
         },
         Verdict::Echo, "loop-back plug", "回环插头"},
        {"SilentRadio",
         [](Rig &r) {
             // There is no fake adapter here, so the expected text is the general advice about the
             // radio and not a note on a chip.
             r.port = r.simPath({"--fault", "silent"});
             r.profile = QuietProfile(r.model);
         },
         Verdict::NoAnswer, "switched on", "已开机"},
        {"GarbageAnswer",
         [](Rig &r) {
             // The received bytes must be quoted in hexadecimal, the same in both languages.
             r.port = r.simPath({"--fault", "garbage"});
         },
         Verdict::NotProtocol, "F0 3C E1 0F", "F0 3C E1 0F"},
        {"OtherModelOnTheCable",
         [](Rig &r) {
             // The rig's model stays Norvik while the simulator plays a nav radio. The next case
             // is the reverse.
             r.port = r.simPath({"--model", "nav"});
             r.profile = QuietProfile(r.model);
         },
         Verdict::OtherModel, "open it in norvik-nav", "请在 norvik-nav 中打开它"},
        {"OtherModelCheckedAsNav",
         [](Rig &r) {
             r.model = RadioModel::Nav;
             r.port = r.simPath({});
             // The model has to be set before this line; otherwise the profile would be built for
             // the default model.
             r.profile = QuietProfile(r.model);
         },
         Verdict::OtherModel, "open it in norvik", "请在 norvik 中打开它"},
        {"RadioOfAnotherMaker",
         [](Rig &r) {
             // Unlike the two cases above, this identity belongs to neither program, so the text
             // names what the radio sent and does not point to the other program.
             r.port = r.simPath({"--fault", "wrong-model"});
         },
         Verdict::OtherRadio, "TK30", "TK30"},
        {"NoIdentity",
         [](Rig &r) {
             r.port = r.simPath({"--fault", "no-ident"});
             r.profile = QuietProfile(r.model);
         },
         Verdict::NoIdentity, "sent no identity", "没有发送身份信息"},
        {"StopsAfterIdentity",
         [](Rig &r) {
             r.port = r.simPath({"--fault", "no-final-ack"});
         },
         Verdict::StoppedAfterIdentity, "stopped answering", "停止了应答"},
        {"UnknownFirmware",
         [](Rig &r) {
             r.port = r.simPath({"--firmware-version", "60"});
         },
         Verdict::UnknownFirmware, "version 60", "固件版本为 60"},
        {"CablePulledMidCheck",
         [](Rig &r) {
             // A radio that withholds its identity keeps the handshake waiting, so the kill lands
             // in the middle of it. No QuietProfile is set, since short time-outs could end the
             // handshake first with NoIdentity.
             r.port = r.simPath({"--fault", "no-ident"});
             r.killAtHandshake = true;
         },
         Verdict::LineDropped, "went away", "中断"},
        {"HealthyRadio", [](Rig &r) { r.port = r.simPath({}); }, Verdict::RadioAnswered,
         "The connection works", "连接正常"},
        {"HealthyNavRadio",
         [](Rig &r) {
             r.model = RadioModel::Nav;
             // Both sides must agree on the model: --model for the simulator and r.model for the
             // check.
             r.port = r.simPath({"--model", "nav", "--wire-delay"});
         },
         Verdict::RadioAnswered, "norvik-nav radio", "norvik-nav 对讲机"},
    };
    return cases;
}

// Puts every text a user can see into one string to search in. A result that came through
// RunAsUser's child has no steps, so only its verdict text and advice are searched.
std::string Everything(const CheckResult &result)
{
    std::string text = result.verdictText + "\n" + result.advice + "\n";
    for (const CheckStep &step : result.steps) {
        for (const std::string &line : step.details)
            text += line + "\n";
    }
    return text;
}

// Writes a string with its length first.
void Put(int fd, const std::string &text)
{
    // The length goes in the machine's own byte order, which is enough because both ends of the
    // pipe are on the same machine. "12" is sent as a four-byte 2 and then two characters.
    const std::uint32_t n = std::uint32_t(text.size());
    [[maybe_unused]] ssize_t w = ::write(fd, &n, sizeof n);
    w = ::write(fd, text.data(), text.size());
}

// Reads back one string written by Put. An empty result also stands for end of file before a
// length arrived, which is how RunAsUser notices a child that ended without reporting.
std::string Take(int fd)
{
    std::uint32_t n = 0;
    if (::read(fd, &n, sizeof n) != ssize_t(sizeof n))
        return {};
    std::string text(n, '\0');
    std::size_t got = 0;
    // A read from a pipe may return less than was asked for, so the pieces are collected until n
    // bytes are there or the writer is gone.
    while (got < n) {
        const ssize_t r = ::read(fd, text.data() + got, n - got);
        if (r <= 0)
            break;
        got += std::size_t(r);
    }
    return text;
}

// Runs the check as an ordinary user would: root's rights dropped in a child process (nobody),
// or, for a user, the port's permissions taken away. Only the verdict and its texts come back.
std::optional<CheckResult> RunAsUser(const CheckRequest &request, const CheckSystem &system,
                                     std::string &why)
{
    // Taking the permission bits away stops an ordinary user but not root, who passes over them.
    // That is why root needs the longer way through a child process below.
    if (::geteuid() != 0) {
        // Our own norvik-sim's line belongs to us: no rights, no access.
        if (::chmod(request.port.c_str(), 0) != 0) {
            why = "cannot take the port's permissions away";
            return std::nullopt;
        }
        // Runs in this process, so this result keeps its steps, unlike the one that comes back
        // through the pipe.
        return RunConnectionCheck(request, system);
    }
    // A serial port belongs to root and dialout, readable and writable by the group.
    const group *dialout = ::getgrnam("dialout");
    // Mode 0660 shuts out everyone but root and the group. Where the machine has no group called
    // dialout, the number 20 is used instead.
    if (::chown(request.port.c_str(), 0, dialout ? dialout->gr_gid : 20) != 0 ||
        ::chmod(request.port.c_str(), 0660) != 0) {
        why = "cannot give the port to the dialout group";
        return std::nullopt;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        why = "no pipe";
        return std::nullopt;
    }
    // The rights are dropped in a child because a process that has given up root in all three user
    // ids cannot take it back, and the tests that follow still run in the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        const gid_t nobodyGroup = 65534;
        // The order is fixed: supplementary groups, then group ids, then user ids. Once the user
        // id is no longer root, the process may not change its groups, and a remaining dialout
        // membership would still open the port.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobodyGroup, nobodyGroup, nobodyGroup) ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(2);
        const CheckResult result = RunConnectionCheck(request, system);
        // The verdict goes first, as a number. The parent must take the three strings in this same
        // order.
        Put(pipe[1], std::to_string(int(result.verdict)));
        Put(pipe[1], result.verdictText);
        Put(pipe[1], result.advice);
        ::_exit(0);
    }
    ::close(pipe[1]);
    CheckResult result;
    // The strings are read before waitpid, so a text too long for the pipe's buffer cannot leave
    // the child blocked in write while the parent waits for it to end.
    const std::string verdict = Take(pipe[0]);
    result.verdictText = Take(pipe[0]);
    result.advice = Take(pipe[0]);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A verdict is sent as at least one digit, so an empty string means the child left before the
    // check had a result. The caller then skips the case instead of failing it.
    if (verdict.empty()) {
        why = "the unprivileged child could not drop root's rights";
        return std::nullopt;
    }
    result.verdict = Verdict(std::stoi(verdict));
    return result;
}

// Holds no state, because the test needs a new Rig for each language and makes them itself.
class SeededFault : public testing::TestWithParam<CheckCase>
{
};

// Runs the whole case once in each language, checks verdict, texts and details each time, and at
// the end compares the two texts with each other.
TEST_P(SeededFault, GivesItsVerdictAndAdviceInBothLanguages)
{
    const CheckCase &c = GetParam();
    if (c.needsSysfs && !PortListReadsSysfs())
        GTEST_SKIP() << "this build lists ports by device names (NORVIK_GENERIC_POSIX_PORTS)";
    // Indexed by the number of the language, so English and Chinese must have the values 0 and 1.
    std::string texts[2];
    for (const Lang lang : {Lang::English, Lang::Chinese}) {
        // Destroyed at the end of each pass, which ends the simulators and the holder before the
        // next language starts its own.
        Rig rig;
        c.prepare(rig);
        CheckRequest request;
        request.port = rig.port;
        request.model = rig.model;
        request.lang = lang;
        request.profile = rig.profile;
        std::thread killer;
        if (rig.killAtHandshake) {
            // Starts the kill when the check reports the handshake as running. That report must
            // come once per run, because assigning over a std::thread that is still joinable ends
            // the program.
            request.onStep = [&rig, &killer](const CheckStep &step) {
                if (step.id == CheckStepId::Handshake && step.state == StepState::Running)
                    killer = std::thread([pid = rig.sims.front().child->pid] {
                        // Gives the handshake time to get into its wait, so that the line drops
                        // under it and not before.
                        std::this_thread::sleep_for(300ms);
                        ::kill(pid, SIGKILL);
                    });
            };
        }
        const CheckSystem system = rig.system();
        std::optional<CheckResult> result;
        if (rig.asUser) {
            std::string why;
            result = RunAsUser(request, system, why);
            // Leaves the whole test, so the result is not used when it is empty.
            if (!result)
                GTEST_SKIP() << "the permission case needs an unprivileged user: " << why;
        } else {
            result = RunConnectionCheck(request, system);
        }
        // The join has to come before the rig goes. Until then the killed simulator has not been
        // reaped, so its pid cannot belong to another process, and a joinable thread must not be
        // destroyed.
        if (killer.joinable())
            killer.join();
        const std::string text = Everything(*result);
        EXPECT_EQ(result->verdict, c.verdict) << text;
        EXPECT_NE(text.find(lang == Lang::English ? c.english : c.chinese), std::string::npos)
            << text;
        for (const std::string &detail : rig.expectInDetails)
            EXPECT_NE(text.find(detail), std::string::npos) << detail << "\n" << text;
        EXPECT_FALSE(result->verdictText.empty());
        EXPECT_FALSE(result->advice.empty());
        // Checks in both directions: true for a radio that answered and false for every fault in
        // the table.
        EXPECT_EQ(result->radioAnswered(), c.verdict == Verdict::RadioAnswered);
        texts[int(lang)] = result->verdictText + result->advice;
        if (c.verdict == Verdict::PortBusy) {
            // The transfers' own message names the same holder: never norvik-sim, which only
            // keeps the line's other end.
            const std::string busy =
                PortOpenFailureText(OpenPosixSerialPort(rig.port), Lang::English);
            // The rig still keeps the holder alive here, so the second attempt to open the port
            // meets the same lock and must name the same pid.
            EXPECT_NE(busy.find("port-holder, process " + std::to_string(rig.holder->pid)),
                      std::string::npos)
                << busy;
            EXPECT_EQ(text.find("norvik-sim"), std::string::npos) << text;
        }
    }
    // Catches a text left untranslated, which a case with the same expected words in both
    // languages would not notice.
    EXPECT_NE(texts[0], texts[1]) << "the same text in both languages";
}

INSTANTIATE_TEST_SUITE_P(ConnectionCheck, SeededFault, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CheckCase> &info) {
                             // Gives readable names, so that a single case such as NoSuchPort can
                             // be picked with a test filter.
                             return std::string(info.param.name);
                         });

// The healthy radio is left as it was: nothing written to its memory, the line free for the
// next read, which works; every exchange of the handshake is in the report with its bytes.
TEST(ConnectionCheck, LeavesAHealthyRadioAsItWas)
{
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/norvik-check-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const std::string saved = (dir / "saved.nvk").string();
    Rig rig;
    // The simulator gets a file to save to, so the absence of that file at the end shows that
    // nothing was written to the radio.
    rig.port = rig.simPath({"--save", saved, "--wire-delay"});
    CheckRequest request;
    request.port = rig.port;
    const CheckResult result = RunConnectionCheck(request, rig.system());
    // Fatal, because the report and the read below mean nothing if the radio did not answer.
    ASSERT_EQ(result.verdict, Verdict::RadioAnswered) << CheckSummary(result, Lang::English);
    for (const CheckStep &step : result.steps)
        EXPECT_NE(step.state, StepState::Failed) << StepTitle(step.id, Lang::English);

    const std::string report = ConnectionReport(result, "test", Lang::English);
    for (const char *line : {"wake-up request 1: sent 02 4E 4F 52 56 49 4B; received 06",
                             "identification: sent 4D 02; received 4E 56 34 34 37",
                             "closing read: sent 52 0F F0 08", "Verdict: The radio answered"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // The folder was given to the simulator alone, so its name has no place in a report.
    EXPECT_EQ(report.find(dir.string()), std::string::npos);

    // A real read on the same port follows. It would fail if the check still held the line or had
    // left the radio in the middle of an exchange.
    ScriptedHost host;
    TransferEngine engine(ShortProfile(RadioModel::Norvik, 4), host,
                          [](const std::string &path) { return OpenPosixSerialPort(path); });
    std::vector<std::uint8_t> image = FreshImageFor(RadioModel::Norvik);
    EXPECT_TRUE(engine.read(rig.port, image).completed());
    // Looked at after the read, so it covers both the check and the transfer.
    EXPECT_FALSE(fs::exists(saved)) << "the check or the read wrote the radio";
    fs::remove_all(dir);
}

// Cancel stops the check at once, in the middle of a wait for a silent radio.
TEST(ConnectionCheck, CancelEndsItWithoutAVerdictOfTheRadio)
{
    Rig rig;
    rig.port = rig.simPath({"--fault", "silent"});
    // Declared before the request, whose two callbacks refer to it: onStep sets it and cancelled
    // reads it.
    std::atomic<bool> cancel{false};
    CheckRequest request;
    request.port = rig.port;
    request.cancelled = [&cancel] { return cancel.load(); };
    // The flag is set when the handshake is reported as running, so the cancel reaches a check
    // that already has the port open and is not refused at the start.
    request.onStep = [&cancel](const CheckStep &step) {
        if (step.id == CheckStepId::Handshake && step.state == StepState::Running)
            cancel = true;
    };
    const CheckResult result = RunConnectionCheck(request, rig.system());
    EXPECT_EQ(result.verdict, Verdict::Cancelled) << CheckSummary(result, Lang::English);
    EXPECT_FALSE(result.radioAnswered());
}

// The chip table: each kind of programming cable found by its ids, the FTDI with product id
// 0000 known as disabled, an unknown chip as none.
TEST(UsbChips, KnowTheCablesChips)
{
    // A null name has two meanings, told apart by faulty: with false the chip must not be found at
    // all, with true it must be found but its name is not compared.
    struct ChipCase
    {
        const char *vid;
        const char *pid;
        const char *name;
        bool faulty;
    };
    // "1A86" in capitals shows that the ids are matched without regard to case.
    const ChipCase cases[] = {{"1a86", "7523", "CH340", false},  {"1A86", "5523", "CH341", false},
                              {"067b", "2303", "PL2303", false}, {"067b", "23a3", "PL2303", false},
                              {"0403", "6001", "FTDI", false},   {"0403", "0000", nullptr, true},
                              {"10c4", "ea60", "CP210x", false}, {"2341", "0043", nullptr, false}};
    for (const ChipCase &c : cases) {
        const UsbChip *chip = FindUsbChip(c.vid, c.pid);
        // This is the 2341:0043 row: there must be no entry, so there is nothing further to
        // compare.
        if (!c.name && !c.faulty) {
            EXPECT_EQ(chip, nullptr) << c.vid << ":" << c.pid;
            continue;
        }
        // Fatal, because the lines below follow the pointer.
        ASSERT_NE(chip, nullptr) << c.vid << ":" << c.pid;
        if (c.name) {
            EXPECT_STREQ(chip->name, c.name);
        }
        EXPECT_EQ(chip->faulty, c.faulty);
        EXPECT_STRNE(chip->notes.en, chip->notes.zh);
    }
    EXPECT_NE(ProblemCodeText(10, Lang::English).find("Code 10"), std::string::npos);
    EXPECT_NE(ProblemCodeText(10, Lang::Chinese).find("代码 10"), std::string::npos);
    // The number must appear for 99 as well, while 0 gives no text at all.
    EXPECT_NE(ProblemCodeText(99, Lang::English).find("Code 99"), std::string::npos);
    EXPECT_TRUE(ProblemCodeText(0, Lang::English).empty());
}

} // namespace

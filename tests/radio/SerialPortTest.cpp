// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port on a real pseudo-terminal: the COM time-out rules, purging, exclusive use,
// hang-up, port names, and the open failure message.
#include "RadioTestSupport.h"

#include "radio/PosixSerialPort.h"
#include "radio/SerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace norvik::test {
namespace {

using namespace std::chrono;
using Clock = steady_clock;

// A bare pseudo-terminal: the test plays the radio on the master.
class RawPty
{
public:
    // The slave's name ends up in path, which is what the tests pass to OpenPosixSerialPort. The
    // keeper descriptor is a second, idle opening of that same slave.
    RawPty()
    {
        // O_NOCTTY stops the terminal from becoming the controlling terminal of the test process,
        // so hanging up the line later does not signal the tests themselves.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname returns a pointer into a static buffer, so the name is copied into path before
        // another RawPty can overwrite it.
        const char *name = ::ptsname(master);
        path = name ? name : "";
        // Keep the slave open ourselves so the master outlives every client, as norvik-sim does.
        keeper = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        // Raw mode turns off echo, line buffering and character translation. Bytes such as 0x00 or
        // 0x06 then cross unchanged and can be read without waiting for a newline.
        termios tio{};
        ::tcgetattr(keeper, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(keeper, TCSANOW, &tio);
    }
    // A descriptor that failed to open is still -1 and is skipped. Closing the master hangs up the
    // line for a port that still has the slave open, which DroppedLineMakesTheReadCallFail depends
    // on.
    ~RawPty()
    {
        if (keeper >= 0)
            ::close(keeper);
        if (master >= 0)
            ::close(master);
    }
    void send(const Bytes &bytes) const
    {
        // A short write counts as a failure too. ASSERT_EQ leaves only send, not the test that
        // called it, so the caller carries on after a failure.
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the port has written, up to count bytes, waiting for each chunk with a deadline.
    Bytes receive(std::size_t count) const
    {
        Bytes bytes;
        // One deadline covers the whole call. When it passes, the bytes gathered so far are
        // returned, so a caller sees a shortfall by comparing the result.
        const auto deadline = Clock::now() + 5s;
        while (bytes.size() < count && Clock::now() < deadline) {
            pollfd fd{master, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at the deadline again while the line
            // is silent. A time-out (0) and an error (negative) both go round once more.
            if (::poll(&fd, 1, 100) <= 0)
                continue;
            std::uint8_t chunk[256];
            // Asking for no more than what is still wanted leaves later bytes queued on the master
            // for the next receive.
            const ssize_t n = ::read(master, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n > 0)
                bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    int master = -1;
    int keeper = -1;
    std::string path;
};

// The checks are EXPECTs because ASSERT cannot be used in a function that returns a value. If the
// open fails, the reason goes into the test output and configure is skipped.
SerialPortPtr OpenConfigured(const std::string &path, const CommTimeouts &timeouts = {})
{
    PortOpenResult opened = OpenPosixSerialPort(path);
    EXPECT_TRUE(opened.port) << opened.reason;
    if (opened.port) {
        EXPECT_TRUE(opened.port->configure(timeouts));
    }
    // Returning a member of a local does not move it implicitly, so the port is handed to the
    // caller with an explicit move.
    return std::move(opened.port);
}

TEST(ReadTimeLeft, FollowsTheWindowsRules)
{
    const CommTimeouts t; // 30 ms interval, 90 + 500 x n total
    // The start is a made-up time point and no clock is read, so the expected values are exact on
    // a slow machine too.
    const auto s = Clock::time_point(seconds(100));
    struct Case
    {
        std::size_t n, got;
        milliseconds lastByteAfterStart, nowAfterStart, expected;
    };
    // Both limits run at once and the nearer one wins. With the last byte at 100 ms the interval
    // ends at 130 ms, so 20 ms are left at 110 ms. With the last byte at 6080 ms it would run to
    // 6110 ms, but the total for 12 bytes ends at 6090 ms, so 5 ms are left at 6085 ms.
    const Case cases[] = {
        {1, 0, 0ms, 0ms, 590ms},       // nothing yet: only the total counts
        {12, 0, 0ms, 1000ms, 5090ms},  // 90 + 6000 in all
        {12, 3, 100ms, 110ms, 20ms},   // interval after the last byte
        {12, 3, 100ms, 130ms, 0ms},    // interval over
        {12, 11, 6080ms, 6085ms, 5ms}, // the total ends first
        {8, 8, 0ms, 0ms, 0ms},         // complete
    };
    for (const Case &c : cases) {
        const auto left =
            ReadTimeLeft(t, c.n, s, c.got, s + c.lastByteAfterStart, s + c.nowAfterStart);
        // Zero and negative results both mean that the time is over, so they are compared as 0 ms.
        EXPECT_EQ(duration_cast<milliseconds>(std::max(left, nanoseconds(0))), c.expected)
            << "n=" << c.n << " got=" << c.got;
    }
    EXPECT_EQ(WriteTimeAllowed(t, 8), 450ms);
}

TEST(PosixSerialPort, SilentLineEndsTheReadAfterTheTotalTime)
{
    RawPty pty;
    SerialPortPtr port = OpenConfigured(pty.path);
    std::uint8_t byte = 0x77;
    const auto start = Clock::now();
    const ReadResult r = port->read(std::span(&byte, 1));
    const auto waited = Clock::now() - start;
    // Running out of time is a normal result: ok stays true and count tells how much came. A lost
    // line is what turns ok false.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.count, 0u);
    EXPECT_EQ(byte, 0x77) << "a byte that did not arrive keeps its old value";
    // One byte is allowed 90 + 500 x 1 = 590 ms. The lower bound is exact, while the upper one
    // leaves room for a busy machine.
    EXPECT_GE(waited, 590ms);
    EXPECT_LT(waited, 5s) << "the read must not hang";
}

TEST(PosixSerialPort, GapLongerThanTheIntervalEndsTheRead)
{
    RawPty pty;
    SerialPortPtr port = OpenConfigured(pty.path);
    // The radio plays on its own thread because the read blocks this one. Its pause of 150 ms is
    // well over the 30 ms interval, while the total for 12 bytes is 6090 ms, so only the interval
    // can end the read after three bytes.
    std::thread radio([&] {
        pty.send({1, 2, 3});
        std::this_thread::sleep_for(150ms);
        pty.send({4, 5, 6});
    });
    Bytes buffer(12, 0xEE);
    const ReadResult r = port->read(buffer);
    // The join comes before the ASSERT below: leaving the test with a thread still joinable would
    // terminate the program. It also keeps pty alive until the second send is done.
    radio.join();
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.count, 3u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), (Bytes{1, 2, 3, 0xEE}));
}

TEST(PosixSerialPort, WritesReachThePeerAndPurgeDropsOnlyReceivedBytes)
{
    RawPty pty;
    SerialPortPtr port = OpenConfigured(pty.path);
    pty.send({9, 9, 9});
    // The first byte read shows the three have reached the port's input queue together.
    std::uint8_t first = 0;
    ASSERT_EQ(port->read(std::span(&first, 1)).count, 1u);
    // Two of the three 9s are still queued here. If they survived the purge, the one-byte read at
    // the end would return 9 instead of 0x06.
    port->purge(kPurgeAll);
    const Bytes sent = {0x52, 0x00, 0x08, 0x08};
    ASSERT_TRUE(port->write(sent));
    port->purge(kPurgeClear); // must not take back what was written
    EXPECT_EQ(pty.receive(sent.size()), sent);
    // This byte is sent after both purges, so neither of them can drop it.
    pty.send({0x06});
    std::uint8_t byte = 0;
    const ReadResult r = port->read(std::span(&byte, 1));
    EXPECT_EQ(r.count, 1u);
    EXPECT_EQ(byte, 0x06) << "the bytes sent before the purge are gone, the new one is read";
}

TEST(PosixSerialPort, SecondOpenOfAPortInUseFailsAndCloseReleasesIt)
{
    RawPty pty;
    {
        SerialPortPtr first = OpenConfigured(pty.path);
        // The first port has to stay open during this call, hence the inner scope. Its end closes
        // the port before the last open is tried.
        const PortOpenResult second = OpenPosixSerialPort(pty.path);
        EXPECT_FALSE(second.port);
        // A busy port must not be taken for a permission problem, because that flag brings the
        // advice about the dialout group into the failure text.
        EXPECT_FALSE(second.permissionDenied);
    }
    EXPECT_TRUE(OpenPosixSerialPort(pty.path).port) << "closing the port releases it";
}

TEST(PosixSerialPort, DroppedLineMakesTheReadCallFail)
{
    // The pseudo-terminal is on the heap so that it can be destroyed while the port is still open.
    auto pty = std::make_unique<RawPty>();
    SerialPortPtr port = OpenConfigured(pty->path);
    pty.reset(); // master and keeper closed: the line is gone
    Bytes buffer(12);
    EXPECT_FALSE(port->read(buffer).ok);
    EXPECT_FALSE(port->write(Bytes{0x06}));
}

TEST(PosixSerialPort, MissingDeviceAndNonTtyFailToOpen)
{
    EXPECT_FALSE(OpenPosixSerialPort("/dev/norvik-no-such-port").port);
    // This device exists and can be opened, but it is not a terminal, so a successful open alone
    // is not enough.
    EXPECT_FALSE(OpenPosixSerialPort("/dev/null").port);
}

TEST(PortNames, ComNamesMapToTtySAndOtherNamesStay)
{
    // The number goes down by one and leading zeros are dropped. A number of zero, lower-case
    // letters, a missing number or a stray character leaves the name as it is. In COM100 the
    // borrow runs through both zeros and the leading 1 disappears, giving 99; the longest case
    // does the same over many more digits.
    const std::pair<const char *, const char *> cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM4", "/dev/ttyS3"},
        {"COM10", "/dev/ttyS9"},
        {"COM100", "/dev/ttyS99"},
        {"COM01", "/dev/ttyS0"},
        {"COM0", "COM0"},
        {"COM000", "COM000"},
        {"com1", "com1"},
        {"COM", "COM"},
        {"COM1x", "COM1x"},
        {"COM-1", "COM-1"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        // Far beyond any integer type: mapped digit by digit, never thrown out of.
        {"COM99999999999999999999", "/dev/ttyS99999999999999999998"},
        {"COM100000000000000000000000000000", "/dev/ttyS99999999999999999999999999999"},
    };
    for (const auto &[name, path] : cases)
        EXPECT_EQ(DevicePathForPort(name), path) << name;
}

TEST(PortOpenFailure, PermissionProblemTellsHowToGetAccess)
{
    // The result is filled in by hand, so the test needs no device that this user may not open.
    PortOpenResult denied;
    denied.device = "/dev/ttyUSB0";
    denied.permissionDenied = true;
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::string text = PortOpenFailureText(denied, lang);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // text begins with the program's own sentence.
        EXPECT_EQ(text.rfind(transfer_text::kPortOpenFailed.pick(lang), 0), 0u);
        EXPECT_NE(text.find("dialout"), std::string::npos);
        EXPECT_NE(text.find("/dev/ttyUSB0"), std::string::npos);
    }
    // With only the device set, the text is the program's sentence alone, without a line for the
    // device.
    PortOpenResult busy;
    busy.device = "/dev/ttyS0";
    EXPECT_EQ(PortOpenFailureText(busy, Lang::Chinese),
              "无法打开串口，请检查该设备是否正常，或是否被占用");
}

// Every way a port can fail to open names the device and the reason after the program's text.
struct OpenFailureCase
{
    // The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    // Whatever must outlive the call, such as a pseudo-terminal or a port that is held open, is
    // left in pty and holder, which belong to the test.
    std::function<std::string(const std::string &dir, std::unique_ptr<RawPty> &pty,
                              SerialPortPtr &holder)>
        make; // makes the path to open
    std::string reason;
};

// GoogleTest finds this function by argument lookup when it prints a parameter, and would
// otherwise print the raw bytes of the struct.
void PrintTo(const OpenFailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class PortOpenFailures : public testing::TestWithParam<OpenFailureCase>
{
};

TEST_P(PortOpenFailures, NameTheDeviceAndTheReason)
{
    const OpenFailureCase &c = GetParam();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not
    // a literal.
    char pattern[] = "/tmp/norvik-port-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    // Locals are destroyed in reverse order, so holder closes its port before pty takes the line
    // away.
    std::unique_ptr<RawPty> pty;
    SerialPortPtr holder;
    const std::string path = c.make(dir, pty, holder);
    const PortOpenResult r = OpenPosixSerialPort(path);
    EXPECT_FALSE(r.port);
    const std::string text = PortOpenFailureText(r, Lang::English);
    const std::string expected =
        std::string(transfer_text::kPortOpenFailed.en) + "\n" + path + ": " + c.reason;
    // A device that is not there adds what takes ports away and what to do.
    EXPECT_EQ(text, r.missing ? expected + "\n" + PortGoneText(path, Lang::English) : expected);
    const std::string zh = PortOpenFailureText(r, Lang::Chinese);
    EXPECT_EQ(zh.rfind(transfer_text::kPortOpenFailed.zh, 0), 0u);
    EXPECT_NE(zh.find(path + "："), std::string::npos) << zh;
    // The checks above are EXPECTs, which do not return, so the directory is removed after a
    // failed check too.
    std::filesystem::remove_all(dir);
}

// A path that is missing or a directory is explained in the system's words. Things that exist but
// are no serial port, and a port in use, get the program's own text.
const OpenFailureCase kOpenFailureCases[] = {
    {"MissingPath", [](const std::string &dir, auto &, auto &) { return dir + "/ttyNone"; },
     std::strerror(ENOENT)},
    {"Directory", [](const std::string &dir, auto &, auto &) { return dir; },
     std::strerror(EISDIR)},
    {"RegularFile",
     [](const std::string &dir, auto &, auto &) {
         const std::string path = dir + "/file";
         std::ofstream(path) << "x";
         return path;
     },
     transfer_text::kNotSerial.en},
    {"DevNull", [](const std::string &, auto &, auto &) { return std::string("/dev/null"); },
     transfer_text::kNotSerial.en},
    {"Fifo",
     [](const std::string &dir, auto &, auto &) {
         // Nobody opens the other end of this pipe. A plain blocking open for reading would wait
         // for a writer here, so the case also shows that the open returns.
         const std::string path = dir + "/fifo";
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     transfer_text::kNotSerial.en},
    {"PortInUse",
     [](const std::string &, std::unique_ptr<RawPty> &pty, SerialPortPtr &holder) {
         pty = std::make_unique<RawPty>();
         // Keeping the port in holder is what makes the path busy when the test opens it a second
         // time.
         holder = OpenPosixSerialPort(pty->path).port;
         EXPECT_TRUE(holder);
         return pty->path;
     },
     transfer_text::kPortInUse.en},
};

INSTANTIATE_TEST_SUITE_P(Paths, PortOpenFailures, testing::ValuesIn(kOpenFailureCases),
                         [](const testing::TestParamInfo<OpenFailureCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(PortOpenFailure, EngineShowsTheBoxAndSendsNothing)
{
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        ScriptedHost host(lang);
        // The engine gets the real device opener here, so the whole path from the failed open to
        // the message box is covered.
        TransferEngine engine(NorvikProfile(), host, OpenDevicePort);
        Bytes image(kImageSize, 0x33);
        const TransferResult r = engine.read("/dev/norvik-no-such-port", image);
        EXPECT_EQ(r.outcome, TransferOutcome::Failed);
        EXPECT_EQ(r.message, MessageId::PortOpenFailed);
        EXPECT_FALSE(r.keepDialogOpen);
        // This is an ASSERT because the lines below index the first message.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, std::string(transfer_text::kPortOpenFailed.pick(lang)) +
                                             "\n/dev/norvik-no-such-port" +
                                             (lang == Lang::English ? ": " : "：") +
                                             std::strerror(ENOENT) + "\n" +
                                             PortGoneText("/dev/norvik-no-such-port", lang));
        EXPECT_EQ(host.messages[0].kind, MessageKind::Application);
        // The failure comes before the first status text, so the dialog is left without one.
        EXPECT_TRUE(host.statuses.empty());
        EXPECT_EQ(image, Bytes(kImageSize, 0x33));
    }
}

} // namespace
} // namespace norvik::test

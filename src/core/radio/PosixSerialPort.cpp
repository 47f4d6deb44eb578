// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/PosixSerialPort.h"

#include "radio/PosixTime.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <termios.h>
#include <unistd.h>

namespace norvik {

namespace {

using Clock = std::chrono::steady_clock;

class PosixSerialPort final : public SerialPort
{
public:
    explicit PosixSerialPort(int fd) : m_fd(fd) {}
    ~PosixSerialPort() override
    {
        // Give the tty back in the state other programs expect before closing it.
        ::ioctl(m_fd, TIOCNXCL);
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }

    bool configure(const CommTimeouts &timeouts) override
    {
        m_timeouts = timeouts;
        termios tio{};
        if (::tcgetattr(m_fd, &tio) != 0)
            return false;
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // Reads are timed by poll, never by the tty driver.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        return ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
    }

    void purge(unsigned flags) override
    {
        // Only the receive side is dropped. Bytes already written may still sit in a pty or USB
        // buffer on their way out; discarding them would cut the request we just sent.
        if (flags & kPurgeRxClear)
            ::tcflush(m_fd, TCIFLUSH);
    }

    bool write(std::span<const std::uint8_t> bytes) override
    {
        setWriteCancelled(false);
        setLineFailed(false);
        const auto failed = [this] {
            setLineFailed(true);
            return false;
        };
        const auto deadline = Clock::now() + WriteTimeAllowed(m_timeouts, bytes.size());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return failed();
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero())
                return false;
            if (cancelRequested()) {
                setWriteCancelled(true);
                return false;
            }
            pollfd pfd{m_fd, POLLOUT, 0};
            const int r = ::poll(
                &pfd, 1, PollTimeoutMs(std::min<Clock::duration>(left, kCancelPollInterval)));
            if (r < 0 && errno != EINTR)
                return failed();
            if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return failed();
        }
        return true;
    }

    ReadResult read(std::span<std::uint8_t> buffer) override
    {
        // Waits first and reads what poll reports: a read that finds nothing would cost one
        // more system call for every byte or block the radio sends, and a fleet of radios
        // makes thousands of these waits a second.
        const auto start = Clock::now();
        auto lastByte = start;
        std::size_t got = 0;
        setLineFailed(false);
        const auto failed = [this, &got]() -> ReadResult {
            setLineFailed(true);
            return {false, got};
        };
        while (got < buffer.size()) {
            const auto left =
                ReadTimeLeft(m_timeouts, buffer.size(), start, got, lastByte, Clock::now());
            const bool lastLook = left <= std::chrono::nanoseconds::zero();
            if (!lastLook && cancelRequested())
                return {false, got, true};
            pollfd pfd{m_fd, POLLIN, 0};
            const int r = ::poll(&pfd, 1,
                                 lastLook ? 0
                                          : PollTimeoutMs(std::min<std::chrono::nanoseconds>(
                                                left, kCancelPollInterval)));
            if (r < 0 && errno != EINTR)
                return failed();
            if (r > 0) {
                if (pfd.revents & POLLNVAL)
                    return failed();
                const ssize_t n = ::read(m_fd, buffer.data() + got, buffer.size() - got);
                if (n > 0) {
                    got += static_cast<std::size_t>(n);
                    lastByte = Clock::now();
                    awaitRest(buffer.size() - got, ReadTimeLeft(m_timeouts, buffer.size(), start,
                                                                got, lastByte, lastByte));
                    continue;
                }
                // A hung-up tty reads as end of file once its buffered bytes are read.
                if (n == 0 && (pfd.revents & (POLLHUP | POLLERR)))
                    return failed();
                if (n < 0 && errno != EAGAIN && errno != EINTR)
                    return failed();
            }
            if (lastLook)
                break;
        }
        return {true, got};
    }

    void setTimeouts(const CommTimeouts &timeouts) override { m_timeouts = timeouts; }

    LineReport checkLine() override
    {
        LineReport line;
        termios tio{};
        if (::tcgetattr(m_fd, &tio) == 0) {
            line.known = true;
            line.baud = ::cfgetospeed(&tio) == B9600 ? 9600 : 0;
            switch (tio.c_cflag & CSIZE) {
            case CS5:
                line.dataBits = 5;
                break;
            case CS6:
                line.dataBits = 6;
                break;
            case CS7:
                line.dataBits = 7;
                break;
            default:
                line.dataBits = 8;
                break;
            }
            line.parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
            line.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
        }
        int raise = TIOCM_DTR | TIOCM_RTS;
        int lines = 0;
        // A pseudo-terminal has no modem lines: both calls fail there.
        if (::ioctl(m_fd, TIOCMBIS, &raise) == 0 && ::ioctl(m_fd, TIOCMGET, &lines) == 0) {
            line.modemLines = true;
            line.dtr = lines & TIOCM_DTR;
            line.rts = lines & TIOCM_RTS;
            line.cts = lines & TIOCM_CTS;
            line.dsr = lines & TIOCM_DSR;
            line.dcd = lines & TIOCM_CAR;
            line.ring = lines & TIOCM_RNG;
        }
        return line;
    }

private:
    // The rest of a reply cannot come faster than the line carries it (a byte every
    // kWireByteTime): waiting that long once, and then reading all of it, spares a wake-up for
    // each byte a paced line delivers. Never past the read's time left; a byte read after the
    // wait counts from then, so a reply that breaks off ends the read no earlier than the rules
    // say (later by this wait at the most, well inside the interval time-out).
    static void awaitRest(std::size_t missing, std::chrono::nanoseconds left)
    {
        const auto wait = std::min(kWireByteTime * static_cast<long>(missing), left);
        if (missing > 0 && wait > std::chrono::nanoseconds::zero())
            std::this_thread::sleep_for(wait);
    }

    int m_fd;
    CommTimeouts m_timeouts;
};

} // namespace

namespace {

// n - 1 of a decimal number of any length, leading zeros dropped; empty when it is zero.
std::string DecimalLessOne(std::string_view digits)
{
    std::string n(digits.substr(std::min(digits.find_first_not_of('0'), digits.size())));
    if (n.empty())
        return {};
    for (std::size_t i = n.size(); i-- > 0;) {
        if (n[i] != '0') {
            --n[i];
            break;
        }
        n[i] = '9';
    }
    if (n.size() > 1 && n.front() == '0')
        n.erase(0, 1);
    return n;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string DevicePathForPort(const std::string &portName)
{
    const std::string_view name(portName);
    if (name.size() > 3 && name.substr(0, 3) == "COM" && AllDigits(name.substr(3))) {
        const std::string index = DecimalLessOne(name.substr(3));
        if (!index.empty())
            return "/dev/ttyS" + index;
    }
    return portName;
}

namespace {

// A pseudo-terminal keeps its exclusive mark for as long as its other side is open, even after
// the program that set it was killed; a real line loses it with its last close.
bool IsPseudoTerminal(const struct stat &st, const std::string &devicePath)
{
#ifdef __linux__
    const unsigned major = ::major(st.st_rdev);
    if (major >= 136 && major <= 143) // the Unix 98 pseudo-terminal slaves
        return true;
#else
    (void)st;
#endif
    return devicePath.rfind("/dev/pts/", 0) == 0 || devicePath.rfind("/dev/ttys", 0) == 0;
}

// The name of a process from /proc, "?" when it cannot be read.
std::string ProcessName(long pid)
{
    std::string name;
    if (FILE *comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r")) {
        char text[64] = {};
        if (std::fgets(text, sizeof text, comm))
            name = text;
        std::fclose(comm);
    }
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    return name.empty() ? "?" : name;
}

// The index N of a pseudo-terminal slave /dev/pts/N, or -1 for any other device.
long PtyIndex(const struct stat &device)
{
#ifdef __linux__
    const unsigned major = ::major(device.st_rdev);
    if (major >= 136 && major <= 143)
        return static_cast<long>((major - 136) * 256 + ::minor(device.st_rdev));
#else
    (void)device;
#endif
    return -1;
}

// Whether the process behind procDir holds the master side of pseudo-terminal index: the
// program that made the line (a virtual radio) keeps its other end open, and is no holder.
bool HoldsPtyMaster(const std::filesystem::path &procDir, long index)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator fd(procDir / "fdinfo", ec), end; !ec && fd != end;
         fd.increment(ec)) {
        std::FILE *info = std::fopen(fd->path().c_str(), "r");
        if (!info)
            continue;
        char line[128];
        bool master = false;
        while (std::fgets(line, sizeof line, info)) {
            long n = -1;
            if (std::sscanf(line, "tty-index: %ld", &n) == 1 && n == index)
                master = true;
        }
        std::fclose(info);
        if (master)
            return true;
    }
    return false;
}

// The process that holds a lock on the device node (another Norvik's flock), from /proc/locks;
// 0 when none other than this one does.
long LockHolder(const struct stat &node)
{
#ifdef __linux__
    std::FILE *locks = std::fopen("/proc/locks", "r");
    if (!locks)
        return 0;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%lu", ::major(node.st_dev),
                  ::minor(node.st_dev), static_cast<unsigned long>(node.st_ino));
    const long self = static_cast<long>(::getpid());
    long holder = 0;
    char line[256];
    while (!holder && std::fgets(line, sizeof line, locks)) {
        char kind[16], mode[16], access[16], where[64];
        long pid = 0;
        if (std::sscanf(line, "%*s %15s %15s %15s %ld %63s", kind, mode, access, &pid, where) ==
                5 &&
            pid > 0 && pid != self && std::strcmp(where, wanted) == 0)
            holder = pid;
    }
    std::fclose(locks);
    return holder;
#else
    (void)node;
    return 0;
#endif
}

// The program (other than this one) that holds the device open, found through /proc where the
// system has it; false when none was found. One that holds a lock on it is the one that keeps
// us out; else any that has it open, but not the owner of a pseudo-terminal's other end.
bool FindHolder(const struct stat &device, std::string &name, long &pid)
{
    namespace fs = std::filesystem;
    if (const long locker = LockHolder(device)) {
        pid = locker;
        name = ProcessName(locker);
        return true;
    }
    const long ptyIndex = PtyIndex(device);
    std::error_code ec;
    const long self = static_cast<long>(::getpid());
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long candidate = std::strtol(entry.c_str(), nullptr, 10);
        if (candidate == self)
            continue;
        bool holds = false;
        std::error_code fdError;
        for (fs::directory_iterator fd(it->path() / "fd", fdError), fdEnd;
             !holds && !fdError && fd != fdEnd; fd.increment(fdError)) {
            struct stat st = {};
            holds = ::stat(fd->path().c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
                    st.st_rdev == device.st_rdev;
        }
        if (!holds || (ptyIndex >= 0 && HoldsPtyMaster(it->path(), ptyIndex)))
            continue;
        pid = candidate;
        name = ProcessName(candidate);
        return true;
    }
    return false;
}

} // namespace

PortOpenResult OpenPosixSerialPort(const std::string &devicePath)
{
    PortOpenResult result;
    result.device = devicePath;
    auto systemFailure = [&result](int err) {
        result.problem = PortProblem::System;
        result.reason = std::strerror(err);
        result.permissionDenied = err == EACCES || err == EPERM;
        result.missing = err == ENOENT || err == ENODEV || err == ENXIO;
    };
    // Only a character device can be a serial line; anything else is refused unopened (opening
    // a FIFO or a file has effects of its own).
    struct stat st = {};
    if (::stat(devicePath.c_str(), &st) != 0) {
        systemFailure(errno);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        systemFailure(EISDIR);
        return result;
    }
    if (!S_ISCHR(st.st_mode)) {
        result.problem = PortProblem::NotSerial;
        return result;
    }
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        systemFailure(err);
        if (err == EBUSY) {
            // Marked for exclusive use: blamed on another program only when one holds it.
            result.problem = FindHolder(st, result.holderName, result.holderPid)
                                 ? PortProblem::InUse
                                 : PortProblem::Locked;
        }
        return result;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        result.problem = PortProblem::NotSerial;
        ::close(fd);
        return result;
    }
    // Share mode 0 of the original: one program owns the port at a time.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        result.problem = PortProblem::InUse;
        FindHolder(st, result.holderName, result.holderPid);
        ::close(fd);
        return result;
    }
    // Other programs are kept out of a real line; a pseudo-terminal would stay closed to
    // everyone after a kill -9, so there the lock above is the only guard.
    if (!IsPseudoTerminal(st, devicePath))
        ::ioctl(fd, TIOCEXCL);
    result.port = std::make_unique<PosixSerialPort>(fd);
    return result;
}

PortOpenResult OpenSerialPort(const std::string &devicePath)
{
    return OpenPosixSerialPort(devicePath);
}

} // namespace norvik

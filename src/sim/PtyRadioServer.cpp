// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio behind a pseudo-terminal (POSIX only).
#include "PtyRadioServer.h"

#include "radio/PosixTime.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace norvik {

using Clock = std::chrono::steady_clock;

namespace {

// Serves a virtual radio over a pseudo-terminal: a client opens the slave's path while one thread
// runs ServeRadio on the master through a Link. start() opens the terminal and the stop pipe,
// hands both to the Link and then starts the thread; stop() writes to the pipe, which ends the
// thread's waits, and joins it. A hang-up swaps in a new terminal under the mutex, closes the old
// one and reports the new path. Pty is a plain record that closes nothing itself, so of several
// copies just one may go to ClosePty.
struct Pty
{
    int master = -1;
    int keeper = -1; // our own open slave, so the master never sees a hang-up between clients
    std::string path;
};

// Fills pty only on success. On failure it closes what it opened, sets error and leaves pty as it
// was.
bool OpenPty(Pty &pty, std::string &error)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        // The text is built before close(), which may overwrite errno.
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        if (master >= 0)
            ::close(master);
        return false;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    // ptsname() keeps its answer in a static buffer: one caller at a time.
    std::string name;
    {
        static std::mutex nameMutex;
        const std::lock_guard lock(nameMutex);
        const char *slave = ::ptsname(master);
        if (slave)
            name = slave;
    }
    if (name.empty()) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        ::close(master);
        return false;
    }
    const int keeper = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keeper < 0) {
        error = "cannot open " + name + ": " + std::strerror(errno);
        ::close(master);
        return false;
    }
    // Raw mode is set before a client can learn the path. With echo on, the terminal would return
    // the radio's own answers to the master as if the host had sent them, and line mode would hold
    // bytes back until a line end.
    termios tio{};
    ::tcgetattr(keeper, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(keeper, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    pty = Pty{master, keeper, name};
    return true;
}

void ClosePty(Pty &pty)
{
    if (pty.keeper >= 0)
        ::close(pty.keeper);
    if (pty.master >= 0)
        ::close(pty.master);
    pty.keeper = pty.master = -1;
}

} // namespace

class PtyRadioServer::Link final : public RadioLink
{
public:
    Link(Pty pty, const int stopPipe[2])
        : m_pty(std::move(pty)), m_stopFd(stopPipe[0]), m_stopWriteFd(stopPipe[1])
    {}
    // The serving thread polls these descriptors, so the Link may go only after that thread is
    // joined; ~PtyRadioServer calls stop() first for this.
    ~Link() override
    {
        ClosePty(m_pty);
        ::close(m_stopFd);
        ::close(m_stopWriteFd);
    }

    bool waitForBytes(Arrival &arrival) override
    {
        for (;;) {
            if (takePending(arrival))
                return true;
            pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {m_pty.master, POLLIN, 0}};
            const int r = ::poll(fds, 2, -1);
            const Clock::time_point now = Clock::now();
            if (r < 0 && errno != EINTR)
                return false;
            if (fds[0].revents & POLLIN)
                return false;
            arrival.bytes.clear();
            if (readAvailable(arrival.bytes)) {
                arrival.at = now;
                return true;
            }
            if (fds[1].revents & (POLLHUP | POLLERR)) {
                // Cannot happen while the keeper is open; never spin on it.
                ::poll(fds, 1, 10);
            }
        }
    }

    bool sleepUntil(Clock::time_point t) override
    {
        // The line is watched meanwhile: what the host sends is taken in with the time it came.
        bool watchLine = true;
        for (;;) {
            if (Clock::now() >= t)
                return true;
            pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {m_pty.master, POLLIN, 0}};
            const int r = PollUntil(fds, watchLine ? 2 : 1, t);
            const Clock::time_point now = Clock::now();
            if (r > 0 && (fds[0].revents & POLLIN))
                return false;
            if (r > 0 && watchLine && fds[1].revents) {
                const std::size_t before = m_pending.size();
                if (readAvailable(m_pending))
                    m_pendingMarks.push_back({m_pending.size(), now});
                else if (m_pending.size() == before && (fds[1].revents & (POLLHUP | POLLERR)))
                    watchLine = false;
            }
        }
    }

    void send(std::span<const std::uint8_t> bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_pty.master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            // The master does not block, so a full buffer gives EAGAIN. The 100 ms start again
            // after each partial write, so a slow reader that keeps making room is still served.
            pollfd fd{m_pty.master, POLLOUT, 0};
            if (::poll(&fd, 1, 100) <= 0)
                return; // nobody reads: drop the rest, as a line would
        }
    }

    void drop() override
    {
        // The fresh line is laid before the old one is cut, so that whoever sees the hang-up
        // already finds the new path. Closing the master hangs up every opener of the slave.
        std::string error;
        Pty fresh;
        const bool laid = OpenPty(fresh, error);
        Pty old;
        std::function<void(const std::string &)> handler;
        {
            std::lock_guard lock(m_mutex);
            old = m_pty;
            if (laid)
                m_pty = fresh;
            else
                m_pty = Pty{};
            handler = m_onLineChanged;
        }
        ClosePty(old);
        // Bytes in flight on the old line go down with it.
        clearPending();
        if (laid && handler)
            handler(fresh.path);
    }

    std::vector<std::uint8_t> drain() override
    {
        // The pty hands written bytes to the master a moment later: collect until it is quiet.
        std::vector<std::uint8_t> bytes(m_pending.begin() + static_cast<long>(m_pendingTaken),
                                        m_pending.end());
        clearPending();
        while (m_pty.master >= 0) {
            pollfd fd{m_pty.master, POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0 || !readAvailable(bytes))
                break;
        }
        return bytes;
    }

    std::string path() const
    {
        std::lock_guard lock(m_mutex);
        return m_pty.path;
    }

    void setLineChangedHandler(std::function<void(const std::string &)> handler)
    {
        std::lock_guard lock(m_mutex);
        m_onLineChanged = std::move(handler);
    }

    // The byte is never read: the pipe stays readable and every wait sees the stop.
    void requestStop()
    {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopWriteFd, &stop, 1);
    }

private:
    // Appends what the line holds to bytes; false when it held nothing.
    bool readAvailable(std::vector<std::uint8_t> &bytes)
    {
        std::uint8_t buffer[256];
        bool any = false;
        for (;;) {
            const ssize_t n = ::read(m_pty.master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + n);
            any = true;
        }
        return any;
    }

    // The oldest bytes taken in while sleeping, as one arrival; false when there are none.
    bool takePending(Arrival &arrival)
    {
        if (m_pendingMarks.empty())
            return false;
        const Mark mark = m_pendingMarks.front();
        m_pendingMarks.erase(m_pendingMarks.begin());
        arrival.bytes.assign(m_pending.begin() + static_cast<long>(m_pendingTaken),
                             m_pending.begin() + static_cast<long>(mark.end));
        arrival.at = mark.at;
        m_pendingTaken = mark.end;
        if (m_pendingMarks.empty())
            clearPending();
        return true;
    }

    void clearPending()
    {
        m_pending.clear();
        m_pendingMarks.clear();
        m_pendingTaken = 0;
    }

    // Bytes taken in while sleeping: m_pending up to each mark's end came at its time; the
    // buffers keep their room, so a steady flow needs no allocation.
    struct Mark
    {
        std::size_t end;
        Clock::time_point at;
    };
    std::vector<std::uint8_t> m_pending;
    std::vector<Mark> m_pendingMarks;
    std::size_t m_pendingTaken = 0;

    Pty m_pty;
    int m_stopFd;      // the read end of the stop pipe, polled by every wait
    int m_stopWriteFd; // its write end
    // Guards the handler and the replacing of m_pty. The serving thread reads m_pty without it,
    // being the one that replaces it.
    mutable std::mutex m_mutex;
    std::function<void(const std::string &)> m_onLineChanged;
};

std::unique_ptr<PtyRadioServer> PtyRadioServer::start(std::shared_ptr<VirtualRadio> radio,
                                                      bool wireDelay, std::string &error)
{
    Pty pty;
    if (!OpenPty(pty, error))
        return nullptr;
    int stopPipe[2];
    if (::pipe(stopPipe) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        ClosePty(pty);
        return nullptr;
    }
    for (const int fd : stopPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    std::unique_ptr<PtyRadioServer> server(new PtyRadioServer);
    // The radio and the link must be in place before the thread starts, since it uses both at once
    // through a raw pointer. That pointer stays good when the unique_ptr is returned, as the
    // object itself does not move.
    server->m_radio = std::move(radio);
    server->m_link = std::make_unique<Link>(pty, stopPipe);
    server->m_thread = std::thread(
        [s = server.get(), wireDelay] { ServeRadio(*s->m_radio, *s->m_link, wireDelay); });
    return server;
}

PtyRadioServer::~PtyRadioServer()
{
    stop();
}

std::string PtyRadioServer::devicePath() const
{
    return m_link->path();
}

void PtyRadioServer::setLineChangedHandler(std::function<void(const std::string &)> handler)
{
    m_link->setLineChangedHandler(std::move(handler));
}

void PtyRadioServer::stop()
{
    // The destructor calls stop() again after an explicit call; the second one ends here.
    if (m_stopped)
        return;
    m_stopped = true;
    m_link->requestStop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/InProcessLink.h"

#include "sim/RadioServer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace norvik {

namespace {

using Clock = std::chrono::steady_clock;

// The two directions of the line and its state, shared by both ends.
struct Line
{
    // Guards every other field here; the host's thread and the radio's thread both use them.
    std::mutex mutex;
    // Both ends wait on this one condition for different things, so changes use notify_all and
    // each waiter checks its own state again.
    std::condition_variable changed;
    std::deque<std::uint8_t> toRadio;
    // Each write of the host still in toRadio: how many bytes, and when.
    std::deque<std::pair<std::size_t, Clock::time_point>> writes;
    std::deque<std::uint8_t> toHost;
    bool hostClosed = false;
    // Never cleared: a dropped line stays dropped, and only a newly opened port, with a Line of
    // its own, works again.
    bool dropped = false;
};

class RadioEnd final : public RadioLink
{
public:
    explicit RadioEnd(std::shared_ptr<Line> line) : m_line(std::move(line)) {}

    bool waitForBytes(Arrival &arrival) override
    {
        std::unique_lock lock(m_line->mutex);
        // A closed host wins over bytes still queued: they are left unread and the result is
        // false.
        m_line->changed.wait(lock, [&] { return m_line->hostClosed || !m_line->toRadio.empty(); });
        if (m_line->hostClosed)
            return false;
        // One write at a time, with the time it was made.
        std::size_t count = m_line->toRadio.size();
        arrival.at = Clock::now();
        if (!m_line->writes.empty()) {
            // With writes of 8 and 3 bytes queued, the first call hands over 8 bytes with the
            // first write's time and the next call 3 with the second's, however late the radio's
            // thread gets to them.
            count = std::min(count, m_line->writes.front().first);
            arrival.at = m_line->writes.front().second;
            m_line->writes.pop_front();
        }
        const auto end = m_line->toRadio.begin() + static_cast<long>(count);
        arrival.bytes.assign(m_line->toRadio.begin(), end);
        m_line->toRadio.erase(m_line->toRadio.begin(), end);
        return true;
    }

    bool sleepUntil(Clock::time_point t) override
    {
        std::unique_lock lock(m_line->mutex);
        // wait_until returns the predicate's value, so the result is true when t was reached and
        // false when the host closed first. Bytes arriving meanwhile wake the wait but do not end
        // it.
        return !m_line->changed.wait_until(lock, t, [&] { return m_line->hostClosed; });
    }

    void send(std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(m_line->mutex);
        if (m_line->dropped)
            return;
        m_line->toHost.insert(m_line->toHost.end(), bytes.begin(), bytes.end());
        m_line->changed.notify_all();
    }

    void drop() override
    {
        std::lock_guard lock(m_line->mutex);
        m_line->dropped = true;
        // Bytes sent but not yet read are lost with the line; the notify wakes a waiting read so
        // that it fails at once.
        m_line->toHost.clear();
        m_line->changed.notify_all();
    }

    std::vector<std::uint8_t> drain() override
    {
        std::lock_guard lock(m_line->mutex);
        std::vector<std::uint8_t> bytes(m_line->toRadio.begin(), m_line->toRadio.end());
        m_line->toRadio.clear();
        // Cleared together with toRadio, since the sizes in writes must add up to the bytes queued
        // there.
        m_line->writes.clear();
        return bytes;
    }

private:
    std::shared_ptr<Line> m_line;
};

// The host's end of the line. It owns the thread that serves the radio, from construction until
// the destructor has joined it.
class InProcessPort final : public SerialPort
{
public:
    InProcessPort(std::shared_ptr<VirtualRadio> radio, bool wireDelay)
        : m_line(std::make_shared<Line>()), m_radio(std::move(radio))
    {
        // Done before the thread starts, so that ServeRadio begins with the line state already
        // reset.
        m_radio->resetLine();
        // The lambda holds its own shared pointers and not this, so the thread never touches the
        // port object itself.
        m_thread = std::thread([line = m_line, radio = m_radio, wireDelay] {
            RadioEnd end(line);
            ServeRadio(*radio, end, wireDelay);
        });
    }

    ~InProcessPort() override
    {
        {
            // Set under the lock so that the radio's thread cannot miss it between testing its
            // predicate and going to sleep.
            std::lock_guard lock(m_line->mutex);
            m_line->hostClosed = true;
            m_line->changed.notify_all();
        }
        // Joined after the lock is released: the radio's thread needs the mutex to see hostClosed,
        // and joining while holding it would deadlock.
        m_thread.join();
    }

    bool configure(const CommTimeouts &timeouts) override
    {
        m_timeouts = timeouts;
        return true;
    }

    void purge(unsigned flags) override
    {
        // As on a device: what we sent is on its way and is not taken back.
        if (flags & kPurgeRxClear) {
            std::lock_guard lock(m_line->mutex);
            m_line->toHost.clear();
        }
    }

    bool write(std::span<const std::uint8_t> bytes) override
    {
        setWriteCancelled(false); // never waits
        std::lock_guard lock(m_line->mutex);
        setLineFailed(m_line->dropped);
        if (m_line->dropped)
            return false;
        // An empty write must not leave a zero-length entry in writes, which would later be handed
        // to the radio as an arrival without bytes.
        if (bytes.empty())
            return true;
        m_line->toRadio.insert(m_line->toRadio.end(), bytes.begin(), bytes.end());
        m_line->writes.emplace_back(bytes.size(), Clock::now());
        m_line->changed.notify_all();
        return true;
    }

    ReadResult read(std::span<std::uint8_t> buffer) override
    {
        const auto start = Clock::now();
        auto lastByte = start;
        std::size_t got = 0;
        std::unique_lock lock(m_line->mutex);
        setLineFailed(false);
        for (;;) {
            // Tested on every pass, as the line may drop during the wait; got still tells how many
            // bytes were already copied.
            if (m_line->dropped) {
                setLineFailed(true);
                return {false, got};
            }
            while (got < buffer.size() && !m_line->toHost.empty()) {
                buffer[got++] = m_line->toHost.front();
                m_line->toHost.pop_front();
                lastByte = Clock::now();
            }
            const auto left =
                ReadTimeLeft(m_timeouts, buffer.size(), start, got, lastByte, Clock::now());
            // Running out of time is not a failure: the result is true with got possibly below the
            // buffer's size, even 0. It is tested before the cancel request, so a read that is
            // already over reports its bytes normally.
            if (left <= std::chrono::nanoseconds::zero())
                return {true, got};
            if (cancelRequested())
                return {false, got, true};
            // The wait is capped so that a cancel request is noticed even when no byte arrives.
            // Early wake-ups do no harm, because the loop works out the time left afresh.
            m_line->changed.wait_for(lock,
                                     std::min<std::chrono::nanoseconds>(left, kCancelPollInterval));
        }
    }

private:
    std::shared_ptr<Line> m_line;
    std::shared_ptr<VirtualRadio> m_radio;
    std::thread m_thread;
    CommTimeouts m_timeouts;
};

} // namespace

SerialPortPtr OpenInProcessRadio(std::shared_ptr<VirtualRadio> radio, bool wireDelay)
{
    return std::make_unique<InProcessPort>(std::move(radio), wireDelay);
}

SimPortOpener InProcessRadioOpener(RadioModel model, std::shared_ptr<VirtualRadio> simRadio)
{
    struct Holder
    {
        std::mutex mutex;
        std::shared_ptr<VirtualRadio> radio;
    };
    // Shared by all copies of the returned opener, so they open the same radio.
    auto holder = std::make_shared<Holder>();
    holder->radio = std::move(simRadio);
    return [model, holder]() -> SerialPortPtr {
        std::lock_guard lock(holder->mutex);
        // Made at the first open and then kept, so later opens find the radio's memory as the
        // earlier ones left it. The lock keeps two threads from each making one.
        if (!holder->radio)
            holder->radio =
                std::make_shared<VirtualRadio>(VirtualRadioConfig{model, {}, std::nullopt, {}, {}});
        return OpenInProcessRadio(holder->radio);
    };
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting with poll() on POSIX systems. PollTimeoutMs: the time left until a deadline as the
// millisecond time-out that poll() takes, rounded up, so a wait never ends before its deadline and
// never spins on a remainder below a millisecond; a deadline already past waits not at all.
// PollUntil: a wait that keeps a schedule finer than a millisecond (a 9600-baud byte is 1.04 ms,
// which a millisecond time-out would round up to 2).
#pragma once

#include <chrono>
#include <climits>
#include <ctime>

#include <poll.h>

namespace norvik {

inline int PollTimeoutMs(std::chrono::nanoseconds left)
{
    if (left.count() <= 0)
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// poll() on fds until deadline at the latest, to the microsecond where the system has ppoll();
// elsewhere whole milliseconds are polled and the remainder below one is slept (the fds are not
// watched for that remainder). Returns what poll returns (0: the deadline came).
inline int PollUntil(pollfd *fds, nfds_t count, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    const nanoseconds left = deadline - steady_clock::now();
    if (left.count() <= 0)
        return ::poll(fds, count, 0);
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    const auto whole = duration_cast<seconds>(left);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(whole.count());
    ts.tv_nsec = static_cast<long>((left - whole).count());
    return ::ppoll(fds, count, &ts, nullptr);
#else
    const auto ms = duration_cast<milliseconds>(left);
    if (ms.count() > 0)
        return ::poll(fds, count, ms.count() > INT_MAX ? INT_MAX : static_cast<int>(ms.count()));
    const nanoseconds rest = left - ms;
    timespec ts{0, static_cast<long>(rest.count())};
    ::nanosleep(&ts, nullptr);
    return 0;
#endif
}

} // namespace norvik

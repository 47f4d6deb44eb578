// SPDX-License-Identifier: GPL-3.0-or-later
// Time left until a deadline as the timespec that ppoll takes; a deadline already past waits
// not at all.
#pragma once

#include <chrono>
#include <ctime>

namespace norvik {

inline timespec ToTimespec(std::chrono::nanoseconds ns)
{
    if (ns.count() < 0)
        ns = std::chrono::nanoseconds(0);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns.count() / 1000000000);
    ts.tv_nsec = static_cast<long>(ns.count() % 1000000000);
    return ts;
}

} // namespace norvik

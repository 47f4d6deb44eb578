// SPDX-License-Identifier: GPL-3.0-or-later
// Time left until a deadline as the millisecond time-out that poll() takes: rounded up, so a
// wait never ends before its deadline and never spins on a remainder below a millisecond; a
// deadline already past waits not at all.
#pragma once

#include <chrono>
#include <climits>

namespace norvik {

inline int PollTimeoutMs(std::chrono::nanoseconds left)
{
    if (left.count() <= 0)
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

} // namespace norvik

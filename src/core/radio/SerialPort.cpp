// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/SerialPort.h"

#include <algorithm>

namespace norvik {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Computes the time limits of one serial call from CommTimeouts. ReadTimeLeft keeps no state: the
// caller passes its own timestamps and asks again before each wait, while WriteTimeAllowed gives
// one budget for a whole write.
nanoseconds ReadTimeLeft(const CommTimeouts &timeouts, std::size_t n,
                         std::chrono::steady_clock::time_point start, std::size_t got,
                         std::chrono::steady_clock::time_point lastByte,
                         std::chrono::steady_clock::time_point now)
{
    if (got >= n)
        return nanoseconds(0);
    // Stays at the maximum when both total fields are zero, so until a first byte arrives the read
    // has no limit.
    nanoseconds left = nanoseconds::max();
    if (timeouts.readTotalConstantMs > 0 || timeouts.readTotalMultiplierMs > 0) {
        const auto total = milliseconds(timeouts.readTotalConstantMs) +
                           milliseconds(timeouts.readTotalMultiplierMs) * static_cast<long>(n);
        left = (start + total) - now;
    }
    // The interval timer only runs once the first byte is in.
    if (got > 0 && timeouts.readIntervalMs > 0)
        left =
            std::min(left, nanoseconds((lastByte + milliseconds(timeouts.readIntervalMs)) - now));
    return left;
}

// With the defaults, 4 bytes get 50 + 50 * 4 = 250 ms.
milliseconds WriteTimeAllowed(const CommTimeouts &timeouts, std::size_t n)
{
    return milliseconds(timeouts.writeTotalConstantMs) +
           milliseconds(timeouts.writeTotalMultiplierMs) * static_cast<long>(n);
}

} // namespace norvik

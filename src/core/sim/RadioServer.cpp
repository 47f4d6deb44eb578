// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/RadioServer.h"

#include <algorithm>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace norvik {

using Clock = std::chrono::steady_clock;

// Sends one answer byte by byte at its times; false when the link is being stopped meanwhile.
static bool SendPaced(RadioLink &link, const Emission &e, bool wireDelay, Clock::time_point &txFree)
{
    Clock::time_point start = Clock::now() + std::chrono::milliseconds(e.delayMs);
    for (std::size_t b = 0; b < e.bytes.size(); ++b) {
        if (b > 0)
            start += std::chrono::milliseconds(e.gapMs);
        Clock::time_point at = start;
        if (wireDelay) {
            txFree = std::max(txFree, start) + kWireByteTime;
            at = txFree;
        }
        if (at > Clock::now() && !link.sleepUntil(at))
            return false;
        link.send(std::span(e.bytes).subspan(b, 1));
    }
    return true;
}

void ServeRadio(VirtualRadio &radio, RadioLink &link, bool wireDelay)
{
#ifdef __linux__
    // Wire pacing sleeps a millisecond at a time; the default 50 us timer slack would show.
    ::prctl(PR_SET_TIMERSLACK, 1000UL);
#endif
    Clock::time_point rxFree{};
    Clock::time_point txFree{};
    bool stopping = false;
    while (!stopping) {
        std::optional<std::vector<std::uint8_t>> bytes = link.waitForBytes();
        if (!bytes)
            break;
        const Clock::time_point arrived = Clock::now();
        for (std::size_t i = 0; i < bytes->size() && !stopping; ++i) {
            if (wireDelay) {
                rxFree = std::max(rxFree, arrived) + kWireByteTime;
                if (!link.sleepUntil(rxFree)) {
                    radio.logOnly({bytes->begin() + static_cast<long>(i), bytes->end()});
                    stopping = true;
                    break;
                }
            }
            for (const Emission &e : radio.receive((*bytes)[i])) {
                if (e.dropLine) {
                    link.drop();
                    continue;
                }
                if (!wireDelay && e.delayMs == 0 && e.gapMs == 0) {
                    link.send(e.bytes);
                    continue;
                }
                // After a stop, this byte's later answers still drop the line or go out
                // unpaced; only paced ones are skipped.
                if (!stopping && !SendPaced(link, e, wireDelay, txFree))
                    stopping = true;
            }
        }
    }
    radio.logOnly(link.drain());
}

} // namespace norvik

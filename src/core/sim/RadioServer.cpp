// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/RadioServer.h"

#include <algorithm>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace norvik {

using Clock = std::chrono::steady_clock;

// Sends one answer byte by byte at its times, counted from received, when the byte it answers was
// in; false when the link is being stopped meanwhile.
static bool SendPaced(RadioLink &link, const Emission &e, bool wireDelay,
                      Clock::time_point received, Clock::time_point &txFree)
{
    Clock::time_point start = received + std::chrono::milliseconds(e.delayMs);
    const std::span<const std::uint8_t> bytes = e.bytes();
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        if (b > 0)
            start += std::chrono::milliseconds(e.gapMs);
        Clock::time_point at = start;
        if (wireDelay) {
            txFree = std::max(txFree, start) + kWireByteTime;
            at = txFree;
        }
        if (at > Clock::now() && !link.sleepUntil(at))
            return false;
        link.send(bytes.subspan(b, 1));
    }
    return true;
}

void ServeRadio(VirtualRadio &radio, RadioLink &link, bool wireDelay)
{
#ifdef __linux__
    // The waits keep a schedule finer than a millisecond; the default 50 us timer slack would
    // show in every byte.
    ::prctl(PR_SET_TIMERSLACK, 1000UL);
#endif
    Clock::time_point rxFree{};
    Clock::time_point txFree{};
    Arrival arrival;
    Emission answer;
    bool stopping = false;
    while (!stopping && link.waitForBytes(arrival)) {
        const std::vector<std::uint8_t> &bytes = arrival.bytes;
        for (std::size_t i = 0; i < bytes.size() && !stopping; ++i) {
            // When the byte is in the radio. The radio takes it at once; only what it does in
            // answer waits for the schedule, so a quiet stretch costs no wake-ups.
            Clock::time_point received = arrival.at;
            if (wireDelay) {
                rxFree = std::max(rxFree, arrival.at) + kWireByteTime;
                received = rxFree;
            }
            if (!radio.receive(bytes[i], answer))
                continue;
            bool sent = true;
            if (answer.dropLine) {
                sent = !wireDelay || link.sleepUntil(received);
                link.drop();
            } else if (!wireDelay && answer.delayMs == 0 && answer.gapMs == 0) {
                link.send(answer.bytes());
            } else {
                sent = SendPaced(link, answer, wireDelay, received, txFree);
            }
            if (!sent) {
                // What the host sent after this byte stays unanswered.
                radio.logOnly({bytes.begin() + static_cast<long>(i) + 1, bytes.end()});
                stopping = true;
            }
        }
    }
    radio.logOnly(link.drain());
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// Running a VirtualRadio on a line: the radio's end of a link (RadioLink), the loop that feeds it
// received bytes and sends its answers with the timing of a 9600-baud line when asked to. The
// server that puts it behind a pseudo-terminal is norvik-sim's (src/sim/PtyRadioServer.h).
//
// The timing is an absolute schedule: a byte from the host is in the radio one byte time after
// the line to the radio is free and the byte was sent (the moment the link saw it arrive, also
// while the server was waiting for something else); the answer starts when its last byte is in,
// after the radio's own delay; each answer byte reaches the host one byte time after the line
// to the host is free. Waits end on their deadline, not on the next millisecond, and there is
// one only where something is sent.
#pragma once

#include "sim/VirtualRadio.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace norvik {

// Bytes the host sent, and when they arrived.
struct Arrival
{
    std::vector<std::uint8_t> bytes;
    std::chrono::steady_clock::time_point at;
};

class RadioLink
{
public:
    virtual ~RadioLink() = default;
    // Blocks until bytes arrive from the host and puts them into arrival (its buffer is reused);
    // false once the link is being stopped. Bytes that came at different times come one
    // arrival after the other.
    virtual bool waitForBytes(Arrival &arrival) = 0;
    // Sleeps until t; false when the link is being stopped meanwhile. Bytes that arrive in the
    // meantime are kept, with their time, for the next waitForBytes.
    virtual bool sleepUntil(std::chrono::steady_clock::time_point t) = 0;
    virtual void send(std::span<const std::uint8_t> bytes) = 0;
    // The line drops: the host's reads and writes fail.
    virtual void drop() = 0;
    // Bytes from the host not handed out yet.
    virtual std::vector<std::uint8_t> drain() = 0;
};

// Serves the radio on the link until it is stopped; with wireDelay every byte in either
// direction takes the time it takes on a 9600-baud line. Bytes left over at the end are
// recorded in the radio's log without an answer.
void ServeRadio(VirtualRadio &radio, RadioLink &link, bool wireDelay);

} // namespace norvik

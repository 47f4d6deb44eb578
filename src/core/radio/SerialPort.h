// SPDX-License-Identifier: GPL-3.0-or-later
// The serial line to the radio as the transfer sees it: a byte pipe with the Windows COM time-out
// rules (a read of n bytes gives up after an interval without a byte or after a total time that
// grows with n), purge flags and a close on destruction. Implementations: a POSIX device
// (PosixSerialPort.h), a Windows COM port (Win32SerialPort.h) and the in-process virtual radio
// (sim/InProcessLink.h); tests add their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace norvik {

// Time-outs in milliseconds, named after the Win32 COMMTIMEOUTS fields they stand for.
struct CommTimeouts
{
    int readIntervalMs = 30;
    int readTotalMultiplierMs = 500;
    int readTotalConstantMs = 90;
    int writeTotalMultiplierMs = 50;
    int writeTotalConstantMs = 50;
};

// Purge flags with the Win32 values, so the transfer reads like the protocol it follows.
enum PurgeFlag : unsigned {
    kPurgeTxAbort = 0x1,
    kPurgeRxAbort = 0x2,
    kPurgeTxClear = 0x4,
    kPurgeRxClear = 0x8,
};
inline constexpr unsigned kPurgeAll = 15;
inline constexpr unsigned kPurgeClear = kPurgeTxClear | kPurgeRxClear; // 12

// Outcome of one read call: ok is false only when the call itself failed (line gone, I/O error)
// or was cancelled; a time-out is a successful call that returns fewer bytes than asked for.
struct ReadResult
{
    bool ok = false;
    std::size_t count = 0;
    bool cancelled = false; // the cancel test said stop while the call waited
};

// The line as the driver holds it, and its modem control lines (the connection check).
struct LineReport
{
    bool known = false; // the driver told its settings
    int baud = 0;
    int dataBits = 0;
    char parity = 'N'; // N, E, O
    int stopBits = 0;
    bool modemLines = false; // the port has modem control lines (a pseudo-terminal has none)
    bool dtr = false;
    bool rts = false;
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool ring = false;
};

// One byte of 8N1 at 9600 baud, the line's speed: ten bit times.
inline constexpr std::chrono::nanoseconds kWireByteTime{1041667};

// How often a waiting read or write looks at the cancel test.
inline constexpr std::chrono::milliseconds kCancelPollInterval{50};

class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // 9600 baud, 8 data bits, no parity, one stop bit, binary; and the time-outs for every
    // later read and write. Returns false when the line refused a setting.
    virtual bool configure(const CommTimeouts &timeouts) = 0;
    // Flags of PurgeFlag. Clearing the receive side drops bytes not yet read.
    virtual void purge(unsigned flags) = 0;
    // One write call; false when not every byte could be handed to the line in time, or when
    // cancelled while it waited.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // One read call of buffer.size() bytes under the time-out rules; bytes that do not arrive
    // leave their places in buffer as they were.
    virtual ReadResult read(std::span<std::uint8_t> buffer) = 0;
    // Raises DTR and RTS (programming cables take their power from them) and reads the line's
    // settings and modem lines back. A port that cannot tell says nothing is known.
    virtual LineReport checkLine() { return {}; }
    // Only the time-outs of later reads and writes, leaving the line as it is.
    virtual void setTimeouts(const CommTimeouts &timeouts) { configure(timeouts); }

    // A test that ends a waiting read or write early (the user pressed Cancel): looked at
    // whenever the call has to wait, at least every kCancelPollInterval. Empty: never.
    void setCancelTest(std::function<bool()> test) { m_cancelTest = std::move(test); }
    // Whether the last write ended because of the cancel test.
    bool writeCancelled() const { return m_writeCancelled; }
    // Whether the last read or write failed because the line itself failed (hung up, unplugged,
    // removed, an I/O error), not by a time-out or Cancel: nothing more will come through it.
    bool lineFailed() const { return m_lineFailed; }

protected:
    bool cancelRequested() const { return m_cancelTest && m_cancelTest(); }
    void setWriteCancelled(bool cancelled) { m_writeCancelled = cancelled; }
    void setLineFailed(bool failed) { m_lineFailed = failed; }

private:
    std::function<bool()> m_cancelTest;
    bool m_writeCancelled = false;
    bool m_lineFailed = false;
};

using SerialPortPtr = std::unique_ptr<SerialPort>;

// How long a read that started at start and has received got of n bytes (the last at lastByte,
// if any) may still wait at now, under the Windows rules; zero or less means the read is over.
std::chrono::nanoseconds ReadTimeLeft(const CommTimeouts &timeouts, std::size_t n,
                                      std::chrono::steady_clock::time_point start, std::size_t got,
                                      std::chrono::steady_clock::time_point lastByte,
                                      std::chrono::steady_clock::time_point now);

// The total time a write of n bytes may take.
std::chrono::milliseconds WriteTimeAllowed(const CommTimeouts &timeouts, std::size_t n);

} // namespace norvik

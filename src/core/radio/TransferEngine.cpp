// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/TransferEngine.h"

#include "text/Fill.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif
#ifdef _WIN32
#include <windows.h>

#include <timeapi.h> // needs windows.h first
#endif

namespace norvik {

// Each case returns its text in the asked language; an id outside the list falls through to the
// empty string at the end. VersionMismatch comes back here as the bare template, its two version
// numbers not yet filled in, which is why checkIdentity builds that text with VersionMismatchText.
std::string MessageText(MessageId id, Lang lang)
{
    using namespace transfer_text;
    switch (id) {
    case MessageId::PortOpenFailed:
        return kPortOpenFailed.pick(lang);
    case MessageId::SynchronizationError:
        return kSynchronizationError.pick(lang);
    case MessageId::ModelMismatch:
        return kModelMismatch.pick(lang);
    case MessageId::EarlierVersion:
        return kEarlierVersion.pick(lang);
    case MessageId::SendOrderError:
        return kSendOrderError.pick(lang);
    case MessageId::CommunicationError:
        return kCommunicationError.pick(lang);
    case MessageId::NotEnoughBytes:
        return kNotEnoughBytes.pick(lang);
    case MessageId::ReadAckError:
        return kReadAckError.pick(lang);
    case MessageId::ProgramInterrupt:
        return kProgramInterrupt.pick(lang);
    case MessageId::VersionMismatch:
        return kVersionMismatch.pick(lang);
    case MessageId::NotIdentified:
        return kNotIdentified.pick(lang);
    case MessageId::EntryNotSendable:
        return kEntryNotSendable.pick(lang);
    case MessageId::DirectEntryFailed:
        return kDirectEntryFailed.pick(lang);
    case MessageId::DirectEntryLineLost:
        return kDirectEntryLineLost.pick(lang);
    case MessageId::DirectEntrySent:
        return kDirectEntrySent.pick(lang);
    }
    return {};
}

// Builds the message in up to four parts, each on its own line: the general failure, the device
// with its reason, the permission hint and the advice for a missing device. A System problem on
// /dev/ttyS0 with the reason "Busy" adds the line "/dev/ttyS0: Busy".
std::string PortOpenFailureText(const PortOpenResult &result, Lang lang)
{
    std::string text = MessageText(MessageId::PortOpenFailed, lang);
    std::string reason;
    switch (result.problem) {
    case PortProblem::System:
        reason = result.reason;
        break;
    case PortProblem::NotSerial:
        reason = transfer_text::kNotSerial.pick(lang);
        break;
    case PortProblem::InUse:
        // A process id of 0 means that no holder was found, so the wording without a name is used.
        if (result.holderPid > 0)
            reason = Fill(transfer_text::kPortInUseBy.pick(lang), result.holderName,
                          std::to_string(result.holderPid));
        else
            reason = transfer_text::kPortInUse.pick(lang);
        break;
    case PortProblem::Locked:
        reason = transfer_text::kPortLocked.pick(lang);
        break;
    }
    // Both halves are needed: with no device or no reason the line is left out rather than shown
    // with a dangling colon.
    if (!result.device.empty() && !reason.empty())
        text += "\n" + result.device + (lang == Lang::Chinese ? "：" : ": ") + reason;
    if (result.permissionDenied) {
        std::string hint = transfer_text::kPermissionHint.pick(lang);
        // Only the first "%s" is replaced by the device path; a translation without the
        // placeholder is shown as it is.
        const auto at = hint.find("%s");
        if (at != std::string::npos)
            hint.replace(at, 2, result.device);
        text += "\n" + hint;
    }
    if (result.missing)
        text += "\n" + PortGoneText(result.device, lang);
    return text;
}

std::string VersionMismatchText(std::uint8_t radioVersion, std::uint8_t dataVersion, Lang lang)
{
    return Fill(transfer_text::kVersionMismatch.pick(lang), std::to_string(radioVersion),
                std::to_string(dataVersion));
}

// Joins the two steps from a picked name to an open port: on POSIX, COM1 first becomes /dev/ttyS0
// and that path is then opened.
PortOpenResult OpenDevicePort(const std::string &portName)
{
    return OpenSerialPort(DevicePathForPort(portName));
}

namespace {

// The protocol paces itself with millisecond sleeps; Linux lets each one overshoot by the
// thread's timer slack (50 us by default), which adds up over a few thousand sleeps. Tightened
// for the transfer, and given back afterwards.
class TimerSlackGuard
{
public:
#ifdef __linux__
    // The slack is a property of the calling thread, so the guard has to be created and destroyed
    // on the thread that does the sleeping. The value set is in nanoseconds: 1000 is 1 us.
    TimerSlackGuard() : m_previous(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0))
    {
        ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    }
    ~TimerSlackGuard()
    {
        // prctl returns -1 when the query failed, and setting 0 would mean the thread's default
        // slack, so only a positive value is put back.
        if (m_previous > 0)
            ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_previous), 0, 0, 0);
    }

private:
    int m_previous;
#elif defined(_WIN32)
    // Windows rounds every sleep up to its timer tick, 15.6 ms unless a program asks for less.
    TimerSlackGuard()
    {
        ::timeBeginPeriod(1);
    }
    // Windows expects each timeBeginPeriod to be matched by a timeEndPeriod with the same value,
    // so the two numbers must change together.
    ~TimerSlackGuard()
    {
        ::timeEndPeriod(1);
    }
#endif
};

// One run of the protocol on an open port. The members mirror the state the protocol keeps
// for one transfer: the 20-byte receive buffer, the failure counter and the identity switch.
class Transfer
{
public:
    // Takes ownership of the port but only refers to the profile, the host and the image bytes,
    // which must all outlive the object. A read passes an empty source and a write an empty
    // target. The language is fetched once, so all boxes of one transfer use the same one.
    Transfer(const ModelProfile &profile, TransferHost &host, SerialPortPtr port,
             TransferDirection direction, std::span<std::uint8_t> target,
             std::span<const std::uint8_t> source)
        : p(profile), m_host(host), m_port(std::move(port)),
          m_writing(direction == TransferDirection::Write), m_target(target), m_source(source),
          m_lang(host.language())
    {}

    // Meant for one call per object: the position, the cancel flag and the block flag are not
    // reset here. The handshake either leaves the port open for the block loop or closes it and
    // fills m_result.
    TransferResult run()
    {
        TimerSlackGuard slack;
        m_host.setProgressRange(p.progressMaximum);
        m_host.setProgressPosition(0);
        m_port->configure(p.timeouts); // like the original, a refused setting is not fatal
        // Cancel is seen in every wait on the line too, not only at the pump points.
        m_port->setCancelTest([this] { return m_host.cancelRequested(); });
        m_host.setStatusText(transfer_text::kDetecting);
        m_rx.fill(0);
        m_failures = 1;
        m_identityCheck = true;
        if (!handshake()) {
            // Set only now because endCancelled and endFailed replace the whole of m_result, which
            // would wipe a version stored earlier.
            m_result.firmware = m_firmware;
            return m_result;
        }
        TransferResult result = m_writing ? writeBlocks() : readBlocks();
        // Covers failure and cancel alike: once the first block header was attempted, a write that
        // does not complete is reported as partial.
        result.partWritten = m_writing && m_blockSent && !result.completed();
        result.firmware = m_firmware;
        return result;
    }

private:
    // What the handshake does after a pass: Ok goes on to the blocks, Restart runs another pass
    // without asking, CommunicationError offers a retry, and Ended means the port is closed and
    // m_result already holds the outcome.
    enum class Step { Ok, Restart, CommunicationError, Ended };
    enum class Attempts { Answered, AllFailed, Cancelled };

    static void sleepMs(int ms)
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    // A pump point of the original's message loop: here only the cancel test remains.
    bool pump(int cycles, int sleepEachMs)
    {
        // The test comes before each sleep, so 10 cycles of 1 ms give ten tests over at least 10
        // ms. With a sleep of 0 the loop just polls, and with 0 cycles it returns true without
        // asking the host.
        for (int i = 0; i < cycles; ++i) {
            if (m_host.cancelRequested())
                return false;
            sleepMs(sleepEachMs);
        }
        return true;
    }

    // Destroying the port object closes the line. Calling this twice is harmless, which the block
    // loops rely on when they close the port and then call endFailed; after it m_port is null and
    // must not be used.
    void closePort() { m_port.reset(); }

    MessageAnswer box(MessageId id, MessageKind kind, MessageButtons buttons = MessageButtons::Ok)
    {
        return m_host.showMessage({id, kind, buttons, MessageText(id, m_lang)});
    }

    // Replaces the whole result, so fields that belong to a particular ending must be set after
    // this call, not before. The same holds for endFailed.
    void endCancelled()
    {
        closePort();
        m_result = TransferResult{TransferOutcome::Cancelled, std::nullopt, {}, false};
    }

    // The box was shown already; the transfer ends with it.
    void endFailed(MessageId id)
    {
        closePort();
        m_result = TransferResult{TransferOutcome::Failed, id, MessageText(id, m_lang), false};
    }

    // A time-out just gives false, while a cancel also sets m_cancelled. That flag is not cleared
    // again, so a caller may send, then receive, and test for cancel once afterwards.
    bool send(std::span<const std::uint8_t> bytes)
    {
        const bool sent = m_port->write(bytes);
        if (!sent && m_port->writeCancelled())
            m_cancelled = true;
        return sent;
    }
    // The list's storage lives until the call returns, so the span made from it stays valid for
    // the write.
    bool send(std::initializer_list<std::uint8_t> bytes)
    {
        return send(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
    }

    // Reads into the start of the shared buffer; n must not exceed its 20 bytes. After a short
    // read the places past r.count still hold older data, so callers have to look at the count
    // before relying on the bytes.
    ReadResult receive(std::size_t n)
    {
        const ReadResult r = m_port->read(std::span(m_rx).first(n));
        if (r.cancelled)
            m_cancelled = true;
        return r;
    }

    // Cancel seen while waiting on the line: the transfer ends like at a pump point.
    bool endIfCancelled()
    {
        if (!m_cancelled)
            return false;
        endCancelled();
        return true;
    }

    // True only for one byte that arrived and equals kAck. A time-out is a successful call with
    // count 0 and gives false, and so does a cancel, so callers test m_cancelled before they treat
    // false as a missing answer.
    bool ackReceived()
    {
        m_rx[0] = 0;
        const ReadResult r = receive(1);
        return r.ok && r.count == 1 && m_rx[0] == kAck;
    }

    // --- handshake -------------------------------------------------------------------------

    bool handshake()
    {
        // Runs passes until one succeeds or ends the transfer. A retry leaves m_identityCheck as
        // it is, so a version the user has already accepted is not questioned again.
        for (;;) {
            switch (pass()) {
            case Step::Ok:
                return true;
            case Step::Ended:
                return false;
            case Step::Restart:
                continue;
            case Step::CommunicationError:
                if (box(MessageId::CommunicationError, MessageKind::Application,
                        MessageButtons::RetryCancel) == MessageAnswer::Retry) {
                    m_failures = 1; // the port stays open with its settings
                    continue;
                }
                endFailed(MessageId::CommunicationError);
                return false;
            }
        }
    }

    // One full attempt at getting the radio ready: request program mode, ask for the
    // identification, judge it, then exchange acknowledgements. When it returns Ended, the port is
    // closed and m_result is set.
    Step pass()
    {
        // The profile chooses where the wait and the full purge happen: once here for the whole
        // pass, or before every request inside attempts().
        if (!p.pumpEachAttempt) {
            if (!pump(p.handshakePumpCycles, 1)) {
                endCancelled();
                return Step::Ended;
            }
        }
        m_host.setStatusText(transfer_text::kWaiting);
        if (!p.pumpEachAttempt)
            m_port->purge(kPurgeAll);

        switch (attempts()) {
        case Attempts::Answered:
            break;
        case Attempts::Cancelled:
            endCancelled();
            return Step::Ended;
        case Attempts::AllFailed:
            // For such a model silence leads to the box with Retry; for the others it ends the
            // transfer.
            if (p.allAttemptsFailed == AllAttemptsFailed::CommunicationError)
                return Step::CommunicationError;
            box(MessageId::SynchronizationError, MessageKind::View);
            m_host.setStatusText(transfer_text::kNotStart);
            endFailed(MessageId::SynchronizationError);
            // Has to follow endFailed, which assigns a new m_result.
            m_result.keepDialogOpen = true;
            return Step::Ended;
        }

        // Identification. Bytes that do not arrive keep what the buffer held before.
        sleepMs(p.identByteSleepMs);
        // Drops late bytes from the request phase, which would otherwise be read as the start of
        // the identification.
        m_port->purge(kPurgeClear);
        send({kIdentCommand});
        if (endIfCancelled())
            return Step::Ended;
        sleepMs(p.identByteSleepMs);
        m_port->purge(kPurgeClear);
        send({kIdentArgument});
        const ReadResult identification = receive(kIdentReplySize);
        const bool identified = identification.ok;
        m_identBytes = identification.count;
        // The version is the fifth byte, so at least five must have arrived. With a shorter reply
        // m_rx[4] is left over from an earlier read, and m_firmware keeps what it had.
        if (identification.count > 4)
            m_firmware = m_rx[4];
        if (endIfCancelled())
            return Step::Ended;
        // ok is false only when the call itself failed; a time-out with few or no bytes still goes
        // on to the identity check.
        if (!identified)
            return Step::CommunicationError;

        // Off once the user has been told of an earlier version or has accepted a differing one;
        // the pass after that takes the radio as it is.
        if (m_identityCheck) {
            const Step checked = checkIdentity();
            if (checked != Step::Ok)
                return checked;
        }

        // Acknowledge the identification, re-sending a bounded number of times.
        m_port->purge(kPurgeClear);
        // The limit counts repeats, not sends: with maxAckResends at 2, three sends may fail, with
        // a box after the first and the second, before the pass gives up.
        for (int resends = 0; !send({kAck}); ++resends) {
            if (endIfCancelled())
                return Step::Ended;
            if (resends == p.maxAckResends)
                return Step::CommunicationError;
            box(MessageId::SendOrderError, MessageKind::Application);
            m_port->purge(kPurgeClear);
        }

        // Not done through ackReceived because two failures are told apart here: a failed call
        // returns at once, while a missing or wrong byte waits through the final pump cycles
        // first.
        m_rx[0] = 0;
        const ReadResult r = receive(1);
        if (endIfCancelled())
            return Step::Ended;
        if (!r.ok)
            return Step::CommunicationError;
        if (r.count == 1 && m_rx[0] == kAck)
            return Step::Ok;
        if (!pump(p.finalAckPumpCycles, 1)) {
            endCancelled();
            return Step::Ended;
        }
        return Step::CommunicationError;
    }

    // Sends program mode requests until one is acknowledged, the failure counter passes its limit
    // or the user cancels. It leaves closing the port and setting the result to pass().
    Attempts attempts()
    {
        for (int attempt = 0;; ++attempt) {
            if (p.pumpEachAttempt) {
                if (!pump(p.handshakePumpCycles, 1))
                    return Attempts::Cancelled;
                m_port->purge(kPurgeAll);
            }
            // Takes the request forms in turn: with two of them the attempts use 0, 1, 0, 1. Each
            // pass starts at the first again. The list must not be empty, or the remainder would
            // divide by zero.
            const ProgramModeRequest &request = p.requests[attempt % p.requests.size()];
            for (std::uint8_t byte : request) {
                sleepMs(p.requestByteSleepMs);
                // Clearing before every byte means that only what arrives after the purge for the
                // last byte can count as the answer.
                m_port->purge(kPurgeClear);
                send({byte});
                if (m_cancelled)
                    return Attempts::Cancelled;
            }
            sleepMs(p.afterRequestSleepMs);
            // Each read takes one byte, so with two reads a stray byte followed by an
            // acknowledgement still counts as answered.
            for (int read = 0; read < p.answerReads; ++read) {
                if (ackReceived())
                    return Attempts::Answered;
                if (m_cancelled)
                    return Attempts::Cancelled;
            }
            ++m_failures;
            sleepMs(p.pauseAfterFailedAttemptMs);
            // The counter starts at 1, so a limit of 3 allows three failures: 2, 3, then 4 ends
            // the loop. It is a member and not the loop variable because a restart for an earlier
            // version keeps it: after two failures in the first pass, the next pass has one left.
            if (m_failures > p.attemptsPerPass)
                return Attempts::AllFailed;
        }
    }

    // Judges the identification left in m_rx by one of two rules. Ok continues the pass, Restart
    // asks for a new one with the check switched off, and Ended has already closed the port.
    Step checkIdentity()
    {
        const std::uint8_t version = m_rx[4];
        if (p.identity == IdentityRule::ModelAndVersion) {
            // The size test comes first so that memcmp compares at most the first 8 bytes of the
            // reply.
            const bool sameModel =
                p.modelId.size() <= 8 &&
                std::memcmp(m_rx.data(), p.modelId.data(), p.modelId.size()) == 0;
            if (sameModel && (version == p.currentVersion || version == p.anyVersion))
                return Step::Ok;
            // With a currentVersion of 3 and an anyVersion of 0xFF, 3 and 0xFF have passed above,
            // 2 restarts here, and 4 falls through to the mismatch box even though the model is
            // the same.
            if (sameModel && version < p.currentVersion) {
                box(MessageId::EarlierVersion, MessageKind::View);
                m_identityCheck = false; // the pass starts again, failure counter unchanged
                return Step::Restart;
            }
            box(MessageId::ModelMismatch, MessageKind::View);
            endFailed(MessageId::ModelMismatch);
            return Step::Ended;
        }

        // Version rule of the nav model: only a write is judged, and a radio that sent no byte
        // of its identification has no version to judge: that is said, not a version mismatch.
        if (m_writing && m_identBytes == 0) {
            box(MessageId::NotIdentified, MessageKind::View);
            endFailed(MessageId::NotIdentified);
            return Step::Ended;
        }
        // Guards both later accesses to the version byte in the image. When reading, the source is
        // empty, so this is false.
        const bool hasVersion = p.imageVersionAddress < m_source.size();
        if (!m_writing || version == 0xFF ||
            (hasVersion && version == m_source[p.imageVersionAddress]))
            return Step::Ok;
        // The question names both versions, in either language.
        const std::uint8_t expected = hasVersion ? m_source[p.imageVersionAddress] : 0;
        // The message carries the question in the transfer's language and in the other one, so
        // both texts are built before the box is shown.
        const Lang other = m_lang == Lang::English ? Lang::Chinese : Lang::English;
        const std::string text = VersionMismatchText(version, expected, m_lang);
        if (m_host.showMessage(
                {MessageId::VersionMismatch, MessageKind::View, MessageButtons::OkCancel, text,
                 VersionMismatchText(version, expected, other)}) == MessageAnswer::Cancel) {
            endFailed(MessageId::VersionMismatch);
            m_result.text = text; // the box that ended it, with both versions
            return Step::Ended;
        }
        // The user chose to go on, so the next pass must not ask the same question. Unlike the
        // restart for an earlier version, this one also gives back the full number of attempts.
        m_identityCheck = false;
        if (!pump(p.versionRetryPumpCycles, 1)) {
            endCancelled();
            return Step::Ended;
        }
        m_failures = 1; // again from the first attempt
        return Step::Restart;
    }

    // --- blocks ----------------------------------------------------------------------------

    void stepProgress()
    {
        // The bar never runs past its maximum, whatever the stepping rule allows.
        if (m_position < p.stepWhileBelow)
            m_position = std::min(m_position + 1, p.progressMaximum);
        // With a maximum of 128 and a stepping limit of 200, block 128 reaches 128 and later
        // blocks leave it there. The position is sent even when it did not move.
        m_host.setProgressPosition(m_position);
        m_host.setStatusText(std::to_string(m_position));
    }

    // The address goes out high byte first: 0x0140 becomes 0x01, 0x40. Only 16 bits are sent, so
    // block and closing addresses must stay below 0x10000.
    void sendHeader(std::uint8_t command, std::size_t address, std::uint8_t length)
    {
        send({command, static_cast<std::uint8_t>(address >> 8),
              static_cast<std::uint8_t>(address & 0xFF), length});
    }

    // For each block: request, reply, acknowledge, wait for the radio's acknowledgement. The first
    // error stops the loop, but the closing command still runs before the port is closed. A cancel
    // returns at once, with the port already closed by endCancelled.
    TransferResult readBlocks()
    {
        std::optional<MessageId> error;
        for (int k = 0; k < p.blockCount; ++k) {
            const std::size_t address = kBlockSize * static_cast<std::size_t>(k);
            m_port->purge(kPurgeClear);
            sendHeader(kReadCommand, address, kBlockSize);
            const ReadResult reply = receive(kReadReplySize);
            if (endIfCancelled())
                return m_result;
            // A short reply would leave stale bytes of the previous block in the image: every
            // byte of the reply must arrive.
            if (!reply.ok || reply.count < kReadReplySize) {
                error = MessageId::NotEnoughBytes;
                break;
            }
            m_port->purge(kPurgeClear);
            // Skips the four bytes ahead of the data. The 20-byte buffer therefore limits
            // kBlockSize to 16, and the profile's blocks must all lie inside the image.
            std::copy_n(m_rx.begin() + 4, kBlockSize, m_target.begin() + address);
            stepProgress();
            sleepMs(p.readAckDelayMs);
            m_port->purge(kPurgeClear);
            send({kAck});
            const bool acknowledged = ackReceived();
            if (endIfCancelled())
                return m_result;
            if (!acknowledged) {
                error = MessageId::ReadAckError;
                break;
            }
            // No sleep per cycle here: this only gives Cancel a chance between blocks.
            if (!pump(p.readPumpCycles, 0)) {
                endCancelled();
                return m_result;
            }
            sleepMs(p.readAfterPumpMs);
        }
        if (error)
            box(*error, MessageKind::Application);

        bool closingComplete = true;
        if (p.closing) {
            const ClosingCommand &c = *p.closing;
            sendHeader(kReadCommand, c.address, c.readLength);
            // Capped to the size of m_rx, since receive must not ask for more: a readLength of 16
            // gives exactly 20.
            const std::size_t replySize = std::min<std::size_t>(4 + c.readLength, m_rx.size());
            const ReadResult reply = receive(replySize);
            if (endIfCancelled())
                return m_result;
            closingComplete = reply.ok && reply.count == replySize;
            // Copies only from a complete reply and only when the range fits the image; copyLength
            // is separate from readLength and must stay within the data bytes received.
            if (closingComplete && c.address + c.copyLength <= m_target.size())
                std::copy_n(m_rx.begin() + 4, c.copyLength, m_target.begin() + c.address);
            send({kAck});
            // Takes the radio's answer off the line without judging it; only a cancel during the
            // wait changes the outcome.
            receive(1);
            if (endIfCancelled())
                return m_result;
        }
        closePort();
        // A block error takes precedence over an incomplete closing reply. Its box was shown
        // above, so only the result is recorded here.
        if (error) {
            endFailed(*error);
            return m_result;
        }
        if (!closingComplete) {
            // Same reasoning as for the blocks: a missing closing reply is not a good read.
            box(MessageId::NotEnoughBytes, MessageKind::Application);
            endFailed(MessageId::NotEnoughBytes);
            return m_result;
        }
        // Fills the bar, as the stepping limit or the block count may have left it short of the
        // maximum.
        m_host.setProgressPosition(p.progressMaximum);
        return TransferResult{TransferOutcome::Completed, std::nullopt, {}, false};
    }

    // For each block: header, pause, data, then the radio's acknowledgement. A missing or wrong
    // acknowledgement stops the loop without resending the block.
    TransferResult writeBlocks()
    {
        std::optional<MessageId> error;
        for (int k = 0; k < p.blockCount; ++k) {
            const std::size_t address = kBlockSize * static_cast<std::size_t>(k);
            m_port->purge(kPurgeClear);
            // Set before the header goes out, so that a cancel or failure in the middle of the
            // first block already counts as a part written.
            m_blockSent = true;
            sendHeader(kWriteCommand, address, kBlockSize);
            // Tested between header and data so that a cancelled header is not followed by the
            // block's bytes.
            if (endIfCancelled())
                return m_result;
            sleepMs(p.writeDataDelayMs);
            m_port->purge(kPurgeClear);
            send(m_source.subspan(address, kBlockSize));
            const bool acknowledged = ackReceived();
            if (endIfCancelled())
                return m_result;
            if (!acknowledged) {
                error = MessageId::ProgramInterrupt;
                break;
            }
            stepProgress();
            if (!pump(p.writePumpCycles, 0)) {
                endCancelled();
                return m_result;
            }
            sleepMs(p.writeAfterPumpMs);
        }
        if (error)
            box(*error, MessageKind::Application);

        // Sent only when the whole range lies inside the image, because subspan requires that. It
        // also runs after a block error, before the port is closed.
        if (p.closing && p.closing->address + p.closing->writeLength <= m_source.size()) {
            const ClosingCommand &c = *p.closing;
            sendHeader(kWriteCommand, c.address, c.writeLength);
            send(m_source.subspan(c.address, c.writeLength));
            receive(1); // not examined, as in the original
            if (endIfCancelled())
                return m_result;
        }
        closePort();
        m_host.setProgressPosition(p.progressMaximum);
        if (error) {
            endFailed(*error);
            return m_result;
        }
        return TransferResult{TransferOutcome::Completed, std::nullopt, {}, false};
    }

    const ModelProfile &p;
    TransferHost &m_host;
    // Owned here; null after closePort.
    SerialPortPtr m_port;
    const bool m_writing;
    std::size_t m_identBytes = 0;           // bytes of the last identification reply
    std::optional<std::uint8_t> m_firmware; // its version byte, once one came
    std::span<std::uint8_t> m_target;       // reading: the scratch image
    std::span<const std::uint8_t> m_source; // writing: the caller's image
    const Lang m_lang;

    // Shared by every reply and acknowledgement, so data must be taken out before the next receive
    // overwrites it.
    std::array<std::uint8_t, 20> m_rx{};
    int m_failures = 1;
    bool m_identityCheck = true;
    int m_position = 0;
    bool m_cancelled = false; // a wait on the line ended because of Cancel
    bool m_blockSent = false; // writing: a block has gone out, the radio's memory may differ
    TransferResult m_result;
};

// Reports a wrong image size through the result's text alone; no box is shown and no port is
// opened. For 100 bytes against 200 it reads "the image holds 100 bytes, the ... radio 200", with
// the profile's name between.
TransferResult WrongSize(const ModelProfile &profile, std::size_t size)
{
    TransferResult result;
    result.text = "the image holds " + std::to_string(size) + " bytes, the " + profile.name +
                  " radio " + std::to_string(profile.imageSize);
    return result;
}

} // namespace

// The profile and the opener are kept by value, the host only by reference, so the host must
// outlive the engine.
TransferEngine::TransferEngine(ModelProfile profile, TransferHost &host, PortOpener opener)
    : m_profile(std::move(profile)), m_host(host), m_opener(std::move(opener))
{}

// On failure shows the box, fills failure and returns null; on success failure is left untouched.
// Callers test the pointer, not the result.
SerialPortPtr TransferEngine::openPort(const std::string &portName, TransferResult &failure)
{
    PortOpenResult opened = m_opener(portName);
    if (!opened.port) {
        const std::string text = PortOpenFailureText(opened, m_host.language());
        m_host.showMessage(
            {MessageId::PortOpenFailed, MessageKind::Application, MessageButtons::Ok, text});
        failure = TransferResult{TransferOutcome::Failed, MessageId::PortOpenFailed, text, false};
    }
    // The explicit move is needed: a member of a local object is not moved implicitly, and a
    // unique_ptr cannot be copied.
    return std::move(opened.port);
}

// Reads into a scratch copy, so a failed or cancelled read leaves the caller's image as it was.
// The size is checked before the port is opened.
TransferResult TransferEngine::read(const std::string &portName, std::span<std::uint8_t> image)
{
    if (image.size() != m_profile.imageSize)
        return WrongSize(m_profile, image.size());
    TransferResult failure;
    SerialPortPtr port = openPort(portName, failure);
    if (!port)
        return failure;
    // Starts as a copy of the image, so places no block fills keep the caller's bytes. It is
    // declared before the transfer that refers to it and so outlives it.
    std::vector<std::uint8_t> scratch(image.begin(), image.end());
    Transfer transfer(m_profile, m_host, std::move(port), TransferDirection::Read, scratch, {});
    TransferResult result = transfer.run();
    if (result.completed())
        CopyReadAddresses(m_profile, scratch, image);
    return result;
}

// The image is not copied: the transfer reads from it block by block, so it must stay valid and
// unchanged until this returns.
TransferResult TransferEngine::write(const std::string &portName,
                                     std::span<const std::uint8_t> image)
{
    if (image.size() != m_profile.imageSize)
        return WrongSize(m_profile, image.size());
    TransferResult failure;
    SerialPortPtr port = openPort(portName, failure);
    if (!port)
        return failure;
    Transfer transfer(m_profile, m_host, std::move(port), TransferDirection::Write, {}, image);
    return transfer.run();
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/DirectEntry.h"

#include "image/NavImage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

namespace norvik {

namespace {

// Sends one entry of the image to the radio over a serial port and tells the user how it went.
// SendDirectEntry refuses a bad entry or a port that does not open before a byte is sent, then
// lends the open port to an EntrySender. Its run() repeats the whole exchange() until the radio
// takes the entry, the user declines a retry or Cancel is requested. A failed step travels back as
// an EntryStep, which run() turns into a question or a result.
std::string WithEntry(MessageId id, Lang lang, int entry)
{
    const std::string format = MessageText(id, lang);
    char text[512];
    // The message itself is the format, so it may use no argument but the one int; text beyond 511
    // bytes is cut.
    std::snprintf(text, sizeof text, format.c_str(), entry);
    return text;
}

Lang OtherLanguage(Lang lang)
{
    return lang == Lang::English ? Lang::Chinese : Lang::English;
}

// A message that names the entry, in both languages: a box asked after a language switch
// speaks the new one with the entry's number in it.
TransferMessage EntryMessage(MessageId id, MessageButtons buttons, Lang lang, int entry)
{
    return {id, MessageKind::Application, buttons, WithEntry(id, lang, entry),
            WithEntry(id, OtherLanguage(lang), entry)};
}

class EntrySender
{
public:
    EntrySender(const ModelProfile &profile, TransferHost &host, SerialPort &port,
                std::span<const std::uint8_t> image, int entry, const DirectEntryPacing &pacing)
        : m_profile(profile), m_host(host), m_port(port), m_image(image), m_entry(entry),
          m_pacing(pacing)
    {}

    // Steps 2 to 9; the port is closed by the caller.
    DirectEntryResult run()
    {
        DirectEntryResult out;
        m_port.purge(kPurgeClear);
        m_rx.fill(0);
        for (;;) {
            if (m_host.cancelRequested()) {
                out.result = TransferResult{TransferOutcome::Cancelled, std::nullopt, {}, false};
                return out;
            }
            const std::optional<EntryStep> failed = exchange();
            if (!failed) {
                out.result = TransferResult{TransferOutcome::Completed, std::nullopt, {}, false};
                return out;
            }
            // Stopped by Cancel (Ctrl+C), not by the radio: no question, the transfer ends.
            if (m_host.cancelRequested()) {
                out.result = TransferResult{TransferOutcome::Cancelled, std::nullopt, {}, false};
                return out;
            }
            out.lastFailedStep = failed;
            // A line that has gone (the cable pulled, the adapter removed) answers no Retry:
            // the send ends at once, as a block transfer does.
            if (m_port.lineFailed()) {
                const TransferMessage lost =
                    EntryMessage(MessageId::DirectEntryLineLost, MessageButtons::Ok,
                                 m_host.language(), m_entry);
                m_host.showMessage(lost);
                out.result = TransferResult{TransferOutcome::Failed, MessageId::DirectEntryLineLost,
                                            lost.text, false};
                return out;
            }
            const TransferMessage message =
                EntryMessage(MessageId::DirectEntryFailed, MessageButtons::RetryCancel,
                             m_host.language(), m_entry);
            const std::string &text = message.text;
            const MessageAnswer answer = m_host.showMessage(message);
            if (answer != MessageAnswer::Retry && m_host.cancelRequested()) {
                out.result = TransferResult{TransferOutcome::Cancelled, std::nullopt, {}, false};
                return out;
            }
            if (answer != MessageAnswer::Retry) {
                out.result = TransferResult{TransferOutcome::Failed, MessageId::DirectEntryFailed,
                                            text, false};
                return out;
            }
        }
    }

private:
    // Sleeps in short steps so that Cancel is heard during the long wake-up pause.
    void sleepMs(int ms)
    {
        constexpr int kStepMs = 20;
        // A pause of 50 ms sleeps 20, 20 and 10; zero or less returns at once.
        for (int left = ms; left > 0 && !m_host.cancelRequested(); left -= kStepMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, kStepMs)));
    }

    bool send(std::span<const std::uint8_t> bytes) { return m_port.write(bytes); }
    bool sendByte(std::uint8_t byte) { return send(std::span(&byte, 1)); }

    // One 1-byte read that must bring expected.
    bool answered(std::uint8_t expected)
    {
        // Cleared so that a byte left from an earlier reply cannot pass for this answer.
        m_rx[0] = 0;
        const ReadResult r = m_port.read(std::span(m_rx).first(1));
        return r.ok && r.count == 1 && m_rx[0] == expected;
    }

    // Steps 3 to 9 once; the step that failed, or nullopt when the radio took the entry.
    std::optional<EntryStep> exchange()
    {
        // Cancel is looked at before each step up to the entry command; once the command is on
        // the line, its few bytes go out whole.
        sleepMs(m_pacing.wakePauseMs);
        // The step returned on a cancel is only a placeholder: run() asks cancelRequested() again
        // before it records or shows a failure.
        if (m_host.cancelRequested())
            return EntryStep::Answer;
        // front() needs a profile with at least one request. Write results are not looked at here;
        // the answer read below decides.
        for (std::uint8_t byte : m_profile.requests.front()) {
            m_port.purge(kPurgeClear);
            sendByte(byte);
            sleepMs(m_pacing.byteSleepMs);
        }
        m_port.purge(kPurgeClear);
        // The second read happens only if the first brings no acknowledgement, so one stray byte
        // or one timeout is tolerated.
        if (!answered(kAck) && !answered(kAck))
            return EntryStep::Answer;

        for (std::uint8_t byte : {kIdentCommand, kIdentArgument}) {
            sleepMs(m_pacing.byteSleepMs);
            m_port.purge(kPurgeClear);
            sendByte(byte);
        }
        // Only the success of the read counts; the reply's content is not compared.
        // kIdentReplySize must fit in m_rx.
        if (m_host.cancelRequested() || !m_port.read(std::span(m_rx).first(kIdentReplySize)).ok)
            return EntryStep::Ident;

        if (!sendByte(kAck) || !answered(kAck))
            return EntryStep::Ack;

        if (m_host.cancelRequested())
            return EntryStep::Command;
        const std::uint8_t letter = EntryLetter(m_entry);
        // The letter goes out twice: the line carries command, letter, letter, length, and one
        // answer covers all four bytes.
        const std::array<std::uint8_t, 2> repeat{letter, kEntryLength};
        if (!sendByte(kEntryCommand) || !sendByte(letter) || !send(repeat) ||
            !answered(kEntryAnswer))
            return EntryStep::Command;

        // Each packet waits for its answer before the next is sent. If the tone packet fails, the
        // radio has already answered the frequency packet, and a retry sends both again.
        if (!send(EntryFrequencyPacket(m_image, m_entry)) || !answered(kEntryAnswer))
            return EntryStep::FrequencyPacket;
        if (!send(EntryTonePacket(m_image, m_entry)) || !answered(kEntryAnswer))
            return EntryStep::TonePacket;
        return std::nullopt;
    }

    const ModelProfile &m_profile;
    TransferHost &m_host;
    SerialPort &m_port;
    std::span<const std::uint8_t> m_image;
    const int m_entry;
    const DirectEntryPacing &m_pacing;
    std::array<std::uint8_t, 20> m_rx{};
};

} // namespace

std::string EntryNotSendableText(Lang lang, int entry)
{
    return WithEntry(MessageId::EntryNotSendable, lang, entry);
}

DirectEntryResult SendDirectEntry(const ModelProfile &profile, TransferHost &host,
                                  const PortOpener &opener, const std::string &portName,
                                  std::span<const std::uint8_t> image, int entry,
                                  const DirectEntryPacing &pacing)
{
    DirectEntryResult out;
    const Lang lang = host.language();
    const bool known = entry >= kFirstEntry && entry <= kLastEntry &&
                       EntryAddress(kLastEntry) + kEntrySize <= image.size();
    if (!known || !EntrySendable(DecodeDirectEntry(image, entry))) {
        const TransferMessage message =
            EntryMessage(MessageId::EntryNotSendable, MessageButtons::Ok, lang, entry);
        const std::string &text = message.text;
        host.showMessage(message);
        out.result =
            TransferResult{TransferOutcome::Failed, MessageId::EntryNotSendable, text, false};
        return out;
    }

    PortOpenResult opened = opener(portName);
    if (!opened.port) {
        const std::string text = PortOpenFailureText(opened, lang);
        host.showMessage({MessageId::PortOpenFailed, MessageKind::Application, MessageButtons::Ok,
                          text, PortOpenFailureText(opened, OtherLanguage(lang))});
        out.result =
            TransferResult{TransferOutcome::Failed, MessageId::PortOpenFailed, text, false};
        return out;
    }
    opened.port->configure(pacing.timeouts);
    out = EntrySender(profile, host, *opened.port, image, entry, pacing).run();
    opened.port.reset(); // closed before the user hears of the outcome
    if (out.result.completed()) {
        host.showMessage(EntryMessage(MessageId::DirectEntrySent, MessageButtons::Ok, lang, entry));
    }
    return out;
}

} // namespace norvik

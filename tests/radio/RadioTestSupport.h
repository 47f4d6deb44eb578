// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the radio tests: a scripted host that records what the transfer shows and
// answers boxes from a script, a rig that puts a virtual radio behind a real pseudo-terminal or
// the in-process link, short profiles, and the exact bytes a transfer must put on the line.
#pragma once

#include "PtyRadioServer.h"
#include "image/RadioImage.h"
#include "radio/ModelProfile.h"
#include "radio/PosixSerialPort.h"
#include "radio/TransferEngine.h"
#include "sim/InProcessLink.h"
#include "sim/VirtualRadio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace norvik::test {

using Bytes = std::vector<std::uint8_t>;

class ScriptedHost : public TransferHost
{
public:
    explicit ScriptedHost(Lang lang = Lang::English) : m_lang(lang) {}

    Lang language() const override { return m_lang; }
    void setStatusText(const std::string &text) override
    {
        std::lock_guard lock(m_mutex);
        statuses.push_back(text);
        if (cancelAtStatus && text == *cancelAtStatus)
            cancel = true;
    }
    void setProgressRange(int maximum) override { progressMaximum = maximum; }
    void setProgressPosition(int position) override
    {
        std::lock_guard lock(m_mutex);
        positions.push_back(position);
        ++positionUpdates;
    }
    bool cancelRequested() override
    {
        const int polls = ++cancelPolls;
        if (cancelAfterPolls >= 0 && polls > cancelAfterPolls)
            cancel = true;
        return cancel.load();
    }
    MessageAnswer showMessage(const TransferMessage &message) override
    {
        std::lock_guard lock(m_mutex);
        messages.push_back(message);
        if (cancelAtBox && message.id == *cancelAtBox)
            cancel = true;
        auto &script = answers[message.id];
        if (!script.empty()) {
            const MessageAnswer answer = script.front();
            script.pop_front();
            return answer;
        }
        return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }

    std::vector<MessageId> messageIds() const
    {
        std::vector<MessageId> ids;
        for (const auto &m : messages)
            ids.push_back(m.id);
        return ids;
    }

    // Script: answers per box, in order; an unscripted box gets Ok or Cancel.
    std::map<MessageId, std::deque<MessageAnswer>> answers;
    std::optional<std::string> cancelAtStatus; // raise Cancel when this status text appears
    int cancelAfterPolls = -1;                 // raise Cancel after this many cancel tests
    std::optional<MessageId> cancelAtBox;      // raise Cancel when this box is answered
    std::atomic<bool> cancel{false};
    std::atomic<int> cancelPolls{0};
    std::atomic<int> positionUpdates{0};

    std::vector<std::string> statuses;
    std::vector<int> positions;
    std::vector<TransferMessage> messages;
    int progressMaximum = -1;

private:
    Lang m_lang;
    std::mutex m_mutex;
};

enum class LinkKind { Pty, InProcess };

inline const char *LinkName(LinkKind kind)
{
    return kind == LinkKind::Pty ? "Pty" : "InProcess";
}

// A virtual radio and the line to it.
class RadioRig
{
public:
    RadioRig(LinkKind kind, VirtualRadioConfig config, bool wireDelay = false)
        : m_kind(kind), m_wireDelay(wireDelay)
    {
        radio = std::make_shared<VirtualRadio>(std::move(config));
        if (kind == LinkKind::Pty) {
            std::string error;
            m_server = PtyRadioServer::start(radio, wireDelay, error);
            EXPECT_TRUE(m_server) << error;
        }
    }

    PortOpener opener()
    {
        return [this](const std::string &) {
            if (m_kind == LinkKind::Pty)
                return OpenPosixSerialPort(m_server->devicePath());
            PortOpenResult result;
            result.device = kSimPortName;
            result.port = OpenInProcessRadio(radio, m_wireDelay);
            return result;
        };
    }

    // Waits until the radio has taken in everything the host sent and stops serving.
    void settle()
    {
        if (m_server)
            m_server->stop();
    }

    std::string devicePath() const { return m_server ? m_server->devicePath() : kSimPortName; }
    PtyRadioServer *server() { return m_server.get(); }

    std::shared_ptr<VirtualRadio> radio;

private:
    LinkKind m_kind;
    bool m_wireDelay;
    std::unique_ptr<PtyRadioServer> m_server;
};

// The profile with fewer blocks, and shorter time-outs when a case only waits for silence.
inline ModelProfile ShortProfile(RadioModel model, int blocks, bool shortTimeouts = false)
{
    ModelProfile p = ProfileFor(model);
    p.blockCount = blocks;
    if (shortTimeouts)
        p.timeouts = CommTimeouts{30, 5, 20, 50, 50};
    return p;
}

inline VirtualRadioConfig Config(RadioModel model, SimFaults faults = {})
{
    VirtualRadioConfig config;
    config.model = model;
    config.faults = std::move(faults);
    return config;
}

// Each fault text added to faults; fails on the first that does not parse, with its error.
inline ::testing::AssertionResult ParseFaults(const std::vector<std::string> &faultTexts,
                                              SimFaults &faults)
{
    for (const std::string &faultText : faultTexts) {
        std::string error;
        if (!ParseFault(faultText, faults, error))
            return ::testing::AssertionFailure() << error;
    }
    return ::testing::AssertionSuccess();
}

// An image whose every byte differs from the demonstration plan's and from 0xFF.
inline Bytes PatternImage(std::size_t size, std::uint8_t seed = 0x11)
{
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251 + 1);
    return image;
}

inline void Append(Bytes &to, std::initializer_list<std::uint8_t> bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

inline void AppendHandshake(Bytes &log, const ModelProfile &p, int variant = 0)
{
    log.insert(log.end(), p.requests[variant].begin(), p.requests[variant].end());
    Append(log, {kIdentCommand, kIdentArgument, kAck});
}

inline std::uint8_t Hi(std::size_t a)
{
    return static_cast<std::uint8_t>(a >> 8);
}
inline std::uint8_t Lo(std::size_t a)
{
    return static_cast<std::uint8_t>(a & 0xFF);
}

// What the radio must receive during a read of blocks [0, blocks), then the closing read.
inline Bytes ReadBlocksLog(const ModelProfile &p, int blocks, bool closing)
{
    Bytes log;
    for (int k = 0; k < blocks; ++k) {
        const std::size_t a = kBlockSize * static_cast<std::size_t>(k);
        Append(log, {kReadCommand, Hi(a), Lo(a), 8, kAck});
    }
    if (closing && p.closing)
        Append(log, {kReadCommand, Hi(p.closing->address), Lo(p.closing->address),
                     p.closing->readLength, kAck});
    return log;
}

// The same for a write of image.
inline Bytes WriteBlocksLog(const ModelProfile &p, int blocks, const Bytes &image, bool closing)
{
    Bytes log;
    for (int k = 0; k < blocks; ++k) {
        const std::size_t a = kBlockSize * static_cast<std::size_t>(k);
        Append(log, {kWriteCommand, Hi(a), Lo(a), 8});
        log.insert(log.end(), image.begin() + static_cast<long>(a),
                   image.begin() + static_cast<long>(a + kBlockSize));
    }
    if (closing && p.closing) {
        const std::size_t a = p.closing->address;
        Append(log, {kWriteCommand, Hi(a), Lo(a), p.closing->writeLength});
        log.insert(log.end(), image.begin() + static_cast<long>(a),
                   image.begin() + static_cast<long>(a + p.closing->writeLength));
    }
    return log;
}

inline Bytes Concat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// True when the address is one the transfer of profile p moves.
inline bool Moved(const ModelProfile &p, std::size_t address)
{
    if (address < kBlockSize * static_cast<std::size_t>(p.blockCount))
        return true;
    return p.closing && address >= p.closing->address &&
           address < p.closing->address + p.closing->copyLength;
}

} // namespace norvik::test

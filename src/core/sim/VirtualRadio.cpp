// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/VirtualRadio.h"

#include "sim/DemoPlan.h"

#include "image/NavImage.h"
#include "radio/DirectEntry.h"

#include <algorithm>
#include <charconv>

namespace norvik {

namespace {

bool ParseInt(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

// Stray bytes of a noisy line; deliberately not an acknowledgement.
constexpr std::uint8_t kNoise[] = {0xA5, 0x5A};
constexpr std::uint8_t kNak = 0x15;
// What the garbage fault answers a request with: no acknowledgement, no command.
constexpr std::uint8_t kGarbage[] = {0xF0, 0x3C, 0xE1, 0x0F, 0x99};

} // namespace

bool ParseFault(const std::string &faultText, SimFaults &faults, std::string &error)
{
    const auto eq = faultText.find('=');
    const std::string name = faultText.substr(0, eq);
    const bool hasArg = eq != std::string::npos;
    const std::string arg = hasArg ? faultText.substr(eq + 1) : std::string();
    int n = 0;
    auto countArg = [&](int &target) {
        if (!hasArg) {
            target = -1;
            return true;
        }
        if (!ParseInt(arg, n) || n == 0) {
            error = "--fault " + name + "=N needs a count of 1 or more";
            return false;
        }
        target = n;
        return true;
    };
    auto blockArg = [&](int &target) {
        if (!hasArg || !ParseInt(arg, target)) {
            error = "--fault " + name + "=K needs a block number (0 or more)";
            return false;
        }
        return true;
    };
    if (name == "silent")
        return countArg(faults.silent);
    if (name == "no-ident")
        return countArg(faults.noIdent);
    if (name == "no-final-ack")
        return countArg(faults.noFinalAck);
    if (name == "wrong-model" && !hasArg) {
        faults.wrongModel = true;
        return true;
    }
    if (name == "garbage" && !hasArg) {
        faults.garbage = true;
        return true;
    }
    if (name == "noise" && !hasArg) {
        faults.noise = true;
        return true;
    }
    if (name == "slow") {
        faults.slow = true;
        return true;
    }
    if (name == "bad-store") {
        // A memory address, decimal or 0x hexadecimal.
        std::size_t used = 0;
        unsigned long address = 0;
        try {
            address = std::stoul(arg, &used, 0);
        } catch (...) {
            used = 0;
        }
        if (!hasArg || arg.empty() || used != arg.size() || arg[0] == '-' || address > 0xFFFF) {
            error = "--fault bad-store=ADDR needs a memory address such as 0x0100";
            return false;
        }
        faults.badStore.insert(address);
        return true;
    }
    if (name == "short-reply") {
        const auto colon = arg.find(':');
        int block = 0;
        int bytes = 0;
        if (colon == std::string::npos || !ParseInt(arg.substr(0, colon), block) ||
            !ParseInt(arg.substr(colon + 1), bytes) || bytes >= int(kReadReplySize)) {
            error = "--fault short-reply=K:N needs a block K and a byte count N below 12";
            return false;
        }
        faults.shortReply[block] = bytes;
        return true;
    }
    int block = 0;
    if (name == "no-ack") {
        if (!blockArg(block))
            return false;
        faults.noAck.insert(block);
        return true;
    }
    if (name == "bad-ack") {
        if (!blockArg(block))
            return false;
        faults.badAck.insert(block);
        return true;
    }
    if (name == "no-h") {
        const auto colon = arg.find(':');
        int step = 0;
        int count = -1;
        if (!hasArg || !ParseInt(arg.substr(0, colon), step) || step < 1 || step > 3 ||
            (colon != std::string::npos &&
             (!ParseInt(arg.substr(colon + 1), count) || count == 0))) {
            error = "--fault no-h=K[:N] needs a step K of 1-3 (1 the entry command, 2 the "
                    "frequency packet, 3 the tone packet) and a count N of 1 or more";
            return false;
        }
        faults.noEntryAnswer[step] = count;
        return true;
    }
    if (name == "hangup") {
        if (!blockArg(block))
            return false;
        faults.hangup = block;
        return true;
    }
    error = "unknown fault '" + faultText +
            "' (known: silent[=N], no-ident[=N], no-final-ack[=N], wrong-model, short-reply=K:N, "
            "no-ack=K, bad-ack=K, hangup=K, noise, garbage, slow, no-h=K[:N])";
    return false;
}

VirtualRadio::VirtualRadio(VirtualRadioConfig config)
    : m_config(std::move(config)), m_profile(ProfileFor(m_config.model))
{
    if (m_config.memory.empty())
        m_config.memory = DemoImage(m_config.model);
    m_config.memory.resize(m_profile.imageSize, 0xFF);
    if (!m_config.version)
        m_config.version = ModelInfoFor(m_config.model).simVersion;
    if (m_config.modelId.empty()) {
        const ModelInfo &info = ModelInfoFor(m_config.model);
        m_config.modelId = info.simModelId.empty() ? m_profile.modelId : info.simModelId;
    }
    if (m_config.faults.wrongModel)
        m_config.modelId = "TK30";
}

std::vector<Emission> VirtualRadio::receive(std::uint8_t byte)
{
    std::vector<Emission> out;
    std::function<void(const std::vector<std::uint8_t> &)> handler;
    std::vector<std::uint8_t> snapshot;
    std::function<void(const ReceivedEntry &)> entryHandler;
    ReceivedEntry entry;
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(byte);
        const int writesBefore = m_completedWrites;
        const std::size_t entriesBefore = m_entries.size();
        out = onByte(byte);
        if (m_completedWrites != writesBefore && m_onWriteComplete) {
            handler = m_onWriteComplete;
            snapshot = m_config.memory;
        }
        if (m_entries.size() != entriesBefore && m_onEntry) {
            entryHandler = m_onEntry;
            entry = m_entries.back();
        }
    }
    if (handler)
        handler(snapshot);
    if (entryHandler)
        entryHandler(entry);
    return out;
}

void VirtualRadio::logOnly(const std::vector<std::uint8_t> &bytes)
{
    std::lock_guard lock(m_mutex);
    m_received.insert(m_received.end(), bytes.begin(), bytes.end());
}

void VirtualRadio::resetLine()
{
    std::lock_guard lock(m_mutex);
    m_state = State::Idle;
    m_collect.clear();
    m_header.clear();
}

std::vector<std::uint8_t> VirtualRadio::memory() const
{
    std::lock_guard lock(m_mutex);
    return m_config.memory;
}

std::vector<std::uint8_t> VirtualRadio::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<ProgramModeRequest> VirtualRadio::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int VirtualRadio::completedWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_completedWrites;
}

int VirtualRadio::completedReads() const
{
    std::lock_guard lock(m_mutex);
    return m_completedReads;
}

void VirtualRadio::setWriteCompleteHandler(
    std::function<void(const std::vector<std::uint8_t> &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_onWriteComplete = std::move(handler);
}

std::vector<ReceivedEntry> VirtualRadio::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void VirtualRadio::setEntryHandler(std::function<void(const ReceivedEntry &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_onEntry = std::move(handler);
}

bool VirtualRadio::consume(int &count)
{
    if (count < 0)
        return true;
    if (count > 0) {
        --count;
        return true;
    }
    return false;
}

std::uint8_t VirtualRadio::memoryAt(std::size_t address) const
{
    return address < m_config.memory.size() ? m_config.memory[address] : 0xFF;
}

int VirtualRadio::blockOf(std::size_t address, std::size_t length) const
{
    if (length != kBlockSize || address % kBlockSize != 0)
        return -1;
    const auto block = static_cast<int>(address / kBlockSize);
    return block < m_profile.blockCount ? block : -1;
}

std::vector<Emission> VirtualRadio::answer(std::vector<std::uint8_t> bytes, Pace pace)
{
    Emission e;
    e.bytes = std::move(bytes);
    const SimFaults &f = m_config.faults;
    if (f.slow) {
        const bool entry = pace == Pace::Entry || (pace == Pace::Handshake && takesDirectEntry());
        e.delayMs = entry ? f.slowEntryDelayMs : f.slowDelayMs;
        e.gapMs = entry ? f.slowEntryGapMs : f.slowGapMs;
    }
    return {e};
}

std::vector<Emission> VirtualRadio::onByte(std::uint8_t byte)
{
    switch (m_state) {
    case State::Request:
        m_collect.push_back(byte);
        return m_collect.size() == kRequestSize ? onRequest() : std::vector<Emission>{};
    case State::Header:
        m_header.push_back(byte);
        return m_header.size() == 4 ? onHeader() : std::vector<Emission>{};
    case State::WriteData:
        m_collect.push_back(byte);
        return m_collect.size() == m_header[3] ? onWriteData() : std::vector<Emission>{};
    case State::EntryLetter:
    case State::EntryRepeat:
    case State::EntryLength:
    case State::EntryPackets:
        return onEntryByte(byte);
    case State::IdentArgument:
        if (byte == kIdentArgument) {
            if (consume(m_config.faults.noIdent)) {
                m_state = State::Idle;
                return {};
            }
            m_state = State::IdentAck;
            std::vector<std::uint8_t> reply(kIdentReplySize, 0x00);
            for (std::size_t i = 0; i < 4 && i < m_config.modelId.size(); ++i)
                reply[i] = static_cast<std::uint8_t>(m_config.modelId[i]);
            reply[4] = *m_config.version;
            return answer(std::move(reply), Pace::Handshake);
        }
        break;
    default:
        break;
    }

    // A request can start in any state that is not in the middle of a message.
    if (byte == kRequestStart) {
        m_stateBeforeRequest = m_state;
        m_state = State::Request;
        m_collect.assign(1, byte);
        if (m_config.faults.noise)
            return {Emission{{std::begin(kNoise), std::end(kNoise)}, 0, 0, false}};
        return {};
    }

    switch (m_state) {
    case State::IdentCommand:
    case State::IdentArgument:
        m_state = byte == kIdentCommand ? State::IdentArgument : State::IdentCommand;
        return {};
    case State::IdentAck:
        if (byte != kAck)
            return {};
        if (consume(m_config.faults.noFinalAck)) {
            m_state = State::Idle;
            return {};
        }
        m_state = State::Command;
        return answer({kAck}, Pace::Handshake);
    case State::Command:
        if (byte == kReadCommand || byte == kWriteCommand) {
            m_header.assign(1, byte);
            m_state = State::Header;
        } else if (byte == kEntryCommand && takesDirectEntry()) {
            m_state = State::EntryLetter;
        }
        return {};
    case State::BlockAck: {
        if (byte == kReadCommand || byte == kWriteCommand) {
            // The host gave up on the last reply and moved on to its next command.
            m_header.assign(1, byte);
            m_state = State::Header;
            return {};
        }
        if (byte != kAck)
            return {};
        m_state = State::Command;
        const int block = m_pendingBlock;
        if (block >= 0 && m_config.faults.noAck.count(block))
            return {};
        if (block >= 0 && m_config.faults.badAck.count(block))
            return answer({kNak}, Pace::Block);
        if (block >= 0) {
            m_blocksRead.insert(block);
        } else if (static_cast<int>(m_blocksRead.size()) == m_profile.blockCount) {
            // the closing read after a complete block phase
            ++m_completedReads;
            m_blocksRead.clear();
        }
        if (block == m_profile.blockCount - 1 && !m_profile.closing) {
            ++m_completedReads;
            m_blocksRead.clear();
        }
        return answer({kAck}, Pace::Block);
    }
    default:
        return {};
    }
}

std::vector<Emission> VirtualRadio::onRequest()
{
    ProgramModeRequest request{};
    std::copy(m_collect.begin(), m_collect.end(), request.begin());
    m_requests.push_back(request);
    const std::vector<ProgramModeRequest> &valid = m_profile.requests;
    if (std::find(valid.begin(), valid.end(), request) == valid.end()) {
        m_state = m_stateBeforeRequest;
        return {};
    }
    if (consume(m_config.faults.silent)) {
        m_state = State::Idle;
        return {};
    }
    if (m_config.faults.garbage) {
        m_state = State::Idle;
        return answer({std::begin(kGarbage), std::end(kGarbage)}, Pace::Handshake);
    }
    m_blocksWritten.clear();
    m_blocksRead.clear();
    m_closingWritten = false;
    m_state = State::IdentCommand;
    std::vector<Emission> out = answer({kAck}, Pace::Handshake);
    out.front().delayMs = std::max(out.front().delayMs, m_profile.requestAnswerDelayMs);
    return out;
}

std::vector<Emission> VirtualRadio::entryAnswer(int step)
{
    const auto it = m_config.faults.noEntryAnswer.find(step);
    if (it != m_config.faults.noEntryAnswer.end() && consume(it->second)) {
        m_state = State::Idle;
        return {};
    }
    return answer({kEntryAnswer}, Pace::Entry);
}

std::vector<Emission> VirtualRadio::onEntryByte(std::uint8_t byte)
{
    switch (m_state) {
    case State::EntryLetter:
        if (byte < EntryLetter(kFirstEntry) || byte > EntryLetter(kLastEntry)) {
            m_state = State::Idle;
            return {};
        }
        m_entry = ReceivedEntry{};
        m_entry.entry = kFirstEntry + (byte - EntryLetter(kFirstEntry));
        m_state = State::EntryRepeat;
        return {};
    case State::EntryRepeat:
        m_state = byte == EntryLetter(m_entry.entry) ? State::EntryLength : State::Idle;
        return {};
    case State::EntryLength:
        if (byte != kEntryLength) {
            m_state = State::Idle;
            return {};
        }
        m_collect.clear();
        m_state = State::EntryPackets;
        return entryAnswer(1);
    default:
        break;
    }
    m_collect.push_back(byte);
    if (m_collect.size() == 8) {
        std::copy(m_collect.begin(), m_collect.end(), m_entry.frequencyPacket.begin());
        return entryAnswer(2);
    }
    if (m_collect.size() < 16)
        return {};
    std::copy(m_collect.begin() + 8, m_collect.end(), m_entry.tonePacket.begin());
    std::vector<Emission> out = entryAnswer(3);
    if (!out.empty())
        m_entries.push_back(m_entry);
    m_state = State::Idle;
    return out;
}

std::vector<Emission> VirtualRadio::onHeader()
{
    const std::uint8_t command = m_header[0];
    const std::size_t address = (std::size_t(m_header[1]) << 8) | m_header[2];
    const std::size_t length = m_header[3];
    const int block = blockOf(address, length);
    m_pendingBlock = block;
    if (m_config.faults.hangup && block == *m_config.faults.hangup) {
        m_state = State::Dead;
        Emission drop;
        drop.dropLine = true;
        return {drop};
    }
    if (command == kReadCommand) {
        std::vector<std::uint8_t> reply = {kWriteCommand, m_header[1], m_header[2], m_header[3]};
        for (std::size_t i = 0; i < length; ++i)
            reply.push_back(memoryAt(address + i));
        if (block >= 0) {
            const auto it = m_config.faults.shortReply.find(block);
            if (it != m_config.faults.shortReply.end())
                reply.resize(static_cast<std::size_t>(it->second));
        }
        m_state = State::BlockAck;
        return answer(std::move(reply), Pace::Block);
    }
    m_collect.clear();
    m_state = State::WriteData;
    if (length == 0)
        return onWriteData();
    return {};
}

std::vector<Emission> VirtualRadio::onWriteData()
{
    const std::size_t address = (std::size_t(m_header[1]) << 8) | m_header[2];
    const int block = m_pendingBlock;
    m_state = State::Command;
    if (block >= 0 && m_config.faults.noAck.count(block))
        return {}; // neither stored nor acknowledged
    if (block >= 0 && m_config.faults.badAck.count(block))
        return answer({kNak}, Pace::Block);
    for (std::size_t i = 0; i < m_collect.size(); ++i) {
        if (address + i < m_config.memory.size())
            m_config.memory[address + i] = m_config.faults.badStore.count(address + i)
                                               ? static_cast<std::uint8_t>(~m_collect[i])
                                               : m_collect[i];
    }
    const auto &closing = m_profile.closing;
    if (block >= 0)
        m_blocksWritten.insert(block);
    else if (closing && address == closing->address)
        m_closingWritten = true;
    if (static_cast<int>(m_blocksWritten.size()) == m_profile.blockCount &&
        (!closing || m_closingWritten)) {
        ++m_completedWrites;
        m_blocksWritten.clear();
        m_closingWritten = false;
    }
    return answer({kAck}, Pace::Block);
}

} // namespace norvik

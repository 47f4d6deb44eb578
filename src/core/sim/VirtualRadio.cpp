// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/VirtualRadio.h"

#include "sim/DemoPlan.h"

#include "image/NavImage.h"
#include "radio/DirectEntry.h"

#include <algorithm>
#include <charconv>

namespace norvik {

namespace {

// The whole text must be one non-negative decimal number: "12" gives 12, while "", "12x", "-3" and
// a number too large for int fail. On failure value may already have been changed, as "-3" leaves
// -3 in it, so callers use it only after a true result.
bool ParseInt(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

// Stray bytes of a noisy line; deliberately not an acknowledgement.
constexpr std::uint8_t kNoise[] = {0xA5, 0x5A};
// The bad-ack fault answers with this where kAck would go; a write block refused this way is not
// stored either.
constexpr std::uint8_t kNak = 0x15;
// What the garbage fault answers a request with: no acknowledgement, no command.
constexpr std::uint8_t kGarbage[] = {0xF0, 0x3C, 0xE1, 0x0F, 0x99};

} // namespace

// Adds one fault, written as name or name=argument, to faults; false leaves a message in error.
// Calls build on each other: repeated no-ack, bad-ack and bad-store arguments collect in sets,
// while a second hangup replaces the first.
bool ParseFault(const std::string &faultText, SimFaults &faults, std::string &error)
{
    // Without '=' the position is npos, and substr(0, npos) takes the whole text as the name.
    const auto eq = faultText.find('=');
    const std::string name = faultText.substr(0, eq);
    const bool hasArg = eq != std::string::npos;
    const std::string arg = hasArg ? faultText.substr(eq + 1) : std::string();
    int n = 0;
    // Without an argument the fault gets -1, which consume() treats as endless. "silent=2" gives
    // 2, so two valid requests go unanswered and the third is served. Zero is refused.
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
    // The number is not compared with the model's block count, which is unknown here. A block past
    // the last one is accepted and never matches, because blockOf() does not return such a number.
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
            // stoul throws on text that is no number or is out of range; the handler's used = 0
            // then fails the length test below. That test also catches trailing characters, and
            // the '-' test is needed because stoul accepts a minus sign and wraps the value
            // around.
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
        // A missing argument leaves arg empty, so it fails here for want of a colon.
        // "short-reply=3:5" cuts the reply for block 3 to 5 bytes: the four header bytes and one
        // byte of data. N may be 0, which leaves nothing of the reply.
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
        // The count is optional and starts at -1, for endless. "no-h=2:1" leaves one frequency
        // packet unanswered and answers the next; "no-h=2" answers none.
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

// Fills in whatever the configuration leaves open from the model's defaults, so the protocol code
// below can rely on a full-size image, a version and a model id.
VirtualRadio::VirtualRadio(VirtualRadioConfig config)
    : m_config(std::move(config)), m_profile(ProfileFor(m_config.model))
{
    if (m_config.memory.empty())
        m_config.memory = DemoImage(m_config.model);
    // A shorter image is padded with 0xFF, the value memoryAt() also gives beyond the end; a
    // longer one is cut.
    m_config.memory.resize(m_profile.imageSize, 0xFF);
    if (!m_config.version)
        m_config.version = ModelInfoFor(m_config.model).simVersion;
    if (m_config.modelId.empty()) {
        const ModelInfo &info = ModelInfoFor(m_config.model);
        m_config.modelId = info.simModelId.empty() ? m_profile.modelId : info.simModelId;
    }
    // Must follow the defaults above, so that the fault also overrides a model id given in the
    // configuration.
    if (m_config.faults.wrongModel)
        m_config.modelId = "TK30";
    // The count is held at 0 or more before the cast, since a negative one would become an
    // enormous size.
    m_blocksWritten.assign(std::size_t(std::max(m_profile.blockCount, 0)), false);
    m_blocksRead.assign(std::size_t(std::max(m_profile.blockCount, 0)), false);
}

// Feeds one byte to the protocol under the lock, then calls the handlers with the lock released.
// They get copies made under the lock, so they can call memory() or entries(), which take it
// themselves. They run before this returns, so ServeRadio sends the answer only after they are
// done.
bool VirtualRadio::receive(std::uint8_t byte, Emission &out)
{
    std::function<void(const std::vector<std::uint8_t> &)> handler;
    std::vector<std::uint8_t> snapshot;
    std::function<void(const ReceivedEntry &)> entryHandler;
    ReceivedEntry entry;
    std::shared_ptr<const std::function<void(std::size_t)>> byteHandler;
    std::size_t count = 0;
    bool answered = false;
    {
        std::lock_guard lock(m_mutex);
        m_received.push(byte);
        const int writesBefore = m_completedWrites;
        // Events are detected by comparing counters before and after the byte. For entries this
        // has to be total(), as the size of the log stops changing once it is full.
        const std::size_t entriesBefore = m_entries.total();
        // The caller reuses the same Emission, so size, timing and dropLine of the previous answer
        // must be cleared first. The data bytes may stay, since size bounds what is sent.
        out.size = 0;
        out.delayMs = out.gapMs = 0;
        out.dropLine = false;
        answered = onByte(byte, out);
        if (m_completedWrites != writesBefore && m_onWriteComplete) {
            handler = m_onWriteComplete;
            snapshot = m_config.memory;
        }
        if (m_entries.total() != entriesBefore && m_onEntry) {
            entryHandler = m_onEntry;
            // newest() points into the ring, where a later push can overwrite the entry, so it is
            // copied while the lock is held.
            entry = *m_entries.newest();
        }
        // This happens for every byte, so just the shared pointer is copied, not the function. It
        // also keeps the handler alive during the call if setByteHandler replaces it meanwhile.
        byteHandler = m_onByte;
        count = m_received.total();
    }
    if (handler)
        handler(snapshot);
    if (entryHandler)
        entryHandler(entry);
    if (byteHandler)
        (*byteHandler)(count);
    return answered;
}

// Records bytes without running them through onByte(): the state stays as it is, no handler is
// called, but receivedCount() grows.
void VirtualRadio::logOnly(const std::vector<std::uint8_t> &bytes)
{
    std::lock_guard lock(m_mutex);
    m_received.append(bytes.begin(), bytes.end());
}

// Drops a half-received message and returns to Idle. Memory, logs, block marks and counters stay;
// the marks are cleared when the next valid request is accepted.
void VirtualRadio::resetLine()
{
    std::lock_guard lock(m_mutex);
    m_state = State::Idle;
    m_collected = 0;
    m_headerSize = 0;
}

// Returns a copy, so the caller can examine it while the serving thread goes on storing blocks.
std::vector<std::uint8_t> VirtualRadio::memory() const
{
    std::lock_guard lock(m_mutex);
    return m_config.memory;
}

std::vector<std::uint8_t> VirtualRadio::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received.items();
}

// Counts all bytes ever logged, so it can exceed the size of received(), which holds just the
// newest ones.
std::size_t VirtualRadio::receivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_received.total();
}

std::vector<ProgramModeRequest> VirtualRadio::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.items();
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

// An empty function removes the handler. A receive() that has already taken its copy may still
// call the old one after this returns, so what the old handler uses must outlive that call.
void VirtualRadio::setWriteCompleteHandler(
    std::function<void(const std::vector<std::uint8_t> &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_onWriteComplete = std::move(handler);
}

std::vector<ReceivedEntry> VirtualRadio::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.items();
}

void VirtualRadio::setEntryHandler(std::function<void(const ReceivedEntry &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_onEntry = std::move(handler);
}

// The function is wrapped before the lock is taken, keeping the allocation out of the locked part.
// An empty one becomes a null pointer, which receive() skips.
void VirtualRadio::setByteHandler(std::function<void(std::size_t count)> handler)
{
    auto shared = handler
                      ? std::make_shared<const std::function<void(std::size_t)>>(std::move(handler))
                      : nullptr;
    std::lock_guard lock(m_mutex);
    m_onByte = std::move(shared);
}

// Tells whether a counted fault strikes now, and uses up one strike. Negative strikes forever, 0
// does not strike; a count of 2 gives true, true, then false.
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

// Counts each block once, so count stays equal to the number of set marks. A host that repeats a
// block does not bring the transfer closer to complete. Block -1, for an access that is no regular
// block, is ignored.
void VirtualRadio::markBlock(std::vector<bool> &marks, int &count, int block)
{
    if (block < 0 || std::size_t(block) >= marks.size() || marks[std::size_t(block)])
        return;
    marks[std::size_t(block)] = true;
    ++count;
}

// Marks and count must be reset together, or the comparison with blockCount would no longer hold.
void VirtualRadio::clearBlocks(std::vector<bool> &marks, int &count)
{
    std::fill(marks.begin(), marks.end(), false);
    count = 0;
}

std::uint8_t VirtualRadio::memoryAt(std::size_t address) const
{
    return address < m_config.memory.size() ? m_config.memory[address] : 0xFF;
}

// Only a whole, aligned block inside the model's range has a number: address 3 * kBlockSize with
// length kBlockSize is block 3. Anything else gives -1, which the block faults and marks pass
// over; the closing access is recognised that way too.
int VirtualRadio::blockOf(std::size_t address, std::size_t length) const
{
    if (length != kBlockSize || address % kBlockSize != 0)
        return -1;
    const auto block = static_cast<int>(address / kBlockSize);
    return block < m_profile.blockCount ? block : -1;
}

// Sets the size of data already placed in out and, with the slow fault, its timing; otherwise the
// timing stays as the caller left it. A handshake takes the entry timing on a radio with direct
// entry. Returns true so that callers can return the result directly.
bool VirtualRadio::answer(std::size_t size, Pace pace, Emission &out)
{
    out.size = size;
    const SimFaults &f = m_config.faults;
    if (f.slow) {
        const bool entry = pace == Pace::Entry || (pace == Pace::Handshake && takesDirectEntry());
        out.delayMs = entry ? f.slowEntryDelayMs : f.slowDelayMs;
        out.gapMs = entry ? f.slowEntryGapMs : f.slowGapMs;
    }
    return true;
}

bool VirtualRadio::answerByte(std::uint8_t byte, Pace pace, Emission &out)
{
    out.data[0] = byte;
    return answer(1, pace, out);
}

// Advances the protocol by one byte; true means out holds something to act on. The first switch
// handles states where the byte belongs to a message whatever its value, so a data byte equal to
// kRequestStart does not begin a request. After it come request detection and the states between
// messages.
bool VirtualRadio::onByte(std::uint8_t byte, Emission &out)
{
    switch (m_state) {
    case State::Request:
        m_collect[m_collected++] = byte;
        // The start byte was stored when the state was entered, so collecting continues from 1.
        // The && calls onRequest() just once, on the last byte.
        return m_collected == kRequestSize && onRequest(out);
    case State::Header:
        m_header[m_headerSize++] = byte;
        return m_headerSize == m_header.size() && onHeader(out);
    case State::WriteData:
        m_collect[m_collected++] = byte;
        return m_collected == m_header[3] && onWriteData(out);
    case State::EntryLetter:
    case State::EntryRepeat:
    case State::EntryLength:
    case State::EntryPackets:
        return onEntryByte(byte, out);
    case State::IdentArgument:
        // A byte other than the argument falls through to the code below, where it may start a
        // request or repeat the ident command.
        if (byte == kIdentArgument) {
            if (consume(m_config.faults.noIdent)) {
                m_state = State::Idle;
                return false;
            }
            m_state = State::IdentAck;
            // The reply is zero-filled first, so a model id shorter than four characters leaves
            // zeros. "TK30" fills bytes 0 to 3 and the version goes into byte 4.
            std::fill_n(out.data.begin(), kIdentReplySize, std::uint8_t(0x00));
            for (std::size_t i = 0; i < 4 && i < m_config.modelId.size(); ++i)
                out.data[i] = static_cast<std::uint8_t>(m_config.modelId[i]);
            out.data[4] = *m_config.version;
            return answer(kIdentReplySize, Pace::Handshake, out);
        }
        break;
    default:
        break;
    }

    // A request can start in any state that is not in the middle of a message.
    if (byte == kRequestStart) {
        // Remembered so that onRequest() can return here if the collected bytes turn out to be no
        // request this model knows.
        m_stateBeforeRequest = m_state;
        m_state = State::Request;
        m_collect[0] = byte;
        m_collected = 1;
        // The noise goes out on the request's first byte, while the radio is still collecting the
        // rest, so the host sees it ahead of the real answer.
        if (m_config.faults.noise) {
            std::copy(std::begin(kNoise), std::end(kNoise), out.data.begin());
            out.size = std::size(kNoise);
            return true;
        }
        return false;
    }

    switch (m_state) {
    case State::IdentCommand:
    case State::IdentArgument:
        // In IdentArgument a repeated command byte keeps waiting for the argument; any other byte
        // falls back to waiting for the command.
        m_state = byte == kIdentCommand ? State::IdentArgument : State::IdentCommand;
        return false;
    case State::IdentAck:
        if (byte != kAck)
            return false;
        if (consume(m_config.faults.noFinalAck)) {
            m_state = State::Idle;
            return false;
        }
        m_state = State::Command;
        return answerByte(kAck, Pace::Handshake, out);
    case State::Command:
        if (byte == kReadCommand || byte == kWriteCommand) {
            m_header[0] = byte;
            m_headerSize = 1;
            m_state = State::Header;
        } else if (byte == kEntryCommand && takesDirectEntry()) {
            m_state = State::EntryLetter;
        }
        return false;
    case State::BlockAck: {
        // The abandoned block is not marked as read, and onHeader() soon replaces m_pendingBlock.
        if (byte == kReadCommand || byte == kWriteCommand) {
            // The host gave up on the last reply and moved on to its next command.
            m_header[0] = byte;
            m_headerSize = 1;
            m_state = State::Header;
            return false;
        }
        if (byte != kAck)
            return false;
        // The state moves on before the faults are looked at, so after a missing or bad
        // acknowledgement the host can still send another command, such as the same read again.
        m_state = State::Command;
        const int block = m_pendingBlock;
        if (block >= 0 && m_config.faults.noAck.count(block))
            return false;
        if (block >= 0 && m_config.faults.badAck.count(block))
            return answerByte(kNak, Pace::Block, out);
        if (block >= 0) {
            markBlock(m_blocksRead, m_blocksReadCount, block);
        } else if (m_blocksReadCount == m_profile.blockCount) {
            // the closing read after a complete block phase
            ++m_completedReads;
            clearBlocks(m_blocksRead, m_blocksReadCount);
        }
        // A model without a closing access ends its read with the last block: with 128 blocks, the
        // acknowledgement of block 127. This goes by the block number, not by the marks.
        if (block == m_profile.blockCount - 1 && !m_profile.closing) {
            ++m_completedReads;
            clearBlocks(m_blocksRead, m_blocksReadCount);
        }
        return answerByte(kAck, Pace::Block, out);
    }
    default:
        return false;
    }
}

// Decides on a complete request. It is logged first, so requests() also shows unknown ones; an
// unknown one then leaves the protocol where it was.
bool VirtualRadio::onRequest(Emission &out)
{
    ProgramModeRequest request{};
    std::copy_n(m_collect.begin(), kRequestSize, request.begin());
    m_collected = 0;
    m_requests.push(request);
    const std::vector<ProgramModeRequest> &valid = m_profile.requests;
    if (std::find(valid.begin(), valid.end(), request) == valid.end()) {
        m_state = m_stateBeforeRequest;
        return false;
    }
    // Tested after the lookup, so unknown requests do not use up the silent count. It also comes
    // before garbage: with both set, silence wins until its count is spent.
    if (consume(m_config.faults.silent)) {
        m_state = State::Idle;
        return false;
    }
    if (m_config.faults.garbage) {
        m_state = State::Idle;
        std::copy(std::begin(kGarbage), std::end(kGarbage), out.data.begin());
        return answer(std::size(kGarbage), Pace::Handshake, out);
    }
    // A new session starts without marks, so blocks from an interrupted transfer do not count
    // towards this one.
    clearBlocks(m_blocksWritten, m_blocksWrittenCount);
    clearBlocks(m_blocksRead, m_blocksReadCount);
    m_closingWritten = false;
    m_state = State::IdentCommand;
    answerByte(kAck, Pace::Handshake, out);
    // The longer delay applies, not the sum: a slow delay of 20 ms and a profile delay of 50 ms
    // give 50 ms. It must come after answerByte(), which overwrites delayMs under the slow fault.
    out.delayMs = std::max(out.delayMs, m_profile.requestAnswerDelayMs);
    return true;
}

// Answers step 1 (command), 2 (frequency packet) or 3 (tone packet) of a direct entry. When the
// no-h fault strikes, the exchange is abandoned and the host has to begin again with a request.
// The count is used up in the stored configuration, through the iterator.
bool VirtualRadio::entryAnswer(int step, Emission &out)
{
    const auto it = m_config.faults.noEntryAnswer.find(step);
    if (it != m_config.faults.noEntryAnswer.end() && consume(it->second)) {
        m_state = State::Idle;
        return false;
    }
    return answerByte(kEntryAnswer, Pace::Entry, out);
}

// Takes the letter, its repeat and the length byte, then two packets of equal size. An unexpected
// byte in the first three returns to Idle without an answer.
bool VirtualRadio::onEntryByte(std::uint8_t byte, Emission &out)
{
    switch (m_state) {
    case State::EntryLetter:
        if (byte < EntryLetter(kFirstEntry) || byte > EntryLetter(kLastEntry)) {
            m_state = State::Idle;
            return false;
        }
        m_entry = ReceivedEntry{};
        // The letter's distance from the first letter is the entry's distance from kFirstEntry, so
        // a letter two further on means kFirstEntry + 2.
        m_entry.entry = kFirstEntry + (byte - EntryLetter(kFirstEntry));
        m_state = State::EntryRepeat;
        return false;
    case State::EntryRepeat:
        m_state = byte == EntryLetter(m_entry.entry) ? State::EntryLength : State::Idle;
        return false;
    case State::EntryLength:
        if (byte != kEntryLength) {
            m_state = State::Idle;
            return false;
        }
        m_collected = 0;
        m_state = State::EntryPackets;
        return entryAnswer(1, out);
    default:
        break;
    }
    m_collect[m_collected++] = byte;
    const std::size_t packet = m_entry.frequencyPacket.size();
    // m_collected is not reset after the first packet: the second is collected behind it, which is
    // why the tone packet is copied from offset packet.
    if (m_collected == packet) {
        std::copy_n(m_collect.begin(), packet, m_entry.frequencyPacket.begin());
        return entryAnswer(2, out);
    }
    if (m_collected < 2 * packet)
        return false;
    std::copy_n(m_collect.begin() + packet, packet, m_entry.tonePacket.begin());
    m_collected = 0;
    const bool answered = entryAnswer(3, out);
    // An entry whose last answer was withheld is not logged, so receive() does not report it to
    // the entry handler.
    if (answered)
        m_entries.push(m_entry);
    m_state = State::Idle;
    return answered;
}

// Acts on a complete header: command, address high byte first, length. Bytes 0x01 0x20 give
// address 0x0120. A read is answered at once; a write waits for its data.
bool VirtualRadio::onHeader(Emission &out)
{
    const std::uint8_t command = m_header[0];
    const std::size_t address = (std::size_t(m_header[1]) << 8) | m_header[2];
    const std::size_t length = m_header[3];
    const int block = blockOf(address, length);
    m_pendingBlock = block;
    m_headerSize = 0;
    // Tested before the command is looked at, so it strikes on reads and writes alike. True is
    // returned with size 0 because the caller has to see dropLine.
    if (m_config.faults.hangup && block == *m_config.faults.hangup) {
        m_state = State::Dead;
        out.dropLine = true;
        return true;
    }
    if (command == kReadCommand) {
        // A read reply has the form of a write command: the same address and length, then the
        // data.
        out.data[0] = kWriteCommand;
        std::copy_n(m_header.begin() + 1, 3, out.data.begin() + 1);
        for (std::size_t i = 0; i < length; ++i)
            out.data[4 + i] = memoryAt(address + i);
        std::size_t size = 4 + length;
        if (block >= 0) {
            const auto it = m_config.faults.shortReply.find(block);
            if (it != m_config.faults.shortReply.end())
                size = std::min(size, static_cast<std::size_t>(it->second));
        }
        m_state = State::BlockAck;
        return answer(size, Pace::Block, out);
    }
    m_collected = 0;
    m_state = State::WriteData;
    // Without data no further byte would trigger the write, as onByte() compares the length only
    // after storing one, so it is finished here.
    if (length == 0)
        return onWriteData(out);
    return false;
}

// Stores the collected data and acknowledges it. The state returns to Command first, so a refused
// block can be sent again.
bool VirtualRadio::onWriteData(Emission &out)
{
    const std::size_t address = (std::size_t(m_header[1]) << 8) | m_header[2];
    const int block = m_pendingBlock;
    const std::size_t length = m_collected;
    m_collected = 0;
    m_state = State::Command;
    if (block >= 0 && m_config.faults.noAck.count(block))
        return false; // neither stored nor acknowledged
    if (block >= 0 && m_config.faults.badAck.count(block))
        return answerByte(kNak, Pace::Block, out);
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes beyond the image are dropped, though the block is still acknowledged. A bad-store
        // address keeps the inverted value, 0x41 becoming 0xBE, so the host notices it only by
        // reading back.
        if (address + i < m_config.memory.size())
            m_config.memory[address + i] = m_config.faults.badStore.count(address + i)
                                               ? static_cast<std::uint8_t>(~m_collect[i])
                                               : m_collect[i];
    }
    const auto &closing = m_profile.closing;
    if (block >= 0)
        markBlock(m_blocksWritten, m_blocksWrittenCount, block);
    else if (closing && address == closing->address)
        m_closingWritten = true;
    // The blocks may come in any order, and the closing write before or after them. Clearing
    // everything lets a further write in the same session count again, and receive() sees the
    // raised counter and passes on the memory.
    if (m_blocksWrittenCount == m_profile.blockCount && (!closing || m_closingWritten)) {
        ++m_completedWrites;
        clearBlocks(m_blocksWritten, m_blocksWrittenCount);
        m_closingWritten = false;
    }
    return answerByte(kAck, Pace::Block, out);
}

} // namespace norvik

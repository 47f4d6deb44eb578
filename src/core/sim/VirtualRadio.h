// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual radio: the radio's side of the programming protocol of either model, with a memory
// of its own and injectable faults. It is a pure state machine fed one received byte at a time,
// answering with the bytes to send (and when); RadioServer.h runs it over a pseudo-terminal or
// the in-process link. It serves as the test peer of the transfer engine and as a demonstration
// radio (DemoPlan.h) for people trying the programs without hardware.
#pragma once

#include "image/DemoImages.h"
#include "model/ModelTable.h"
#include "radio/ModelProfile.h"
#include "sim/RecentLog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace norvik {

// Faults, as named on norvik-sim's command line. Counts: -1 always, 0 never, N the next N times.
struct SimFaults
{
    int silent = 0;          // program-mode requests left unanswered
    int noIdent = 0;         // identifications left unanswered (the radio then waits for a request)
    int noFinalAck = 0;      // identification acknowledgements left unanswered (extra)
    bool wrongModel = false; // another model identifier in the identification
    std::map<int, int> shortReply; // read block K answered with N bytes
    std::set<int> noAck;           // block K not acknowledged
    std::set<int> badAck;          // block K acknowledged with a wrong byte
    std::optional<int> hangup;     // the line drops at block K
    bool noise = false;            // stray bytes while the request is being sent
    // Every program-mode request answered with bytes that are not the protocol's: another kind
    // of radio on the cable, or a line at another speed.
    bool garbage = false;
    // Answers well inside the host's time-outs, so a busy machine does not turn "slow" into a
    // broken line: the first byte after about two thirds of the 590 ms a one-byte read waits,
    // the others half the 30 ms interval apart.
    // The direct entry reads with shorter time-outs (100 ms for one byte, 10 ms apart): its
    // answers, and the handshake's of a radio that takes direct entries (it cannot tell the two
    // commands apart before the entry command), come after about two thirds of that, 4 ms apart.
    bool slow = false;
    int slowDelayMs = 400;
    int slowGapMs = 15;
    int slowEntryDelayMs = 60;
    int slowEntryGapMs = 4;
    // Direct entry: the 'H' withheld at step K (1 the entry command, 2 the frequency packet,
    // 3 the tone packet), with a count as above.
    std::map<int, int> noEntryAnswer;
    // Written bytes at these addresses are stored wrong (every bit flipped), though the block
    // is acknowledged: a worn memory cell that only a read-back finds.
    std::set<std::size_t> badStore;
};

// Parses "NAME" or "NAME=ARG" as norvik-sim's --fault takes it; false with a message otherwise.
bool ParseFault(const std::string &faultText, SimFaults &faults, std::string &error);

struct VirtualRadioConfig
{
    RadioModel model = DefaultModel();
    std::vector<std::uint8_t> memory;    // empty: the demonstration plan of the model
    std::optional<std::uint8_t> version; // none: the model's usual version
    std::string modelId;                 // empty: the model's identifier
    SimFaults faults;
};

// The longest answer: a read reply, its 4 header bytes and up to 255 data bytes.
inline constexpr std::size_t kMaxEmission = 4 + 255;

// Bytes the radio sends for one event, after delayMs, gapMs apart; dropLine ends the link. A
// fixed buffer, filled afresh for every byte the radio takes.
struct Emission
{
    std::array<std::uint8_t, kMaxEmission> data{};
    std::size_t size = 0;
    int delayMs = 0;
    int gapMs = 0;
    bool dropLine = false;

    std::span<const std::uint8_t> bytes() const { return {data.data(), size}; }
};

// How much of its past the radio keeps for the tests that look at it: the newest bytes received
// (some ten whole transfers), program-mode requests and direct entries.
inline constexpr std::size_t kReceivedLogBytes = 64 * 1024;
inline constexpr std::size_t kRequestLogEntries = 1024;
inline constexpr std::size_t kEntryLogEntries = 1024;

// A direct entry as the radio received it (norvik-nav).
struct ReceivedEntry
{
    int entry = 0; // 2-5
    std::array<std::uint8_t, 8> frequencyPacket{};
    std::array<std::uint8_t, 8> tonePacket{};
    bool operator==(const ReceivedEntry &) const = default;
};

class VirtualRadio
{
public:
    explicit VirtualRadio(VirtualRadioConfig config);

    // Feeds one byte from the host; true when the radio answers it, with the answer in out.
    bool receive(std::uint8_t byte, Emission &out);
    // Records bytes that arrived after the host went away, without answering them.
    void logOnly(const std::vector<std::uint8_t> &bytes);
    // A new line: whatever message was half received is forgotten.
    void resetLine();

    RadioModel model() const { return m_config.model; }
    std::vector<std::uint8_t> memory() const;
    // The newest bytes received (kReceivedLogBytes at most), in order.
    std::vector<std::uint8_t> received() const;
    // Every byte received since the radio was made, the ones the log no longer holds included.
    std::size_t receivedCount() const;
    // The newest program-mode requests, answered or not, in order of arrival.
    std::vector<ProgramModeRequest> requests() const;
    int completedWrites() const;
    int completedReads() const;
    // Called with the memory after each complete write (norvik-sim --save).
    void setWriteCompleteHandler(std::function<void(const std::vector<std::uint8_t> &)> handler);
    // The newest direct entries taken, in order.
    std::vector<ReceivedEntry> entries() const;
    // Called with each direct entry taken (norvik-sim prints a line for it).
    void setEntryHandler(std::function<void(const ReceivedEntry &)> handler);
    // Called with receivedCount() after each byte is taken, before its answer goes out: a test
    // holds the radio there at a point of a transfer instead of racing it.
    void setByteHandler(std::function<void(std::size_t count)> handler);

private:
    enum class State {
        Idle,
        Request,       // collecting the 7 request bytes
        IdentCommand,  // 'M' expected
        IdentArgument, // 0x02 expected
        IdentAck,      // the host's acknowledgement of the identification
        Command,       // 'R' or 'W' expected
        Header,        // collecting a header
        WriteData,     // collecting the data of a write
        BlockAck,      // the host's acknowledgement of a read reply
        Dead,          // the line dropped; only a new request revives it
        EntryLetter,   // direct entry: after 'x', the entry's letter
        EntryRepeat,   // the letter again
        EntryLength,   // 0x08
        EntryPackets,  // collecting the frequency packet, then the tone packet
    };

    // Each returns true when the radio answers, with the answer in out.
    bool onByte(std::uint8_t byte, Emission &out);
    // Which time-outs the reader of an answer keeps to, for the slow fault.
    enum class Pace { Handshake, Entry, Block };
    // Lays out an answer of size bytes already in out.data, paced for its reader.
    bool answer(std::size_t size, Pace pace, Emission &out);
    bool answerByte(std::uint8_t byte, Pace pace, Emission &out);
    bool onRequest(Emission &out);
    bool onHeader(Emission &out);
    bool onWriteData(Emission &out);
    bool onEntryByte(std::uint8_t byte, Emission &out);
    // 'H', or nothing when the fault withholds it at this step (the radio then waits idle).
    bool entryAnswer(int step, Emission &out);
    int blockOf(std::size_t address, std::size_t length) const;
    bool consume(int &count);
    // Marks block in marks (sized for the profile's blocks), counting the marks set.
    static void markBlock(std::vector<bool> &marks, int &count, int block);
    static void clearBlocks(std::vector<bool> &marks, int &count);
    // norvik-nav's radio takes the direct entry command as well as block transfers.
    bool takesDirectEntry() const { return ModelInfoFor(m_config.model).directEntry; }
    std::uint8_t memoryAt(std::size_t address) const;

    VirtualRadioConfig m_config;
    const ModelProfile &m_profile; // after m_config: looked up from its model

    mutable std::mutex m_mutex;
    State m_state = State::Idle;
    State m_stateBeforeRequest = State::Idle;
    // The message being received: a request, a write's data or an entry's packets.
    std::array<std::uint8_t, 255> m_collect{};
    std::size_t m_collected = 0;
    std::array<std::uint8_t, 4> m_header{};
    std::size_t m_headerSize = 0;
    int m_pendingBlock = -1;
    // Which blocks of the current transfer have moved (one mark per block of the profile).
    std::vector<bool> m_blocksWritten;
    int m_blocksWrittenCount = 0;
    bool m_closingWritten = false;
    std::vector<bool> m_blocksRead;
    int m_blocksReadCount = 0;
    RecentLog<std::uint8_t> m_received{kReceivedLogBytes};
    RecentLog<ProgramModeRequest> m_requests{kRequestLogEntries};
    int m_completedWrites = 0;
    int m_completedReads = 0;
    std::function<void(const std::vector<std::uint8_t> &)> m_onWriteComplete;
    ReceivedEntry m_entry;
    RecentLog<ReceivedEntry> m_entries{kEntryLogEntries};
    std::function<void(const ReceivedEntry &)> m_onEntry;
    // Shared, so that taking it for a byte never copies the function.
    std::shared_ptr<const std::function<void(std::size_t)>> m_onByte;
};

} // namespace norvik

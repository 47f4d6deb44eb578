// SPDX-License-Identifier: GPL-3.0-or-later
// Everything in which the memory transfers of the two radio models differ: image size, block
// count, program-mode request bytes, attempt rules, identity and version rules, the closing
// command, progress stepping, and the pacing of the protocol. The transfer engine holds no number
// of its own; tests shorten a profile (fewer blocks, shorter time-outs) where the full one is
// not needed.
#pragma once

#include "image/NavImage.h"
#include "radio/SerialPort.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {

// A radio model's id: the two built-in models, or another value a model registered under
// (model/ModelTable.h holds every model's row).
enum class RadioModel : int { Norvik = 0, Nav = 1 };

inline constexpr std::uint8_t kRequestStart = 0x02; // first byte of a program-mode request
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kIdentCommand = 0x4D; // 'M'
inline constexpr std::uint8_t kIdentArgument = 0x02;
inline constexpr std::uint8_t kReadCommand = 0x52;  // 'R'
inline constexpr std::uint8_t kWriteCommand = 0x57; // 'W'
inline constexpr std::size_t kRequestSize = 7;
inline constexpr std::size_t kIdentReplySize = 8;
inline constexpr std::size_t kReadReplySize = 12;
inline constexpr std::size_t kBlockSize = 8;

using ProgramModeRequest = std::array<std::uint8_t, kRequestSize>;

// How the identification reply is judged.
enum class IdentityRule {
    ModelAndVersion, // bytes 0-3 the model identifier, byte 4 a version of acceptedVersions
    VersionOnWrite,  // only when writing: byte 4 is 0xFF or the image's version byte
};

// What happens when every attempt of a handshake pass went unanswered.
enum class AllAttemptsFailed {
    SynchronizationError, // view box, the progress dialog stays open for another Start
    CommunicationError,   // the Retry/Cancel box
};

// The command after the blocks that moves a few bytes at the far end of the memory.
struct ClosingCommand
{
    std::uint16_t address = 0x0FF0;
    std::uint8_t readLength = 8;  // asked for on reading; the reply carries copyLength of them
    std::uint8_t writeLength = 3; // sent on writing
    std::size_t copyLength = 3;
};

struct ModelProfile
{
    RadioModel model = RadioModel::Norvik;
    std::string name;          // "norvik" or "nav", as on the command line
    std::size_t imageSize = 0; // bytes of the document's image
    int blockCount = 0;        // 8-byte blocks from address 0

    std::vector<ProgramModeRequest> requests; // variants, used in turn within a pass
    int attemptsPerPass = 0;                  // per fresh failure counter
    int answerReads = 1;                      // 1-byte reads of the answer per attempt
    bool pumpEachAttempt = false;             // pump and full purge before every attempt
    int pauseAfterFailedAttemptMs = 0;
    AllAttemptsFailed allAttemptsFailed = AllAttemptsFailed::SynchronizationError;

    IdentityRule identity = IdentityRule::ModelAndVersion;
    std::string modelId;                      // g_strModelId, for ModelAndVersion
    std::uint8_t currentVersion = 55;         // accepted; anything lower is "earlier"
    std::uint8_t anyVersion = 255;            // accepted as well
    std::size_t imageVersionAddress = 0x081B; // for VersionOnWrite
    int versionRetryPumpCycles = 351;         // after OK on the version box (VersionOnWrite)
    int maxAckResends = 3;                    // identification acknowledgement re-sends

    std::optional<ClosingCommand> closing;

    int progressMaximum = 0; // range 0..progressMaximum
    int stepWhileBelow = 0;  // the bar is stepped while its position is below this

    CommTimeouts timeouts;
    // The radio answers a program-mode request this long after its last byte (the virtual
    // radio keeps to it; the direct entry command purges the line right after its request).
    int requestAnswerDelayMs = 0;

    // Pacing, in pump cycles and milliseconds.
    int handshakePumpCycles = 7;
    int finalAckPumpCycles = 601;
    int readPumpCycles = 19;
    int writePumpCycles = 21;
    int requestByteSleepMs = 1;
    int afterRequestSleepMs = 2;
    int identByteSleepMs = 1;
    int readAckDelayMs = 15;
    int readAfterPumpMs = 5;
    int writeDataDelayMs = 1;
    int writeAfterPumpMs = 1;
};

// Copies the bytes a read moves (the blocks and the closing command's bytes) from one image to
// another of the profile's size; every other byte of to keeps its value.
void CopyReadAddresses(const ModelProfile &profile, std::span<const std::uint8_t> from,
                       std::span<std::uint8_t> to);

const ModelProfile &NorvikProfile();
const ModelProfile &NavProfile();

} // namespace norvik

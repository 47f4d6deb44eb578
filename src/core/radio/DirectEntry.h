// SPDX-License-Identifier: GPL-3.0-or-later
// The direct entry command of norvik-nav: the values of one of the four direct entries (2-5)
// sent straight to the radio, without the block transfer. It opens its own port with its own
// time-outs, wakes the radio, identifies it, sends 'x', the entry's letter and two packets, each
// answered by 'H'. A step that goes unanswered asks Retry or Cancel through the host; Retry
// starts again from the wake-up on the port that is still open. The command has no progress
// and no pump; a host's cancel flag, tested during the wake-up pause, before each step up to the
// entry command and instead of a Retry/Cancel question, ends it as cancelled. A line that fails
// (unplugged, removed, hung up) ends it at once with a box of its own: no Retry can reach a radio
// through it.
//
//   wake-up  700 ms pause, the 7 request bytes one at a time (purge before, 1 ms after each)
//   answer   purge, 1 byte 0x06 (a second 1-byte read when the first is not 0x06)
//   ident    'M' 0x02 (1 ms pause and a purge before each), 8 bytes read, their count unexamined
//   ack      0x06, answered 0x06
//   command  'x', the letter ('q' 'r' 's' 't' for 2-5), the letter and 0x08; answered 'H'
//   packets  frequencies: Rx, Tx, 4 BCD bytes each;        answered 'H'
//            tones: Rx, Tx, 2 BCD bytes each, FB 01 01, setting byte; answered 'H'
#pragma once

#include "radio/ModelProfile.h"
#include "radio/TransferEngine.h"
#include "radio/TransferHost.h"

#include <cstdint>
#include <span>
#include <string>

namespace norvik {

inline constexpr std::uint8_t kEntryCommand = 0x78; // 'x'
inline constexpr std::uint8_t kEntryLength = 0x08;
inline constexpr std::uint8_t kEntryAnswer = 0x48; // 'H'
inline constexpr std::uint8_t kTonePacketMarker = 0xFB;

// The letter that names entry 2-5 on the line.
inline std::uint8_t EntryLetter(int entry)
{
    return static_cast<std::uint8_t>('q' + (entry - 2));
}

// The command's own line rules; tests may shorten the wake-up pause.
struct DirectEntryPacing
{
    CommTimeouts timeouts{10, 50, 50, 50, 50};
    int wakePauseMs = 700;
    int byteSleepMs = 1;
};

// The steps of the exchange, for reports of where it stopped.
enum class EntryStep { Answer, Ident, Ack, Command, FrequencyPacket, TonePacket };

struct DirectEntryResult
{
    TransferResult result;
    std::optional<EntryStep> lastFailedStep; // the step of the last Retry/Cancel question
};

// Sends entry (2-5) of image (a norvik-nav image) to the radio on portName, the request bytes
// from profile. An entry without a receive frequency of 67-521 MHz is refused with a message
// before the port is opened.
// Why entry cannot be sent (its receive frequency is not set or lies outside 67-521 MHz), in
// lang: what SendDirectEntry says before it opens the port.
std::string EntryNotSendableText(Lang lang, int entry);

DirectEntryResult SendDirectEntry(const ModelProfile &profile, TransferHost &host,
                                  const PortOpener &opener, const std::string &portName,
                                  std::span<const std::uint8_t> image, int entry,
                                  const DirectEntryPacing &pacing = {});

} // namespace norvik

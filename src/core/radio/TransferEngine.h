// SPDX-License-Identifier: GPL-3.0-or-later
// The memory transfer with the radio, start to end: opening and setting up the port, waking the
// radio into programming mode and checking its identity, moving the memory in 8-byte blocks in
// either direction, the closing command, and closing the port on every way out. The steps,
// pacing and messages follow the radio's programming protocol; every number that differs between
// radio models comes from a ModelProfile. Progress, Cancel and message boxes go through a
// TransferHost. The engine may run on any thread; it blocks that thread until the transfer ends.
//
// A read fills a scratch copy of the image; the caller's image changes only when the whole read
// succeeded, so a cancelled or broken read leaves it exactly as it was.
#pragma once

#include "radio/ModelProfile.h"
#include "radio/SystemPorts.h"
#include "radio/TransferHost.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace norvik {

// Opens the port a transfer runs on, given the name the user chose.
using PortOpener = std::function<PortOpenResult(const std::string &portName)>;

// Which way the memory goes: from the radio into the image, or from the image into the radio.
enum class TransferDirection { Read, Write };

enum class TransferOutcome {
    Completed,
    Cancelled, // the cancel flag was seen at a pump point: no box, nothing sent afterwards
    Failed,    // ended with the box in message
};

struct TransferResult
{
    TransferOutcome outcome = TransferOutcome::Failed;
    std::optional<MessageId> message; // the box that ended the transfer
    std::string text;                 // its text, in the host's language
    // Only after a synchronisation error: the progress dialog stays open, Start enabled again.
    bool keepDialogOpen = false;
    // A write that ended after its first block went out and before its last was acknowledged:
    // the radio holds part of the new memory and part of the old.
    bool partWritten = false;
    // The firmware version byte the radio sent in its identification, when it sent one.
    std::optional<std::uint8_t> firmware = std::nullopt;

    bool completed() const { return outcome == TransferOutcome::Completed; }
};

class TransferEngine
{
public:
    TransferEngine(ModelProfile profile, TransferHost &host, PortOpener opener);

    // Reads the radio's memory into image (profile.imageSize bytes). Bytes the transfer does
    // not move keep their values.
    TransferResult read(const std::string &portName, std::span<std::uint8_t> image);
    // Writes image (profile.imageSize bytes) into the radio.
    TransferResult write(const std::string &portName, std::span<const std::uint8_t> image);

    const ModelProfile &profile() const { return m_profile; }

private:
    // The port, or nullptr once the open failure has been shown, with failure the result.
    SerialPortPtr openPort(const std::string &portName, TransferResult &failure);

    ModelProfile m_profile;
    TransferHost &m_host;
    PortOpener m_opener;
};

// Opens device paths and COMn names (no virtual radio).
PortOpenResult OpenDevicePort(const std::string &portName);

// The open failure text, with the way to get access when permission was refused.
std::string PortOpenFailureText(const PortOpenResult &result, Lang lang);

// The question before writing data made for another firmware version than the radio's.
std::string VersionMismatchText(std::uint8_t radioVersion, std::uint8_t dataVersion, Lang lang);

} // namespace norvik

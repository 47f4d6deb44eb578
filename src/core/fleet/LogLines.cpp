// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/LogLines.h"

#include "text/ProgramVersion.h"

namespace norvik {

// Turns the result of one radio's programming into a log entry, without writing it anywhere. The
// time is not set here; Fields stamps an entry whose time is empty when it is appended.
LogEntry WrittenRadioEntry(const std::string &program, const ModelProfile &profile,
                           const WrittenRadio &radio, const ProgramResult &result,
                           const std::vector<SerialPortInfo> &ports)
{
    LogEntry entry;
    entry.program = program;
    entry.version = ProgramVersion();
    entry.port = radio.port;
    // Needs entry.port, so the port is set first.
    AddAdapterDetails(entry, ports);
    entry.model = profile.name;
    entry.firmware = FirmwareText(result.firmware);
    entry.unitValues = radio.values;
    entry.imageHash = LogImageHash(radio.image);
    entry.backupFile = radio.backupFile;
    // Stays unset unless a check was both asked for and made.
    if (radio.verifyAsked && result.verify)
        entry.verify = result.verify->passed() ? "ok" : "failed";
    // The log keeps a message on its one line, without the blanks around it.
    const std::size_t first = result.message.find_first_not_of(" \r\n");
    const std::size_t last = result.message.find_last_not_of(" \r\n");
    const std::string message =
        first == std::string::npos ? std::string() : result.message.substr(first, last - first + 1);
    // FailedPorts compares with exactly "ok"; any other text counts as a failure.
    entry.outcome = result.ok() ? "ok" : "failed: " + message;
    return entry;
}

} // namespace norvik

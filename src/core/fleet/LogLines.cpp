// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/LogLines.h"

#include "text/ProgramVersion.h"

#include <algorithm>

namespace norvik {

LogEntry WrittenRadioEntry(const std::string &program, const ModelProfile &profile,
                           const WrittenRadio &radio, const ProgramResult &result,
                           const std::vector<SerialPortInfo> &ports)
{
    LogEntry entry;
    entry.program = program;
    entry.version = ProgramVersion();
    entry.port = radio.port;
    AddAdapterDetails(entry, ports);
    entry.model = profile.name;
    entry.firmware = FirmwareText(result.firmware);
    entry.unitValues = radio.values;
    entry.imageHash = LogImageHash(radio.image);
    entry.backupFile = radio.backupFile;
    if (radio.verifyAsked && result.verify)
        entry.verify = result.verify->passed() ? "ok" : "failed";
    // One line a radio: a verify report's lines are joined.
    std::string message = result.message;
    std::replace(message.begin(), message.end(), '\n', ' ');
    entry.outcome = result.ok() ? "ok" : "failed: " + message;
    return entry;
}

} // namespace norvik

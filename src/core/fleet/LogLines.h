// SPDX-License-Identifier: GPL-3.0-or-later
// The log line of one radio a program wrote (fleet/ProgrammingLog.h) made from what the safe
// write found: the port and its adapter, the unit's values, the hash of the image sent, the
// backup, the verify result and the outcome. The desktop programs' writes, one radio or many,
// make their lines here.
#pragma once

#include "fleet/ProgrammingLog.h"
#include "radio/ModelProfile.h"
#include "radio/SystemPorts.h"
#include "safety/Programming.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace norvik {

// What was asked of one radio.
struct WrittenRadio
{
    std::string port;
    std::span<const std::uint8_t> image;                     // as it was sent
    std::vector<std::pair<std::string, std::string>> values; // its roster row's key=value
    std::string backupFile;                                  // empty: none kept
    bool verifyAsked = false;
};

// The line for radio written by program ("norvik") with profile's model; ports: the system's
// (ListSerialPorts()), for the adapter's serial number and by-id name.
LogEntry WrittenRadioEntry(const std::string &program, const ModelProfile &profile,
                           const WrittenRadio &radio, const ProgramResult &result,
                           const std::vector<SerialPortInfo> &ports);

} // namespace norvik

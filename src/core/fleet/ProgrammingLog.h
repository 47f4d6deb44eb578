// SPDX-License-Identifier: GPL-3.0-or-later
// The programming log: one CSV line for every radio a program wrote, so that a dealer can say a
// year later which radio got what (its port and adapter, the unit's values, a hash of the image,
// the backup, the verify result and the outcome). Lines are appended whole, each with a single
// write on a descriptor opened for appending, so programs writing at once interleave whole lines.
#pragma once

#include "radio/SystemPorts.h"
#include "text/Language.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace norvik {

struct LogEntry
{
    std::string time;    // UTC, ISO 8601 ("2027-01-04T22:17:01Z"); empty: now
    std::string program; // "norvik-cli", "norvik", "norvik-nav"
    std::string version; // the program's version
    std::string port;
    std::string usbSerial; // the adapter's USB serial number, when known
    std::string byIdName;  // its /dev/serial/by-id name, when known
    std::string model;     // "norvik" / "nav"
    std::string firmware;  // what the radio reported, when known
    std::vector<std::pair<std::string, std::string>> unitValues; // the roster row's key=value
    std::string imageHash;  // of the image written (LogImageHash)
    std::string backupFile; // empty: none
    std::string verify;     // "ok", "failed", "" (not asked)
    std::string outcome;    // "ok" or "failed: MESSAGE"
};

// The log in the data folder: UserDataDirectory()/programming-log.csv.
std::string DefaultLogPath();

// The hash the log keeps of an image (hex SHA-256).
std::string LogImageHash(std::span<const std::uint8_t> image);

// Appends one line atomically (one write of a whole line, O_APPEND; a header line first in a new
// file); why it could not be written, or nothing. A file that is not a log (its first line is
// not the log's column names) is never appended to.
std::optional<BiString> AppendLogEntry(const std::string &path, const LogEntry &entry);

// Whether lines can be appended to the log at path, asked before any radio is programmed; a
// missing log is made then, holding its column names. Why not, or nothing.
std::optional<BiString> CheckLog(const std::string &path);

// Every entry of the log at path (a missing file: none); why it cannot be read. An empty path
// (DefaultLogPath() when the system names no data folder) is said to be that, as by the two
// functions above.
std::variant<std::vector<LogEntry>, BiString> ReadLog(const std::string &path);

// The ports of the entries whose outcome is not ok, in the order of the log (for --only-failed):
// only those whose latest entry is not ok, so a radio programmed again since then is left out.
std::vector<std::string> FailedPorts(const std::vector<LogEntry> &entries);

// The adapter's USB serial number and by-id name of entry.port, from ports (ListSerialPorts());
// left empty for the virtual radio and for a port the list does not know.
void AddAdapterDetails(LogEntry &entry, const std::vector<SerialPortInfo> &ports);

// The version byte a radio reported, as the log keeps it ("55"); empty when unknown.
std::string FirmwareText(const std::optional<std::uint8_t> &version);

} // namespace norvik

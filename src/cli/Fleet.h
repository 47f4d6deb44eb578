// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli's fleets: the radios of a roster, each with the plan and values of its own, and the
// programming log every write and clone appends to (the log command lists it). The roster and
// the log themselves are the core's (fleet/Roster.h, fleet/ProgrammingLog.h).
#pragma once

#include "Cli.h"

#include "fleet/ProgrammingLog.h"
#include "safety/Programming.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace norvik::cli {

// One radio to program: its port, and for a roster's row its own image and values.
struct FleetRadio
{
    std::string port;
    int line = 0;                    // its roster line; 0: not from a roster
    std::vector<std::uint8_t> image; // empty: the command's image
    std::vector<std::pair<std::string, std::string>> values;
    std::string unitId;
};

struct RosterArgs
{
    std::string roster;
    std::string onlyFailed; // a log: only the rows whose radio failed there
    bool allowDuplicateIds = false;
};

// The radios of a roster over base (a plan's or a file's image), each row checked; with
// --only-failed only those that failed in that log. Returns kExitOk, or kExitFile with every
// error printed (no port was opened).
int LoadRosterRadios(const Options &options, const RosterArgs &args, const ChannelFile &base,
                     std::vector<FleetRadio> &radios);

// --dry-run: what each radio would get beyond the plan, in diff's lines.
int PrintDryRun(const Options &options, const ChannelFile &base,
                const std::vector<FleetRadio> &radios);

// "PORT" or, for a radio with a unit ID, "PORT (id 2001)", escaped for the terminal.
std::string RadioLabel(const FleetRadio &radio);

// The log a command writes to: --log FILE, or the one in the data folder.
struct LogTarget
{
    std::string path;
    bool named = false;              // given with --log
    std::optional<BiString> problem; // no log can be named at all
};
// Checks the log before the radios are touched: a log named with --log that cannot be written
// stops the command (kExitFile, message printed); the data folder's is a warning at the end.
int PrepareLog(const Options &options, const std::string &logOption, LogTarget &target);

// One line a radio in the log; a failure is a warning that says what to do, never an error.
void LogResults(const Options &options, const LogTarget &target, const ModelProfile &profile,
                const std::vector<FleetRadio> &radios, std::span<const std::uint8_t> image,
                const std::vector<ProgramResult> &results, const std::vector<std::string> &backups,
                bool verify);

void AddLogCommand(CLI::App &app, const Options &options, CommandList &commands);

} // namespace norvik::cli

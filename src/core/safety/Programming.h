// SPDX-License-Identifier: GPL-3.0-or-later
// Writing radios safely: the radio's memory read and kept before it is written, the write, and
// the read-back that checks every written byte; one radio at a time (ProgramRadio) or a fleet
// of them at once, one worker thread and one engine per port (ProgramFleet). norvik-cli write
// and clone run these; the desktop's write runs ProgramRadio with its own host.
#pragma once

#include "radio/TransferEngine.h"
#include "safety/ImageCompare.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {

enum class ProgramStage { Waiting, Backup, Write, Verify, Read, Ok, Failed, Cancelled };

// The stage's name for a status line, in lang.
std::string StageText(ProgramStage stage, Lang lang);

struct ProgramPlan
{
    bool verify = false; // read the radio back after the write and compare
    // Set: the radio is read completely first and its memory handed here; an error text
    // returned leaves the radio unwritten.
    std::function<std::optional<std::string>(std::span<const std::uint8_t> memory)> keepBackup;
    // Set: hears every good complete read of the radio (the backup, a verify that passed), so
    // the newest kept memory is always what the radio holds (Backups.h KeepBackup).
    std::function<void(std::span<const std::uint8_t> memory)> keepRead;
};

struct ProgramResult
{
    TransferOutcome outcome = TransferOutcome::Failed;
    ProgramStage failedAt = ProgramStage::Ok; // the stage that failed or was cancelled
    std::string message;                      // why, in the host's language; empty when ok
    std::optional<VerifyReport> verify;       // when the radio was read back
    bool partWritten = false;                 // the radio holds part of the new memory
    std::optional<std::uint8_t> firmware;     // the version byte the radio reported
    bool ok() const { return outcome == TransferOutcome::Completed; }
};

// Runs the plan on one port with engine (whose host shows progress and boxes; lang is its
// language); onStage, when
// set, hears each stage as it starts. The write happens only after a good backup; a verify
// difference fails the result with the report's text.
ProgramResult ProgramRadio(TransferEngine &engine, const std::string &port,
                           std::span<const std::uint8_t> image, const ProgramPlan &plan, Lang lang,
                           const std::function<void(ProgramStage)> &onStage = {});

// Where one port of a fleet is.
struct PortProgress
{
    std::string port;
    ProgramStage stage = ProgramStage::Waiting;
    int position = 0;
    int maximum = 1;
};

struct FleetRequest
{
    ModelProfile profile;
    std::vector<std::string> ports;
    std::function<PortOpener(const std::string &port)> openerFor; // a fresh opener per worker
    std::function<ProgramPlan(const std::string &port)> planFor;
    Lang lang = Lang::English;
    int retries = 0;                           // Retry answers to communication errors, per port
    const std::atomic<bool> *cancel = nullptr; // stops every worker at its next pump point
    // One image a port, in the order of ports (a roster's radios, each with values of its own);
    // a port beyond them (all, when empty) gets the image ProgramFleet is given.
    std::vector<std::vector<std::uint8_t>> images;
};

// Programs every port at once and returns the result of each, in the order of ports. The calling
// thread waits, handing onTick the progress of all ports about ten times a second and once at
// the end.
std::vector<ProgramResult>
ProgramFleet(const FleetRequest &request, std::span<const std::uint8_t> image,
             const std::function<void(const std::vector<PortProgress> &)> &onTick = {});

} // namespace norvik

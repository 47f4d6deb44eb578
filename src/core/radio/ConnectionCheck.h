// SPDX-License-Identifier: GPL-3.0-or-later
// The connection check: when the radio does not answer, it finds out why, one step at a time,
// for one port and one model, and stops at the first step that fails with a verdict and what to
// do. The steps: the port exists, the user may open it, what the adapter behind it is, the line
// takes 9600 8N1 and its modem lines, an echo test (a line that sends back what it is given),
// and the model's handshake with every answer recorded. The check never writes the radio's
// memory: it wakes the radio, asks for its identity and ends the exchange as a read ends it, so
// that the radio is left as it was. norvik-cli check-port and Port > Check Connection... of the
// desktop programs run it; ConnectionReport() is the plain text a user sends with a support
// request.
#pragma once

#include "radio/ModelProfile.h"
#include "radio/PortOpener.h"
#include "radio/SystemPorts.h"
#include "radio/TransferEngine.h"
#include "radio/UsbChips.h"
#include "text/Language.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvik {

enum class CheckStepId { PortExists, Access, Adapter, Line, Echo, Handshake };
inline constexpr int kCheckStepCount = 6;

enum class StepState { Waiting, Running, Ok, Failed, Skipped };

// The check's findings, one per way it ends.
enum class Verdict {
    RadioAnswered,        // the handshake went through: the radio is there and speaks the protocol
    EarlierFirmware,      // it answered, with an older firmware: some features do not work
    Cancelled,            // the user stopped the check
    NoSuchPort,           // no device of that name; the ports that exist are listed
    AdapterWithoutPort,   // a USB serial adapter is plugged in but has no port
    NotSerial,            // the name is a file, a pipe or another kind of device
    NoPermission,         // the user may not open the port
    PortBusy,             // another program holds it (named with its process id when found)
    PortHeldByService,    // brltty or ModemManager holds it
    PortLocked,           // marked for exclusive use by a program that is gone
    OpenFailed,           // the system refused for another reason (its words are given)
    AdapterFault,         // the adapter is known bad: counterfeit chip, driver refused it
    LineRefused,          // the port would not take 9600 8N1
    Echo,                 // what is sent comes straight back: a loop-back plug or joined lines
    NoAnswer,             // nothing came back to the wake-up request
    NotProtocol,          // bytes came back, but not the protocol's answer
    OtherModel,           // the radio is the family's other model
    OtherRadio,           // it answered, but identifies as a model this program does not know
    NoIdentity,           // it took the wake-up request but sent no identity
    UnknownFirmware,      // a firmware version this program does not know
    StoppedAfterIdentity, // it sent its identity, then stopped answering
    LineDropped,          // the line went away during the check: cable pulled, adapter reset
};

// Bytes that went out and came back in one exchange of a step, for the report.
struct CheckExchange
{
    std::string what; // "wake-up request 1", "identification", in the check's language
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> received;
};

struct CheckStep
{
    CheckStepId id = CheckStepId::PortExists;
    StepState state = StepState::Waiting;
    std::vector<std::string> details; // what the step found, a line each, in the language
    std::vector<CheckExchange> exchanges;
};

struct CheckResult
{
    std::string port;   // as the user named it
    std::string device; // the device it stands for
    RadioModel model = RadioModel::Norvik;
    std::vector<CheckStep> steps; // all six, in order; those after the failed one Skipped
    Verdict verdict = Verdict::NoAnswer;
    std::string verdictText; // one line, in the language
    std::string advice;      // what to do, in the language
    // The ports the system lists, as norvik-cli ports names them, for the report.
    std::vector<SerialPortInfo> ports;
    double seconds = 0; // how long the check took

    // The radio answered the handshake (exit status 0 of check-port).
    bool radioAnswered() const
    {
        return verdict == Verdict::RadioAnswered || verdict == Verdict::EarlierFirmware;
    }
};

// What the check asks of the system; the default is the machine's own, tests put in a fake
// device tree or a virtual radio.
struct CheckSystem
{
    // The device path a port name stands for (COM1 -> /dev/ttyS0), that is looked up and opened.
    std::function<std::string(const std::string &port)> devicePath;
    // Opens a port by name ("sim" included) as the transfers do.
    PortOpener open;
    std::function<std::vector<SerialPortInfo>()> listPorts;
    std::function<std::vector<UsbSerialAdapter>()> adaptersWithoutPort;
    // What the system knows of the adapter behind a port beyond the port list (a Windows
    // device's problem code and driver version); may be empty.
    std::function<AdapterDetails(const SerialPortInfo &port)> adapterDetails;
};

// The machine's own ports; "sim" opens through openSim (none: the port "sim" is not there).
CheckSystem MachineCheckSystem(SimPortOpener openSim = {});

struct CheckRequest
{
    std::string port;
    RadioModel model = RadioModel::Norvik;
    Lang lang = Lang::English;
    // Polled while waiting; true stops the check (verdict Cancelled).
    std::function<bool()> cancelled;
    // Hears each step as it starts and ends (on the thread the check runs on).
    std::function<void(const CheckStep &)> onStep;
    // The protocol's time-outs; tests shorten them. Empty: the model's profile.
    std::optional<ModelProfile> profile;
};

// Runs the check. It blocks the calling thread for a few seconds at most.
CheckResult RunConnectionCheck(const CheckRequest &request, const CheckSystem &system);

// The step's name ("The port exists"), the state's word ("ok", "failed", "skipped") and the
// verdict's line, in lang.
std::string StepTitle(CheckStepId id, Lang lang);
std::string StateWord(StepState state, Lang lang);
std::string VerdictLine(Verdict verdict, Lang lang);

// One step as lines: its state and title, then what it found, indented.
std::string StepLines(const CheckStep &step, Lang lang);
// The steps as lines, then the verdict and the advice: what check-port prints.
std::string CheckSummary(const CheckResult &result, Lang lang);

// The plain-text report for a support request: the program and its version, the system, the
// port list, each step with its raw bytes, the verdict and the advice. It names no path but the
// ports' names.
std::string ConnectionReport(const CheckResult &result, const std::string &program, Lang lang);

// Bytes as "02 4E 4F" (at most limit of them, then "..."); "(none)" when empty.
std::string HexBytes(const std::vector<std::uint8_t> &bytes, std::size_t limit = 64);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli check-port: the connection check of one port for one model (radio/ConnectionCheck.h),
// each step on stdout as it ends, then the verdict and what to do; --report writes the
// plain-text report for a support request. The check never writes the radio.
#include "Cli.h"

#include "radio/ConnectionCheck.h"
#include "sim/InProcessLink.h"

#include <memory>

namespace norvik::cli {

namespace {

// Filled while the command line is parsed and read when the command runs. An empty report means
// that none was asked for; kStandardStream ("-") sends the report to standard output in place of
// the steps.
struct CheckArgs
{
    std::string port;
    std::string report;
};

int RunCheck(const Options &options, const CheckArgs &args)
{
    const Lang lang = options.language();
    const bool reportToOutput = args.report == kStandardStream;
    std::string error;
    // The report's path is tried before the port is touched, so that a bad path does not cost the
    // user a whole check.
    if (!args.report.empty() && !reportToOutput && !CheckOutputPath(args.report, error, lang)) {
        PrintError(error);
        return kExitFile;
    }
    const RadioModel model = options.radioModel();
    const CheckSystem system = MachineCheckSystem(InProcessRadioOpener(model));
    CheckRequest request;
    request.port = args.port;
    request.model = model;
    request.lang = lang;
    request.cancelled = [] { return Interrupted(); };
    bool writeFailed = false;
    // Indexed by step id, which has to stay below kCheckStepCount; it tells the closing text which
    // steps were already shown.
    std::vector<bool> printed(kCheckStepCount, false);
    // Only a step that has ended is printed: Running and Waiting are passed over. After one failed
    // write the later steps are not tried, but the check itself goes on.
    request.onStep = [&](const CheckStep &step) {
        if (reportToOutput || writeFailed || step.state == StepState::Running ||
            step.state == StepState::Waiting)
            return;
        printed[std::size_t(step.id)] = true;
        writeFailed = WriteStandardText(StepLines(step, lang), lang) != kExitOk;
    };
    CheckResult result;
    {
        // The guard lives only in this block, so Ctrl+C asks the check to stop while it runs and
        // no longer does so during the output below.
        const auto guard = CatchInterrupt();
        result = RunConnectionCheck(request, system);
    }
    std::string tail;
    if (!reportToOutput) {
        // The steps the check did not reach, then the verdict.
        for (const CheckStep &step : result.steps) {
            if (!printed[std::size_t(step.id)])
                tail += StepLines(step, lang);
        }
        tail += "\n" + result.verdictText + "\n";
        if (!result.advice.empty())
            tail += result.advice + "\n";
    } else {
        tail = ConnectionReport(result, "norvik-cli", lang);
    }
    // A failed step write skips the closing text through the short circuit, and returning here
    // also leaves the report file unwritten.
    if (writeFailed || WriteStandardText(tail, lang) != kExitOk)
        return kExitFile;
    if (!args.report.empty() && !reportToOutput) {
        const std::string text = ConnectionReport(result, "norvik-cli", lang);
        if (!WriteFileAtomically(args.report, reinterpret_cast<const std::uint8_t *>(text.data()),
                                 text.size(), error, lang)) {
            PrintError(error);
            return kExitFile;
        }
    }
    // Tested before the radio's answer, so a cancelled check exits with 4 whether or not the radio
    // had answered; otherwise silence gives 3.
    if (result.verdict == Verdict::Cancelled)
        return kExitCancelled;
    return result.radioAnswered() ? kExitOk : kExitRadio;
}

} // namespace

void AddCheckCommand(CLI::App &app, const Options &options, CommandList &commands)
{
    // Shared because the options store into it during parsing, after this function has returned;
    // the copy in the command's lambda keeps it alive until then.
    auto args = std::make_shared<CheckArgs>();
    CLI::App *check = app.add_subcommand(
        "check-port", "find out step by step why the radio on a port does not answer, and what to "
                      "do; never writes the radio");
    check
        ->add_option("--port", args->port,
                     "the port: COM1..COM4, a device path such as /dev/ttyUSB0, or sim")
        ->required()
        ->check(PortName());
    check
        ->add_option("--report", args->report,
                     "also write a plain-text report for a support request to this file (- for "
                     "standard output instead of the steps)")
        ->check(NonEmptyName(kReportFileNeeded));
    commands.push_back({check, [&options, args] { return RunCheck(options, *args); }});
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// Shared plumbing of norvik-cli: the global options, the exit codes of its contract and the
// file helpers every command uses. Each group of commands lives in its own file and registers
// itself through one Add...Commands function.
#pragma once

#include "files/SafeFiles.h"
#include "image/RadioImage.h"
#include "radio/ModelProfile.h"
#include "radio/TransferHost.h"
#include "text/Language.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace norvik::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitFile = 2,
    kExitRadio = 3,
    kExitCancelled = 4,
};

struct Options
{
    std::string model = "norvik"; // norvik | nav
    std::string lang = "en";      // en | zh
    bool quiet = false;           // no progress or status lines
    Lang language() const { return lang == "zh" ? Lang::Chinese : Lang::English; }
    RadioModel radioModel() const { return model == "nav" ? RadioModel::Nav : RadioModel::Norvik; }
};

// A subcommand and what runs when it was chosen; run returns the exit status.
struct Command
{
    CLI::App *app;
    std::function<int()> run;
};
using CommandList = std::vector<Command>;

void AddFileCommands(CLI::App &app, const Options &options, CommandList &commands);
void AddRadioCommands(CLI::App &app, const Options &options, CommandList &commands);
void AddEntryCommands(CLI::App &app, const Options &options, CommandList &commands);
void AddProgramCommands(CLI::App &app, const Options &options, CommandList &commands);
void AddCsvCommands(CLI::App &app, const Options &options, CommandList &commands);
// report: built with Qt only; without it the command says it is not available.
void AddReportCommand(CLI::App &app, const Options &options, CommandList &commands);

// The host of the transfers: progress on stderr, boxes printed, Retry given retries times.
std::unique_ptr<TransferHost> MakeCliHost(Lang lang, int retries, bool quiet = false);
// Ctrl+C asks the running transfer to stop for as long as the result lives.
std::shared_ptr<void> CatchInterrupt();
bool Interrupted();
// The flag behind Interrupted(), for transfers that poll it on threads of their own.
const std::atomic<bool> &InterruptFlag();

// True, with a message naming the program to use, when path holds exactly the image of a model
// other than model: a channel file of the other radio.
bool OtherModelFile(const std::string &path, RadioModel model, std::string &error, Lang lang);
// The image of model in the channel file path (image sized to it): a file of the other radio is
// refused first, then the file is read as ReadImageFile reads it. False with the message.
bool ReadModelImage(const std::string &path, RadioModel model, std::vector<std::uint8_t> &image,
                    std::string &error, Lang lang, ReadLength length = ReadLength::AtLeast);
// The same for a command on an existing file of the --model radio: the message is printed.
// Returns kExitOk or kExitFile.
int LoadModelImage(const Options &options, const std::string &path,
                   std::vector<std::uint8_t> &image, ReadLength length = ReadLength::AtLeast);

// Refuses an empty value of an option that names a file or a folder (an unset shell variable),
// with message; such a name never stands for a default.
inline CLI::Validator NonEmptyName(std::string message)
{
    return CLI::Validator(
        [message](const std::string &name) { return name.empty() ? message : std::string(); },
        "NAME");
}

// Prints the radio-wide values of an image of model, one "Caption: value" line each.
int PrintSettings(std::span<const std::uint8_t> image, RadioModel model, Lang lang);

// Prints "norvik-cli: <message>" on stderr.
void PrintError(const std::string &message);

// The name that stands for standard input or output instead of a file.
inline constexpr const char *kStandardStream = "-";

// Writes bytes to standard output; a failure (a full disk, a closed pipe) is reported.
// Returns kExitOk or kExitFile.
int WriteStandardOutput(const std::string &bytes, Lang lang);
// Flushes what went to std::cout (--help, --version); a failure is reported.
// Returns kExitOk or kExitFile.
int FlushStandardOutput(Lang lang);
// Reads all of standard input, at most maxBytes; false with a message otherwise.
bool ReadStandardInput(std::string &text, std::size_t maxBytes, std::string &error, Lang lang);

// Reads a channel file into image: refused when it is not a plain file or shorter than the
// image; of a longer one only the first image.size() bytes are read, unless exactly is set (a file
// a command is going to change must be exactly the image's size). On failure returns false with
// a message that says what to do.
bool ReadImageFile(const std::string &path, std::span<std::uint8_t> image, std::string &error,
                   ReadLength length = ReadLength::AtLeast, Lang lang = Lang::English);

// Writes bytes to path through the core's atomic write (files/SafeFiles.h): a failure never
// leaves a half-written file, and nothing but a plain file is replaced.
bool WriteFileAtomically(const std::string &path, const std::uint8_t *data, std::size_t size,
                         std::string &error, Lang lang = Lang::English);

// Whether path can be written, checked before a long job such as a read from the radio.
bool CheckOutputPath(const std::string &path, std::string &error, Lang lang = Lang::English);

} // namespace norvik::cli

// Shared plumbing of norvik-cli: the global options, the exit codes of its contract and the
// file helpers every command uses. Each group of commands lives in its own file and registers
// itself through one Add...Commands function.
#pragma once

#include "image/RadioImage.h"
#include "radio/ModelProfile.h"
#include "radio/TransferHost.h"
#include "text/Language.h"

#include <CLI/CLI.hpp>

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

// The host of the transfers: progress on stderr, boxes printed, Retry given retries times.
std::unique_ptr<TransferHost> MakeCliHost(Lang lang, int retries);
// Ctrl+C asks the running transfer to stop for as long as the result lives.
std::shared_ptr<void> CatchInterrupt();
bool Interrupted();

// True, with a message naming the program to use, when path holds exactly the image of a model
// other than model: a channel file of the other radio.
bool OtherModelFile(const std::string &path, RadioModel model, std::string &error);

// Prints the radio-wide values of an image of model, one "Caption: value" line each.
int PrintSettings(std::span<const std::uint8_t> image, RadioModel model, Lang lang);

// Prints "norvik-cli: <message>" on stderr.
void PrintError(const std::string &message);

// Reads a channel file into image: refused when shorter than the image, only the first
// image.size() bytes are used when longer. On failure returns false with a message that says what
// to do. With tail, whatever follows the image in the file is kept there.
bool ReadImageFile(const std::string &path, std::span<std::uint8_t> image, std::string &error,
                   std::string *tail = nullptr);

// Writes bytes to path through a temporary file beside it and a rename, so that a failure
// never leaves a half-written file behind.
bool WriteFileAtomically(const std::string &path, const std::uint8_t *data, std::size_t size,
                         std::string &error);

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// Shared plumbing of norvik-cli: the global options, the exit codes of its contract and the
// file helpers every command uses. Each group of commands lives in its own file and registers
// itself through one Add...Commands function.
#pragma once

#include "files/SafeFiles.h"
#include "image/RadioImage.h"
#include "model/ModelTable.h"
#include "radio/ModelProfile.h"
#include "radio/TransferHost.h"
#include "text/Language.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {
struct PlanMessage;
}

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
    std::string model;       // norvik | nav; empty: the file's model, or norvik without a file
    std::string lang = "en"; // en | zh
    bool quiet = false;      // no progress or status lines
    Lang language() const { return lang == "zh" ? Lang::Chinese : Lang::English; }
    RadioModel radioModel() const { return ModelFromName(model).value_or(DefaultModel()); }
    bool modelGiven() const { return !model.empty(); }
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
void AddPlanCommands(CLI::App &app, const Options &options, CommandList &commands);
void AddCheckCommand(CLI::App &app, const Options &options, CommandList &commands);
// report: built with Qt only; without it the command says it is not available.
void AddReportCommand(CLI::App &app, const Options &options, CommandList &commands);

// The protocol of model's memory transfers. A build with the tests takes a shorter block phase
// from the environment (NORVIK_TEST_BLOCKS=N, 1 up to the model's count) for the tests of what a
// command does around a transfer; a build without the tests has no such switch.
const ModelProfile &TransferProfile(RadioModel model);

// The host of the transfers: progress on stderr, boxes printed, Retry given retries times.
std::unique_ptr<TransferHost> MakeCliHost(Lang lang, int retries, bool quiet = false);
// Ctrl+C asks the running transfer to stop for as long as the result lives.
std::shared_ptr<void> CatchInterrupt();
bool Interrupted();
// The flag behind Interrupted(), for transfers that poll it on threads of their own.
const std::atomic<bool> &InterruptFlag();

// A channel file read by a command: the model its size names, and its image.
struct ChannelFile
{
    RadioModel model = DefaultModel();
    std::vector<std::uint8_t> image;
};
// The model a file must be of: the one --model gives (file empty), or that of another file of
// the same command (file names it); none: any.
struct ModelWanted
{
    std::optional<RadioModel> model;
    std::string file;
};
ModelWanted WantedModel(const Options &options);
// Reads the channel file path ("-": standard input), or the image a plan makes (ImageFromPlan,
// below). Its model is the one its size names; a file of neither size is taken as wanted's model
// (or norvik's) and refused as short. A file of the other model than wanted is refused with a
// message naming both. False with the message.
bool ReadChannelFile(const std::string &path, const ModelWanted &wanted, ChannelFile &file,
                     std::string &error, Lang lang, ReadLength length = ReadLength::AtLeast);
// The same for the file a command works on, checked against --model; the message is printed.
// Returns kExitOk or kExitFile.
int LoadChannelFile(const Options &options, const std::string &path, ChannelFile &file,
                    ReadLength length = ReadLength::AtLeast);
// The same for the file a command changes (--into): exactly the image's size; a missing one is
// refused with how to make one.
int LoadIntoFile(const Options &options, const std::string &path, ChannelFile &file);
// Plans (plan/Plan.h) where a file is read: a file named *.yaml or *.yml, or standard input that
// holds a plan, stands for the fresh image of its model with the plan stored.
// The plan's text (path; "-": standard input), at most kMaxPlanSize bytes; false with a message.
bool ReadPlanText(const std::string &path, std::string &text, std::string &error, Lang lang);
// The image a plan makes of its model's fresh image (of wanted's model, when it names one);
// false with PlanNotTakenText's message. Its warnings are printed.
bool ImageFromPlan(const std::string &path, const std::string &text, const ModelWanted &wanted,
                   ChannelFile &file, std::string &error, Lang lang);
// "plan.yaml:14:3: squelch_level: ..." lines, each ending in a line feed.
std::string PlanErrorLines(const std::string &path, const std::vector<PlanMessage> &messages,
                           Lang lang);
// What came of a refused plan, then its errors a line each, as a compiler gives them:
// "plan.yaml is not taken and nothing was done (2 errors):\nplan.yaml:14:3: ...".
std::string PlanNotTakenText(const std::string &path, const std::vector<PlanMessage> &errors,
                             Lang lang);
// Each warning of a plan taken, as a message of its own.
void PrintPlanWarnings(const std::string &path, const std::vector<PlanMessage> &warnings,
                       Lang lang);

// The extensions of every model's channel files: ".nvk, .nvn".
std::string ChannelExtensions();

// path as messages name it ("standard input" for "-"), control characters escaped.
std::string ShownPath(const std::string &path, Lang lang);

// Prints the radio-wide values of an image of model, one "Caption: value" line each.
int PrintSettings(std::span<const std::uint8_t> image, RadioModel model, Lang lang);

// The command line's own messages (ParseMessages.cpp), in the language of the command line set
// before parsing: the checks of option values, the parser's errors and the usage errors.
void SetParseLanguage(Lang lang);
CLI::Validator OneOf(std::vector<std::string> names);
CLI::Validator Count();                         // a whole number, 0 or more
CLI::Validator WholeRange(int first, int last); // a whole number from first to last
CLI::Validator PortName();                      // not empty
// Refuses an empty value of an option that names a file or a folder (an unset shell variable)
// with message; such a name never stands for a default.
CLI::Validator NonEmptyName(BiText message);
inline constexpr BiText kChannelFileNeeded{"a channel file is needed", "需要一个频道文件"};
inline constexpr BiText kReportFileNeeded{"a file name is needed for the report",
                                          "需要报告的文件名"};
inline constexpr BiText kBackupFolderNeeded{
    "a folder name is needed; leave the option out for no backup",
    "需要一个文件夹名称；不要备份时请省略此选项"};
inline constexpr BiText kLogFileNeeded{
    "a file name is needed for the log; leave the option out for the data folder's",
    "需要日志的文件名；要使用数据文件夹中的日志请省略此选项"};
inline constexpr BiText kRosterFileNeeded{"a roster file is needed", "需要一个名单文件"};
std::string ParseErrorText(const CLI::ParseError &error, Lang lang);
std::string UnknownOptionText(const std::string &argument, Lang lang);
std::string UnknownCommandText(const std::string &name, const std::string &names, Lang lang);
std::string NoCommandText(const std::string &names, Lang lang);
std::string UnexpectedText(const std::string &argument, const std::string &command, Lang lang);
// Prints the message and the line that points to --help; returns status.
int UsageError(const std::string &message, Lang lang, int status = kExitUsage);

// The name the program was started by (argv[0]).
const char *ProgramName();

// Prints "norvik-cli: <message>" on stderr, control characters escaped.
void PrintError(const std::string &message);

// From here on, output that cannot be written because its reader has gone (stderr or stdout
// closed, as in 2>&1 | head -1) fails with EPIPE instead of ending the program: a transfer is
// never cut in the middle by it, and its exit status stays its own. Called by the commands that
// talk to a radio.
void SurviveClosedPipes();
// Whether a write to standard output failed because its reader had closed it.
bool StandardOutputClosed();

// The name that stands for standard input or output instead of a file.
inline constexpr const char *kStandardStream = "-";

// Writes bytes to standard output as they are; a failure (a full disk, a closed pipe) is
// reported. Returns kExitOk or kExitFile.
int WriteStandardOutput(const std::string &bytes, Lang lang);
// Flushes what went to std::cout (--help, --version); a failure is reported.
// Returns kExitOk or kExitFile.
int FlushStandardOutput(Lang lang);
// The same for UTF-8 text, which goes out in the locale's charset (Charset.h).
int WriteStandardText(const std::string &text, Lang lang);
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

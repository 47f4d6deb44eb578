// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli write, clone and diff: programming one radio or many at once with the radio's
// previous memory kept and every written byte read back on request, and comparing two channel
// files in the grid's texts. The work itself is the core's (safety/Programming.h, Backups.h,
// ImageCompare.h); this file parses, prints and picks the exit status.
#include "Cli.h"
#include "CliTexts.h"
#include "Fleet.h"

#include "radio/PortOpener.h"
#include "safety/Backups.h"
#include "safety/ImageCompare.h"
#include "safety/Programming.h"
#include "safety/SafetyTexts.h"
#include "sim/InProcessLink.h"
#include "text/Quoted.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

#ifdef _WIN32
#include <cstdio>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace norvik::cli {

namespace {

namespace fs = std::filesystem;

inline constexpr BiText kPortTwice{"%1 is given twice; give each radio's port once",
                                   "%1 重复给出；每台对讲机的串口只需给出一次"};
inline constexpr BiText kSummary{"%1 of %2 radios programmed", "已写入 %1 台，共 %2 台"};
inline constexpr BiText kSummaryFailed{"%1 of %2 radios programmed; failed: %3",
                                       "已写入 %1 台，共 %2 台；失败：%3"};
inline constexpr BiText kBothStandardInput{"only one of A and B can be - (standard input)",
                                           "A 和 B 只能有一个是 -（标准输入）"};
constexpr int kDiffSame = 0;
constexpr int kDiffDifferent = 1;
inline constexpr BiText kPortAndRoster{
    "--port and --roster cannot be given together: the roster names every radio's port",
    "--port 与 --roster 不能同时使用：名单已给出每台对讲机的端口"};
inline constexpr BiText kPortOrRoster{"give each radio's --port, or a --roster of radios",
                                      "请给出每台对讲机的 --port，或一个对讲机名单 --roster"};
inline constexpr BiText kRosterOnly{
    "--dry-run, --only-failed and --allow-duplicate-ids go with --roster",
    "--dry-run、--only-failed 和 --allow-duplicate-ids 需与 --roster 一起使用"};
inline constexpr BiText kNoBackupDir{"cannot make the backup folder %1: %2",
                                     "无法创建备份文件夹 %1：%2"};

// The warnings of the workers (a read that could not be kept), printed after the results.
class Warnings
{
public:
    // Takes the lock because the keepRead callbacks that call this may run on several workers at
    // once.
    void add(std::string text)
    {
        const std::lock_guard lock(m_mutex);
        m_texts.push_back(std::move(text));
    }
    // Empties the list after printing, so a second call does not repeat a warning.
    void print()
    {
        const std::lock_guard lock(m_mutex);
        for (const std::string &text : m_texts)
            PrintError(text);
        m_texts.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

struct ProgramArgs
{
    std::vector<std::string> ports;
    std::string from; // clone: the radio read first
    std::string file;
    bool verify = false;
    std::string backupDir;
    int retries = 0;
    std::string simImage;
    std::string log; // --log FILE; empty: the data folder's
    // write --roster
    RosterArgs roster;
    bool dryRun = false;
};

// Reads a channel file of the model wanted names; false with the message printed.
bool LoadFile(const std::string &path, const ModelWanted &wanted, ChannelFile &file, Lang lang)
{
    std::string error;
    if (ReadChannelFile(path, wanted, file, error, lang))
        return true;
    PrintError(error);
    return false;
}

// Each worker its own opener: "sim" is an in-process radio of its own (with --sim-image as its
// memory), any other name a serial device.
std::function<PortOpener(const std::string &)> OpenerFactory(const ModelProfile &profile,
                                                             const std::vector<std::uint8_t> &sim)
{
    // Model and memory are captured by value, so the factory does not depend on the caller's
    // variables. Each call builds a new VirtualRadio with its own copy of the memory, so writing
    // one virtual radio does not change another.
    return [model = profile.model, sim](const std::string &) {
        std::shared_ptr<VirtualRadio> radio;
        if (!sim.empty())
            radio = std::make_shared<VirtualRadio>(
                VirtualRadioConfig{model, sim, std::nullopt, {}, {}});
        return MakePortOpener(InProcessRadioOpener(model, radio));
    };
}

// The plan of one port: the backup into --backup DIR, every good read kept in the data folder
// (not those of the built-in virtual radio), and the read-back.
ProgramPlan PlanFor(const ModelProfile &profile, const ProgramArgs &args, const std::string &port,
                    Lang lang, const std::shared_ptr<Warnings> &warnings, std::string *backupPath)
{
    ProgramPlan plan;
    plan.verify = args.verify;
    const RadioModel model = profile.model;
    plan.keepRead = [model, port, lang, warnings](std::span<const std::uint8_t> memory) {
        const std::optional<KeptBackup> kept = KeepGoodRead(model, port, memory);
        if (kept && kept->error)
            warnings->add(port + ": " +
                          Fill(kBackupNotKept.pick(lang), FileWriteErrorText(*kept->error, lang)));
    };
    if (!args.backupDir.empty()) {
        plan.keepBackup = [dir = args.backupDir, model, port, lang, backupPath](
                              std::span<const std::uint8_t> memory) -> std::optional<std::string> {
            const KeptBackup kept = WriteBackup(dir, model, port, memory);
            if (kept.error)
                return FileWriteErrorText(*kept.error, lang);
            *backupPath = kept.path;
            return std::nullopt;
        };
    }
    return plan;
}

// The first line of a message, for the result line (scripts read one line per port).
std::string FirstLine(const std::string &message)
{
    // Skips leading line breaks and spaces, so "\n  No answer \r\nCheck the cable" gives "No
    // answer". A message of nothing but those gives an empty string.
    std::size_t begin = message.find_first_not_of("\r\n ");
    if (begin == std::string::npos)
        return {};
    // Without a further line break find_first_of gives npos; the count is then larger than what is
    // left, and substr stops at the end of the text.
    std::string line = message.substr(begin, message.find_first_of("\r\n", begin) - begin);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string ResultLine(const FleetRadio &radio, const ProgramResult &result)
{
    return RadioLabel(radio) +
           (result.ok() ? ": ok" : ": failed: " + EscapedMessage(FirstLine(result.message))) + '\n';
}

// The live status of every port: redrawn in place on a terminal, a line per change otherwise.
class FleetDisplay
{
public:
    // Whether to redraw is decided by stderr, where the display is drawn; standard output may be
    // redirected without changing it.
    FleetDisplay(Lang lang, bool quiet) : m_lang(lang), m_quiet(quiet)
    {
#ifdef _WIN32
        m_terminal = ::_isatty(::_fileno(stderr)) != 0;
#else
        m_terminal = ::isatty(STDERR_FILENO) == 1;
#endif
    }

    void show(const std::vector<PortProgress> &ports)
    {
        if (m_quiet)
            return;
        if (!m_terminal) {
            m_lastStage.resize(ports.size(), ProgramStage::Waiting);
            for (std::size_t i = 0; i < ports.size(); ++i) {
                if (ports[i].stage != m_lastStage[i]) {
                    m_lastStage[i] = ports[i].stage;
                    std::cerr << EscapedText(ports[i].port) << ": "
                              << StageText(ports[i].stage, m_lang) << '\n';
                }
            }
            return;
        }
        std::size_t width = 0;
        for (const PortProgress &p : ports)
            width = std::max(width, EscapedText(p.port).size());
        std::string out;
        if (m_drawn > 0)
            out += "\x1b[" + std::to_string(m_drawn) + "A";
        for (const PortProgress &p : ports) {
            constexpr int kBar = 30;
            const int maximum = std::max(p.maximum, 1);
            const int position =
                p.stage == ProgramStage::Ok ? maximum : std::clamp(p.position, 0, maximum);
            const int filled = position * kBar / maximum;
            const std::string port = EscapedText(p.port);
            out += "\r\x1b[2K" + port + std::string(width - port.size() + 2, ' ') + "[" +
                   std::string(std::size_t(filled), '#') +
                   std::string(std::size_t(kBar - filled), ' ') + "] " +
                   StageText(p.stage, m_lang) + "\n";
        }
        m_drawn = ports.size();
        std::cerr << out << std::flush;
    }

private:
    Lang m_lang;
    bool m_quiet;
    bool m_terminal = false;
    // Lines drawn last time; the cursor rests just below them between calls.
    std::size_t m_drawn = 0;
    // The stage last printed for each port, used only when stderr is not a terminal.
    std::vector<ProgramStage> m_lastStage;
};

// False, with the message, when a port is named twice (clone's --from included).
bool PortsOnce(const ProgramArgs &args, Lang lang)
{
    std::set<std::string> seen;
    if (!args.from.empty())
        seen.insert(args.from);
    for (const std::string &port : args.ports) {
        if (!seen.insert(port).second) {
            PrintError(Fill(kPortTwice.pick(lang), EscapedText(port)));
            return false;
        }
    }
    return true;
}

// Writes image (or a roster radio's own) into every radio; prints the result lines and the
// summary, and logs a line a radio.
int ProgramPorts(const Options &options, const ProgramArgs &args, const ModelProfile &profile,
                 std::span<const std::uint8_t> image, const std::vector<std::uint8_t> &sim,
                 std::vector<FleetRadio> radios = {})
{
    const Lang lang = options.language();
    if (radios.empty()) {
        for (const std::string &port : args.ports) {
            FleetRadio radio;
            radio.port = port;
            radios.push_back(std::move(radio));
        }
    }
    LogTarget log;
    if (const int status = PrepareLog(options, args.log, log))
        return status;
    if (!args.backupDir.empty()) {
        std::error_code ec;
        fs::create_directories(args.backupDir, ec);
        if (ec || !fs::is_directory(args.backupDir)) {
            PrintError(Fill(kNoBackupDir.pick(lang), EscapedText(args.backupDir),
                            ec ? ec.message() : std::string("not a folder")));
            return kExitFile;
        }
    }

    std::vector<ProgramResult> results;
    std::vector<std::string> backups(radios.size());
    const auto warnings = std::make_shared<Warnings>();
    const auto guard = CatchInterrupt();
    if (radios.size() == 1) {
        // One radio: the usual progress bar, and the transfer's messages as they come.
        const std::string &port = radios.front().port;
        auto host = MakeCliHost(lang, args.retries, options.quiet);
        TransferEngine engine(profile, *host, OpenerFactory(profile, sim)(port));
        const bool announce = !options.quiet && (args.verify || !args.backupDir.empty());
        const std::span<const std::uint8_t> own =
            radios.front().image.empty() ? image
                                         : std::span<const std::uint8_t>(radios.front().image);
        results.push_back(ProgramRadio(
            engine, port, own, PlanFor(profile, args, port, lang, warnings, &backups.front()), lang,
            [&](ProgramStage stage) {
                if (announce && stage != ProgramStage::Ok)
                    std::cerr << EscapedText(port) << ": " << StageText(stage, lang) << '\n';
            }));
    } else {
        FleetRequest request;
        request.profile = profile;
        for (FleetRadio &radio : radios) {
            request.ports.push_back(radio.port);
            if (!radio.image.empty())
                request.images.push_back(radio.image);
        }
        request.openerFor = OpenerFactory(profile, sim);
        request.planFor = [&](const std::string &port) {
            // Ports are told once each: the port finds its radio's slot.
            const auto at = std::find(request.ports.begin(), request.ports.end(), port);
            return PlanFor(profile, args, port, lang, warnings,
                           &backups[std::size_t(at - request.ports.begin())]);
        };
        request.lang = lang;
        request.retries = args.retries;
        request.cancel = &InterruptFlag();
        FleetDisplay display(lang, options.quiet);
        results = ProgramFleet(request, image,
                               [&](const std::vector<PortProgress> &p) { display.show(p); });
    }

    // A message of several lines is told whole on stderr; the result line takes its first. (One
    // radio's host has printed its messages already.)
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string &message = results[i].message;
        if (results.size() > 1 && !results[i].ok() && FirstLine(message) != message) {
            std::string told = RadioLabel(radios[i]) + ":\n  ";
            for (char c : message)
                told += c == '\n' ? std::string("\n  ") : std::string(1, c);
            std::cerr << EscapedMessage(told) << '\n';
        }
    }
    std::string lines;
    std::string failed;
    std::size_t good = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        lines += ResultLine(radios[i], results[i]);
        if (results[i].ok())
            ++good;
        else
            failed += (failed.empty() ? "" : ", ") + RadioLabel(radios[i]);
    }
    const int written = WriteStandardText(lines, lang);
    warnings->print();
    LogResults(options, log, profile, radios, image, results, backups, args.verify);
    if (!options.quiet || !failed.empty()) {
        std::cerr << (failed.empty() ? Fill(kSummary.pick(lang), std::to_string(good),
                                            std::to_string(results.size()))
                                     : Fill(kSummaryFailed.pick(lang), std::to_string(good),
                                            std::to_string(results.size()), failed))
                  << '\n';
    }
    if (Interrupted())
        return kExitCancelled;
    if (!failed.empty())
        return kExitRadio;
    // The result lines are the transfer's report: when their reader has gone (| head), the
    // radios are programmed all the same and the status says so. A full disk is a file error.
    return written != kExitOk && StandardOutputClosed() ? int(kExitOk) : written;
}

// The memory of the virtual radios of --port sim, of the model wanted names; empty without
// --sim-image. False with the message printed.
bool SimMemory(const ProgramArgs &args, const ModelWanted &wanted, Lang lang, ChannelFile &memory)
{
    // Without --sim-image nothing is read and memory.image stays empty, which OpenerFactory takes
    // as no memory given.
    return args.simImage.empty() || LoadFile(args.simImage, wanted, memory, lang);
}

int RunWrite(const Options &options, const ProgramArgs &args)
{
    const Lang lang = options.language();
    const bool roster = !args.roster.roster.empty();
    // The roster names the ports; the options that only a roster gives meaning need one.
    if (roster && !args.ports.empty())
        return UsageError(kPortAndRoster.pick(lang), lang);
    if (!roster && args.ports.empty())
        return UsageError(kPortOrRoster.pick(lang), lang);
    if (!roster &&
        (args.dryRun || !args.roster.onlyFailed.empty() || args.roster.allowDuplicateIds))
        return UsageError(kRosterOnly.pick(lang), lang);
    if (!PortsOnce(args, lang))
        return kExitUsage;
    ChannelFile file;
    if (!LoadFile(args.file, WantedModel(options), file, lang))
        return kExitFile;
    std::vector<FleetRadio> radios;
    if (roster) {
        if (const int status = LoadRosterRadios(options, args.roster, file, radios))
            return status;
        if (args.dryRun)
            return PrintDryRun(options, file, radios);
        if (radios.empty())
            return kExitOk; // --only-failed: none failed
    }
    const ModelProfile &profile = TransferProfile(file.model);
    // The virtual radios are of the file's radio.
    ChannelFile sim;
    if (!SimMemory(args, {file.model, args.file}, lang, sim))
        return kExitFile;
    return ProgramPorts(options, args, profile, file.image, sim.image, std::move(radios));
}

int RunClone(const Options &options, const ProgramArgs &args)
{
    const Lang lang = options.language();
    if (!PortsOnce(args, lang))
        return kExitUsage;
    ChannelFile simFile;
    if (!SimMemory(args, WantedModel(options), lang, simFile))
        return kExitFile;
    const ModelProfile &profile =
        TransferProfile(args.simImage.empty() ? options.radioModel() : simFile.model);
    const std::vector<std::uint8_t> &sim = simFile.image;
    // A log named that cannot take the lines stops the clone before the source is read.
    if (LogTarget log; const int status = PrepareLog(options, args.log, log))
        return status;
    // The source radio, read as norvik-cli read does.
    std::vector<std::uint8_t> image = FreshImageFor(profile.model);
    image.resize(profile.imageSize);
    TransferResult read;
    {
        const auto guard = CatchInterrupt();
        auto host = MakeCliHost(lang, args.retries, options.quiet);
        TransferEngine engine(profile, *host, OpenerFactory(profile, sim)(args.from));
        read = engine.read(args.from, image);
    }
    if (!read.completed()) {
        if (read.outcome == TransferOutcome::Cancelled) {
            PrintError(kCancelledRead.pick(lang));
            return kExitCancelled;
        }
        const std::string text = !read.text.empty()         ? read.text
                                 : read.message.has_value() ? MessageText(*read.message, lang)
                                                            : std::string();
        WriteStandardText(args.from + ": failed: " + FirstLine(text) + '\n', lang);
        // No radio was written: the summary says so as after any other failure.
        std::cerr << Fill(kSummaryFailed.pick(lang), "0", std::to_string(args.ports.size()),
                          args.from)
                  << '\n';
        return kExitRadio;
    }
    if (const std::optional<KeptBackup> kept = KeepGoodRead(profile.model, args.from, image);
        kept && kept->error)
        PrintError(Fill(kBackupNotKept.pick(lang), FileWriteErrorText(*kept->error, lang)));
    return ProgramPorts(options, args, profile, image, sim);
}

int RunDiff(const Options &options, const std::string &a, const std::string &b)
{
    const Lang lang = options.language();
    // Standard input can be read only once, so it cannot supply both files.
    if (a == kStandardStream && b == kStandardStream) {
        PrintError(kBothStandardInput.pick(lang));
        return kExitFile;
    }
    ChannelFile first, second;
    std::string error;
    // The pairs hold pointers, so the loop fills first and second themselves and not copies.
    for (auto [path, file] : {std::pair{&a, &first}, std::pair{&b, &second}}) {
        if (!ReadChannelFile(*path, WantedModel(options), *file, error, lang)) {
            PrintError(error);
            return kExitFile;
        }
    }
    // CompareImages takes a single model for both images, so files of different models are refused
    // here.
    if (first.model != second.model) {
        PrintError(Fill(safety_text::kModelsDiffer.pick(lang),
                        {ShownPath(a, lang), ProfileFor(first.model).name, ShownPath(b, lang),
                         ProfileFor(second.model).name}));
        return kExitFile;
    }
    const std::vector<ImageDifference> differences =
        CompareImages(first.model, first.image, second.image, lang);
    std::string out;
    for (const ImageDifference &difference : differences)
        out += DifferenceLine(difference, lang) + '\n';
    if (differences.empty())
        out = std::string(safety_text::kNoDifferences.pick(lang)) + '\n';
    // A nonzero status means the lines were not written, and it takes the place of the
    // comparison's result.
    if (const int written = WriteStandardText(out, lang))
        return written;
    // As diff(1) and cmp(1): 0 the same, 1 different, 2 trouble. Bytes the grid and the
    // options do not show are not compared, as the lines say.
    return differences.empty() ? kDiffSame : kDiffDifferent;
}

void AddCommonOptions(CLI::App *command, ProgramArgs &args)
{
    command->add_flag("--verify", args.verify,
                      "read each radio back after writing it and compare every written byte");
    command
        ->add_option("--backup", args.backupDir,
                     "read each radio before writing it and keep its memory in this folder "
                     "as MODEL-YYYYmmdd-HHMMSS-PORT.nvk|.nvn (made if missing)")
        ->check(NonEmptyName(kBackupFolderNeeded));
    command
        ->add_option("--retries", args.retries,
                     "answer Retry to this many communication errors per radio (default 0)")
        ->check(Count());
    command
        ->add_option("--sim-image", args.simImage,
                     "memory of each virtual radio of --port sim (default: a demonstration "
                     "plan)")
        ->check(NonEmptyName(kChannelFileNeeded));
    command
        ->add_option("--log", args.log,
                     "append the line of each radio programmed to this log (default: "
                     "programming-log.csv in the data folder)")
        ->check(NonEmptyName(kLogFileNeeded));
}

} // namespace

void AddProgramCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    auto writeArgs = std::make_shared<ProgramArgs>();
    CLI::App *write = app.add_subcommand(
        "write", "write FILE's image into the radio; several --port write several radios at "
                 "once, one result line each (PORT: ok | PORT: failed: MESSAGE)");
    CLI::Option *port =
        write
            ->add_option("--port", writeArgs->ports,
                         "COM1..COM4, a device path such as /dev/ttyUSB0, or sim for the built-in "
                         "virtual radio; give it once per radio, or name them in a --roster")
            ->allow_extra_args(false) // one port per --port: a file name after it stays FILE
            ->required()
            ->check(PortName());
    write
        ->add_option("--roster", writeArgs->roster.roster,
                     "a CSV file of radios: a port column and value columns (id, call_id, "
                     "ch5.name, ...), one line a radio; 2001+ counts on down the empty cells")
        ->check(NonEmptyName(kRosterFileNeeded))
        // The roster names the ports (an option's callback runs before the required ones are
        // looked for).
        ->each([port](const std::string &) { port->required(false); });
    write->add_flag("--dry-run", writeArgs->dryRun,
                    "with --roster: print what each radio would get beyond FILE, touching no "
                    "port");
    write
        ->add_option("--only-failed", writeArgs->roster.onlyFailed,
                     "with --roster: program only the radios that failed in this log")
        ->check(NonEmptyName(kLogFileNeeded));
    write->add_flag("--allow-duplicate-ids", writeArgs->roster.allowDuplicateIds,
                    "with --roster: let two radios have the same unit ID");
    AddCommonOptions(write, *writeArgs);
    write->add_option("FILE", writeArgs->file, "the channel file or plan (.yaml) to send")
        ->required();
    commands.push_back({write, [&options, writeArgs] {
                            SurviveClosedPipes();
                            return RunWrite(options, *writeArgs);
                        }});

    auto cloneArgs = std::make_shared<ProgramArgs>();
    CLI::App *clone = app.add_subcommand(
        "clone", "read the radio on --from and write its memory into every radio on --to");
    clone->add_option("--from", cloneArgs->from, "the port of the radio to copy")
        ->required()
        ->check(PortName());
    clone->add_option("--to", cloneArgs->ports, "the port of a radio to write; once per radio")
        ->allow_extra_args(false)
        ->required()
        ->check(PortName());
    AddCommonOptions(clone, *cloneArgs);
    commands.push_back({clone, [&options, cloneArgs] {
                            SurviveClosedPipes();
                            return RunClone(options, *cloneArgs);
                        }});

    auto files = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App *diff = app.add_subcommand(
        "diff", "what differs between two channel files, channel by channel and option by "
                "option; exit 0 when they are the same, 1 when they differ, 2 on trouble");
    diff->add_option("A", files->first, "the first channel file (- for standard input)")
        ->required();
    diff->add_option("B", files->second, "the second channel file (- for standard input)")
        ->required();
    commands.push_back(
        {diff, [&options, files] { return RunDiff(options, files->first, files->second); }});
    AddLogCommand(app, options, commands);
}

} // namespace norvik::cli

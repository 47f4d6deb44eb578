// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli write, clone and diff: programming one radio or many at once with the radio's
// previous memory kept and every written byte read back on request, and comparing two channel
// files in the grid's texts. The work itself is the core's (safety/Programming.h, Backups.h,
// ImageCompare.h); this file parses, prints and picks the exit status.
#include "Cli.h"
#include "CliTexts.h"

#include "safety/Backups.h"
#include "safety/ImageCompare.h"
#include "safety/Programming.h"
#include "safety/SafetyTexts.h"
#include "sim/InProcessLink.h"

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
inline constexpr BiText kNoBackupDir{"cannot make the backup folder %1: %2",
                                     "无法创建备份文件夹 %1：%2"};

// The warnings of the workers (a read that could not be kept), printed after the results.
class Warnings
{
public:
    void add(std::string text)
    {
        const std::lock_guard lock(m_mutex);
        m_texts.push_back(std::move(text));
    }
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
};

bool LoadFile(const std::string &path, const ModelProfile &profile,
              std::vector<std::uint8_t> &image, Lang lang)
{
    std::string error;
    if (ReadModelImage(path, profile.model, image, error, lang))
        return true;
    PrintError(error);
    return false;
}

// Each worker its own opener: "sim" is an in-process radio of its own (with --sim-image as its
// memory), any other name a serial device.
std::function<PortOpener(const std::string &)> OpenerFactory(const ModelProfile &profile,
                                                             const std::vector<std::uint8_t> &sim)
{
    return [model = profile.model, sim](const std::string &) {
        std::shared_ptr<VirtualRadio> radio;
        if (!sim.empty())
            radio = std::make_shared<VirtualRadio>(
                VirtualRadioConfig{model, sim, std::nullopt, {}, {}});
        return MakePortOpener(model, radio);
    };
}

// The plan of one port: the backup into --backup DIR, every good read kept in the data folder
// (not those of the built-in virtual radio), and the read-back.
ProgramPlan PlanFor(const ModelProfile &profile, const ProgramArgs &args, const std::string &port,
                    Lang lang, const std::shared_ptr<Warnings> &warnings)
{
    ProgramPlan plan;
    plan.verify = args.verify;
    const RadioModel model = profile.model;
    if (port != kSimPortName)
        plan.keepRead = [model, port, lang, warnings](std::span<const std::uint8_t> memory) {
            const KeptBackup kept = KeepBackup(model, port, memory);
            if (kept.error)
                warnings->add(
                    port + ": " +
                    Fill(kBackupNotKept.pick(lang), FileWriteErrorText(*kept.error, lang)));
        };
    if (!args.backupDir.empty()) {
        plan.keepBackup = [dir = args.backupDir, model, port, lang](
                              std::span<const std::uint8_t> memory) -> std::optional<std::string> {
            const KeptBackup kept = WriteBackup(dir, model, port, memory);
            if (kept.error)
                return FileWriteErrorText(*kept.error, lang);
            return std::nullopt;
        };
    }
    return plan;
}

std::string ResultLine(const std::string &port, const ProgramResult &result)
{
    return port + (result.ok() ? ": ok" : ": failed: " + result.message) + '\n';
}

// The live status of every port: redrawn in place on a terminal, a line per change otherwise.
class FleetDisplay
{
public:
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
                    std::cerr << ports[i].port << ": " << StageText(ports[i].stage, m_lang) << '\n';
                }
            }
            return;
        }
        std::size_t width = 0;
        for (const PortProgress &p : ports)
            width = std::max(width, p.port.size());
        std::string out;
        if (m_drawn > 0)
            out += "\x1b[" + std::to_string(m_drawn) + "A";
        for (const PortProgress &p : ports) {
            constexpr int kBar = 30;
            const int maximum = std::max(p.maximum, 1);
            const int position =
                p.stage == ProgramStage::Ok ? maximum : std::clamp(p.position, 0, maximum);
            const int filled = position * kBar / maximum;
            out += "\r\x1b[2K" + p.port + std::string(width - p.port.size() + 2, ' ') + "[" +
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
    std::size_t m_drawn = 0;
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
            PrintError(Fill(kPortTwice.pick(lang), port));
            return false;
        }
    }
    return true;
}

// Writes image into every port of args; prints the result lines and the summary.
int ProgramPorts(const Options &options, const ProgramArgs &args, const ModelProfile &profile,
                 std::span<const std::uint8_t> image, const std::vector<std::uint8_t> &sim)
{
    const Lang lang = options.language();
    if (!args.backupDir.empty()) {
        std::error_code ec;
        fs::create_directories(args.backupDir, ec);
        if (ec || !fs::is_directory(args.backupDir)) {
            PrintError(Fill(kNoBackupDir.pick(lang), args.backupDir,
                            ec ? ec.message() : std::string("not a folder")));
            return kExitFile;
        }
    }

    std::vector<ProgramResult> results;
    const auto warnings = std::make_shared<Warnings>();
    const auto guard = CatchInterrupt();
    if (args.ports.size() == 1) {
        // One radio: the usual progress bar, and the transfer's messages as they come.
        const std::string &port = args.ports.front();
        auto host = MakeCliHost(lang, args.retries, options.quiet);
        TransferEngine engine(profile, *host, OpenerFactory(profile, sim)(port));
        const bool announce = !options.quiet && (args.verify || !args.backupDir.empty());
        results.push_back(
            ProgramRadio(engine, port, image, PlanFor(profile, args, port, lang, warnings), lang,
                         [&](ProgramStage stage) {
                             if (announce && stage != ProgramStage::Ok)
                                 std::cerr << port << ": " << StageText(stage, lang) << '\n';
                         }));
    } else {
        FleetRequest request;
        request.profile = profile;
        request.ports = args.ports;
        request.openerFor = OpenerFactory(profile, sim);
        request.planFor = [&](const std::string &port) {
            return PlanFor(profile, args, port, lang, warnings);
        };
        request.lang = lang;
        request.retries = args.retries;
        request.cancel = &InterruptFlag();
        FleetDisplay display(lang, options.quiet);
        results = ProgramFleet(request, image,
                               [&](const std::vector<PortProgress> &p) { display.show(p); });
    }

    std::string lines;
    std::string failed;
    std::size_t good = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        lines += ResultLine(args.ports[i], results[i]);
        if (results[i].ok())
            ++good;
        else
            failed += (failed.empty() ? "" : ", ") + args.ports[i];
    }
    const int written = WriteStandardOutput(lines, lang);
    warnings->print();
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
    return written;
}

std::vector<std::uint8_t> SimMemory(const ProgramArgs &args, const ModelProfile &profile, Lang lang,
                                    bool &ok)
{
    std::vector<std::uint8_t> memory;
    ok = args.simImage.empty() || LoadFile(args.simImage, profile, memory, lang);
    return memory;
}

int RunWrite(const Options &options, const ProgramArgs &args)
{
    const ModelProfile &profile = ProfileFor(options.radioModel());
    if (!PortsOnce(args, options.language()))
        return kExitUsage;
    std::vector<std::uint8_t> image;
    if (!LoadFile(args.file, profile, image, options.language()))
        return kExitFile;
    bool ok = false;
    const auto sim = SimMemory(args, profile, options.language(), ok);
    if (!ok)
        return kExitFile;
    return ProgramPorts(options, args, profile, image, sim);
}

int RunClone(const Options &options, const ProgramArgs &args)
{
    const Lang lang = options.language();
    const ModelProfile &profile = ProfileFor(options.radioModel());
    if (!PortsOnce(args, lang))
        return kExitUsage;
    bool ok = false;
    const auto sim = SimMemory(args, profile, lang, ok);
    if (!ok)
        return kExitFile;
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
        WriteStandardOutput(args.from + ": failed: " + text + '\n', lang);
        // No radio was written: the summary says so as after any other failure.
        std::cerr << Fill(kSummaryFailed.pick(lang), "0", std::to_string(args.ports.size()),
                          args.from)
                  << '\n';
        return kExitRadio;
    }
    if (args.from != kSimPortName) {
        const KeptBackup kept = KeepBackup(profile.model, args.from, image);
        if (kept.error)
            PrintError(Fill(kBackupNotKept.pick(lang), FileWriteErrorText(*kept.error, lang)));
    }
    return ProgramPorts(options, args, profile, image, sim);
}

// The model of a channel file by its size; fallback when it is neither model's size (the read
// that follows reports a short file).
RadioModel ModelOfFile(const std::string &path, RadioModel fallback)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec && fs::is_regular_file(path, ec)) {
        for (RadioModel model : {RadioModel::Norvik, RadioModel::Nav})
            if (size == ProfileFor(model).imageSize)
                return model;
    }
    return fallback;
}

int RunDiff(const Options &options, const std::string &a, const std::string &b)
{
    const Lang lang = options.language();
    const RadioModel modelA = ModelOfFile(a, options.radioModel());
    const RadioModel modelB = ModelOfFile(b, options.radioModel());
    if (modelA != modelB) {
        PrintError(Fill(safety_text::kModelsDiffer.pick(lang),
                        {a, ProfileFor(modelA).name, b, ProfileFor(modelB).name}));
        return kExitFile;
    }
    const std::size_t size = ProfileFor(modelA).imageSize;
    std::vector<std::uint8_t> first(size), second(size);
    std::string error;
    for (auto [path, image] : {std::pair{&a, &first}, std::pair{&b, &second}}) {
        if (!ReadImageFile(*path, *image, error, ReadLength::AtLeast, lang)) {
            PrintError(error);
            return kExitFile;
        }
    }
    std::string out;
    for (const std::string &line : DifferenceLines(modelA, first, second, lang))
        out += line + '\n';
    return WriteStandardOutput(out, lang);
}

void AddCommonOptions(CLI::App *command, ProgramArgs &args)
{
    command->add_flag("--verify", args.verify,
                      "read each radio back after writing it and compare every written byte");
    command
        ->add_option("--backup", args.backupDir,
                     "read each radio before writing it and keep its memory in this folder "
                     "as MODEL-YYYYmmdd-HHMMSS-PORT.nvk|.nvn (made if missing)")
        ->check(NonEmptyName("a folder name is needed; leave the option out for no backup"));
    command
        ->add_option("--retries", args.retries,
                     "answer Retry to this many communication errors per radio (default 0)")
        ->check(CLI::NonNegativeNumber);
    command
        ->add_option("--sim-image", args.simImage,
                     "memory of each virtual radio of --port sim (default: a demonstration "
                     "plan)")
        ->check(NonEmptyName("a channel file is needed"));
}

CLI::Validator PortName()
{
    return CLI::Validator(
        [](const std::string &port) {
            return port.empty() ? std::string("a port name is needed, such as COM1, "
                                              "/dev/ttyUSB0 or sim")
                                : std::string();
        },
        "PORT");
}

} // namespace

void AddProgramCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    auto writeArgs = std::make_shared<ProgramArgs>();
    CLI::App *write = app.add_subcommand(
        "write", "write FILE's image into the radio; several --port write several radios at "
                 "once, one result line each (PORT: ok | PORT: failed: MESSAGE)");
    write
        ->add_option("--port", writeArgs->ports,
                     "COM1..COM4, a device path such as /dev/ttyUSB0, or sim for the built-in "
                     "virtual radio; give it once per radio")
        ->allow_extra_args(false) // one port per --port: a file name after it stays FILE
        ->required()
        ->check(PortName());
    AddCommonOptions(write, *writeArgs);
    write->add_option("FILE", writeArgs->file, "the channel file to send")->required();
    commands.push_back({write, [&options, writeArgs] { return RunWrite(options, *writeArgs); }});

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
    commands.push_back({clone, [&options, cloneArgs] { return RunClone(options, *cloneArgs); }});

    auto files = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App *diff = app.add_subcommand(
        "diff", "what differs between two channel files, channel by channel and option by option");
    diff->add_option("A", files->first, "the first channel file")->required();
    diff->add_option("B", files->second, "the second channel file")->required();
    commands.push_back(
        {diff, [&options, files] { return RunDiff(options, files->first, files->second); }});
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli read and ports: the memory transfer without a window (write: ProgramCommands.cpp).
// Progress and the transfer's messages go to stderr; Ctrl+C cancels at the transfer's next pump
// point.
#include "Cli.h"
#include "CliTexts.h"
#include "text/Quoted.h"

#include "files/Utf8Path.h"
#include "radio/PortOpener.h"
#include "radio/SystemPorts.h"
#include "radio/TransferEngine.h"
#include "safety/Backups.h"
#include "sim/InProcessLink.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#ifdef _WIN32
#include <cstdio>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace norvik::cli {

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int)
{
    g_interrupted = true;
}

// Ctrl+C (or SIGTERM, SIGHUP) asks the transfer to stop for as long as this lives; a second one
// ends the program.
#ifdef _WIN32
BOOL WINAPI OnConsoleCtrl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    if (g_interrupted.exchange(true))
        return FALSE; // the second one: the default handler ends the program
    return TRUE;
}

class InterruptGuard
{
public:
    InterruptGuard()
    {
        g_interrupted = false;
        ::SetConsoleCtrlHandler(OnConsoleCtrl, TRUE);
    }
    ~InterruptGuard() { ::SetConsoleCtrlHandler(OnConsoleCtrl, FALSE); }
};
#else
class InterruptGuard
{
public:
    InterruptGuard()
    {
        g_interrupted = false;
        struct sigaction action
        {
        };
        action.sa_handler = OnInterrupt;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &action, &m_previous[i]);
    }
    ~InterruptGuard()
    {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &m_previous[i], nullptr);
    }

private:
    // Ctrl+C, kill's default and a closed terminal all stop the transfer the same clean way.
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[std::size(kSignals)] = {};
};
#endif

class CliHost final : public TransferHost
{
public:
    CliHost(Lang lang, int retries, bool quiet)
        : m_lang(lang), m_retriesLeft(retries), m_quiet(quiet)
    {
#ifdef _WIN32
        m_terminal = ::_isatty(::_fileno(stderr)) != 0;
#else
        m_terminal = ::isatty(STDERR_FILENO) == 1;
#endif
    }
    ~CliHost() override
    {
        endBar();
    }

    Lang language() const override
    {
        return m_lang;
    }

    void setStatusText(const std::string &text) override
    {
        // Block counts are shown by the bar.
        if (m_quiet || text.empty() || text.find_first_not_of("0123456789") == std::string::npos)
            return;
        endBar();
        std::cerr << text << '\n';
    }

    void setProgressRange(int maximum) override
    {
        m_maximum = maximum > 0 ? maximum : 1;
    }

    void setProgressPosition(int position) override
    {
        if (m_quiet || position <= 0)
            return;
        if (m_terminal) {
            constexpr int kWidth = 40;
            const int filled = position * kWidth / m_maximum;
            std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                      << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] "
                      << position << '/' << m_maximum << std::flush;
            m_barOpen = true;
            return;
        }
        const int tenth = position * 10 / m_maximum;
        if (tenth != m_lastTenth) {
            m_lastTenth = tenth;
            std::cerr << "progress " << tenth * 10 << "% (" << position << '/' << m_maximum
                      << ")\n";
        }
    }

    bool cancelRequested() override
    {
        return g_interrupted.load();
    }

    MessageAnswer showMessage(const TransferMessage &message) override
    {
        endBar();
        PrintError(message.text);
        switch (message.buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            // Nobody to ask: do not write over a radio whose version does not match.
            PrintError(kNotWritten.pick(m_lang));
            return MessageAnswer::Cancel;
        case MessageButtons::RetryCancel:
            if (m_retriesLeft > 0 && !g_interrupted) {
                --m_retriesLeft;
                if (!m_quiet)
                    PrintError(Fill(kRetrying.pick(m_lang), std::to_string(m_retriesLeft)));
                return MessageAnswer::Retry;
            }
            return MessageAnswer::Cancel;
        }
        return MessageAnswer::Cancel;
    }

private:
    void endBar()
    {
        if (m_barOpen) {
            std::cerr << '\n';
            m_barOpen = false;
        }
    }

    Lang m_lang;
    int m_retriesLeft;
    bool m_quiet;
    bool m_terminal = false;
    bool m_barOpen = false;
    int m_maximum = 1;
    int m_lastTenth = -1;
};

struct TransferArgs
{
    std::string port;
    std::string file;
    int retries = 0;
    std::string simImage;
};

// The model of a run without a channel file: --model, else that of --sim-image, else norvik.
// False, with the message printed, when --sim-image cannot be read.
bool SimRadio(const Options &options, const TransferArgs &args, RadioModel &model,
              std::shared_ptr<VirtualRadio> &radio)
{
    model = options.radioModel();
    if (args.simImage.empty())
        return true;
    ChannelFile memory;
    if (LoadChannelFile(options, args.simImage, memory) != kExitOk)
        return false;
    model = memory.model;
    radio = std::make_shared<VirtualRadio>(
        VirtualRadioConfig{model, std::move(memory.image), std::nullopt, {}, {}});
    return true;
}

int Finish(const TransferResult &result, TransferDirection direction, Lang lang)
{
    switch (result.outcome) {
    case TransferOutcome::Completed:
        return kExitOk;
    case TransferOutcome::Cancelled:
        PrintError(
            (direction == TransferDirection::Write ? kCancelledWrite : kCancelledRead).pick(lang));
        return kExitCancelled;
    case TransferOutcome::Failed:
        // The engine's box has been printed already; a failure without a box has only text.
        if (!result.message && !result.text.empty())
            PrintError(result.text);
        return kExitRadio;
    }
    return kExitRadio;
}

// A complete read whose file could not be written is kept all the same: in the backups folder,
// else beside the file under a backup's name, else in the system's temporary folder; the
// message says where.
void KeepUnwrittenRead(RadioModel model, const std::string &port, const std::string &file,
                       std::span<const std::uint8_t> image, std::optional<std::string> kept,
                       Lang lang)
{
    std::string lastError;
    if (!kept) {
        const KeptBackup backup = KeepBackup(model, port, image);
        if (!backup.error)
            kept = backup.path;
        else
            lastError = FileWriteErrorText(*backup.error, lang);
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    if (file != kStandardStream) {
        const fs::path parent = PathFromUtf8(file).parent_path();
        folders.push_back(parent.empty() ? fs::path(".") : parent);
    }
    std::error_code ec;
    if (const fs::path temporary = fs::temp_directory_path(ec); !ec)
        folders.push_back(temporary);
    for (const fs::path &folder : folders) {
        // Only into a folder that is there: a folder removed meanwhile is not made again.
        if (kept || !fs::is_directory(folder, ec))
            continue;
        const KeptBackup beside = WriteBackup(Utf8FromPath(folder), model, port, image);
        if (!beside.error)
            kept = beside.path;
        else
            lastError = FileWriteErrorText(*beside.error, lang);
    }
    if (kept)
        PrintError(Fill(kReadKept.pick(lang), EscapedText(*kept)));
    else
        PrintError(Fill(kReadLost.pick(lang), lastError));
}

int RunRead(const Options &options, const TransferArgs &args)
{
    // A file that cannot be written is found now, not after the whole read.
    std::string error;
    if (!CheckOutputPath(args.file, error, options.language())) {
        PrintError(error);
        return kExitFile;
    }
    RadioModel model = DefaultModel();
    std::shared_ptr<VirtualRadio> radio;
    if (!SimRadio(options, args, model, radio))
        return kExitFile;
    const ModelProfile &profile = TransferProfile(model);
    const PortOpener opener = MakePortOpener(InProcessRadioOpener(model, radio));
    // Bytes the radio does not send are those of a fresh image.
    std::vector<std::uint8_t> image = FreshImageFor(profile.model);
    CliHost host(options.language(), args.retries, options.quiet);
    TransferResult result;
    {
        InterruptGuard guard;
        TransferEngine engine(profile, host, opener);
        result = engine.read(args.port, image);
    }
    if (!result.completed())
        return Finish(result, TransferDirection::Read, options.language());
    // Every good read of a radio is kept in the data folder (the built-in one is no radio), before
    // the file is written: a file that cannot be written then loses nothing.
    std::optional<std::string> kept;
    if (const std::optional<KeptBackup> backup = KeepGoodRead(profile.model, args.port, image)) {
        if (backup->error)
            PrintError(Fill(kBackupNotKept.pick(options.language()),
                            FileWriteErrorText(*backup->error, options.language())));
        else
            kept = backup->path;
    }
    if (!WriteFileAtomically(args.file, image.data(), image.size(), error, options.language())) {
        PrintError(error);
        KeepUnwrittenRead(profile.model, args.port, args.file, image, kept, options.language());
        return kExitFile;
    }
    return kExitOk;
}

int RunPorts(const Options &options)
{
    // One line a port: the device, then what it is (COM name, the adapter's own name or the
    // driver) and its stable /dev/serial/by-id name, tab-separated.
    std::string out;
    for (const SerialPortInfo &port : ListSerialPorts()) {
        out += port.device;
        if (!port.comName.empty() && port.comName != port.device)
            out += '\t' + port.comName;
        const std::string description = PortDescription(port, options.language());
        if (!description.empty())
            out += '\t' + description;
        if (!port.byId.empty())
            out += '\t' + port.byId;
        out += '\n';
    }
    out += std::string(kSimPortName) + "\tbuilt-in virtual radio (demonstration channel plan)\n";
    const int status = WriteStandardText(out, options.language());
    // An adapter that is plugged in but has no port: say why the cable is not in the list.
    const std::string hint = AdaptersWithoutPortText(UsbAdaptersWithoutPort(), options.language());
    if (!hint.empty())
        PrintError(hint);
    return status;
}

#ifdef _WIN32
constexpr const char *kPortHelp = "COM1..COM256, or sim for the built-in virtual radio";
#else
constexpr const char *kPortHelp =
    "COM1..COM4, a device path such as /dev/ttyUSB0, or sim for the built-in virtual radio";
#endif

void AddTransferOptions(CLI::App *command, TransferArgs &args)
{
    command->add_option("--port", args.port, kPortHelp)->required()->check(PortName());
    command
        ->add_option("--retries", args.retries,
                     "answer Retry to this many communication errors (default 0)")
        ->check(Count());
    command
        ->add_option("--sim-image", args.simImage,
                     "memory of the virtual radio of --port sim (default: a demonstration plan)")
        ->check(NonEmptyName(kChannelFileNeeded));
}

} // namespace

std::unique_ptr<TransferHost> MakeCliHost(Lang lang, int retries, bool quiet)
{
    return std::make_unique<CliHost>(lang, retries, quiet);
}

std::shared_ptr<void> CatchInterrupt()
{
    return std::make_shared<InterruptGuard>();
}

bool Interrupted()
{
    return g_interrupted.load();
}

const std::atomic<bool> &InterruptFlag()
{
    return g_interrupted;
}

const ModelProfile &TransferProfile(RadioModel model)
{
#ifdef NORVIK_TEST_HOOKS
    // One shortened copy per model, made on first use; the block count only, so that the
    // handshake, the pacing and the closing command stay the radio's.
    static std::mutex mutex;
    static std::map<RadioModel, ModelProfile> shortened;
    const char *blocks = std::getenv("NORVIK_TEST_BLOCKS");
    const ModelProfile &full = ProfileFor(model);
    if (blocks && *blocks) {
        char *end = nullptr;
        const long count = std::strtol(blocks, &end, 10);
        if (*end == '\0' && count >= 1 && count <= full.blockCount) {
            const std::lock_guard lock(mutex);
            auto [it, made] = shortened.try_emplace(model, full);
            it->second.blockCount = int(count);
            return it->second;
        }
    }
    return full;
#else
    return ProfileFor(model);
#endif
}

void AddRadioCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    auto readArgs = std::make_shared<TransferArgs>();
    CLI::App *read = app.add_subcommand(
        "read", "read the radio's memory into FILE; FILE is written only after a complete read");
    AddTransferOptions(read, *readArgs);
    read->add_option("-o,--output", readArgs->file,
                     "the channel file to write (- for standard output)")
        ->required();
    commands.push_back({read, [&options, readArgs] {
                            SurviveClosedPipes();
                            return RunRead(options, *readArgs);
                        }});

    CLI::App *ports = app.add_subcommand("ports", "serial ports found on this machine");
    commands.push_back({ports, [&options] { return RunPorts(options); }});
}

} // namespace norvik::cli

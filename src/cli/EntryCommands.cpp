// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli send-entry: one direct entry of a norvik-nav channel file sent straight to the
// radio. The Retry/Cancel question of an unanswered step is answered with Retry --retries times.
#include "Cli.h"

#include "image/NavImage.h"
#include "radio/DirectEntry.h"
#include "sim/InProcessLink.h"

namespace norvik::cli {

namespace {

// The transfer host of the other commands, but the closing message is the command's result
// and goes to stdout.
class EntryHost final : public TransferHost
{
public:
    EntryHost(Lang lang, int retries, bool quiet) : m_host(MakeCliHost(lang, retries, quiet)) {}
    Lang language() const override { return m_host->language(); }
    void setStatusText(const std::string &text) override { m_host->setStatusText(text); }
    void setProgressRange(int maximum) override { m_host->setProgressRange(maximum); }
    void setProgressPosition(int position) override { m_host->setProgressPosition(position); }
    bool cancelRequested() override { return m_host->cancelRequested(); }
    MessageAnswer showMessage(const TransferMessage &message) override
    {
        if (message.id == MessageId::DirectEntrySent) {
            m_outputStatus = WriteStandardOutput(message.text + '\n', m_host->language());
            return MessageAnswer::Ok;
        }
        return m_host->showMessage(message);
    }
    // kExitFile when the result line could not be written (a full disk, a closed pipe).
    int outputStatus() const { return m_outputStatus; }

private:
    std::unique_ptr<TransferHost> m_host;
    int m_outputStatus = kExitOk;
};

struct EntryArgs
{
    int entry = 0;
    std::string port;
    int retries = 0;
    std::string file;
    std::string simImage;
};

int RunSendEntry(const Options &options, const EntryArgs &args)
{
    if (options.radioModel() != RadioModel::Nav) {
        PrintError("send-entry sends a direct entry of a norvik-nav radio: give --model nav");
        return kExitUsage;
    }
    const ModelProfile &profile = NavProfile();
    std::vector<std::uint8_t> image(profile.imageSize);
    std::string error;
    if (OtherModelFile(args.file, RadioModel::Nav, error, options.language()) ||
        !ReadImageFile(args.file, image, error, ReadLength::AtLeast, options.language())) {
        PrintError(error);
        return kExitFile;
    }
    std::shared_ptr<VirtualRadio> radio;
    if (!args.simImage.empty()) {
        std::vector<std::uint8_t> memory(profile.imageSize);
        if (OtherModelFile(args.simImage, RadioModel::Nav, error, options.language()) ||
            !ReadImageFile(args.simImage, memory, error, ReadLength::AtLeast, options.language())) {
            PrintError(error);
            return kExitFile;
        }
        radio = std::make_shared<VirtualRadio>(
            VirtualRadioConfig{RadioModel::Nav, std::move(memory), std::nullopt, {}, {}});
    }
    EntryHost host(options.language(), args.retries, options.quiet);
    DirectEntryResult sent;
    {
        const auto guard = CatchInterrupt();
        sent = SendDirectEntry(profile, host, MakePortOpener(RadioModel::Nav, radio), args.port,
                               image, args.entry);
    }
    switch (sent.result.outcome) {
    case TransferOutcome::Completed:
        return host.outputStatus();
    case TransferOutcome::Cancelled:
        PrintError("cancelled: the entry may not have reached the radio; send it again");
        return kExitCancelled;
    case TransferOutcome::Failed:
        // The message has been printed; an entry that is not set is the file's matter.
        return sent.result.message == MessageId::EntryNotSendable ? kExitFile : kExitRadio;
    }
    return kExitRadio;
}

} // namespace

void AddEntryCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    auto args = std::make_shared<EntryArgs>();
    CLI::App *cmd = app.add_subcommand(
        "send-entry", "norvik-nav: send direct entry N (2-5) of FILE straight to the radio");
    cmd->add_option("N", args->entry, "the entry, 2 to 5")
        ->required()
        ->check(CLI::Range(kFirstEntry, kLastEntry));
    cmd->add_option("--port", args->port,
                    "COM1..COM4, a device path such as /dev/ttyUSB0, "
                    "or sim for the built-in virtual radio")
        ->required()
        ->check(NonEmptyName("a port name is needed, such as COM1, /dev/ttyUSB0 or sim"));
    cmd->add_option("--retries", args->retries,
                    "answer Retry to this many unanswered steps (default 0)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--sim-image", args->simImage,
                    "memory of the virtual radio of --port sim (default: a demonstration plan)")
        ->check(CLI::ExistingFile);
    cmd->add_option("FILE", args->file, "the norvik-nav channel file")->required();
    commands.push_back({cmd, [&options, args] { return RunSendEntry(options, *args); }});
}

} // namespace norvik::cli

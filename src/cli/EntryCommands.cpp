// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli send-entry: one direct entry of a norvik-nav channel file sent straight to the
// radio. The Retry/Cancel question of an unanswered step is answered with Retry --retries times.
#include "Cli.h"
#include "text/Fill.h"

#include "image/NavImage.h"
#include "radio/DirectEntry.h"
#include "radio/PortOpener.h"
#include "sim/InProcessLink.h"

namespace norvik::cli {

namespace {

// Sends one direct entry from a channel file to a radio and turns the outcome into an exit code.
// The model is checked first as given on the command line, then as found in the file, before a
// port opener is made. The transfer talks to EntryHost, which passes its calls on to the ordinary
// command line host but writes the success message to standard output and remembers whether that
// worked. RunSendEntry reads that status after the transfer to choose the exit code.
constexpr BiText kNavOnly{"send-entry sends a direct entry of a norvik-nav radio: leave --model "
                          "out or give --model nav",
                          "send-entry 发送 norvik-nav 对讲机的直接输入：请去掉 --model 或给出 "
                          "--model nav"};
constexpr BiText kNotNavFile{"%1 is a norvik channel file (.nvk): send-entry sends a direct entry "
                             "of a norvik-nav channel file (.nvn)",
                             "%1 是 norvik 的频道文件（.nvk）：send-entry 发送的是 norvik-nav "
                             "频道文件（.nvn）的直接输入"};
constexpr BiText kEntryCancelled{
    "cancelled: the entry may not have reached the radio; send it again",
    "已取消：直接输入可能没有送到对讲机；请重新发送"};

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
        // The caller of showMessage gets only an answer back, which has no room for a failed
        // write. The status is kept in m_outputStatus for RunSendEntry to read once the transfer
        // is over.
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
    const Lang lang = options.language();
    // An unsuitable --model is refused before the file is loaded, so a wrong call reads nothing
    // from standard input. Without --model the file's own model decides below.
    if (options.modelGiven() && !ModelInfoFor(options.radioModel()).directEntry) {
        PrintError(kNavOnly.pick(lang));
        return kExitUsage;
    }
    ChannelFile file;
    if (int rc = LoadChannelFile(options, args.file, file))
        return rc;
    if (!ModelInfoFor(file.model).directEntry) {
        PrintError(Fill(kNotNavFile.pick(lang), ShownPath(args.file, lang)));
        return kExitFile;
    }
    const ModelProfile &profile = ProfileFor(file.model);
    const std::vector<std::uint8_t> &image = file.image;
    std::shared_ptr<VirtualRadio> radio;
    // The virtual radio's memory is read for the model of the entry file. Without --sim-image the
    // pointer stays null and is handed to the opener like that.
    if (!args.simImage.empty()) {
        ChannelFile memory;
        std::string error;
        if (!ReadChannelFile(args.simImage, {file.model, args.file}, memory, error, lang)) {
            PrintError(error);
            return kExitFile;
        }
        // The image is moved out of memory, which is not used again after this.
        radio = std::make_shared<VirtualRadio>(
            VirtualRadioConfig{file.model, std::move(memory.image), std::nullopt, {}, {}});
    }
    EntryHost host(options.language(), args.retries, options.quiet);
    DirectEntryResult sent;
    {
        // The guard lives only for this block, so interrupts are caught during the transfer and no
        // longer while the outcome is reported. That is why sent is declared outside.
        const auto guard = CatchInterrupt();
        sent =
            SendDirectEntry(profile, host, MakePortOpener(InProcessRadioOpener(file.model, radio)),
                            args.port, image, args.entry);
    }
    switch (sent.result.outcome) {
    // The radio has the entry by now, so a reader that has gone is forgiven: a write failing with
    // EPIPE gives kExitOk. A full disk also leaves kExitFile in the host, but
    // StandardOutputClosed() is false then, and kExitFile is returned.
    case TransferOutcome::Completed:
        // A result line whose reader has gone (| head) does not undo the entry sent.
        return host.outputStatus() != kExitOk && StandardOutputClosed() ? int(kExitOk)
                                                                        : host.outputStatus();
    case TransferOutcome::Cancelled:
        PrintError(kEntryCancelled.pick(lang));
        return kExitCancelled;
    case TransferOutcome::Failed:
        // The message has been printed; an entry that is not set is the file's matter.
        return sent.result.message == MessageId::EntryNotSendable ? kExitFile : kExitRadio;
    }
    // Reached only if the outcome is none of the three cases above, each of which returns.
    return kExitRadio;
}

} // namespace

void AddEntryCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    // The options are bound to fields of this object, and the lambda's copy of the pointer keeps
    // it alive through parsing and running. Capturing a reference to the local pointer instead
    // would leave it dangling once this function returns.
    auto args = std::make_shared<EntryArgs>();
    CLI::App *cmd = app.add_subcommand(
        "send-entry", "norvik-nav: send direct entry N (2-5) of FILE straight to the radio");
    cmd->add_option("N", args->entry, "the entry, 2 to 5")
        ->required()
        ->check(WholeRange(kFirstEntry, kLastEntry));
    cmd->add_option("--port", args->port,
                    "COM1..COM4, a device path such as /dev/ttyUSB0, "
                    "or sim for the built-in virtual radio")
        ->required()
        ->check(PortName());
    cmd->add_option("--retries", args->retries,
                    "answer Retry to this many unanswered steps (default 0)")
        ->check(Count());
    cmd->add_option("--sim-image", args->simImage,
                    "memory of the virtual radio of --port sim (default: a demonstration plan)");
    cmd->add_option("FILE", args->file, "the norvik-nav channel file (- for standard input)")
        ->required();
    commands.push_back({cmd, [&options, args] {
                            // Must run before anything is written: with the handler in place a
                            // closed pipe shows up as EPIPE from write, which RunSendEntry can
                            // judge, where the default action of SIGPIPE would end the process.
                            SurviveClosedPipes();
                            return RunSendEntry(options, *args);
                        }});
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-sim: a virtual radio of either model on a pseudo-terminal, for trying the programs
// without hardware and for testing them against every fault a real line can show.
#include "PtyRadioServer.h"
#include "files/SafeFiles.h"
#include "image/NavImage.h"
#include "sim/VirtualRadio.h"
#include "text/ProgramVersion.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <pthread.h>

using namespace norvik;

namespace {

bool LoadImage(const std::string &path, std::size_t size, std::vector<std::uint8_t> &memory)
{
    memory.resize(size);
    if (const auto error = ReadFilePrefix(path, memory, ReadLength::AtLeast)) {
        std::cerr << "norvik-sim: " << FileReadErrorText(*error, Lang::English) << "\n";
        return false;
    }
    return true;
}

// Through the atomic write, so that a reader never sees half an image.
void SaveImage(const std::string &path, const std::vector<std::uint8_t> &memory)
{
    if (const auto error = WriteFileAtomically(path, memory))
        std::cerr << "norvik-sim: " << FileWriteErrorText(*error, Lang::English) << "\n";
    else
        std::cerr << "norvik-sim: write complete, memory saved to " << path << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"norvik-sim: a virtual Norvik radio on a pseudo-terminal. Prints the terminal's "
                 "path as its first line, then serves transfers until it is terminated.",
                 "norvik-sim"};
    std::string modelName = "norvik";
    std::string imagePath;
    std::string savePath;
    int version = -1;
    std::string modelId;
    bool wireDelay = false;
    std::vector<std::string> faultTexts;
    app.add_option("--model", modelName, "radio model")->check(CLI::IsMember(ModelNames()));
    // An empty name (an unset shell variable) is refused, never taken as the default.
    const auto nonEmpty = [](const std::string &name) {
        return name.empty() ? std::string("a file name is needed") : std::string();
    };
    app.add_option("--image", imagePath, "the radio's memory (default: a demonstration plan)")
        ->check(nonEmpty);
    app.add_option("--save", savePath, "write the memory here after each completed write")
        ->check(nonEmpty);
    app.add_option("--firmware-version", version, "firmware version in the identification")
        ->check(CLI::Range(0, 255));
    {
        // CLI11 adds the line end of the last line.
        std::string version = norvik::VersionText("norvik-sim");
        version.pop_back();
        app.set_version_flag("--version", version);
    }
    app.add_option("--model-id", modelId, "model identifier in the identification (4 chars)")
        ->check([](const std::string &id) {
            return id.size() == 4 ? std::string() : std::string("needs 4 characters");
        });
    app.add_flag("--wire-delay", wireDelay, "pace every byte like a 9600-baud line");
    app.add_option(
        "--fault", faultTexts,
        "silent[=N], no-ident[=N], no-final-ack[=N], wrong-model, short-reply=K:N, "
        "no-ack=K, bad-ack=K, hangup=K, noise, garbage (requests answered with bytes of no "
        "protocol), slow, bad-store=ADDR (the byte "
        "written at ADDR is stored wrong), no-h=K[:N] (norvik-nav: the 'H' "
        "of direct entry step K withheld: 1 the entry command, 2 the frequency "
        "packet, 3 the tone packet)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (app.exit(e) != 0)
            return 1;
        // --help and --version: a text that could not be written is no success.
        // errno is left as the failed write set it (std::endl may have flushed already).
        std::cout.flush();
        if (!std::cout.good()) {
            std::cerr << "norvik-sim: cannot write to standard output: "
                      << std::strerror(errno != 0 ? errno : EIO) << "\n";
            return 2;
        }
        return 0;
    }

    VirtualRadioConfig config;
    config.model = *ModelFromName(modelName);
    if (version >= 0)
        config.version = static_cast<std::uint8_t>(version);
    config.modelId = modelId;
    for (const std::string &faultText : faultTexts) {
        std::string error;
        if (!ParseFault(faultText, config.faults, error)) {
            std::cerr << "norvik-sim: " << error << "\n";
            return 1;
        }
    }
    if (!imagePath.empty() &&
        !LoadImage(imagePath, ProfileFor(config.model).imageSize, config.memory))
        return 2;
    if (!savePath.empty()) {
        if (const auto error = CheckWritable(savePath)) {
            std::cerr << "norvik-sim: " << FileWriteErrorText(*error, Lang::English) << "\n";
            return 2;
        }
    }

    // The serving threads inherit this mask; only sigwait below takes the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto radio = std::make_shared<VirtualRadio>(config);
    if (!savePath.empty()) {
        // The radio's memory is the model's image size, so it is saved as it is.
        radio->setWriteCompleteHandler(
            [savePath](const std::vector<std::uint8_t> &memory) { SaveImage(savePath, memory); });
    }
    // One line on stdout for each direct entry taken (norvik-nav).
    radio->setEntryHandler([](const ReceivedEntry &entry) {
        std::cout << EntryReceivedLine(entry.entry, entry.frequencyPacket, entry.tonePacket)
                  << std::endl;
    });
    std::string error;
    auto server = PtyRadioServer::start(radio, wireDelay, error);
    if (!server) {
        std::cerr << "norvik-sim: " << error << "\n";
        return 3;
    }
    server->setLineChangedHandler([](const std::string &path) {
        std::cerr << "norvik-sim: the line dropped; the radio is now on the next line\n";
        std::cout << path << std::endl;
    });
    std::cout << server->devicePath() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server->stop();
    return 0;
}

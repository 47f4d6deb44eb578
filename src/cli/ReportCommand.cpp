// SPDX-License-Identifier: GPL-3.0-or-later
// report: the channel report of a file as PDF, the same pages the desktop program's
// --print-to-pdf gives: both lay the report out from the image with the print library, so the
// two cannot drift apart. No window and no desktop program is involved.
#include "Cli.h"
#include "CliTexts.h"

#include "print/ChannelReport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace norvik::cli {

namespace {

int FileError(const std::string &message)
{
    if (!message.empty())
        PrintError(message);
    return kExitFile;
}

int RunReport(const Options &options, const std::string &file, const std::string &out)
{
    const Lang lang = options.language();
    std::string error;
    if (!CheckOutputPath(out, error, lang))
        return FileError(error);
    ChannelFile channels;
    if (LoadChannelFile(options, file, channels) != kExitOk)
        return kExitFile;

        // No display is needed: the pages are laid out for the PDF, not for a screen. Qt's own
        // notes (no runtime folder and the like) are no concern of a report; its errors still show.
#ifdef _WIN32
    // Windows draws no window either way; its own platform is the one that knows the system's
    // fonts (the offscreen one looks for font files beside Qt and finds none).
    qputenv("QT_QPA_PLATFORM", "windows");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            PrintError(text.toStdString());
    });
    static int argc = 1;
    static char name[] = "norvik-cli";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);

    // The heading names the file as the desktop program does; standard input by that name.
    const QString title = file == kStandardStream
                              ? QString::fromStdString(ShownPath(file, lang))
                              : QFileInfo(QFile::decodeName(file.c_str())).fileName();
    const ReportContent content =
        CChannelReport::FromImage(channels.model, channels.image, title, lang);
    QString failed;
    const std::optional<QByteArray> bytes = ReportPdf(content, failed);
    if (!bytes)
        return FileError(failed.toStdString());
    if (!WriteFileAtomically(out, reinterpret_cast<const std::uint8_t *>(bytes->constData()),
                             std::size_t(bytes->size()), error, lang))
        return FileError(error);
    return kExitOk;
}

} // namespace

void AddReportCommand(CLI::App &app, const Options &options, CommandList &commands)
{
    static std::string file, out;
    CLI::App *cmd =
        app.add_subcommand("report", "write the printed channel report of a file as PDF");
    cmd->add_option("file", file, "the channel file (- for standard input)")->required();
    cmd->add_option("-o,--output", out, "the PDF file (- for standard output)")->required();
    commands.push_back({cmd, [&options] { return RunReport(options, file, out); }});
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// report: the channel report of a file as PDF, the same pages the desktop program's
// --print-to-pdf gives. It loads the file into the desktop program's own document and view, off
// screen, and prints them with the shared report code, so the two cannot drift apart.
#include "Cli.h"
#include "CliTexts.h"

#include "MessageBox.h"
#include "document/NavDoc.h"
#include "document/ProgramDoc.h"
#include "frame/AppGlobals.h"
#include "print/ChannelReport.h"
#include "view/NavView.h"
#include "view/ProgramView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace norvik::cli {

namespace {

int FileError(const std::string &message)
{
    if (!message.empty())
        PrintError(message);
    return kExitFile;
}

// The report of the image in the file path as PDF bytes; nothing when the program's document
// refused the file or the pages could not be made (the message has been printed).
std::optional<QByteArray> FileReportPdf(RadioModel model, const QString &path)
{
    std::unique_ptr<CImageDoc> doc;
    std::unique_ptr<CChannelView> view;
    if (model == RadioModel::Nav) {
        auto navDoc = std::make_unique<CNavDoc>();
        view = std::make_unique<CNavView>(navDoc.get());
        doc = std::move(navDoc);
    } else {
        auto programDoc = std::make_unique<CProgramDoc>();
        view = std::make_unique<CProgramView>(programDoc.get());
        doc = std::move(programDoc);
    }
    if (!doc->OpenDocumentFile(path))
        return std::nullopt;
    return ReportPdf(*view);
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

    // No display is needed: the pages are laid out for the PDF, not for a screen. Qt's own notes
    // (no runtime folder and the like) are no concern of a report; its errors still show.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            PrintError(text.toStdString());
    });
    static int argc = 1;
    static char name[] = "norvik-cli";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    LanguageMode = lang == Lang::Chinese ? 1 : 0;
    g_strLanguage = lang == Lang::Chinese ? QStringLiteral("Chinese") : QStringLiteral("English");
    // What the program would show in a message box goes to standard error.
    norvik::gui::setMessageBoxHook([](const norvik::gui::MessageRequest &request) {
        PrintError(request.text.toStdString());
        return QMessageBox::Ok;
    });

    // Standard input is opened by the document as a file of its own.
    QString path = QFile::decodeName(file.c_str());
    QTemporaryFile copy(
        QDir::tempPath() + QStringLiteral("/norvik-cli-XXXXXX") +
        (channels.model == RadioModel::Nav ? QStringLiteral(".nvn") : QStringLiteral(".nvk")));
    if (file == kStandardStream) {
        if (!copy.open() ||
            copy.write(reinterpret_cast<const char *>(channels.image.data()),
                       qint64(channels.image.size())) != qint64(channels.image.size()) ||
            !copy.flush())
            return FileError(copy.errorString().toStdString());
        path = copy.fileName();
    }
    const std::optional<QByteArray> bytes = FileReportPdf(channels.model, path);
    if (!bytes)
        return kExitFile;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ProgramMain.h"

#include "LanguageFiles.h"
#include "MessageBox.h"
#include "files/UserFolders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Whether the command line asks for a mode that ends without a window: printing, or an
// argument that is no option (answered with the usage). Read the way the application object
// reads it, before QApplication exists, so that the mode never depends on a display.
bool CommandLineMode(const QStringList &arguments)
{
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--"))
            break;
        if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("--quit-when-shown"))
            return true; // --print, -p, --print-to-pdf, or an option that does not exist
    }
    return false;
}

// A command-line mode is run from scripts: what it has to say goes to the terminal, never into
// a box that nobody may see or close (a box on the offscreen platform waits for ever). Without a
// display the program runs on Qt's offscreen platform instead of failing to start.
void PrepareCommandLineMode(const QString &program)
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const bool display =
        qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!display && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    norvik::gui::setMessageBoxHook([program](const norvik::gui::MessageRequest &request) {
        std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(),
                     request.text.toLocal8Bit().constData());
        std::fflush(stderr);
        // A question is answered as nobody there would: its safe button.
        if (request.buttons.testFlag(QMessageBox::Cancel))
            return QMessageBox::Cancel;
        if (request.buttons.testFlag(QMessageBox::No))
            return QMessageBox::No;
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                              : QMessageBox::Ok;
    });
}

// The running program's file before QApplication exists (which --help and --version must not
// need): the kernel's link where there is one, else argv[0].
QString programFileBeforeApplication(const char *argv0)
{
#ifdef Q_OS_LINUX
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty())
        return self;
#endif
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

// The user's settings folder of the family (files/UserFolders.h), one settings file per
// program inside.
QString userConfigDirectory()
{
    return QDir::cleanPath(QString::fromStdString(norvik::UserSettingsDirectory()));
}

} // namespace

int RunDesktopProgram(int argc, char *argv[], norvik::RadioModel model, const AppMaker &makeApp)
{
    const ProgramTexts &identity = ProgramTextsFor(model);
    const QString name = QLatin1String(identity.program);
    // --help and --version answer on the terminal, before anything needs a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    StartupOptions places;
    places.programPath = programFileBeforeApplication(argv[0]);
    places.dataDir = norvik::gui::programDataDirectory(places.programPath, name);
    places.configDir = userConfigDirectory();
    QString output;
    if (const std::optional<int> status =
            TerminalCommandFor(model, arguments, QLocale::system().name(), output, &places)) {
        // A script that reads the help or the version must learn when it did not get it (a full
        // disk, a closed pipe): a lost answer is a file error, as in norvik-cli.
        const QByteArray bytes = output.toLocal8Bit();
        if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) != std::size_t(bytes.size()) ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "%s: cannot write to standard output: %s\n",
                         name.toLocal8Bit().constData(), std::strerror(errno));
            return CAppBase::kExitFileError;
        }
        return *status;
    }
    if (CommandLineMode(arguments))
        PrepareCommandLineMode(name);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvik"));
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(QLatin1String(identity.displayName));
    QApplication::setDesktopFileName(name);

    StartupOptions options;
    options.programPath = QCoreApplication::applicationFilePath();
    options.localeName = QLocale::system().name();
    options.dataDir = norvik::gui::programDataDirectory(options.programPath, name);
    options.configDir = userConfigDirectory();
    options.arguments = QCoreApplication::arguments().mid(1);

    const std::unique_ptr<CAppBase> program = makeApp(options);
    if (!program->InitInstance())
        return program->ExitCode();
    return app.exec();
}

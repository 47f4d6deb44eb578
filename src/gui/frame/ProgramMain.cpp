// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ProgramMain.h"

#include "Accessible.h"
#include "LanguageFiles.h"
#include "MessageBox.h"
#include "SystemPath.h"
#include "files/UserFolders.h"
#include "text/Quoted.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
bool environmentNamesSomething(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}
#endif

// A command-line mode is run from scripts: what it has to say goes to the terminal, never into
// a box that nobody may see or close (a box on the offscreen platform waits for ever). A report
// without a display is drawn on Qt's offscreen platform instead of failing to start; an empty
// QT_QPA_PLATFORM names no platform, as an unset one.
void PrepareCommandLineMode(const QString &program, bool drawsReport)
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const bool display =
        environmentNamesSomething("DISPLAY") || environmentNamesSomething("WAYLAND_DISPLAY");
    if (drawsReport && !display && !environmentNamesSomething("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    Q_UNUSED(drawsReport);
#endif
    norvik::gui::setMessageBoxHook([program](const norvik::gui::MessageRequest &request) {
        // A quoted name may hold anything; the terminal gets no control character of it.
        const std::string text = norvik::EscapedMessage(request.text.toStdString());
        std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(),
                     QString::fromStdString(text).toLocal8Bit().constData());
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
    // --help and --version answer on the terminal, before anything needs a display. File names
    // keep every byte the system gave (SystemPath.h).
    const QStringList arguments = norvik::gui::argumentsFromSystem(argc, argv);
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
    const DesktopCommandLine commandLine = ParseDesktopCommandLine(arguments);
    if (commandLine.endsWithoutWindow())
        PrepareCommandLineMode(name, commandLine.mode == DesktopCommandLine::Mode::Print);

    // A command line that is only answered with its usage needs no window system at all: it
    // works without a display whatever QT_QPA_PLATFORM says.
    std::unique_ptr<QCoreApplication> app;
    if (commandLine.mode == DesktopCommandLine::Mode::Usage) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
        // Before any window: a screen reader may already be asking about the first one.
        norvik::gui::InstallAccessibility();
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Norvik"));
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(QLatin1String(identity.displayName));
    QGuiApplication::setDesktopFileName(name);

    StartupOptions options;
    options.programPath = QCoreApplication::applicationFilePath();
    options.localeName = QLocale::system().name();
    options.dataDir = norvik::gui::programDataDirectory(options.programPath, name);
    options.configDir = userConfigDirectory();
    options.arguments = norvik::gui::argumentsFromSystem(argc, argv);

    const std::unique_ptr<CAppBase> program = makeApp(options);
    if (!program->InitInstance())
        return program->ExitCode();
    return QCoreApplication::exec();
}

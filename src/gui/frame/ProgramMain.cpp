// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ProgramMain.h"

#include "LanguageFiles.h"
#include "MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>

namespace {

// A report made for a file needs no screen: without a display the program runs on Qt's
// offscreen platform instead of failing to start, and what it has to say goes to the terminal,
// where someone can read it, instead of into a box nobody can see or close.
bool withoutDisplayWhenPrinting(const QStringList &arguments, const QString &program)
{
    const bool printing = arguments.contains(QStringLiteral("--print-to-pdf")) ||
                          arguments.contains(QStringLiteral("--print"));
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const bool display =
        qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    const bool display = true;
#endif
    if (!printing || display || qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    norvik::gui::setMessageBoxHook([program](const norvik::gui::MessageRequest &request) {
        std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(),
                     request.text.toLocal8Bit().constData());
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                              : QMessageBox::Ok;
    });
    return true;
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

// The user's settings folder of the family: $XDG_CONFIG_HOME/Norvik (~/.config/Norvik), one
// settings file per program inside.
QString userConfigDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Norvik"));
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
        std::fputs(output.toLocal8Bit().constData(), stdout);
        return *status;
    }
    withoutDisplayWhenPrinting(arguments, name);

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

// The main function of a desktop program: --help and --version on the terminal, printing
// without a display, the QApplication and its names, the start-up options, the application
// object and the event loop.
#pragma once

#include "frame/AppBase.h"

#include <functional>
#include <memory>

struct ProgramIdentity
{
    QString name;        // the program file's name and the application name ("norvik")
    QString displayName; // "Norvik"
    // --help and --version; nullopt for every other command line.
    std::function<std::optional<int>(const QStringList &, const QString &, QString &)> terminal;
    // Makes the application object for the options.
    std::function<std::unique_ptr<CAppBase>(StartupOptions)> makeApp;
};

int RunDesktopProgram(int argc, char *argv[], const ProgramIdentity &identity);

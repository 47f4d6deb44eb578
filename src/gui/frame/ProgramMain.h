// SPDX-License-Identifier: GPL-3.0-or-later
// The main function of a desktop program: --help and --version on the terminal, printing
// without a display, the QApplication and its names, the start-up options, the application
// object and the event loop.
#pragma once

#include "frame/AppBase.h"

#include <functional>
#include <memory>

using AppMaker = std::function<std::unique_ptr<CAppBase>(StartupOptions)>;

int RunDesktopProgram(int argc, char *argv[], norvik::RadioModel model, const AppMaker &makeApp);

// The same for the application object App of the model's program.
template <class App> int RunDesktopProgramOf(int argc, char *argv[], norvik::RadioModel model)
{
    return RunDesktopProgram(argc, argv, model, [](StartupOptions options) {
        return std::unique_ptr<CAppBase>(std::make_unique<App>(std::move(options)));
    });
}

#include "Cli.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace norvik::cli;

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Texts are UTF-8 (the Chinese messages too); the console shows them as such.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    CLI::App app{"norvik-cli: read, write and edit the memory of Norvik radios without a window"};
    app.require_subcommand(1);
    // Options are --name on every system: on Windows a path such as /plans/a.nvk is a path.
    app.allow_windows_style_options(false);
    Options options;
    app.add_option("--model", options.model, "radio model")
        ->check(CLI::IsMember({"norvik", "nav"}));
    app.add_option("--lang", options.lang, "language of the texts and messages")
        ->check(CLI::IsMember({"en", "zh"}));

    CommandList commands;
    AddFileCommands(app, options, commands);
    AddRadioCommands(app, options, commands);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    for (const Command &command : commands) {
        if (command.app->parsed())
            return command.run();
    }
    return kExitUsage;
}

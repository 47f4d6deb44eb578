#include "Cli.h"

#include <iostream>

using namespace norvik::cli;

int main(int argc, char **argv)
{
    CLI::App app{"norvik-cli: read, write and edit the memory of Norvik radios without a window"};
    app.require_subcommand(1);
    Options options;
    app.add_option("--model", options.model, "radio model")
        ->check(CLI::IsMember({"norvik", "nav"}));
    app.add_option("--lang", options.lang, "language of the texts and messages")
        ->check(CLI::IsMember({"en", "zh"}));

    CommandList commands;
    AddFileCommands(app, options, commands);
    AddRadioCommands(app, options, commands);
    AddEntryCommands(app, options, commands);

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

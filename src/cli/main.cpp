// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"
#include "CliTexts.h"
#include "text/ProgramVersion.h"

#include <cstdlib>
#include <iostream>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

using namespace norvik::cli;

namespace {

// The language of a zh locale is Chinese, of any other English: the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides, as for the desktop program.
std::string LanguageFromEnvironment()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return std::string(value).rfind("zh", 0) == 0 ? "zh" : "en";
    }
#ifdef _WIN32
    // Windows sets none of them: its user-interface language decides.
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_CHINESE ? "zh" : "en";
#else
    return "en";
#endif
}

#ifndef NORVIK_CLI_REPORT
// Without Qt there is no report; the command is still known, so that it says why.
void AddReportStub(CLI::App &app, const Options &options, CommandList &commands)
{
    CLI::App *cmd = app.add_subcommand("report", "write the printed channel report of a file as "
                                                 "PDF (not available in this build)");
    static std::string file, out;
    cmd->add_option("file", file, "the channel file");
    cmd->add_option("-o,--output", out, "the PDF file");
    commands.push_back({cmd, [&options] {
                            PrintError(kReportNotBuilt.pick(options.language()));
                            return kExitUsage;
                        }});
}
#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Texts are UTF-8 (the Chinese messages too); the console shows them as such.
    ::SetConsoleOutputCP(CP_UTF8);
    // Standard input and output carry channel files and tables byte for byte, as on POSIX: no
    // CR added before each LF, no end at a 0x1A byte.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);
#endif
    CLI::App app{"norvik-cli: read, write and edit the memory of Norvik radios without a window",
                 "norvik-cli"};
    // Extras are collected, not refused, so that an unknown command is named as one.
    app.allow_extras();
    // Options are --name on every system: on Windows a path such as /plans/a.nvk is a path.
    app.allow_windows_style_options(false);
    Options options;
    options.lang = LanguageFromEnvironment();
    app.add_option("--model", options.model, "radio model")
        ->check(CLI::IsMember({"norvik", "nav"}));
    app.add_option("--lang", options.lang,
                   "language of the texts and messages (default: from LANG, Chinese for zh)")
        ->check(CLI::IsMember({"en", "zh"}));
    app.add_flag("-q,--quiet", options.quiet, "no progress or status lines, only errors");
    {
        // CLI11 adds the line end of the last line.
        std::string version = norvik::VersionText("norvik-cli");
        version.pop_back();
        app.set_version_flag("--version", version);
    }

    CommandList commands;
    AddFileCommands(app, options, commands);
    AddRadioCommands(app, options, commands);
    AddProgramCommands(app, options, commands);
    AddEntryCommands(app, options, commands);
    AddCsvCommands(app, options, commands);
#ifdef NORVIK_CLI_REPORT
    AddReportCommand(app, options, commands);
#else
    AddReportStub(app, options, commands);
#endif
    std::string names;
    for (const Command &command : commands) {
        // Global options are taken after the command too; anything else it does not know is
        // an error of that command.
        command.app->fallthrough();
        command.app->allow_extras(false);
        names += (names.empty() ? "" : ", ") + command.app->get_name();
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int code = app.exit(e);
        // --help and --version: a text that could not be written is no success.
        return code == 0 ? FlushStandardOutput(options.language()) : kExitUsage;
    }
    const std::vector<std::string> extras = app.remaining();
    const Command *chosen = nullptr;
    for (const Command &command : commands) {
        if (command.app->parsed())
            chosen = &command;
    }
    if (!chosen || !extras.empty()) {
        if (!chosen && !extras.empty() && extras.front().rfind('-', 0) != 0)
            PrintError("unknown command '" + extras.front() + "'; the commands are " + names);
        else if (!chosen)
            PrintError("a command is needed: " + names);
        else
            PrintError("unexpected argument '" + extras.front() + "' for " +
                       chosen->app->get_name());
        std::cerr << "Run norvik-cli --help for more information.\n";
        return kExitUsage;
    }
    return chosen->run();
}

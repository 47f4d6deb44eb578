// SPDX-License-Identifier: GPL-3.0-or-later
#include "Charset.h"
#include "Cli.h"
#include "CliTexts.h"
#include "text/ProgramVersion.h"

#include <cstdlib>
#include <iostream>

#ifdef _WIN32
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <vector>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

using namespace norvik::cli;

namespace {

const char *g_programName = "norvik-cli";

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

// The language of the command line's own messages, known before it is parsed: --lang as the
// parser will take it, else the locale's.
std::string LanguageOfCommandLine(int argc, char **argv, const std::string &fallback)
{
    std::string lang = fallback;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            break;
        if (arg == "--lang" && i + 1 < argc)
            lang = argv[++i];
        else if (arg.rfind("--lang=", 0) == 0)
            lang = arg.substr(7);
    }
    return lang == "zh" || lang == "en" ? lang : fallback;
}

// The first argument the parser left over that looks like an option: an unknown option, or a
// file name beginning with - given without -- before it.
std::string UnknownOption(const CLI::App &app)
{
    for (const std::string &arg : app.remaining(true)) {
        if (arg.size() > 1 && arg[0] == '-')
            return arg;
    }
    return {};
}

#ifdef _WIN32
std::vector<std::string> WideArguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return args;
    for (int i = 0; i < count; ++i) {
        const int len = int(std::wcslen(wide[i]));
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], len, nullptr, 0, nullptr, nullptr);
        std::string arg(std::size_t(n), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], len, arg.data(), n, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    ::LocalFree(wide);
    return args;
}
#endif

} // namespace

const char *norvik::cli::ProgramName()
{
    return g_programName;
}

namespace {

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
    if (argc > 0 && argv[0])
        g_programName = argv[0];
#ifdef _WIN32
    // The arguments as the user typed them: main's argv is in the ANSI code page, where a
    // Chinese or accented file name becomes '?'. Inside, texts are UTF-8.
    std::vector<std::string> utf8Args = WideArguments();
    std::vector<char *> utf8Argv;
    for (std::string &arg : utf8Args)
        utf8Argv.push_back(arg.data());
    utf8Argv.push_back(nullptr);
    if (!utf8Args.empty()) {
        argc = int(utf8Args.size());
        argv = utf8Argv.data();
    }
    // Standard input and output carry channel files and tables byte for byte, as on POSIX: no
    // CR added before each LF, no end at a 0x1A byte. A console gets UTF-16 (Charset.h).
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);
#endif
    ConvertStandardStreams();
    CLI::App app{"norvik-cli: read, write and edit the memory of Norvik radios without a window",
                 "norvik-cli"};
    // Extras are collected, not refused, so that an unknown command is named as one.
    app.allow_extras();
    // Options are --name on every system: on Windows a path such as /plans/a.nvk is a path.
    app.allow_windows_style_options(false);
    Options options;
    options.lang = LanguageOfCommandLine(argc, argv, LanguageFromEnvironment());
    const norvik::Lang parseLang = options.language();
    SetParseLanguage(parseLang);
    app.add_option("--model", options.model,
                   "radio model: a check where a file says it (its size), needed only for new, "
                   "read and --port sim (default norvik)")
        ->check(OneOf(norvik::ModelNames()));
    app.add_option("--lang", options.lang,
                   "language of the texts and messages (default: from LANG, Chinese for zh)")
        ->check(OneOf({"en", "zh"}));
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
    AddCheckCommand(app, options, commands);
    AddProgramCommands(app, options, commands);
    AddEntryCommands(app, options, commands);
    AddCsvCommands(app, options, commands);
    AddPlanCommands(app, options, commands);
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

    // diff's trouble is 2, as diff(1)'s: 1 says the files differ.
    auto usageStatus = [&commands] {
        for (const Command &command : commands) {
            if (command.app->parsed() && command.app->get_name() == "diff")
                return int(kExitFile);
        }
        return int(kExitUsage);
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == 0) {
            // --help and --version: a text that could not be written is no success.
            return app.exit(e) == 0 ? FlushStandardOutput(options.language()) : kExitUsage;
        }
        const std::string unknown = UnknownOption(app);
        return UsageError(unknown.empty() ? ParseErrorText(e, parseLang)
                                          : UnknownOptionText(unknown, parseLang),
                          parseLang, usageStatus());
    }
    const std::vector<std::string> extras = app.remaining();
    const Command *chosen = nullptr;
    for (const Command &command : commands) {
        if (command.app->parsed())
            chosen = &command;
    }
    if (!chosen || !extras.empty()) {
        const norvik::Lang lang = options.language();
        std::string message;
        if (!UnknownOption(app).empty())
            message = UnknownOptionText(UnknownOption(app), lang);
        else if (!chosen && !extras.empty())
            message = UnknownCommandText(extras.front(), names, lang);
        else if (!chosen)
            message = NoCommandText(names, lang);
        else
            message = UnexpectedText(extras.front(), chosen->app->get_name(), lang);
        return UsageError(message, lang, usageStatus());
    }
    return chosen->run();
}

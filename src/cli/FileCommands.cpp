// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"
#include "Tables.h"

#include "grid/ChannelTable.h"

#include <iostream>

namespace norvik::cli {

namespace {

// Registers the commands that create, print and change channel files. The printing ones load a
// file and hand its image to a formatter; apply loads the target, changes the image in memory and
// writes it back only when the whole table was accepted. Parsed arguments rest in static strings
// until the chosen command's lambda runs. A nonzero result from a loader is already the exit code
// and is returned unchanged.
int FileError(const std::string &message)
{
    // The message may be empty: a failed write to standard output has printed its own text and
    // clears the error. PrintError then prints nothing, and the exit code still reports the
    // failure.
    PrintError(message);
    return kExitFile;
}

// The bytes of a table file (path; "-": standard input), at most kMaxTableBytes.
bool ReadTableBytes(const Options &options, const std::string &path, std::string &bytes,
                    std::string &error)
{
    if (path == kStandardStream)
        return ReadStandardInput(bytes, kMaxTableBytes, error, options.language());
    // ReadWholeFile yields a value only on failure, so an empty result means that bytes holds the
    // table.
    if (const auto failure = ReadWholeFile(path, bytes, kMaxTableBytes)) {
        error = FileReadErrorText(*failure, options.language());
        return false;
    }
    return true;
}

} // namespace

void AddFileCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    // The option parser stores into these after this function has returned, so they cannot be
    // plain locals. Each command has variables of its own, and no value given to one shows up in
    // another.
    static std::string newOut, dumpFile, applyTable, applyInto, applyEncoding, settingsFile;

    CLI::App *cmdNew = app.add_subcommand("new", "write a fresh image (File New)");
    cmdNew->add_option("-o,--output", newOut, "the channel file to write (- for standard output)")
        ->required();
    // The model comes from the options here, since there is no file to take it from; the commands
    // that load a file use file.model instead. Options are captured by reference and read when the
    // command runs, after parsing.
    commands.push_back({cmdNew, [&options] {
                            const std::vector<std::uint8_t> image =
                                FreshImageFor(options.radioModel());
                            std::string error;
                            // With "-" as the path the image goes to standard output, but a
                            // terminal there is refused with an error.
                            if (!WriteFileAtomically(newOut, image.data(), image.size(), error,
                                                     options.language()))
                                return FileError(error);
                            return int(kExitOk);
                        }});

    CLI::App *cmdDump = app.add_subcommand("dump", "print the channel grid of a file as text");
    cmdDump->add_option("file", dumpFile, "the channel file (- for standard input)")->required();
    commands.push_back({cmdDump, [&options] {
                            ChannelFile file;
                            if (int rc = LoadChannelFile(options, dumpFile, file))
                                return rc;
                            // The grid is picked by the loaded file's model, so the table's layout
                            // follows the file.
                            const ChannelTable table =
                                ImageTable(GridFor(file.model), file.image, options.language());
                            return WriteStandardText(TableText(table), options.language());
                        }});

    CLI::App *cmdApply = app.add_subcommand(
        "apply", "replace a file's channels by a table in dump's format and store it");
    cmdApply->add_option("table", applyTable, "the table (dump's format; - for standard input)")
        ->required();
    cmdApply->add_option("--into", applyInto, "the channel file to change")->required();
    cmdApply->add_option("--encoding", applyEncoding,
                         "the table's charset when it has no byte order mark and is not UTF-8 "
                         "(such as GB18030; default: the locale's)");
    commands.push_back(
        {cmdApply, [&options] {
             const Lang lang = options.language();
             ChannelFile file;
             // Loading the target first means that a bad channel file is reported before the table
             // is read, which matters when the table comes from standard input and can be read
             // only once.
             if (int rc = LoadIntoFile(options, applyInto, file))
                 return rc;
             std::string bytes;
             std::string error;
             if (!ReadTableBytes(options, applyTable, bytes, error))
                 return FileError(error);
             std::vector<std::uint8_t> &image = file.image;
             // ApplyTable gets the image itself, not a copy, so after a refusal it may be partly
             // changed. Both early returns below therefore leave without writing, and the file
             // keeps its old channels.
             const AppliedTable applied = ApplyTable(bytes, applyTable, ShownPath(applyTable, lang),
                                                     applyEncoding, file.model, image, lang);
             if (!applied.read)
                 return FileError(applied.error);
             // Every refusal is printed before giving up, so a user can mend them all in one go. A
             // single one is enough to stop the write.
             for (const std::string &refusal : applied.refusals)
                 PrintError(refusal);
             if (!applied.refusals.empty())
                 return int(kExitFile);
             if (!WriteFileAtomically(applyInto, image.data(), image.size(), error, lang))
                 return FileError(error);
             return int(kExitOk);
         }});

    CLI::App *cmdSettings = app.add_subcommand("settings", "print the radio-wide values of a file");
    cmdSettings->add_option("file", settingsFile, "the channel file (- for standard input)")
        ->required();
    commands.push_back({cmdSettings, [&options] {
                            ChannelFile file;
                            if (int rc = LoadChannelFile(options, settingsFile, file))
                                return rc;
                            return PrintSettings(file.image, file.model, options.language());
                        }});
}

} // namespace norvik::cli

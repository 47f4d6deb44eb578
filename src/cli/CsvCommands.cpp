// SPDX-License-Identifier: GPL-3.0-or-later
// export-csv and import-csv: channel plans in the CSV layout other radio programming tools share
// (grid/CsvChannels.h does the work; this file reads and writes the files and reports).
#include "Charset.h"
#include "Cli.h"
#include "CliTexts.h"
#include "text/Quoted.h"

#include "grid/CsvChannels.h"

#include <iostream>

namespace norvik::cli {

namespace {

// Registers two commands that move channel plans between a channel file's image and CSV text.
// Export loads the file, turns its image into text and sends that to a file or standard output;
// import loads the target, decodes the CSV, changes the image in memory and stores it once at the
// end. Parsing fills static variables that the command lambdas read later, when they run. Errors,
// notes and counts go to standard error, which keeps standard output for the CSV alone.
constexpr BiText kUnchanged{"%1 is unchanged", "%1 没有更改"};
constexpr BiText kExported{"channels written: %1", "已导出 %1 个频道"};

// A channel plan is a few kilobytes; other tools' files for radios with a thousand channels stay
// well below this.
constexpr std::size_t kMaxCsvBytes = 4u << 20;

int FileError(const std::string &message)
{
    PrintError(message);
    return kExitFile;
}

bool ReadCsvText(const Options &options, const std::string &path, const std::string &encoding,
                 std::string &text, std::string &error)
{
    std::string bytes;
    if (path == kStandardStream) {
        // Standard input is held to the same limit as a file: 4u << 20 is 4,194,304 bytes, so
        // input of exactly that size still passes and one byte more is refused.
        if (!ReadStandardInput(bytes, kMaxCsvBytes, error, options.language()))
            return false;
    } else if (const auto failure = ReadWholeFile(path, bytes, kMaxCsvBytes)) {
        error = FileReadErrorText(*failure, options.language());
        return false;
    }
    // The shown path only names the source in messages; the bytes have been read by now, so "-"
    // and a real file take the same way from here.
    return DecodeText(bytes, ShownPath(path, options.language()), encoding, text, error,
                      options.language());
}

} // namespace

void AddCsvCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    // CLI11 keeps references to these variables and fills them while parsing, after this function
    // has returned. They must therefore outlive the call, and being static they also need no
    // capture in the lambdas below.
    static std::string exportFile, exportOut, importCsv, importInto, importEncoding;
    static bool replace = false, strict = false;

    CLI::App *cmdExport = app.add_subcommand(
        "export-csv", "write the channels in use in the CSV layout of other programming tools");
    cmdExport->add_option("file", exportFile, "the channel file (- for standard input)")
        ->required();
    cmdExport->add_option("-o,--output", exportOut, "the CSV file to write (- for standard output)")
        ->required();
    commands.push_back(
        {cmdExport, [&options] {
             ChannelFile file;
             if (int rc = LoadChannelFile(options, exportFile, file))
                 return rc;
             const CsvExportResult result =
                 ExportCsvFromImage(file.model, file.image, options.language());
             // Channels left out of the CSV are reported but do not change the exit code; the text
             // is still written.
             for (const std::string &message : result.leftOut)
                 PrintError(message);
             if (exportOut == kStandardStream)
                 return WriteStandardText(result.text, options.language());
             std::string error;
             // A file gets the text's bytes as they stand, while the standard output branch above
             // may convert them to the locale's charset and prints no count.
             if (!WriteFileAtomically(exportOut,
                                      reinterpret_cast<const std::uint8_t *>(result.text.data()),
                                      result.text.size(), error, options.language()))
                 return FileError(error);
             if (!options.quiet)
                 std::cerr << Fill(kExported.pick(options.language()),
                                   std::to_string(result.written))
                           << '\n';
             return int(kExitOk);
         }});

    CLI::App *cmdImport = app.add_subcommand(
        "import-csv", "store channels from a CSV file of other programming tools into a file");
    cmdImport->add_option("csv", importCsv, "the CSV file (- for standard input)")->required();
    cmdImport->add_option("--into", importInto, "the channel file to change")->required();
    cmdImport->add_flag("--replace", replace, "clear the channels the CSV file does not name");
    cmdImport->add_flag("--strict", strict, "change nothing when any row cannot be stored");
    cmdImport->add_option("--encoding", importEncoding,
                          "the CSV file's charset when it has no byte order mark and is not "
                          "UTF-8 (such as GB18030; default: the locale's)");
    commands.push_back(
        {cmdImport, [&options] {
             const Lang lang = options.language();
             ChannelFile file;
             // The target is loaded before the CSV is read, so a channel file that cannot be
             // loaded ends the command with its own exit code and no CSV byte consumed.
             if (int rc = LoadIntoFile(options, importInto, file))
                 return rc;
             std::vector<std::uint8_t> &image = file.image;
             std::string text;
             std::string error;
             if (!ReadCsvText(options, importCsv, importEncoding, text, error))
                 return FileError(error);
             const std::string source = ShownPath(importCsv, lang);
             // The import works on image, a reference to file.image, so the file on disk stays as
             // it was until the write below. The two flags are both bools passed by position:
             // swapping them would still compile.
             const CsvImportResult result =
                 ImportCsvIntoImage(text, file.model, image, {replace, strict}, lang);
             if (result.fileError)
                 return FileError(source + ": " + *result.fileError);
             for (const CsvNote &note : result.notes)
                 PrintError(source + ": " + note.text);
             // With nothing changed the target is not rewritten and the exit code is kExitFile, so
             // a script can tell this from a stored import. The notes for single rows have been
             // printed before the summary.
             if (!result.changed()) {
                 PrintError(result.summary() + "; " +
                            Fill(kUnchanged.pick(lang), EscapedText(importInto)));
                 return int(kExitFile);
             }
             for (const std::string &line : result.defaults)
                 PrintError(source + ": " + line);
             if (!WriteFileAtomically(importInto, image.data(), image.size(), error, lang))
                 return FileError(error);
             if (!options.quiet)
                 std::cerr << result.summary() << '\n';
             return int(kExitOk);
         }});
}

} // namespace norvik::cli

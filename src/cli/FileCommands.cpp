// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"
#include "CliTexts.h"

#include "edit/ChannelRows.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "grid/TableEdits.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace norvik::cli {

namespace {

int FileError(const std::string &message)
{
    PrintError(message);
    return kExitFile;
}

// A table as dump writes it is about 10 KB; anything far larger is not one.
constexpr std::size_t kMaxTableBytes = 1u << 20;

// Stores the table as saving from the grid does: norvik also stores its type bar as the image
// shows it; norvik-nav has none.
void StoreTable(const ChannelTable &table, RadioModel model, std::vector<std::uint8_t> &image)
{
    if (model == RadioModel::Nav) {
        GridToImage(table, image);
        return;
    }
    RadioImage radio;
    std::copy(image.begin(), image.end(), radio.begin());
    GridToImage(table, TypeBarFromImage(radio), radio);
    std::copy(radio.begin(), radio.end(), image.begin());
}

// Reads dump's format: a header line, then 128 lines of 14 tab-separated fields, the first
// of which is the channel number.
bool ReadTable(const Options &options, const std::string &path, ChannelTable &table,
               std::string &error)
{
    std::string text;
    if (path == kStandardStream) {
        if (!ReadStandardInput(text, kMaxTableBytes, error, options.language()))
            return false;
    } else if (const auto failure = ReadWholeFile(path, text, kMaxTableBytes)) {
        error = FileReadErrorText(*failure, options.language());
        return false;
    }
    const Lang lang = options.language();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int row = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1)
            continue; // the header line
        if (row == kGridRows - 1) {
            if (line.empty())
                continue;
            error = Fill(kTooManyLines.pick(lang), path, std::to_string(lineNo));
            return false;
        }
        const std::vector<std::string> fields = SplitTabs(line);
        ++row;
        const auto cols = static_cast<std::size_t>(table.cols());
        if (fields.size() != cols) {
            error = Fill(kFieldCount.pick(lang), path, std::to_string(lineNo),
                         std::to_string(fields.size()), std::to_string(cols));
            return false;
        }
        if (fields[0] != std::to_string(row)) {
            error = Fill(kLineOrder.pick(lang), path, std::to_string(lineNo), std::to_string(row));
            return false;
        }
        for (int col = 0; col < table.cols(); ++col)
            table.setText(row, col, fields[static_cast<std::size_t>(col)]);
    }
    if (row != kGridRows - 1) {
        error = Fill(kTooFewLines.pick(lang), path, std::to_string(row));
        return false;
    }
    return true;
}

} // namespace

void AddFileCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    static std::string newOut, dumpFile, applyTable, applyInto, settingsFile;

    CLI::App *cmdNew = app.add_subcommand("new", "write a fresh image (File New)");
    cmdNew->add_option("-o,--output", newOut, "the channel file to write (- for standard output)")
        ->required();
    commands.push_back({cmdNew, [&options] {
                            const std::vector<std::uint8_t> image =
                                FreshImageFor(options.radioModel());
                            std::string error;
                            if (!WriteFileAtomically(newOut, image.data(), image.size(), error,
                                                     options.language()))
                                return FileError(error);
                            return int(kExitOk);
                        }});

    CLI::App *cmdDump = app.add_subcommand("dump", "print the channel grid of a file as text");
    cmdDump->add_option("file", dumpFile, "the channel file")->required();
    commands.push_back({cmdDump, [&options] {
                            std::vector<std::uint8_t> image;
                            if (int rc = LoadModelImage(options, dumpFile, image))
                                return rc;
                            const ChannelTable table = ImageTable(GridFor(options.radioModel()),
                                                                  image, options.language());
                            std::string out;
                            for (int row = 0; row < kGridRows; ++row) {
                                for (int col = 0; col < table.cols(); ++col) {
                                    if (col)
                                        out += '\t';
                                    out += table.text(row, col);
                                }
                                out += '\n';
                            }
                            return WriteStandardOutput(out, options.language());
                        }});

    CLI::App *cmdApply = app.add_subcommand(
        "apply", "replace a file's channels by a table in dump's format and store it");
    cmdApply->add_option("table", applyTable, "the table (dump's format; - for standard input)")
        ->required();
    cmdApply->add_option("--into", applyInto, "the channel file to change")->required();
    commands.push_back(
        {cmdApply, [&options] {
             std::vector<std::uint8_t> image;
             if (int rc = LoadModelImage(options, applyInto, image, ReadLength::Exactly))
                 return rc;
             ChannelTable table =
                 ImageTable(GridFor(options.radioModel()), image, options.language());
             std::string error;
             if (!ReadTable(options, applyTable, table, error))
                 return FileError(error);
             // Every changed cell as if typed into the grid; one refusal
             // refuses the table and leaves the file as it was.
             const GridModel &grid = GridFor(options.radioModel());
             const std::vector<std::string> refusals = CheckEditedTable(
                 grid, image, ImageBand(options.radioModel(), image), table, options.language());
             for (const std::string &refusal : refusals)
                 PrintError(refusal);
             if (!refusals.empty())
                 return int(kExitFile);
             StoreTable(table, options.radioModel(), image);
             if (!WriteFileAtomically(applyInto, image.data(), image.size(), error,
                                      options.language()))
                 return FileError(error);
             return int(kExitOk);
         }});

    CLI::App *cmdSettings = app.add_subcommand("settings", "print the radio-wide values of a file");
    cmdSettings->add_option("file", settingsFile, "the channel file")->required();
    commands.push_back({cmdSettings, [&options] {
                            std::vector<std::uint8_t> image;
                            if (int rc = LoadModelImage(options, settingsFile, image))
                                return rc;
                            return PrintSettings(image, options.radioModel(), options.language());
                        }});
}

} // namespace norvik::cli

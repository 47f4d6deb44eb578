// SPDX-License-Identifier: GPL-3.0-or-later
#include "Charset.h"
#include "Cli.h"
#include "CliTexts.h"

#include "edit/ChannelRows.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "grid/TableEdits.h"
#include "text/Quoted.h"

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

// Stores the table as saving from the grid does: a model with a type bar (norvik) also stores
// it as the image shows it.
void StoreTable(const ChannelTable &table, RadioModel model, std::vector<std::uint8_t> &image)
{
    if (!ModelInfoFor(model).typeBar()) {
        GridToImage(table, image);
        return;
    }
    GridToImage(table, TypeBarFromImage(image), image);
}

// Reads dump's format: a header line, then 128 lines of 14 tab-separated fields, the first
// of which is the channel number.
bool ReadTable(const Options &options, const std::string &path, const std::string &encoding,
               ChannelTable &table, std::string &error)
{
    std::string bytes;
    if (path == kStandardStream) {
        if (!ReadStandardInput(bytes, kMaxTableBytes, error, options.language()))
            return false;
    } else if (const auto failure = ReadWholeFile(path, bytes, kMaxTableBytes)) {
        error = FileReadErrorText(*failure, options.language());
        return false;
    }
    const Lang lang = options.language();
    std::string text;
    if (!DecodeText(bytes, ShownPath(path, lang), encoding, text, error, lang))
        return false;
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
            error = Fill(kTooManyLines.pick(lang), EscapedText(path), std::to_string(lineNo));
            return false;
        }
        const std::vector<std::string> fields = SplitTabs(line);
        ++row;
        const auto cols = static_cast<std::size_t>(table.cols());
        if (fields.size() != cols) {
            error = Fill(kFieldCount.pick(lang), EscapedText(path), std::to_string(lineNo),
                         std::to_string(fields.size()), std::to_string(cols));
            return false;
        }
        if (fields[0] != std::to_string(row)) {
            error = Fill(kLineOrder.pick(lang), EscapedText(path), std::to_string(lineNo),
                         std::to_string(row));
            return false;
        }
        for (int col = 0; col < table.cols(); ++col)
            table.setText(row, col, fields[static_cast<std::size_t>(col)]);
    }
    if (row != kGridRows - 1) {
        error = Fill(kTooFewLines.pick(lang), EscapedText(path), std::to_string(row));
        return false;
    }
    return true;
}

// A row whose two frequencies are empty is an unused channel, as emptying both frequencies in
// the grid makes it: its other cells say nothing and are not checked, and a channel in use is
// cleared by it. Returns the rows of channels in use so cleared; their other cells now hold the
// texts of before, so that the checks pass them.
std::vector<int> UnusedRows(const ChannelTable &before, ChannelTable &edited)
{
    std::vector<int> rows;
    for (int row = 1; row < kGridRows; ++row) {
        if (!RowInUse(before, row) || RowInUse(edited, row))
            continue;
        rows.push_back(row);
        for (int col = 1; col < edited.cols(); ++col)
            edited.setText(row, col, before.text(row, col));
        edited.setFieldText(row, Field::RxFrequency, "");
        edited.setFieldText(row, Field::TxFrequency, "");
    }
    return rows;
}

// The rows become empty: their channels are no longer used.
void ClearRows(ChannelTable &table, const std::vector<int> &rows)
{
    for (int row : rows) {
        for (int col = 1; col < table.cols(); ++col)
            table.setText(row, col, "");
    }
}

} // namespace

void AddFileCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    static std::string newOut, dumpFile, applyTable, applyInto, applyEncoding, settingsFile;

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
    cmdDump->add_option("file", dumpFile, "the channel file (- for standard input)")->required();
    commands.push_back({cmdDump, [&options] {
                            ChannelFile file;
                            if (int rc = LoadChannelFile(options, dumpFile, file))
                                return rc;
                            const ChannelTable table =
                                ImageTable(GridFor(file.model), file.image, options.language());
                            std::string out;
                            for (int row = 0; row < kGridRows; ++row) {
                                for (int col = 0; col < table.cols(); ++col) {
                                    if (col)
                                        out += '\t';
                                    out += table.text(row, col);
                                }
                                out += '\n';
                            }
                            return WriteStandardText(out, options.language());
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
             if (int rc = LoadIntoFile(options, applyInto, file))
                 return rc;
             const RadioModel model = file.model;
             std::vector<std::uint8_t> &image = file.image;
             const GridModel &grid = GridFor(model);
             ChannelTable table = ImageTable(grid, image, lang);
             const ChannelTable before = table;
             std::string error;
             if (!ReadTable(options, applyTable, applyEncoding, table, error))
                 return FileError(error);
             const std::vector<int> unused = UnusedRows(before, table);
             // Every changed cell as if typed into the grid; one refusal
             // refuses the table and leaves the file as it was.
             const std::vector<std::string> refusals =
                 CheckEditedTable(grid, image, ImageBand(model, image), table, lang);
             for (const std::string &refusal : refusals)
                 PrintError(refusal);
             if (!refusals.empty())
                 return int(kExitFile);
             ClearRows(table, unused);
             StoreTable(table, model, image);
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

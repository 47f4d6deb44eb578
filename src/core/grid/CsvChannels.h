// SPDX-License-Identifier: GPL-3.0-or-later
// Channel plans in the CSV layout other radio programming tools share, for either radio model:
// reading a file into the channel table (every frequency held to the checks of typing it into
// the grid, a row that cannot be stored skipped whole and reported with its line) and writing the
// channels in use so that the file reads back without loss.
//
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,
//   RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment         the common layout
//   OptSignal,PttId,BusyLock,RepeatInvert[,Scrambler]          ours: the grid's English texts
//                                                              (an Opt Signal code without a
//                                                              name as its number, "3")
//
// Columns are found by their header, in any order; unknown columns are ignored. A missing column
// of the common layout gives a new channel's value; a missing one of ours keeps the channel's
// value when it was in use, and gives a channel the import brings into use no signalling (Opt
// Signal None, PTTID OFF, BusyLock Close, Repeat Invert Forward, Scram Off). Location counts
// channels from 1, or from 0 when a Location of 0 appears; without a Location column the rows fill
// channels 1, 2, 3 ... in order.
//
// A desktop program imports with a few lines:
//   CsvImportResult r = ImportCsvChannels(text, view.GridTable(), band, {}, lang);
//   if (r.changed()) ... show r.table's cells ...;   show r.reportLines() in a dialog
#pragma once

#include "grid/ChannelTable.h"
#include "radio/ModelProfile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

// The columns written, for the model's grid (norvik-nav has no Scrambler column).
std::vector<std::string> CsvColumns(const GridModel &model);

struct CsvImportOptions
{
    bool replace = false; // channels no row names are cleared
    bool strict = false;  // any row that cannot be stored refuses the whole file
};

// One remark on one line of the file: a row skipped (and why) or a value changed to be stored.
struct CsvNote
{
    int line = 0;
    bool skipped = false; // else a warning: the row was stored as the text says
    std::string text;     // "line 7, channel 5 'RPT': skipped: ...", in the language of the import
};

struct CsvImportResult
{
    Lang lang = Lang::English;
    // Set when the text is not a channel plan at all (no header line, no Frequency column);
    // nothing else is then set.
    std::optional<std::string> fileError;
    ChannelTable table;       // the channels after the import; the given table when unchanged
    int stored = 0;           // rows stored
    int skipped = 0;          // rows that could not be stored
    int warnings = 0;         // changes made to values of stored rows
    bool refused = false;     // strict, and a row could not be stored: nothing changed
    std::vector<int> touched; // channel rows (1-128) whose cells the import wrote or cleared
    // Opt Signal codes without a name that the file gave by number, by channel row: the table
    // shows them empty, as the grid does, and storing the import writes them.
    std::vector<std::pair<int, std::uint8_t>> signalCodes;
    std::vector<CsvNote> notes;
    // The values channels brought into use took where the file gives none (our own columns):
    // one line per set of channels, in lang.
    std::vector<std::string> defaults;

    bool changed() const { return !fileError && !refused && !touched.empty(); }
    // "12 rows stored, 2 skipped, 3 warnings", or why nothing changed.
    std::string summary() const;
    // The summary, then every note in line order, then the defaults: what a report dialog
    // shows.
    std::vector<std::string> reportLines() const;
};

// Reads text into a copy of current (a table of any model, in any language). band is the band
// frequencies must lie in (the type bar's for norvik, kWholeBand for norvik-nav). Texts written
// into the table are in lang, as are the notes.
CsvImportResult ImportCsvChannels(std::string_view text, const ChannelTable &current,
                                  BandLimits band, const CsvImportOptions &options, Lang lang);

// Stores an import into image (of the model of result's table): only the records, names and
// scan bits of the channels it touched are rewritten, with the Opt Signal codes it gave by
// number; every other byte stays as it was. False when no byte changed.
bool StoreCsvImport(const CsvImportResult &result, std::span<std::uint8_t> image);

// Reads text into an image of model and stores it there (StoreCsvImport).
CsvImportResult ImportCsvIntoImage(std::string_view text, RadioModel model,
                                   std::span<std::uint8_t> image, const CsvImportOptions &options,
                                   Lang lang);

struct CsvExportResult
{
    std::string text;                 // header line and one line per channel written
    int written = 0;                  // channels written
    std::vector<std::string> leftOut; // one message per channel the layout cannot hold, in lang
};

// Every channel in use of table (any model, either language), in channel order. With the image
// the table shows, an Opt Signal code without a name is written as its number.
CsvExportResult ExportCsvChannels(const ChannelTable &table, Lang lang,
                                  std::span<const std::uint8_t> image = {});
CsvExportResult ExportCsvFromImage(RadioModel model, std::span<const std::uint8_t> image,
                                   Lang lang);

} // namespace norvik

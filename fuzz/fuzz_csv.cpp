// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader and the channel import on any bytes: records keep their order of lines, clean
// records written back read back the same, and whatever an import stores exports to a text that
// imports and exports again unchanged, for every model of the model table, in either language.
#include "csv/Csv.h"
#include "grid/CsvChannels.h"
#include "grid/FrequencyEntry.h"
#include "model/ModelTable.h"

#include <cstdlib>
#include <string_view>

using namespace norvik;

namespace {

std::string ExportImported(const std::string &text, RadioModel model, Lang lang)
{
    const GridModel &grid = GridFor(model);
    const ChannelTable fresh = ImageTable(grid, FreshImageFor(model), lang);
    const CsvImportResult r = ImportCsvChannels(text, fresh, kWholeBand, {true, false}, lang);
    return ExportCsvChannels(r.changed() ? r.table : fresh, lang).text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::vector<CsvRecord> records = ReadCsv(text);
    int line = 0;
    std::string clean;
    std::vector<const CsvRecord *> cleanRecords;
    for (const CsvRecord &record : records) {
        if (record.line < 1 || record.line < line || record.fields.empty())
            std::abort();
        line = record.line;
        if (record.fault == CsvFault::None) {
            clean += CsvLine(record.fields);
            cleanRecords.push_back(&record);
        }
    }
    const std::vector<CsvRecord> again = ReadCsv(clean);
    if (again.size() != cleanRecords.size())
        std::abort();
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (again[i].fields != cleanRecords[i]->fields || again[i].fault != CsvFault::None)
            std::abort();
    }

    // One language an input, so that the fuzzer keeps its pace; every model.
    const Lang lang = size % 2 ? Lang::Chinese : Lang::English;
    for (const ModelInfo *info : AllModels()) {
        const RadioModel model = info->model();
        const ChannelTable table = ImageTable(*info->grid, info->freshImage(), lang);
        const CsvImportResult r =
            ImportCsvChannels(text, table, {static_cast<int>(size % 200) + 67, 521}, {}, lang);
        (void)r.reportLines();
        // The first export may still lose blanks at the ends of a cut name; after that the plan
        // must be stable.
        const std::string first = ExportImported(std::string(text), model, lang);
        const std::string second = ExportImported(first, model, lang);
        if (ExportImported(second, model, lang) != second)
            std::abort();
    }
    return 0;
}

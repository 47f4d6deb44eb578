// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/Csv.h"

namespace norvik {

bool CsvRecord::blank() const
{
    for (const std::string &field : fields) {
        if (field.find_first_not_of(" \t") != std::string::npos)
            return false;
    }
    return true;
}

std::vector<CsvRecord> ReadCsv(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<CsvRecord> records;
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 1;
    // A line break at i: its length (CRLF counts as one break), 0 when there is none.
    auto breakAt = [&](std::size_t at) -> std::size_t {
        if (at >= n)
            return 0;
        if (text[at] == '\n')
            return 1;
        if (text[at] == '\r')
            return at + 1 < n && text[at + 1] == '\n' ? 2 : 1;
        return 0;
    };
    while (i < n) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool done = false;
        while (!done) {
            if (i < n && text[i] == '"') {
                // A quoted field: up to the quote that is not doubled.
                const int opened = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (const std::size_t b = breakAt(i)) {
                        field.append(text.substr(i, b));
                        i += b;
                        ++line;
                        continue;
                    }
                    field += text[i++];
                }
                if (!closed) {
                    record.fault = CsvFault::UnclosedQuote;
                    record.line = record.fields.empty() ? opened : record.line;
                    record.fields.push_back(std::move(field));
                    records.push_back(std::move(record));
                    return records;
                }
                // Whatever stands between the closing quote and the end of the field is kept,
                // but marks the record as not cleanly read.
                while (i < n && text[i] != ',' && !breakAt(i)) {
                    record.fault = CsvFault::TextAfterQuote;
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != ',' && !breakAt(i))
                    field += text[i++];
            }
            record.fields.push_back(std::move(field));
            field.clear();
            if (i < n && text[i] == ',') {
                ++i;
                continue; // a comma at the very end still opens one more, empty, field
            }
            if (const std::size_t b = breakAt(i)) {
                i += b;
                ++line;
            }
            done = true;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string CsvField(std::string_view field)
{
    // A byte-order mark at the start of a text is dropped on reading: one that begins a field
    // is kept inside quotes.
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       field.substr(0, 3) == "\xEF\xBB\xBF" ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                           field.front() == '\t' || field.back() == '\t'));
    if (!quote)
        return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string CsvLine(const std::vector<std::string> &fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += CsvField(fields[i]);
    }
    return out + "\r\n";
}

} // namespace norvik

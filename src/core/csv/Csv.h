// SPDX-License-Identifier: GPL-3.0-or-later
// Comma-separated values as spreadsheets and other radio programming tools write them (RFC 4180):
// fields separated by commas, a field in double quotes may hold commas, line breaks and quotes
// (doubled), records end with CRLF, LF or a lone CR, and a UTF-8 byte-order mark before the first
// record is dropped. The reader never refuses a whole text: a record it cannot read cleanly is
// returned with its fault and the line it starts on, so the caller can skip and report just that
// record. A bare quote inside an unquoted field is taken as a character, as spreadsheets do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvik {

enum class CsvFault {
    None,
    UnclosedQuote, // a quoted field runs to the end of the text
    TextAfterQuote // characters other than a comma or a line break follow a closing quote
};

struct CsvRecord
{
    int line = 0; // the line the record starts on, the first line being 1
    std::vector<std::string> fields;
    CsvFault fault = CsvFault::None;
    // True when the record holds nothing but empty or blank fields (an empty line).
    bool blank() const;
};

std::vector<CsvRecord> ReadCsv(std::string_view text);

// One field as a record holds it: quoted when it holds a comma, a quote, a line break, blanks
// at its ends (which spreadsheets would otherwise drop) or begins with a byte-order mark.
std::string CsvField(std::string_view field);
// A whole record, ended with CRLF.
std::string CsvLine(const std::vector<std::string> &fields);

} // namespace norvik

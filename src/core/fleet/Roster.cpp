// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/Roster.h"

#include "csv/Csv.h"
#include "radio/SystemPorts.h"
#include "text/Fill.h"
#include "text/Quoted.h"

#include <algorithm>
#include <map>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace norvik {

namespace {

// Turns a roster's CSV text into rows of a port and checked values, or into a list of errors with
// their places. ReadRoster first settles the columns from the header and stops there if the header
// has an error; after that it gathers errors from all rows, so one run can report several. Each
// row is tried out on a scratch copy of the plan's image, and the text kept is the one read back
// from that image. Counter state lives in Column and passes from row to row, so rows must be read
// in file order. RowImage later stores the kept texts again into a fresh copy of the same plan.
constexpr BiText kNoHeader{"the roster is empty: its first line names the columns (port, then "
                           "value keys such as id or ch5.name), each line after it one radio",
                           "名单为空：第一行是列名（port，然后是 id 或 ch5.name 等设置键），"
                           "之后每行一台对讲机"};
constexpr BiText kNoPortColumn{"the first line has no port column: name one column port",
                               "第一行没有 port 列：请将一列命名为 port"};
constexpr BiText kNoRadio{"the roster names no radio: add a line for each radio below the first",
                          "名单中没有对讲机：请在第一行下面为每台对讲机加一行"};
constexpr BiText kEmptyColumnName{"column %1 has no name: name it by a value key or delete it",
                                  "第 %1 列没有名称：请用设置键命名或删除该列"};
constexpr BiText kSameColumn{"%1 is also the name of column %2", "%1 也是第 %2 列的名称"};
constexpr BiText kUnclosedQuote{"a quoted cell is not closed: add the closing \"",
                                "引号中的单元格没有结束：请加上结尾的 \""};
constexpr BiText kTextAfterQuote{"text after a closing quote: put the whole cell in quotes",
                                 "结尾引号后还有文字：请把整个单元格放在引号内"};
constexpr BiText kExtraCell{"this line has more cells than the first line has columns",
                            "本行的单元格比第一行的列多"};
constexpr BiText kNoPort{"no port given: name the radio's port (a device, COMn or sim)",
                         "没有端口：请填写对讲机的端口（设备、COMn 或 sim）"};
constexpr BiText kSamePort{"%1 is also the port of line %2: each radio needs a port of its own",
                           "%1 也是第 %2 行的端口：每台对讲机需要自己的端口"};
constexpr BiText kSameId{"%1 is also the ID of line %2 (--allow-duplicate-ids allows this)",
                         "%1 也是第 %2 行的 ID（--allow-duplicate-ids 可允许）"};
constexpr BiText kCounted{"%1 (counted on from %2 on line %3)", "%1（由第 %3 行的 %2 计数而来）"};

// Both languages get the same arguments by number, so each may place them in its own order: in
// kCounted the Chinese text uses %3 before %2.
BiString Both(const BiText &format, const std::string &a = {}, const std::string &b = {},
              const std::string &c = {})
{
    return {Fill(format.en, a, b, c), Fill(format.zh, a, b, c)};
}

// A message that quotes a long cell quotes its start only, so that a stray megabyte in one cell
// does not flood the terminal.
BiString Shortened(BiString message, const std::string &cell)
{
    // An empty cell, which is what callers without one pass, also returns here, so the search
    // below never looks for an empty string.
    if (cell.size() <= kQuotedLength)
        return message;
    const std::string shortText = QuotedField(cell);
    for (std::string *text : {&message.en, &message.zh}) {
        // The search goes on behind the inserted text, so a replacement is not itself searched
        // again.
        for (std::size_t at = 0; (at = text->find(cell, at)) != std::string::npos;
             at += shortText.size())
            text->replace(at, cell.size(), shortText);
    }
    return message;
}

// The result is a view into the caller's text and lives no longer than that text does.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only ASCII letters change, whatever the locale; the bytes of a UTF-8 character pass through
// untouched.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A port as the system tells ports apart: COMn in any case is one port.
std::string PortIdentity(const std::string &port)
{
    // "COM3" and "com3" both become "com3", while a path such as /dev/ttyUSB0 keeps its case,
    // since there case tells names apart.
    if (port.size() > 3 && Lower(port.substr(0, 3)) == "com")
        return Lower(port);
    return port;
}

// "1001+": a counter's first value, with its digits as written (leading zeros kept).
std::optional<std::string> CounterStart(std::string_view cell)
{
    const std::string_view text = Trimmed(cell);
    // A lone "+" starts no counter; like any other text refused here, it is taken as a plain
    // value.
    if (text.size() < 2 || text.back() != '+')
        return std::nullopt;
    const std::string_view digits = text.substr(0, text.size() - 1);
    // Eighteen digits at most keep the start below 10^18, so std::stoll in Counted cannot overflow
    // and there is ample room for the steps added to it.
    if (digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::string(digits);
}

// The counter's value step places after its start, as wide as its start at least.
std::string Counted(const std::string &start, long long step)
{
    // The start "0099" at step 1 gives 100, padded to "0100"; the start "99" at step 1 simply
    // grows to "100".
    std::string number = std::to_string(std::stoll(start) + step);
    if (number.size() < start.size())
        number.insert(0, start.size() - number.size(), '0');
    return number;
}

// What tells a port's device apart whatever name it is given; empty when there is no device
// there (yet) or the system gives nothing to go by.
std::string DeviceIdentity(const std::string &port)
{
#ifdef _WIN32
    // Here ports are told apart by PortIdentity alone.
    return {};
#else
    // The virtual radio has no device to look up; a second row naming it is still refused, by its
    // name in portLines.
    if (port == kSimPortName)
        return {};
    struct stat st = {};
    // stat follows symbolic links, so a by-id link and the tty it points to give the same answer.
    // A device that is not plugged in is no error here.
    if (::stat(DevicePathForPort(port).c_str(), &st) != 0)
        return {};
    // A device node is known by the device it stands for, not by its own inode, so two nodes for
    // one device match. The different prefixes keep device numbers and file numbers from being
    // mistaken for each other.
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "device " + std::to_string(st.st_rdev);
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
#endif
}

// One header cell's column. After a header without errors, value is set in every column but the
// port's, which is what lets the row loop dereference it unchecked.
struct Column
{
    std::string key;
    std::optional<ValueKey> value; // null: the port column
    // The counter running down this column: its start, the line it started on, the step.
    std::optional<std::string> counter;
    int counterLine = 0;
    // Zero on the row that gives the start, so a step above zero marks a value that was counted
    // rather than typed.
    long long step = 0;
};

} // namespace

// ReadRoster lower-cases the column names, so a header "ID" is found here as well. A row whose id
// cell was empty, with no counter running, has no such value and gives "" even though the plan's
// image may hold an ID.
std::string RosterRow::unitId() const
{
    for (const RosterValue &v : values) {
        if (v.key == "id")
            return v.text;
    }
    return {};
}

RosterResult ReadRoster(std::string_view csv, RadioModel model, std::span<const std::uint8_t> base,
                        const RosterOptions &options)
{
    RosterResult result;
    auto error = [&](int line, int column, BiString text, const std::string &cell = {}) {
        result.errors.push_back({line, column, Shortened(std::move(text), cell)});
    };
    const std::vector<CsvRecord> records = ReadCsv(csv);
    auto record = records.begin();
    // A blank record that carries a fault is not skipped, so that the fault is reported.
    while (record != records.end() && record->blank() && record->fault == CsvFault::None)
        ++record;
    if (record == records.end()) {
        error(0, 0, Both(kNoHeader));
        return result;
    }

    // Called only for a record with a fault; whatever is not an unclosed quote is reported as text
    // after one.
    auto faultText = [](CsvFault fault) {
        return Both(fault == CsvFault::UnclosedQuote ? kUnclosedQuote : kTextAfterQuote);
    };
    // The header: the port column and one column a value key.
    const int headerLine = record->line;
    if (record->fault != CsvFault::None)
        error(headerLine, 1, faultText(record->fault));
    std::vector<Column> columns;
    int portColumn = -1;
    std::map<std::string, int> seen;
    for (std::size_t c = 0; c < record->fields.size(); ++c) {
        const int number = static_cast<int>(c) + 1;
        Column column;
        column.key = Lower(Trimmed(record->fields[c]));
        // A UTF-8 byte order mark left on the first cell would turn "port" into an unknown key, so
        // it is cut off before the name is looked at.
        if (c == 0 && column.key.rfind("\xEF\xBB\xBF", 0) == 0)
            column.key.erase(0, 3);
        if (column.key.empty()) {
            error(headerLine, number, Both(kEmptyColumnName, std::to_string(number)));
        } else if (const auto other = seen.find(column.key); other != seen.end()) {
            error(headerLine, number, Both(kSameColumn, column.key, std::to_string(other->second)));
        } else if (column.key == "port") {
            portColumn = static_cast<int>(c);
        } else {
            auto parsed = ParseValueKey(model, column.key);
            if (auto *why = std::get_if<BiString>(&parsed))
                error(headerLine, number, *why, column.key); // it names the key
            else
                column.value = std::get<ValueKey>(parsed);
        }
        // emplace keeps the first column of a name, so with "id,id,id" the messages for columns 2
        // and 3 both point to column 1.
        if (!column.key.empty())
            seen.emplace(column.key, number);
        // A faulty column is added too, so that positions in columns keep matching positions in a
        // record's fields.
        columns.push_back(std::move(column));
        result.roster.columns.push_back(columns.back().key);
    }
    if (portColumn < 0)
        error(headerLine, 0, Both(kNoPortColumn));
    // A column whose key was refused has no value to dereference, so no row may be read after a
    // header error.
    if (!result.errors.empty())
        return result;

    std::map<std::string, int> portLines;
    // Devices by every name they were given (a by-id link and its tty are one radio).
    std::vector<std::pair<std::string, int>> devices;
    // Gives the line that first named the device, or 0 for none, which cannot be mistaken for a
    // line because those count from 1.
    auto sameDevice = [&devices](const std::string &identity) -> int {
        for (const auto &[other, line] : devices) {
            if (other == identity)
                return line;
        }
        return 0;
    };
    std::map<std::string, int> idLines;
    std::vector<std::uint8_t> image(base.begin(), base.end());
    for (++record; record != records.end(); ++record) {
        if (record->fault == CsvFault::None && record->blank())
            continue; // an empty line between radios
        const int line = record->line;
        if (record->fault != CsvFault::None) {
            error(line, 1, faultText(record->fault));
            continue;
        }
        RosterRow row;
        row.line = line;
        // Blank cells beyond the last column are accepted; of the filled ones only the first is
        // reported.
        for (std::size_t c = columns.size(); c < record->fields.size(); ++c) {
            if (!Trimmed(record->fields[c]).empty()) {
                error(line, static_cast<int>(c) + 1, Both(kExtraCell));
                break;
            }
        }
        // Starting from the plan again keeps the previous row's values from staying where this
        // row's cells are empty.
        std::copy(base.begin(), base.end(), image.begin());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            Column &column = columns[c];
            const int number = static_cast<int>(c) + 1;
            // A line shorter than the header is read as if its missing cells were empty, so
            // counters run on through it.
            const std::string cell = c < record->fields.size() ? record->fields[c] : std::string();
            if (static_cast<int>(c) == portColumn) {
                row.port = std::string(Trimmed(cell));
                if (row.port.empty()) {
                    error(line, number,
                          {"port: " + std::string(kNoPort.en), "port: " + std::string(kNoPort.zh)});
                } else if (const auto [it, fresh] = portLines.emplace(PortIdentity(row.port), line);
                           !fresh) {
                    const BiString why = Both(kSamePort, row.port, std::to_string(it->second));
                    error(line, number, {"port: " + why.en, "port: " + why.zh}, row.port);
                } else if (const std::string device = DeviceIdentity(row.port); !device.empty()) {
                    if (const int earlier = sameDevice(device)) {
                        const BiString why = Both(kSamePort, row.port, std::to_string(earlier));
                        error(line, number, {"port: " + why.en, "port: " + why.zh}, row.port);
                    } else {
                        devices.emplace_back(device, line);
                    }
                }
                continue;
            }
            // A filled cell ends the counter above it; an empty one takes its next value.
            std::string text;
            if (!Trimmed(cell).empty()) {
                // A plain value leaves the counter empty: the cells "1001+", empty, "7", empty
                // give 1001, 1002, 7 and then the plan's own value.
                column.counter = CounterStart(cell);
                column.counterLine = line;
                column.step = 0;
                text = column.counter ? *column.counter : cell;
            } else if (column.counter) {
                // The step is taken even if the value is refused below, so one bad row does not
                // shift the numbers of the rows after it.
                ++column.step;
                text = Counted(*column.counter, column.step);
            } else {
                continue; // the plan's value stays
            }
            // This both checks the value and writes it to the scratch image, from which it is read
            // back below.
            if (auto refusal = StoreValue(model, image, *column.value, text)) {
                if (column.counter && column.step > 0) {
                    refusal->en = Fill(kCounted.en, refusal->en, *column.counter + "+",
                                       std::to_string(column.counterLine));
                    refusal->zh = Fill(kCounted.zh, refusal->zh, *column.counter + "+",
                                       std::to_string(column.counterLine));
                }
                error(line, number,
                      {column.key + ": " + refusal->en, column.key + ": " + refusal->zh}, text);
                continue;
            }
            // Kept as the radio holds it ("ab12" is stored as "AB12"), so duplicates are seen.
            text = ValueText(model, image, *column.value, Lang::English);
            if (column.key == "id" && !options.allowDuplicateIds) {
                // Only IDs given by the roster are compared; a row that leaves the plan's ID in
                // place is not looked at. The map keeps the first line, so each later duplicate
                // names that one.
                if (const auto [it, fresh] = idLines.emplace(text, line); !fresh) {
                    const BiString why = Both(kSameId, text, std::to_string(it->second));
                    error(line, number, {"id: " + why.en, "id: " + why.zh});
                }
            }
            row.values.push_back({column.key, *column.value, text, line, number});
        }
        result.roster.rows.push_back(std::move(row));
    }
    // Said only when nothing else went wrong; lines left out because of a quoting fault have
    // already explained the missing rows.
    if (result.errors.empty() && result.roster.rows.empty())
        error(0, 0, Both(kNoRadio));
    result.ok = result.errors.empty();
    return result;
}

// The answers of StoreValue are dropped because ReadRoster has already put these values through
// it, so model and base must be the ones it was given. The values go in by column order, as they
// did then.
std::vector<std::uint8_t> RowImage(RadioModel model, std::span<const std::uint8_t> base,
                                   const RosterRow &row)
{
    std::vector<std::uint8_t> image(base.begin(), base.end());
    for (const RosterValue &value : row.values)
        StoreValue(model, image, value.value, value.text);
    return image;
}

// A message without a line gives "roster.csv: ...", one about a whole line "roster.csv:1: ...". A
// column is shown only together with its line.
std::string RosterMessageLine(std::string_view fileName, const RosterMessage &message, Lang lang)
{
    std::string line(fileName);
    if (message.line > 0) {
        line += ":" + std::to_string(message.line);
        if (message.column > 0)
            line += ":" + std::to_string(message.column);
    }
    return line + ": " + message.text.pick(lang);
}

} // namespace norvik

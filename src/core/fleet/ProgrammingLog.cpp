// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/ProgrammingLog.h"

#include "csv/Csv.h"
#include "files/SafeFiles.h"
#include "files/UserFolders.h"
#include "files/Utf8Path.h"
#include "fleet/Sha256.h"
#include "radio/UsbChips.h"
#include "text/Fill.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace norvik {

namespace {

// The columns of the log, in order; the first line of every log file.
const std::vector<std::string> kColumns = {
    "time",     "program",     "version",      "port",   "usb_serial", "by_id",  "model",
    "firmware", "unit_values", "image_sha256", "backup", "verify",     "outcome"};

// A log bigger than this is not listed (years of a busy workshop fit many times).
constexpr std::size_t kMaxLogBytes = 64u << 20;

constexpr BiText kNoDataFolder{
    "no data folder for the programming log: set HOME (or XDG_DATA_HOME), or name a log file "
    "with --log FILE",
    "编程日志没有数据文件夹：请设置 HOME（或 XDG_DATA_HOME），或用 --log FILE 指定日志文件"};
constexpr BiText kNotWritten{"the programming log %1 was not written (%2), so this programming "
                             "is not recorded there: mend that, or name another log with --log "
                             "FILE next time",
                             "编程日志 %1 未写入（%2），因此这次编程没有记录在其中：请修正，"
                             "或下次用 --log FILE 指定另一个日志"};
constexpr BiText kCannotWrite{"the programming log %1 cannot be written (%2): no radio was "
                              "programmed; name another log with --log FILE",
                              "无法写入编程日志 %1（%2）：没有对讲机被编程；请用 --log FILE "
                              "指定另一个日志"};
constexpr BiText kNotALog{"%1 is not a programming log: its first line is not the log's "
                          "column names",
                          "%1 不是编程日志：它的第一行不是日志的列名"};
constexpr BiText kNotALogToAppend{
    "%1 is not a programming log (its first line is not the log's column names), so no line was "
    "added to it: name a new file or an existing log with --log FILE",
    "%1 不是编程日志（它的第一行不是日志的列名），因此没有向其中添加记录：请用 --log FILE "
    "指定新文件或已有的日志"};
constexpr BiText kBadLine{"%1:%2: this line of the programming log is damaged (%3 fields, %4 "
                          "wanted): mend or delete it",
                          "%1:%2：编程日志的这一行已损坏（%3 个字段，应为 %4 个）：请修复或删除"};

BiString Both(const BiText &format, const std::string &a = {}, const std::string &b = {},
              const std::string &c = {}, const std::string &d = {})
{
    return {Fill(format.en, a, b, c, d), Fill(format.zh, a, b, c, d)};
}

std::string NowUtc()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// key=value pairs joined by ';', with '\', ';' and '=' in them escaped by '\'.
std::string JoinValues(const std::vector<std::pair<std::string, std::string>> &values)
{
    auto escaped = [](const std::string &text) {
        std::string out;
        for (const char c : text) {
            if (c == '\\' || c == ';' || c == '=')
                out += '\\';
            out += c;
        }
        return out;
    };
    std::string joined;
    for (const auto &[key, value] : values) {
        if (!joined.empty())
            joined += ';';
        joined += escaped(key) + "=" + escaped(value);
    }
    return joined;
}

std::vector<std::pair<std::string, std::string>> SplitValues(const std::string &text)
{
    std::vector<std::pair<std::string, std::string>> values;
    std::string key, value;
    bool inValue = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::string &part = inValue ? value : key;
        if (c == '\\' && i + 1 < text.size()) {
            part += text[++i];
            any = true;
        } else if (c == '=' && !inValue) {
            inValue = true;
        } else if (c == ';') {
            values.emplace_back(key, value);
            key.clear();
            value.clear();
            inValue = false;
            any = false;
        } else {
            part += c;
            any = true;
        }
    }
    if (any || inValue)
        values.emplace_back(key, value);
    return values;
}

std::vector<std::string> Fields(const LogEntry &entry)
{
    return {entry.time.empty() ? NowUtc() : entry.time,
            entry.program,
            entry.version,
            entry.port,
            entry.usbSerial,
            entry.byIdName,
            entry.model,
            entry.firmware,
            JoinValues(entry.unitValues),
            entry.imageHash,
            entry.backupFile,
            entry.verify,
            entry.outcome};
}

// A log line holds one record a line: line breaks inside a message become blanks.
std::string OneLine(std::string text)
{
    for (char &c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// The column names as the first line of a log file.
const std::string &HeaderLine()
{
    static const std::string line = CsvLine(kColumns);
    return line;
}

// Why the log was not written: after the radios were programmed, or before (nothing done).
BiString NotWritten(const std::string &path, const FileError &error, bool before)
{
    const BiText &text = before ? kCannotWrite : kNotWritten;
    return {Fill(text.en, path, FileErrorReason(error, Lang::English)),
            Fill(text.zh, path, FileErrorReason(error, Lang::Chinese))};
}

// Appends text to the log at path: refused when the file there is not a log; an empty file
// gets the column names first.
std::optional<BiString> AppendToLog(const std::string &path, const std::string &text, bool before)
{
    if (path.empty())
        return Both(kNoDataFolder);
    // The data folder is made when it is missing; a folder named with --log must exist.
    if (path == DefaultLogPath()) {
        std::error_code ec;
        std::filesystem::create_directories(PathFromUtf8(path).parent_path(), ec);
    }
    const std::string &header = HeaderLine();
    std::vector<std::uint8_t> first(header.size());
    // Another program may make the log between a look and the next: looked at again then.
    for (int look = 0; look < 3; ++look) {
        const auto error = ReadFilePrefix(path, first, ReadLength::AtLeast);
        if (!error) {
            if (std::string(first.begin(), first.end()) != header)
                return Both(kNotALogToAppend, path);
            break;
        }
        if (error->problem == FileProblem::TooShort && error->size == 0) {
            // An empty file (made by hand, or by touch): the column names first.
            if (const auto appendError = AppendToFile(path, header + text, header))
                return NotWritten(path, *appendError, before);
            return std::nullopt;
        }
        if (error->problem == FileProblem::TooShort)
            return Both(kNotALogToAppend, path);
        if (error->problem != FileProblem::System || error->permissionDenied)
            return NotWritten(path, *error, before);
        std::error_code ec;
        const bool exists = std::filesystem::exists(PathFromUtf8(path), ec);
        if (ec)
            return NotWritten(path, *error, before);
        if (!exists)
            break; // a new log, made with its column names
        if (look == 2)
            return NotWritten(path, *error, before);
    }
    if (const auto error = AppendToFile(path, text, header))
        return NotWritten(path, *error, before);
    return std::nullopt;
}

// The same file, told apart from the name a user gave it.
bool SameDevice(const std::string &a, const std::string &b)
{
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec) && !ec;
}

} // namespace

std::string DefaultLogPath()
{
    const std::string folder = UserDataDirectory();
    if (folder.empty())
        return {};
    return Utf8FromPath(PathFromUtf8(folder) / "programming-log.csv");
}

std::string LogImageHash(std::span<const std::uint8_t> image)
{
    return Sha256Hex(image);
}

std::optional<BiString> AppendLogEntry(const std::string &path, const LogEntry &entry)
{
    std::vector<std::string> fields = Fields(entry);
    for (std::string &field : fields)
        field = OneLine(std::move(field));
    return AppendToLog(path, CsvLine(fields), false);
}

std::optional<BiString> CheckLog(const std::string &path)
{
    return AppendToLog(path, {}, true);
}

std::variant<std::vector<LogEntry>, BiString> ReadLog(const std::string &path)
{
    std::vector<LogEntry> entries;
    if (path.empty())
        return Both(kNoDataFolder); // DefaultLogPath() found no data folder
    std::string text;
    // Read with room for what the file holds (and lines added meanwhile), not the most a log
    // may hold: listing a small log takes no 64 MB.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), sizeError);
    const std::size_t limit = sizeError || size >= kMaxLogBytes
                                  ? kMaxLogBytes
                                  : std::min(kMaxLogBytes, std::size_t(size) + (1u << 20));
    if (const auto error = ReadWholeFile(path, text, limit)) {
        if (error->problem == FileProblem::System && !error->permissionDenied) {
            std::error_code ec;
            if (!std::filesystem::exists(PathFromUtf8(path), ec) && !ec)
                return entries; // nothing programmed yet
        }
        return BiString{FileReadErrorText(*error, Lang::English),
                        FileReadErrorText(*error, Lang::Chinese)};
    }
    const std::vector<CsvRecord> records = ReadCsv(text);
    bool header = false;
    for (const CsvRecord &record : records) {
        if (record.blank() && record.fault == CsvFault::None)
            continue;
        // The column names open the file; a log put together from several repeats them.
        if (record.fields == kColumns) {
            header = true;
            continue;
        }
        if (!header)
            return Both(kNotALog, path);
        if (record.fault != CsvFault::None || record.fields.size() != kColumns.size())
            return Both(kBadLine, path, std::to_string(record.line),
                        std::to_string(record.fields.size()), std::to_string(kColumns.size()));
        const std::vector<std::string> &f = record.fields;
        entries.push_back(LogEntry{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                                   SplitValues(f[8]), f[9], f[10], f[11], f[12]});
    }
    if (!header && !text.empty())
        return Both(kNotALog, path);
    return entries;
}

std::vector<std::string> FailedPorts(const std::vector<LogEntry> &entries)
{
    std::vector<std::string> ports;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LogEntry &entry = entries[i];
        const bool later =
            std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(),
                        [&](const LogEntry &e) { return e.port == entry.port; });
        if (entry.outcome != "ok" && !later)
            ports.push_back(entry.port);
    }
    return ports;
}

void AddAdapterDetails(LogEntry &entry, const std::vector<SerialPortInfo> &ports)
{
    if (entry.port == kSimPortName)
        return;
    const std::string device = DevicePathForPort(entry.port);
    for (const SerialPortInfo &info : ports) {
        if (!SameDevice(device, info.device) && !SameDevice(entry.port, info.byId))
            continue;
        entry.byIdName = info.byId;
        entry.usbSerial = ReadAdapterDetails(info).serialNumber;
        return;
    }
}

std::string FirmwareText(const std::optional<std::uint8_t> &version)
{
    return version ? std::to_string(*version) : std::string();
}

} // namespace norvik

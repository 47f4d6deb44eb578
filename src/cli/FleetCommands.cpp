// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli's fleet pieces: the roster's radios for write --roster, --dry-run and --only-failed,
// the programming log's lines after every write and clone, and the log command.
#include "Fleet.h"

#include "CliTexts.h"

#include "fleet/LogLines.h"
#include "fleet/Roster.h"
#include "radio/SystemPorts.h"
#include "safety/ImageCompare.h"
#include "text/Quoted.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>

namespace norvik::cli {

namespace {

// Builds the list of radios from a roster, previews what each would get, and writes and lists the
// programming log. LoadRosterRadios gives each row its own image and label values, which the dry
// run compares with the base image and LogResults later records. PrepareLog must fill the log
// target before LogResults uses it, because a problem found there may be held back until the
// radios are done. Results and backups are matched to radios by index, so the order of the list
// must not change in between.
constexpr std::size_t kMaxRosterBytes = 4u << 20;
// A roster of garbage would print a line for every cell: the first ones tell what is wrong.
constexpr std::size_t kMostErrorsShown = 100;

constexpr BiText kMoreErrors{"%1 more errors not shown", "另有 %1 个错误未显示"};
constexpr BiText kRosterRefused{"%1: no radio was programmed; mend the roster and run again",
                                "%1：没有对讲机被编程；请修正名单后重新运行"};
constexpr BiText kNothingFailed{"no radio of the roster failed in %1: nothing to do",
                                "名单中的对讲机在 %1 中都没有失败：无需再写"};
// The placeholders are numbered because the two languages use them in a different order: the
// Chinese text names the roster's total, %2, first.
constexpr BiText kRepeating{"repeating %1 of the roster's %2 radios that failed in %3",
                            "重写名单 %2 台中在 %3 里失败的 %1 台"};
constexpr BiText kLogWarning{"warning: %1", "警告：%1"};
constexpr BiText kLogEmpty{"the programming log %1 holds no line yet: nothing was programmed",
                           "编程日志 %1 还没有记录：尚未编程任何对讲机"};
// The labels of log's fields (the values are as the log keeps them).
constexpr BiText kFirmwareLabel{"firmware", "固件"};
constexpr BiText kBackupLabel{"backup", "备份"};
constexpr BiText kVerifyLabel{"verify", "校验"};
constexpr BiText kNoMatch{"no line of the programming log %1 matches",
                          "编程日志 %1 中没有匹配的记录"};

} // namespace

// Appends to radios without clearing it, and does so only after the whole roster and any log have
// been read without error. On kExitFile the caller's list is unchanged.
int LoadRosterRadios(const Options &options, const RosterArgs &args, const ChannelFile &base,
                     std::vector<FleetRadio> &radios)
{
    const Lang lang = options.language();
    const std::string shown = ShownPath(args.roster, lang);
    std::string text;
    if (args.roster == kStandardStream) {
        std::string error;
        if (!ReadStandardInput(text, kMaxRosterBytes, error, lang)) {
            PrintError(error);
            return kExitFile;
        }
    } else if (const auto error = ReadWholeFile(args.roster, text, kMaxRosterBytes)) {
        PrintError(FileReadErrorText(*error, lang));
        return kExitFile;
    }
    RosterOptions rosterOptions;
    rosterOptions.allowDuplicateIds = args.allowDuplicateIds;
    const RosterResult read = ReadRoster(text, base.model, base.image, rosterOptions);
    if (!read.ok) {
        std::size_t shownErrors = 0;
        for (const RosterMessage &message : read.errors) {
            // The counter is compared before it is raised, so the check succeeds at the 101st
            // error. With 250 errors, 100 are printed, then one line saying that 150 more are not
            // shown.
            if (shownErrors++ == kMostErrorsShown) {
                PrintError(Fill(kMoreErrors.pick(lang),
                                std::to_string(read.errors.size() - kMostErrorsShown)));
                break;
            }
            PrintError(RosterMessageLine(shown, message, lang));
        }
        PrintError(Fill(kRosterRefused.pick(lang), shown));
        return kExitFile;
    }

    std::set<std::string> failed;
    if (!args.onlyFailed.empty()) {
        // A log that is not there is a mistyped name here, not a log with nothing in it.
        std::uint8_t none = 0;
        // The span has length zero, so no content is asked for and the call serves only to find
        // out whether the file can be opened. The variable none just lends the span an address.
        if (const auto error =
                ReadFilePrefix(args.onlyFailed, std::span(&none, 0), ReadLength::AtLeast)) {
            PrintError(FileReadErrorText(*error, lang));
            return kExitFile;
        }
        const auto log = ReadLog(args.onlyFailed);
        if (const auto *why = std::get_if<BiString>(&log)) {
            PrintError(why->pick(lang));
            return kExitFile;
        }
        // Gathered into a set so that each roster row needs one lookup, and a port listed twice
        // counts once.
        for (const std::string &port : FailedPorts(std::get<std::vector<LogEntry>>(log)))
            failed.insert(port);
    }
    for (const RosterRow &row : read.roster.rows) {
        // Ports are compared as exact text, so a row is repeated only if the roster spells its
        // port the way the log does.
        if (!args.onlyFailed.empty() && !failed.count(row.port))
            continue;
        FleetRadio radio;
        radio.port = row.port;
        radio.line = row.line;
        // Each roster radio carries a full image of its own. LogResults relies on this: an empty
        // image there means that the command's shared one was sent.
        radio.image = RowImage(base.model, base.image, row);
        for (const RosterValue &value : row.values)
            radio.values.emplace_back(value.key, value.text);
        radio.unitId = row.unitId();
        radios.push_back(std::move(radio));
    }
    if (!args.onlyFailed.empty()) {
        const std::string log = ShownPath(args.onlyFailed, lang);
        // An empty selection is not an error. The function still returns kExitOk, so a caller must
        // be ready for a list with no radios.
        if (radios.empty()) {
            if (!options.quiet)
                std::cerr << Fill(kNothingFailed.pick(lang), log) << '\n';
        } else if (!options.quiet) {
            std::cerr << Fill(kRepeating.pick(lang), std::to_string(radios.size()),
                              std::to_string(read.roster.rows.size()), log)
                      << '\n';
        }
    }
    return kExitOk;
}

// Each radio's own image is compared with the base, so this expects radios from a roster, whose
// images are filled in. One that does not differ shows its label line alone.
int PrintDryRun(const Options &options, const ChannelFile &base,
                const std::vector<FleetRadio> &radios)
{
    const Lang lang = options.language();
    std::string out;
    for (const FleetRadio &radio : radios) {
        out += RadioLabel(radio) + ":\n";
        for (const std::string &line : DifferenceLines(base.model, base.image, radio.image, lang))
            out += "  " + line + '\n';
    }
    return WriteStandardText(out, lang);
}

std::string RadioLabel(const FleetRadio &radio)
{
    // Port and unit ID are escaped piece by piece as they go in, so the label can be printed as it
    // is.
    std::string label = EscapedText(radio.port);
    if (!radio.unitId.empty())
        label += " (id " + EscapedText(radio.unitId) + ")";
    return label;
}

int PrepareLog(const Options &options, const std::string &logOption, LogTarget &target)
{
    // An empty option counts as not given, which selects the log in the data folder.
    target.named = !logOption.empty();
    target.path = target.named ? logOption : DefaultLogPath();
    if (target.path.empty()) {
        target.problem = CheckLog(target.path); // says there is no data folder
        return kExitOk;
    }
    // The data folder's log is made now; its trouble is told after the radios, with the lines
    // it could not take.
    const std::optional<BiString> problem = CheckLog(target.path);
    // Only a log the user named stops the command here. Trouble with the default log is dropped at
    // this point, because the append in LogResults meets it again and warns then.
    if (problem && target.named) {
        PrintError(problem->pick(options.language()));
        return kExitFile;
    }
    return kExitOk;
}

void LogResults(const Options &options, const LogTarget &target, const ModelProfile &profile,
                const std::vector<FleetRadio> &radios, std::span<const std::uint8_t> image,
                const std::vector<ProgramResult> &results, const std::vector<std::string> &backups,
                bool verify)
{
    const Lang lang = options.language();
    // Set only when no log path could be found, in which case there is nothing to append to and a
    // single warning stands for all radios.
    if (target.problem) {
        PrintError(Fill(kLogWarning.pick(lang), target.problem->pick(lang)));
        return;
    }
    // The ports are listed once for the whole run, and every entry is built from the same list.
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    // Results may be fewer than radios, for instance when a run ended early. With five radios and
    // three results, three entries are written and the last two radios get none.
    for (std::size_t i = 0; i < radios.size() && i < results.size(); ++i) {
        const FleetRadio &radio = radios[i];
        const ProgramResult &result = results[i];
        const std::span<const std::uint8_t> sent =
            radio.image.empty() ? image : std::span<const std::uint8_t>(radio.image);
        // Backups may also be fewer than radios; a radio without one is logged with an empty name,
        // a field that the log command leaves out.
        const WrittenRadio written{radio.port, sent, radio.values,
                                   i < backups.size() ? backups[i] : std::string(), verify};
        const LogEntry entry = WrittenRadioEntry("norvik-cli", profile, written, result, ports);
        if (const auto error = AppendLogEntry(target.path, entry)) {
            // The same trouble for every radio: said once.
            PrintError(Fill(kLogWarning.pick(lang), error->pick(lang)));
            return;
        }
    }
}

namespace {

// An empty string in any of these means not given: the default log is read, or that filter is off.
struct LogArgs
{
    std::string log;
    std::string port;
    std::string id;
};

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    // Sizes are compared first because std::equal takes only the start of b and would run past its
    // end if b were shorter. The casts are needed since std::tolower is undefined for negative
    // char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string UnitValuesText(const LogEntry &entry)
{
    std::string text;
    // The separator goes before each pair but the first, so pairs such as id and 2001, then name
    // and A1, give "id=2001 name=A1".
    for (const auto &[key, value] : entry.unitValues)
        text += (text.empty() ? "" : " ") + key + "=" + value;
    return text;
}

int RunLog(const Options &options, const LogArgs &args)
{
    const Lang lang = options.language();
    const std::string path = args.log.empty() ? DefaultLogPath() : args.log;
    const auto read = ReadLog(path);
    if (const auto *why = std::get_if<BiString>(&read)) {
        PrintError(why->pick(lang));
        return kExitFile;
    }
    const std::vector<LogEntry> &entries = std::get<std::vector<LogEntry>>(read);
    const std::string shown = ShownPath(path, lang);
    // An empty log is a normal state: the hint goes to standard error, standard output stays empty
    // and the exit code is kExitOk.
    if (entries.empty()) {
        if (!options.quiet)
            std::cerr << Fill(kLogEmpty.pick(lang), shown) << '\n';
        return kExitOk;
    }
    // Filters combine: with both --port and --id given, an entry must pass both, and with neither
    // every entry passes.
    auto matches = [&](const LogEntry &entry) {
        // The wanted port may equal either the port name or the by-id name kept in the entry. The
        // comparison is exact, unlike the one for unit IDs.
        if (!args.port.empty() && entry.port != args.port && entry.byIdName != args.port)
            return false;
        if (!args.id.empty()) {
            const auto id = std::find_if(entry.unitValues.begin(), entry.unitValues.end(),
                                         [](const auto &v) { return v.first == "id"; });
            // An entry without an "id" value cannot match a wanted ID. The end test must come
            // first, as id may be dereferenced only when it was found.
            if (id == entry.unitValues.end() || !SameIgnoringCase(id->second, args.id))
                return false;
        }
        return true;
    };
    std::string out;
    std::size_t shownLines = 0;
    for (const LogEntry &entry : entries) {
        if (!matches(entry))
            continue;
        ++shownLines;
        std::vector<std::string> fields;
        // Empty values are skipped along with their label, so the number of columns varies from
        // line to line and a script should not count on fixed positions.
        auto add = [&fields](const std::string &label, const std::string &value) {
            if (!value.empty())
                fields.push_back(label.empty() ? value : label + " " + value);
        };
        add("", entry.time);
        add("", entry.port);
        add("", entry.program + (entry.version.empty() ? "" : " " + entry.version));
        add("", entry.model);
        add(kFirmwareLabel.pick(lang), entry.firmware);
        add("", UnitValuesText(entry));
        add("usb", entry.usbSerial);
        add("by-id", entry.byIdName);
        add("sha256", entry.imageHash);
        add(kBackupLabel.pick(lang), entry.backupFile);
        add(kVerifyLabel.pick(lang), entry.verify);
        add("", entry.outcome);
        std::string line;
        for (const std::string &field : fields)
            line += (line.empty() ? "" : "  ") + field;
        // The newline is added after escaping, so it stays a real line break while control
        // characters inside the fields are dealt with.
        out += EscapedMessage(line) + '\n';
    }
    // No match is still a success. The note goes to standard error, and the empty text written
    // below leaves standard output with nothing in it.
    if (shownLines == 0 && !options.quiet)
        std::cerr << Fill(kNoMatch.pick(lang), shown) << '\n';
    return WriteStandardText(out, lang);
}

} // namespace

void AddLogCommand(CLI::App &app, const Options &options, CommandList &commands)
{
    // Shared with the lambda, because the parser fills these fields after this function has
    // returned and the command reads them later still.
    auto args = std::make_shared<LogArgs>();
    CLI::App *log = app.add_subcommand(
        "log", "list the programming log: one line for every radio written, with its port, "
               "unit values, image hash and outcome");
    log->add_option("--log", args->log,
                    "the log to list (default: programming-log.csv in the data folder)")
        ->check(NonEmptyName(kLogFileNeeded));
    log->add_option("--port", args->port, "only the lines of this port")->check(PortName());
    log->add_option("--id", args->id, "only the lines of the radio given this unit ID");
    commands.push_back({log, [&options, args] { return RunLog(options, *args); }});
}

} // namespace norvik::cli

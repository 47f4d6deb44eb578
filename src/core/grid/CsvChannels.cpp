// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/CsvChannels.h"

#include "csv/Csv.h"
#include "grid/FrequencyEntry.h"
#include "grid/TableEdits.h"
#include "image/ToneTable.h"
#include "text/Fill.h"
#include "text/Numbers.h"
#include "text/Quoted.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <tuple>

namespace norvik {

namespace {

// --- texts ------------------------------------------------------------------------------------

constexpr BiText kLinePrefix{"line %1: ", "第 %1 行："};
constexpr BiText kLineChannelPrefix{"line %1, channel %2: ", "第 %1 行，频道 %2："};
constexpr BiText kLineChannelNamePrefix{"line %1, channel %2 '%3': ", "第 %1 行，频道 %2“%3”："};
// %1, the length limit, appears twice in the text; %3 and %4 are the channels and the lines as
// ranges, because one note covers every row that ended up with the name.
constexpr BiText kNamesCutEqual{
    "names cut to %1 characters became the same '%2' in channels %3 (lines %4): give them "
    "names that differ in their first %1 characters",
    "截短为 %1 个字符后，频道 %3（第 %4 行）的名称都成了“%2”：请让它们的前 %1 个字符各不相同"};
constexpr BiText kSkippedPrefix{"skipped: ", "已跳过："};
constexpr BiText kWarningPrefix{"warning: ", "警告："};

constexpr BiText kNoHeader{"holds no header line: the first line names the columns, such as "
                           "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,...",
                           "没有表头行：第一行应写出各列的名称，例如 "
                           "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,..."};
constexpr BiText kNoFrequencyColumn{
    "has no Frequency column: the first line names the columns, such as "
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,...",
    "没有 Frequency 列：第一行应写出各列的名称，例如 "
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,..."};

constexpr BiText kUnclosedQuote{
    "a quoted field is never closed, so the rest of the file belongs to it; close the quote",
    "引号中的字段没有结束，文件的其余部分都属于它；请补上结束的引号"};
constexpr BiText kTextAfterQuote{
    "text follows a closing quote; a quoted field ends at a comma or at the end of the line",
    "结束引号后还有文字；引号中的字段应在逗号或行尾处结束"};
constexpr BiText kBadLocation{"Location '%1' is not a channel number", "Location“%1”不是频道号"};
constexpr BiText kLocationRange{"Location %1 is outside %2-%3", "Location %1 超出 %2-%3 的范围"};
constexpr BiText kDuplicate{"channel %1 is given on line %2 already", "频道 %1 已在第 %2 行给出"};
// Applies only to a file without a Location column, where rows are numbered as they come. The 128
// is written out in both languages and has to agree with kChannelCount, which the check uses.
constexpr BiText kTooManyRows{"more than 128 rows: the radio has 128 channels",
                              "超过 128 行：对讲机只有 128 个频道"};
// Both numbers are positions in the header line counted from 1, while the code keeps them from 0.
constexpr BiText kDuplicateColumn{"columns %1 and %2 are both named %3: column %1 is used, "
                                  "column %2 is ignored",
                                  "第 %1 列和第 %2 列都名为 %3：使用第 %1 列，忽略第 %2 列"};
constexpr BiText kShortRow{
    "the row has %1 of the header's %2 fields: the missing ones are taken as empty",
    "此行只有 %1 个字段，表头有 %2 个：缺少的字段按空白处理"};
constexpr BiText kMoreNotes{
    "... and %1 more lines skipped or with warnings, not shown (the counts below include them)",
    "……另有 %1 行被跳过或有警告，未列出（下面的统计包括它们）"};
// Lines reported one by one; beyond them a file of a million bad rows gets one line.
constexpr std::size_t kNotesShown = 100;
constexpr BiText kNoFrequency{"no Frequency", "没有频率（Frequency）"};

constexpr BiText kRxLabel{"Frequency", "频率（Frequency）"};
constexpr BiText kTxPlusLabel{"transmit frequency (Frequency + Offset)",
                              "发射频率（Frequency + Offset）"};
constexpr BiText kTxMinusLabel{"transmit frequency (Frequency - Offset)",
                               "发射频率（Frequency - Offset）"};
constexpr BiText kTxSplitLabel{"transmit frequency (Offset, Duplex split)",
                               "发射频率（Offset，Duplex 为 split）"};
constexpr BiText kNotFrequency{"%1 '%2' is not a frequency in MHz such as 446.006250",
                               "%1“%2”不是以 MHz 为单位的频率，例如 446.006250"};
constexpr BiText kNotOffset{"Offset '%1' is not a frequency in MHz such as 0.600000",
                            "Offset“%1”不是以 MHz 为单位的频率，例如 0.600000"};
// The limits are spelled out in the text, whereas CheckFrequency compares with kLowestTenHz and
// kHighestTenHz; a change of those constants needs a change here.
constexpr BiText kFrequencyRange{"%1 %2 MHz is outside 67-521 MHz",
                                 "%1 %2 MHz 超出 67-521 MHz 的范围"};
constexpr BiText kFrequencyBand{"%1 %2 MHz is outside the band %3-%4 MHz of the Type Setting bar",
                                "%1 %2 MHz 超出机型设置栏的频段 %3-%4 MHz"};
constexpr BiText kFrequencyStep{"%1 %2 MHz is not a multiple of 6.25, 5 or 2.5 kHz",
                                "%1 %2 MHz 不是 6.25、5 或 2.5 kHz 的整数倍"};
constexpr BiText kBadDuplex{"Duplex '%1' is not one of: (empty), +, -, split, off",
                            "Duplex“%1”不是以下之一：（空）、+、-、split、off"};
constexpr BiText kBadToneMode{"Tone '%1' is not one of: (empty), Tone, TSQL, DTCS, Cross",
                              "Tone“%1”不是以下之一：（空）、Tone、TSQL、DTCS、Cross"};
constexpr BiText kBadCrossMode{
    "CrossMode '%1' is not one of: Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, ->DTCS, DTCS->, "
    "DTCS->DTCS",
    "CrossMode“%1”不是以下之一：Tone->Tone、Tone->DTCS、DTCS->Tone、->Tone、->DTCS、DTCS->、"
    "DTCS->DTCS"};
constexpr BiText kBadCtcss{"%1 '%2' is not a CTCSS tone of the list (67.0 to 254.1)",
                           "%1“%2”不是列表中的 CTCSS 亚音（67.0 至 254.1）"};
constexpr BiText kBadDcs{"%1 '%2' is not a DCS code of the list (023 to 754)",
                         "%1“%2”不是列表中的 DCS 数字码（023 至 754）"};
constexpr BiText kBadPolarity{"DtcsPolarity '%1' is not two letters N or R (NN, NR, RN, RR)",
                              "DtcsPolarity“%1”不是两个 N 或 R 字母（NN、NR、RN、RR）"};
constexpr BiText kBadMode{"Mode '%1': the radio works in FM only (FM wide, NFM narrow)",
                          "Mode“%1”：对讲机只支持 FM（FM 宽带，NFM 窄带）"};
constexpr BiText kBadSkip{"Skip '%1' is not one of: (empty), S, P",
                          "Skip“%1”不是以下之一：（空）、S、P"};
constexpr BiText kBadPower{"Power '%1' is not High, Low or watts such as 5.0W",
                           "Power“%1”不是 High、Low 或瓦数（例如 5.0W）"};
// %3 lists the English entries even in a Chinese report, because these are the spellings an export
// writes.
constexpr BiText kBadListText{"%1 '%2' is not one of: %3", "%1“%2”不是以下之一：%3"};

constexpr BiText kPriorityScan{"Skip 'P' (priority) is stored as scanned",
                               "Skip“P”（优先）按扫描添加存入"};
constexpr BiText kNameTrimmed{"Name '%1' stored as '%2': blanks at the ends dropped",
                              "Name“%1”存为“%2”：去掉了两端的空格"};
constexpr BiText kNameRaised{"Name '%1' stored as '%2': lower case raised",
                             "Name“%1”存为“%2”：小写字母改为大写"};
constexpr BiText kNameReplaced{
    "Name '%1' stored as '%2': characters other than A-Z, 0-9, - and blank replaced by blanks",
    "Name“%1”存为“%2”：A-Z、0-9、- 和空格以外的字符改为空格"};
constexpr BiText kNameCut{"Name '%1' stored as '%2': cut to %3 characters",
                          "Name“%1”存为“%2”：截短为 %3 个字符"};

constexpr BiText kDefaultUsed{"channel %1 brought into use with %2, which the file does not give",
                              "频道 %1 为新启用，取了文件没有给出的值：%2"};
constexpr BiText kDefaultsUsed{"channels %1 brought into use with %2, which the file does not give",
                               "频道 %1 为新启用，取了文件没有给出的值：%2"};
constexpr BiText kDefaultsSeparator{", ", "，"};

constexpr BiText kSummary{"rows stored: %1, skipped: %2, warnings: %3",
                          "已存入 %1 行，跳过 %2 行，警告 %3 条"};
constexpr BiText kRefused{"nothing changed: %1 rows cannot be stored, and with --strict every row "
                          "must be; correct them or leave out --strict",
                          "未做任何更改：有 %1 行无法存入，而 --strict 要求每一行都能存入；"
                          "请改正这些行，或不用 --strict"};
constexpr BiText kNothingStored{"nothing changed: no row could be stored",
                                "未做任何更改：没有可以存入的行"};
// The layout gives the receive frequency in Frequency and derives the transmit one from it, so a
// channel without a receive frequency has nothing to put there.
constexpr BiText kTransmitOnly{
    "channel %1 is transmit only (no Rx Frequency): the CSV layout cannot hold it, left out",
    "频道 %1 只发射（没有接收频率）：CSV 格式无法表示，未导出"};

// --- echoed fields ----------------------------------------------------------------------------

// A field as a message quotes it: cut, and with its control characters escaped.
std::string Shown(std::string_view field)
{
    return QuotedField(field);
}

// --- columns ----------------------------------------------------------------------------------

enum Column : int {
    // The enumerators index kColumnNames and the cells of an exported line, so their order is also
    // the order of the columns in the file. A new column goes before kColumnCount, with its name
    // at the same position in kColumnNames.
    kLocation,
    kName,
    kFrequency,
    kDuplex,
    kOffset,
    kTone,
    kRToneFreq,
    kCToneFreq,
    kDtcsCode,
    kDtcsPolarity,
    kRxDtcsCode,
    kCrossMode,
    kMode,
    // Export derives it from the receive frequency; BuildRow does not read it.
    kTStep,
    kSkip,
    kPower,
    // Recognised in a header, but BuildRow does not read it and an export leaves it empty.
    kComment,
    kOptSignal,
    kPttId,
    kBusyLock,
    kRepeatInvert,
    kScrambler,
    kColumnCount
};

// Header names are matched against these without regard to letter case, so the spelling here
// matters for the exported header and for the messages that quote a column.
constexpr std::array<const char *, kColumnCount> kColumnNames = {
    "Location",  "Name",      "Frequency",    "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode",     "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",      "TStep",     "Skip",         "Power",        "Comment",    "OptSignal",
    "PttId",     "BusyLock",  "RepeatInvert", "Scrambler"};

// Our own columns and the grid field each holds.
constexpr std::array<std::pair<Column, GridColumn>, 5> kOwnColumns = {{
    {kOptSignal, kColOptSignal},
    {kPttId, kColPttId},
    {kBusyLock, kColBusyLock},
    {kRepeatInvert, kColRepeatInvert},
    {kScrambler, kColScram},
}};

// Changes ASCII a to z only, independent of any locale. Bytes of a multi-byte UTF-8 character pass
// through unaltered, which NormalisedName needs to recognise them.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes only the start of b and would read
    // past its end if b were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

// Drops blanks and tabs only and returns a view into the caller's text, so that text must outlive
// the result.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// --- list texts of our own columns --------------------------------------------------------------

// The position of a grid text in the field's list (either language, either list version,
// letter case and blanks at the ends ignored); -1 when the list has no such text.
int ListPosition(GridColumn field, std::string_view text)
{
    struct Entry
    {
        std::string text; // blanks at the ends dropped
        int position;
    };
    // Built once: every import row looks up several fields.
    static const std::array<std::vector<Entry>, kGridCols> kLists = [] {
        // For each field the English lists go in before the Chinese ones, and the editor's list
        // before the switched one. The search stops at the first match, so that order decides if a
        // text occurs twice.
        std::array<std::vector<Entry>, kGridCols> lists;
        for (int f = 0; f < kGridCols; ++f) {
            for (Lang l : {Lang::English, Lang::Chinese}) {
                for (const auto &list : {EditorEntries(f, l), SwitchedEditorEntries(f, l)}) {
                    for (std::size_t i = 0; i < list.size(); ++i)
                        lists[static_cast<std::size_t>(f)].push_back(
                            {std::string(Trim(list[i])), static_cast<int>(i)});
                }
            }
        }
        return lists;
    }();
    text = Trim(text);
    // An empty text is refused before the search, so a blank entry in a list can never be matched
    // by an empty cell.
    if (text.empty() || field < 0 || field >= kGridCols)
        return -1;
    for (const Entry &entry : kLists[static_cast<std::size_t>(field)]) {
        if (SameIgnoringCase(entry.text, text))
            return entry.position;
    }
    return -1;
}

// A list text in lang's spelling as the grid shows it ("MDC1200" shows as "MSK").
std::string ListText(GridColumn field, int position, Lang lang)
{
    // The position is not checked here: callers must have ruled out the -1 of ListPosition first.
    return EditorEntries(field, lang)[static_cast<std::size_t>(position)];
}

// --- frequencies ------------------------------------------------------------------------------

// A count of 10 Hz as MHz with `decimals` decimals (5 for the grid, 6 for the file).
std::string TenHzText(std::int64_t tenHz, int decimals)
{
    // Takes a count that is not negative and at least 5 decimals. With 6 decimals, 44600625 splits
    // into 446 and "00625", one zero is appended and the result is "446.006250". Leading zeros are
    // put back because to_string drops them.
    std::string frac = std::to_string(tenHz % 100000);
    frac.insert(0, 5 - frac.size(), '0');
    frac.append(static_cast<std::size_t>(decimals - 5), '0');
    return std::to_string(tenHz / 100000) + "." + frac;
}

// Beyond any frequency: what a number of more than six digits of MHz reads as.
constexpr std::int64_t kTooLarge = std::int64_t(1) << 40;

// A plain decimal number of MHz read exactly as 10 Hz; offGrid is set when it has non-zero
// digits below 10 Hz. nullopt when the text is not such a number.
std::optional<std::int64_t> ParseMhz(std::string_view text, bool &offGrid)
{
    // Works on digits and not on a double, so no rounding can hide an error: "446.00625" gives
    // exactly 44600625. A sign, an exponent or a second point makes the text invalid, as does a
    // point alone, while "5." and ".5" are accepted.
    offGrid = false;
    text = Trim(text);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view frac =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if ((whole.empty() && frac.empty()) || !digits(whole) || !digits(frac))
        return std::nullopt;
    // Leading zeros do not count towards the six digits. For a whole part of zeros only,
    // find_first_not_of gives npos, and the min turns that into an empty view instead of an
    // out-of-range start.
    const std::string_view significant =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // Six digits of MHz and five decimals reach at most 99999999999, which stays below kTooLarge
    // (1099511627776), so a number that was read in full is never mistaken for the marker.
    if (significant.size() > 6)
        return kTooLarge; // far out of range, named as written
    std::int64_t value = 0;
    for (char c : significant)
        value = value * 10 + (c - '0');
    // Runs exactly five times, so a short fraction is padded with zeros: "446.5" adds 5, 0, 0, 0,
    // 0 and gives 44650000.
    for (std::size_t i = 0; i < 5; ++i)
        value = value * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    // Looks only at the digits after the fifth decimal. "446.006250" stays on the grid because its
    // sixth digit is zero; "446.006255" sets the flag, and the value returned has lost that digit.
    offGrid = frac.size() > 5 && frac.substr(5).find_first_not_of('0') != std::string_view::npos;
    return value;
}

// Checks a frequency as typing it into the grid does; the grid's text, or the reason in lang.
std::optional<std::string> CheckFrequency(std::int64_t tenHz, bool offGrid, BandLimits band,
                                          const std::string &label, const std::string &original,
                                          Lang lang, std::string &reason)
{
    // A number of more than six digits of MHz is named as it was written.
    const std::int64_t magnitude = tenHz < 0 ? -tenHz : tenHz;
    // A difference can be negative, for instance when Duplex is "-" and Offset exceeds Frequency.
    // TenHzText cannot format a negative count, so the sign is put in front of the magnitude.
    const std::string shown = magnitude >= kTooLarge ? Shown(original)
                              : tenHz < 0            ? "-" + TenHzText(magnitude, 6)
                                                     : TenHzText(tenHz, 6);
    // The range the radio takes is tested before the band and the step, so a value far off gets
    // the general message instead of one about the type bar or the tuning step.
    if (tenHz < kLowestTenHz || tenHz > kHighestTenHz) {
        reason = Fill(kFrequencyRange.pick(lang), label, shown);
        return std::nullopt;
    }
    const std::string text = TenHzText(tenHz, 5);
    const FrequencyCheck check = CheckFrequencyEntry(text, band, EntryEvent::Enter, lang);
    // offGrid refuses the row even when the entry check accepts the text, because the text was
    // made from a value already cut to 10 Hz and would store a frequency other than the one in the
    // file.
    if (!check.refused() && !offGrid)
        return check.text;
    // The entry check says only that it refused, so the reason is worked out here. With a band of
    // 400-480, 48000001 is outside it, while a refused value from 40000000 to 48000000 is reported
    // as a matter of step.
    if (tenHz < std::int64_t(band.low) * 100000 || tenHz > std::int64_t(band.high) * 100000)
        reason = Fill(kFrequencyBand.pick(lang), label, shown, std::to_string(band.low),
                      std::to_string(band.high));
    else
        reason = Fill(kFrequencyStep.pick(lang), label, shown);
    return std::nullopt;
}

// --- tones ------------------------------------------------------------------------------------

std::optional<std::string> CtcssText(std::string_view text)
{
    if (Trim(text).empty())
        return std::nullopt;
    const auto tone = TypedToneText(text);
    // The tone entry rules also accept OFF and DCS codes. Neither belongs in a CTCSS column, so a
    // result of OFF or one that starts with D is turned down.
    if (!tone || *tone == "OFF" || tone->front() == 'D')
        return std::nullopt;
    return tone;
}

// "023", "23", "D023": the list's text for the code sent with polarity 'N' or 'I'.
std::optional<std::string> DcsText(std::string_view text, char polarity)
{
    text = Trim(text);
    // One leading D is dropped and the digits are padded to three, so "23", "023" and "D23" with
    // polarity N all become "D023N". The list search then decides whether the code exists.
    if (!text.empty() && (text.front() == 'D' || text.front() == 'd'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::string code(text);
    code.insert(0, 3 - code.size(), '0');
    const std::string tone = "D" + code + polarity;
    const auto &tones = ToneTexts();
    if (std::find(tones.begin(), tones.end(), tone) == tones.end())
        return std::nullopt;
    return tone;
}

// --- names ------------------------------------------------------------------------------------

// The name as the grid takes it, each change described in changes; a cut to the grid's length is
// described in cut instead (the caller reports names that a cut made equal together).
std::string NormalisedName(std::string_view raw, std::vector<std::string> &changes,
                           std::string &cut, Lang lang)
{
    cut.clear();
    const std::string original(raw);
    std::vector<const BiText *> kinds;
    // Trimming comes before the replacement of characters, so blanks that stand for replaced
    // characters at the ends are kept.
    const std::string_view trimmed = Trim(raw);
    if (trimmed.size() != raw.size())
        kinds.push_back(&kNameTrimmed);
    std::string name;
    bool raised = false;
    bool replaced = false;
    int continuation = 0; // bytes still to come of a UTF-8 character already replaced
    for (char ch : trimmed) {
        const auto c = static_cast<unsigned char>(ch);
        // A character of several bytes becomes one blank, not one for each byte. The three bytes
        // E9 A2 91 give a blank for E9 and set continuation to 2, and the other two are skipped. A
        // continuation byte with no lead byte before it is replaced on its own.
        if (continuation > 0 && (c & 0xC0) == 0x80) {
            --continuation;
            continue;
        }
        continuation = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        const char up = Upper(ch);
        raised = raised || up != ch;
        if (NameCharCode(up) == 0xFF) {
            replaced = true;
            name += ' ';
        } else {
            name += up;
        }
    }
    if (raised)
        kinds.push_back(&kNameRaised);
    if (replaced)
        kinds.push_back(&kNameReplaced);
    // The length is tested after the replacement, when each character is one byte, so the cut
    // cannot split a UTF-8 character.
    if (name.size() > kNameEntryLength) {
        name.resize(kNameEntryLength);
        kinds.push_back(&kNameCut);
    }
    // Runs once the name is final, because each message quotes the original beside the stored
    // result, even if several changes applied. The conditional picks the target: only a cut goes
    // to cut, and emplace_back runs for the other kinds alone.
    for (const BiText *kind : kinds)
        (kind == &kNameCut ? cut : changes.emplace_back()) =
            Fill(kind->pick(lang), Shown(original), name, std::to_string(kNameEntryLength));
    return name;
}

// --- Opt Signal codes ---------------------------------------------------------------------------

// A code that Opt Signal's field may hold, written as a decimal number ("3"): what an export
// writes for a code without a name, so that it comes back. nullopt for any other text.
std::optional<std::uint8_t> SignalCodeText(std::string_view text, const GridModel &model)
{
    text = Trim(text);
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const long long code = ParseLeadingInt(text);
    // A number above the mask does not fit the field's bits. It returns as no code, and BuildRow
    // then treats it as a list text.
    if (code > model.optSignalMask)
        return std::nullopt;
    return static_cast<std::uint8_t>(code);
}

// The grid's text of a code (MSK 0, None 1, DTMF 2, CCIR 4); empty for a code without a name.
std::string SignalCodeEntry(std::uint8_t code, Lang lang)
{
    const std::vector<std::string> entries = EditorEntries(kColOptSignal, lang);
    for (const std::string &entry : entries) {
        // Finds the name by asking for the code of each entry, so it depends on the list's texts
        // and not on their positions: the codes need not run without gaps.
        if (OptSignalTextCode(entry) == code)
            return entry;
    }
    return {};
}

// --- one row ----------------------------------------------------------------------------------

struct RowInput
{
    const CsvRecord *record;
    const std::array<int, kColumnCount> *index;
    // Tells whether the header names the column, whatever the row holds. field returns an empty
    // text both for a missing column and for a row too short to reach it.
    bool has(Column c) const { return (*index)[c] >= 0; }
    std::string_view field(Column c) const
    {
        const int i = (*index)[c];
        if (i < 0 || static_cast<std::size_t>(i) >= record->fields.size())
            return {};
        return record->fields[static_cast<std::size_t>(i)];
    }
};

// Builds the cells of one row (columns 1 to cols-1 of the model) from a record, starting from
// base (the row's kept texts). Returns false with the reason when the row cannot be stored.
bool BuildRow(const RowInput &in, const GridModel &model, BandLimits band, Lang lang,
              std::vector<std::string> &cells, std::vector<std::string> &warnings,
              std::string &nameCut, std::optional<std::uint8_t> &signalCode, std::string &reason)
{
    // Cleared at the start, so a row that is refused or that names its signal cannot pass on a
    // code left in the caller's variable.
    signalCode.reset();
    auto set = [&](GridColumn field, std::string text) {
        // A field the model has no column for is dropped without a message, so one routine serves
        // every model.
        const int col = model.columnOf(field);
        if (col >= 0)
            cells[static_cast<std::size_t>(col)] = std::move(text);
    };

    // Frequencies.
    const std::string_view freqText = Trim(in.field(kFrequency));
    if (freqText.empty()) {
        reason = kNoFrequency.pick(lang);
        return false;
    }
    bool offGrid = false;
    const auto rx = ParseMhz(freqText, offGrid);
    if (!rx) {
        reason = Fill(kNotFrequency.pick(lang), kRxLabel.pick(lang), Shown(freqText));
        return false;
    }
    const auto rxText = CheckFrequency(*rx, offGrid, band, kRxLabel.pick(lang),
                                       std::string(freqText), lang, reason);
    if (!rxText)
        return false;
    set(kColRxFreq, *rxText);

    // Upper case lets "split", "Split" and "off" match the constants below; the message for a bad
    // Duplex still quotes the field as written.
    const std::string duplex = UpperText(Trim(in.field(kDuplex)));
    std::string txText = *rxText;
    if (duplex == "OFF") {
        // The empty transmit cell makes the channel receive only. It stays in use through its
        // receive frequency.
        txText.clear();
    } else if (duplex == "+" || duplex == "-" || duplex == "SPLIT") {
        const std::string_view offsetText = Trim(in.field(kOffset));
        bool offsetOffGrid = false;
        // With + or - an empty Offset counts as 0, which gives transmit equal to receive. With
        // split the Offset is the transmit frequency itself, so an empty one is refused.
        const auto offset = offsetText.empty() && duplex != "SPLIT"
                                ? std::optional<std::int64_t>(0)
                                : ParseMhz(offsetText, offsetOffGrid);
        if (!offset) {
            reason = Fill(kNotOffset.pick(lang), Shown(offsetText));
            return false;
        }
        const BiText &label = duplex == "+"   ? kTxPlusLabel
                              : duplex == "-" ? kTxMinusLabel
                                              : kTxSplitLabel;
        // The marker for a huge number is passed on as it is: adding it to or subtracting it from
        // the receive frequency would give a meaningless value for the message. Otherwise
        // 439.00000 with "-" and 7.6 gives 43900000 - 760000 = 43140000, shown as 431.40000.
        const std::int64_t tx = *offset == kTooLarge ? kTooLarge
                                : duplex == "+"      ? *rx + *offset
                                : duplex == "-"      ? *rx - *offset
                                                     : *offset;
        const auto checked = CheckFrequency(tx, offGrid || offsetOffGrid, band, label.pick(lang),
                                            std::string(offsetText), lang, reason);
        if (!checked)
            return false;
        txText = *checked;
    } else if (!duplex.empty()) {
        reason = Fill(kBadDuplex.pick(lang), Shown(in.field(kDuplex)));
        return false;
    }
    set(kColTxFreq, txText);

    // Tones: the mode says which columns hold the transmit and the receive tone.
    const std::string mode = UpperText(Trim(in.field(kTone)));
    // Names the column each side's tone comes from. The texts are looked up later, so only columns
    // the mode uses are checked, and placeholders in the others cannot refuse a row.
    enum Source { None, RTone, CTone, Dtcs, RxDtcs };
    Source tx = None;
    Source rxs = None;
    if (mode == "TONE") {
        tx = RTone;
    } else if (mode == "TSQL") {
        // TSQL takes both tones from cToneFreq and DTCS both from DtcsCode, whereas Tone uses
        // rToneFreq for transmit and leaves the receive side off.
        tx = rxs = CTone;
    } else if (mode == "DTCS") {
        tx = rxs = Dtcs;
    } else if (mode == "CROSS") {
        // The keys are in upper case to match the raised field. The text before the arrow is the
        // transmit side, the text after it the receive side, and an empty side means no tone
        // there.
        static const std::map<std::string, std::pair<Source, Source>> kCross = {
            {"TONE->TONE", {RTone, CTone}}, {"TONE->DTCS", {RTone, RxDtcs}},
            {"DTCS->TONE", {Dtcs, CTone}},  {"->TONE", {None, CTone}},
            {"->DTCS", {None, RxDtcs}},     {"DTCS->", {Dtcs, None}},
            {"DTCS->DTCS", {Dtcs, RxDtcs}}, {"TONE->", {RTone, None}},
        };
        const auto it = kCross.find(UpperText(Trim(in.field(kCrossMode))));
        if (it == kCross.end()) {
            reason = Fill(kBadCrossMode.pick(lang), Shown(in.field(kCrossMode)));
            return false;
        }
        std::tie(tx, rxs) = it->second;
    } else if (!mode.empty()) {
        reason = Fill(kBadToneMode.pick(lang), Shown(in.field(kTone)));
        return false;
    }
    std::string polarity = UpperText(Trim(in.field(kDtcsPolarity)));
    if (polarity.empty())
        polarity = "NN";
    // Polarity counts only when one side uses a DCS code, so a malformed value does no harm to a
    // row with CTCSS or no tones. RxDtcs needs testing for the receive side alone, as no mode uses
    // it to transmit.
    if ((tx == Dtcs || rxs == Dtcs || rxs == RxDtcs) &&
        (polarity.size() != 2 || polarity.find_first_not_of("NR") != std::string::npos)) {
        reason = Fill(kBadPolarity.pick(lang), Shown(in.field(kDtcsPolarity)));
        return false;
    }
    auto toneText = [&](Source source, bool transmit) -> std::optional<std::string> {
        const Column column = source == RTone   ? kRToneFreq
                              : source == CTone ? kCToneFreq
                              : source == Dtcs  ? kDtcsCode
                                                : kRxDtcsCode;
        const std::string_view value = in.field(column);
        std::optional<std::string> text;
        if (source == RTone || source == CTone) {
            text = CtcssText(value);
            if (!text)
                reason = Fill(kBadCtcss.pick(lang), kColumnNames[column], Shown(value));
        } else {
            // The first letter belongs to the transmit side and the second to the receive side.
            // The file's R is the list's I: code 023 with "NR" transmits D023N and receives D023I.
            const char letter = polarity.size() == 2 ? polarity[transmit ? 0 : 1] : 'N';
            text = DcsText(value, letter == 'R' ? 'I' : 'N');
            if (!text)
                reason = Fill(kBadDcs.pick(lang), kColumnNames[column], Shown(value));
        }
        return text;
    };
    std::string txTone = "OFF";
    std::string rxTone = "OFF";
    if (tx != None) {
        const auto t = toneText(tx, true);
        if (!t)
            return false;
        txTone = *t;
    }
    if (rxs != None) {
        const auto t = toneText(rxs, false);
        if (!t)
            return false;
        rxTone = *t;
    }
    set(kColRxTone, rxTone);
    set(kColTxTone, txTone);

    // Mode, Skip, Power.
    const std::string width = UpperText(Trim(in.field(kMode)));
    // An empty or missing Mode writes wide, and empty Skip and Power write scanned and high.
    // Unlike our own columns further down, these do not keep what the channel held before.
    if (width.empty() || width == "FM")
        set(kColWidth, kTextWide.pick(lang));
    else if (width == "NFM")
        set(kColWidth, kTextNarrow.pick(lang));
    else {
        reason = Fill(kBadMode.pick(lang), Shown(in.field(kMode)));
        return false;
    }
    const std::string skip = UpperText(Trim(in.field(kSkip)));
    if (skip.empty() || skip == "P") {
        set(kColScan, kTextYes.pick(lang));
        if (skip == "P")
            warnings.push_back(kPriorityScan.pick(lang));
    } else if (skip == "S") {
        set(kColScan, kTextNo.pick(lang));
    } else {
        reason = Fill(kBadSkip.pick(lang), Shown(in.field(kSkip)));
        return false;
    }
    const std::string power = UpperText(Trim(in.field(kPower)));
    if (power.empty() || power == "HIGH") {
        set(kColPower, kTextHigh.pick(lang));
    } else if (power == "LOW") {
        set(kColPower, kTextLow.pick(lang));
    } else {
        // Watts: "5.0W", "0.5 W", "4".
        std::string_view number = power;
        // "5.0W" loses its W and "0.5 W" also the blank before it. A lone "W" leaves nothing and
        // is refused by the test below.
        if (!number.empty() && number.back() == 'W')
            number = Trim(number.substr(0, number.size() - 1));
        bool ignored = false;
        // ParseMhz serves here only as a test for a plain decimal number; its value and flag are
        // not used. From 2.0 upwards the power is high, so "2" stores high and "0.5" low.
        if (number.empty() || !ParseMhz(number, ignored)) {
            reason = Fill(kBadPower.pick(lang), Shown(in.field(kPower)));
            return false;
        }
        set(kColPower, (ParseLeadingDouble(number) >= 2.0 ? kTextHigh : kTextLow).pick(lang));
    }

    // Our own columns: an empty or missing one keeps the base's text.
    for (const auto &[column, field] : kOwnColumns) {
        if (!model.has(field) || !in.has(column))
            continue;
        const std::string_view value = in.field(column);
        if (Trim(value).empty())
            continue;
        if (field == kColOptSignal) {
            // Numbers are tried before names, and only for this field. A number outside the mask
            // falls through to the list search like any other text.
            if (const auto code = SignalCodeText(value, model)) {
                // A code the list names is stored as its entry; any other the grid shows empty
                // and the store writes as it stands.
                const std::string named = SignalCodeEntry(*code, lang);
                // For a code without a name the cell becomes empty and the number travels in
                // signalCode, because the table can hold only texts. StoreCsvImport puts it into
                // the record after the table's conversion.
                if (named.empty())
                    signalCode = *code;
                set(field, named);
                continue;
            }
        }
        // Matches either language, and the result is written in lang, so a file with English texts
        // gives a table in the language of the grid.
        const int position = ListPosition(field, value);
        if (position < 0) {
            // Built only for the message: the entries in list order, without their padding blanks
            // and separated by commas.
            std::string all;
            for (const std::string &t : EditorEntries(field, Lang::English))
                all += (all.empty() ? "" : ", ") + std::string(Trim(t));
            reason = Fill(kBadListText.pick(lang), kColumnNames[column], Shown(value), all);
            return false;
        }
        set(field, ListText(field, position, lang));
    }

    set(kColName, NormalisedName(in.field(kName), warnings, nameCut, lang));
    return true;
}

// A field as our own column writes it: the grid's English text; empty when the cell holds no
// text of the list.
std::string EnglishListText(GridColumn field, const std::string &cell)
{
    // The cell may be in either language. An unknown text gives an empty field, which an import
    // reads as no statement and so keeps the base's value.
    const int position = ListPosition(field, cell);
    return position < 0 ? std::string() : ListText(field, position, Lang::English);
}

// What a channel an import brings into use holds where the file says nothing: a repeater list
// says nothing of signalling, so no ID burst on every transmission (typing a new channel into
// the grid keeps the grid's own values).
std::string ImportedChannelText(GridColumn field, Lang lang)
{
    switch (field) {
    case kColOptSignal:
        return kTextSignalNone.pick(lang);
    case kColPttId:
        return kTextPttOff.pick(lang);
    default:
        return NewChannelText(field, lang);
    }
}

// The base of an imported row: the row's texts when it is in use (in lang), else the values of
// a channel an import brings into use.
std::vector<std::string> BaseRow(const ChannelTable &table, int row, Lang lang)
{
    const GridModel &model = table.model();
    std::vector<std::string> cells(static_cast<std::size_t>(model.cols()));
    // Column 0 is copied as it stands and the loop starts at 1, so the channel number is never
    // replaced by a default.
    cells[0] = table.text(row, 0);
    const bool inUse = RowInUse(table, row);
    for (int col = 1; col < model.cols(); ++col) {
        const GridColumn field = model.field(col);
        std::string text = inUse ? table.text(row, col) : ImportedChannelText(field, lang);
        if (inUse) {
            // The kept texts may have been written in the other language, so those found in a list
            // are respelled in lang. Frequencies, names and other texts that match no entry stay
            // as they are.
            const int position = ListPosition(field, text);
            if (position >= 0)
                text = ListText(field, position, lang);
        }
        cells[static_cast<std::size_t>(col)] = std::move(text);
    }
    return cells;
}

std::optional<long> ParseLocation(std::string_view text)
{
    text = Trim(text);
    // Nine digits give at most 999999999, which fits a 32-bit long. A sign or a decimal point
    // makes the text no location.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return static_cast<long>(ParseLeadingInt(text));
}

} // namespace

std::vector<std::string> CsvColumns(const GridModel &model)
{
    std::vector<std::string> columns;
    for (int c = 0; c < kColumnCount; ++c) {
        // ExportCsvChannels leaves out the same column under the same condition. The two tests
        // must stay alike, or the values would slip against the header.
        if (c == kScrambler && !model.has(kColScram))
            continue;
        columns.emplace_back(kColumnNames[static_cast<std::size_t>(c)]);
    }
    return columns;
}

std::string CsvImportResult::summary() const
{
    // The order matters: a file error and a strict refusal also leave nothing changed, and would
    // otherwise be reported as "no row could be stored".
    if (fileError)
        return *fileError;
    if (refused)
        return Fill(kRefused.pick(lang), std::to_string(skipped));
    if (!changed())
        return kNothingStored.pick(lang);
    return Fill(kSummary.pick(lang), std::to_string(stored), std::to_string(skipped),
                std::to_string(warnings));
}

std::vector<std::string> CsvImportResult::reportLines() const
{
    // The summary first: what came of the file, before the details.
    std::vector<std::string> lines{summary()};
    for (const CsvNote &note : notes)
        lines.push_back(note.text);
    // The defaults are listed only for an import that changed something, since they speak of
    // channels brought into use.
    if (changed())
        lines.insert(lines.end(), defaults.begin(), defaults.end());
    return lines;
}

CsvImportResult ImportCsvChannels(std::string_view text, const ChannelTable &current,
                                  BandLimits band, const CsvImportOptions &options, Lang lang)
{
    CsvImportResult result;
    result.lang = lang;
    result.table = current;
    const GridModel &model = current.model();
    const std::vector<CsvRecord> records = ReadCsv(text);

    // Blank records before the header are passed over; the first one with content is taken as the
    // header whatever it holds.
    auto firstRecord =
        std::find_if(records.begin(), records.end(), [](const CsvRecord &r) { return !r.blank(); });
    if (firstRecord == records.end()) {
        result.fileError = kNoHeader.pick(lang);
        return result;
    }
    std::array<int, kColumnCount> index;
    index.fill(-1);
    std::vector<std::pair<std::size_t, int>> duplicates; // header field, column named before
    for (std::size_t i = 0; i < firstRecord->fields.size(); ++i) {
        const std::string_view name = Trim(firstRecord->fields[i]);
        for (int c = 0; c < kColumnCount; ++c) {
            if (!SameIgnoringCase(name, kColumnNames[static_cast<std::size_t>(c)]))
                continue;
            // index keeps the first header field with the name. Later ones are only collected
            // here, because the note function that reports them is defined further down.
            if (index[static_cast<std::size_t>(c)] < 0)
                index[static_cast<std::size_t>(c)] = static_cast<int>(i);
            else
                duplicates.emplace_back(i, c);
        }
    }
    // Frequency is the only column the file must have: no row can be stored without it, so the
    // import stops here with one message rather than one for each row.
    if (index[kFrequency] < 0) {
        result.fileError = kNoFrequencyColumn.pick(lang);
        return result;
    }

    std::size_t linesHidden = 0;
    int lastHiddenLine = 0;
    // A note names the channel (and the name the file gives it) once its Location is known.
    auto note = [&](int line, bool skipped, const std::string &reason, int channel = 0,
                    std::string_view name = {}) {
        // The counters rise before the limit on shown notes is tested, so the summary counts
        // skipped rows and warnings that are not listed.
        if (skipped)
            ++result.skipped;
        else
            ++result.warnings;
        if (result.notes.size() >= kNotesShown) {
            // Counted once per line; a line partly shown is not counted again.
            if (line != lastHiddenLine && line != result.notes.back().line)
                ++linesHidden;
            lastHiddenLine = line;
            return;
        }
        std::string text =
            channel <= 0 ? Fill(kLinePrefix.pick(lang), std::to_string(line))
            : name.empty()
                ? Fill(kLineChannelPrefix.pick(lang), std::to_string(line), std::to_string(channel))
                : Fill(kLineChannelNamePrefix.pick(lang), std::to_string(line),
                       std::to_string(channel), Shown(name));
        text += (skipped ? kSkippedPrefix : kWarningPrefix).pick(lang);
        result.notes.push_back({line, skipped, text + reason});
    };
    // A column named twice: the first one counts, as it always has; the user hears which.
    for (const auto &[field, column] : duplicates)
        note(firstRecord->line, false,
             Fill(kDuplicateColumn.pick(lang),
                  std::to_string(index[static_cast<std::size_t>(column)] + 1),
                  std::to_string(field + 1), kColumnNames[static_cast<std::size_t>(column)]));

    // Locations count from 0 when a Location of 0 is given.
    std::vector<const CsvRecord *> rows;
    for (auto it = firstRecord + 1; it != records.end(); ++it) {
        // A blank record with a fault is kept, so that its error is reported instead of vanishing
        // with the empty lines.
        if (!it->blank() || it->fault != CsvFault::None)
            rows.push_back(&*it);
    }
    long base = 1;
    // Needs a pass of its own before any row is stored: a Location of 0 anywhere shifts every row,
    // including those above it. nullopt never equals 0L, so an unreadable Location does not count.
    if (index[kLocation] >= 0) {
        for (const CsvRecord *record : rows) {
            const RowInput in{record, &index};
            if (record->fault == CsvFault::None && ParseLocation(in.field(kLocation)) == 0L)
                base = 0;
        }
    }

    ChannelTable &table = result.table;
    std::map<int, int> named; // channel row -> line of the row that named it
    // By field: the channels brought into use that took the import's value for it.
    std::array<std::vector<int>, kGridCols> defaulted;
    // Names cut to the grid's length, by the name they became.
    struct Cut
    {
        int line;
        int row;
        std::string fileName;
        std::string warning;
    };
    std::map<std::string, std::vector<Cut>> cuts;
    long sequence = 0;
    for (const CsvRecord *record : rows) {
        const RowInput in{record, &index};
        // Raised for every row, faulty ones too. In a file without Location a skipped row thus
        // still takes up its channel, and the rows after it do not move up.
        long location = ++sequence;
        if (record->fault != CsvFault::None) {
            note(record->line, true,
                 (record->fault == CsvFault::UnclosedQuote ? kUnclosedQuote : kTextAfterQuote)
                     .pick(lang));
            continue;
        }
        if (index[kLocation] >= 0) {
            const auto parsed = ParseLocation(in.field(kLocation));
            if (!parsed) {
                note(record->line, true, Fill(kBadLocation.pick(lang), Shown(in.field(kLocation))));
                continue;
            }
            location = *parsed;
            // With base 0 the valid locations are 0 to 127 and with base 1 they are 1 to 128; both
            // map to rows 1 to 128. In a file that counts from 0, Location 128 would be row 129
            // and is refused.
            if (location - base + 1 < 1 || location - base + 1 > kChannelCount) {
                note(record->line, true,
                     Fill(kLocationRange.pick(lang), std::to_string(location), std::to_string(base),
                          std::to_string(base + kChannelCount - 1)));
                continue;
            }
        } else if (location > kChannelCount) {
            note(record->line, true, kTooManyRows.pick(lang));
            continue;
        }
        const int row = static_cast<int>(location - base + 1);
        const std::string_view fileName = Trim(in.field(kName));
        if (const auto earlier = named.find(row); earlier != named.end()) {
            note(record->line, true,
                 Fill(kDuplicate.pick(lang), std::to_string(row), std::to_string(earlier->second)),
                 row, fileName);
            continue;
        }
        // Recorded before the row is checked. A row refused below still claims its channel: a
        // second row for it counts as a duplicate, and replace leaves the channel as it was.
        named[row] = record->line;

        // The base comes from current, not from the table being changed. The row's cells go into
        // the table only after BuildRow accepts it, so a refused row leaves no half-written cells.
        std::vector<std::string> cells = BaseRow(current, row, lang);
        std::vector<std::string> warnings;
        std::string nameCut;
        std::optional<std::uint8_t> signalCode;
        std::string reason;
        if (!BuildRow(in, model, band, lang, cells, warnings, nameCut, signalCode, reason)) {
            note(record->line, true, reason, row, fileName);
            continue;
        }
        for (const std::string &w : warnings)
            note(record->line, false, w, row, fileName);
        // Cut names are held back and grouped by the shortened name, since only after the last row
        // is it known whether two channels ended up with the same one.
        if (!nameCut.empty())
            cuts[cells[static_cast<std::size_t>(model.columnOf(kColName))]].push_back(
                {record->line, row, std::string(fileName), nameCut});
        if (record->fields.size() < firstRecord->fields.size())
            note(record->line, false,
                 Fill(kShortRow.pick(lang), std::to_string(record->fields.size()),
                      std::to_string(firstRecord->fields.size())),
                 row, fileName);
        for (int col = 1; col < model.cols(); ++col)
            table.setText(row, col, cells[static_cast<std::size_t>(col)]);
        result.touched.push_back(row);
        if (signalCode)
            result.signalCodes.emplace_back(row, *signalCode);
        ++result.stored;
        // Asks current, because the row in table has just been given its frequency and would
        // always count as in use.
        if (!RowInUse(current, row)) {
            for (const auto &[column, field] : kOwnColumns) {
                if (model.has(field) && Trim(in.field(column)).empty())
                    defaulted[static_cast<std::size_t>(field)].push_back(row);
            }
        }
    }
    // Names that a cut made the same are one warning naming the channels; a cut alone is a
    // warning of its line.
    for (const auto &[name, group] : cuts) {
        // A group of one has no clash, so the message that NormalisedName prepared is reported for
        // its own line. Larger groups get one warning, placed at the line of their first row.
        if (group.size() == 1) {
            note(group[0].line, false, group[0].warning, group[0].row, group[0].fileName);
            continue;
        }
        std::vector<int> channels;
        std::vector<int> lines;
        for (const Cut &c : group) {
            channels.push_back(c.row);
            lines.push_back(c.line);
        }
        note(group[0].line, false,
             Fill(kNamesCutEqual.pick(lang), std::to_string(kNameEntryLength), name,
                  NumberRanges(channels), NumberRanges(lines)));
    }
    // Added directly and not through note, so it is neither counted as a warning nor stopped by
    // the limit. Its line number, the largest int, makes the sort at the end leave it last.
    if (linesHidden > 0)
        result.notes.push_back({std::numeric_limits<int>::max(), false,
                                Fill(kMoreNotes.pick(lang), std::to_string(linesHidden))});

    // Checked after all rows, so that a strict run reports every bad row and not just the first.
    // The table, the touched rows and the codes go back to the state before the import; notes and
    // counts stay for the report.
    if (options.strict && result.skipped > 0) {
        result.refused = true;
        result.table = current;
        result.touched.clear();
        result.signalCodes.clear();
        return result;
    }
    // Returns before the replace step below, so a file from which no row could be stored does not
    // empty the channels.
    if (result.stored == 0) {
        result.table = current;
        result.touched.clear();
        return result;
    }
    // Fields left to the import's values, grouped by the channels that took them.
    std::map<std::vector<int>, std::string> defaults;
    for (const auto &[column, field] : kOwnColumns) {
        const std::vector<int> &rows = defaulted[static_cast<std::size_t>(field)];
        if (rows.empty())
            continue;
        std::string &fields = defaults[rows];
        if (!fields.empty())
            fields += kDefaultsSeparator.pick(lang);
        fields += std::string(Trim(kHeaders[static_cast<std::size_t>(field)].pick(lang))) + " " +
                  ImportedChannelText(field, lang);
    }
    for (const auto &[rows, fields] : defaults)
        result.defaults.push_back(Fill((rows.size() == 1 ? kDefaultUsed : kDefaultsUsed).pick(lang),
                                       NumberRanges(rows), fields));

    if (options.replace) {
        for (int row = 1; row < kGridRows; ++row) {
            // Channels the file names are kept even if their row was refused; only those it does
            // not mention are emptied.
            if (named.count(row))
                continue;
            bool any = false;
            for (int col = 1; col < model.cols(); ++col)
                any = any || !table.text(row, col).empty();
            // Rows that are empty already are not marked as touched, so StoreCsvImport leaves
            // their bytes in the image alone.
            if (!any)
                continue;
            for (int col = 1; col < model.cols(); ++col)
                table.setText(row, col, "");
            result.touched.push_back(row);
        }
    }
    // Rows were added in file order, with the emptied ones behind them, and are put in channel
    // order here. The notes need a stable sort so that several for one line keep the order in
    // which they arose.
    std::sort(result.touched.begin(), result.touched.end());
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const CsvNote &a, const CsvNote &b) { return a.line < b.line; });
    return result;
}

bool StoreCsvImport(const CsvImportResult &result, std::span<std::uint8_t> image)
{
    if (!result.changed())
        return false;
    const GridModel &grid = result.table.model();
    // The conversion rewrites every channel, so it runs on a copy, and only the touched channels
    // are taken over. The others keep their bytes exactly, even where converting the texts back
    // would give different ones.
    std::vector<std::uint8_t> scratch(image.begin(), image.end());
    GridToImage(result.table, scratch);
    for (const auto &[row, code] : result.signalCodes) {
        // Must follow GridToImage, which handles this field from its empty cell, and precede the
        // copying below. Only the mask's bits change: with a mask of 0x0F, a byte of 0x35 and code
        // 7 give 0x37.
        std::uint8_t &byte = scratch[RecordAddress(row - 1) + kOffOptSignalScram];
        byte =
            static_cast<std::uint8_t>((code & grid.optSignalMask) | (byte & ~grid.optSignalMask));
    }
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    for (int row : result.touched) {
        const int channel = row - 1;
        std::copy_n(scratch.begin() + static_cast<std::ptrdiff_t>(RecordAddress(channel)),
                    kRecordSize,
                    image.begin() + static_cast<std::ptrdiff_t>(RecordAddress(channel)));
        std::copy_n(scratch.begin() + static_cast<std::ptrdiff_t>(NameAddress(channel)), kNameSize,
                    image.begin() + static_cast<std::ptrdiff_t>(NameAddress(channel)));
        // The scan bits lie outside the record and the name, so copying those two does not bring
        // them along.
        if (grid.scanBitmap)
            SetScanBit(image, channel, ScanBit(scratch, channel));
    }
    // Compares contents, so an import that stores what the image already held returns false
    // although rows were touched.
    return !std::equal(before.begin(), before.end(), image.begin());
}

CsvImportResult ImportCsvIntoImage(std::string_view text, RadioModel model,
                                   std::span<std::uint8_t> image, const CsvImportOptions &options,
                                   Lang lang)
{
    // The table is built in lang, the language of the import's texts. The image is written only by
    // the call below, which does nothing for a refused or failed import.
    CsvImportResult result = ImportCsvChannels(text, ImageTable(GridFor(model), image, lang),
                                               ImageBand(model, image), options, lang);
    StoreCsvImport(result, image);
    return result;
}

CsvExportResult ExportCsvChannels(const ChannelTable &table, Lang lang,
                                  std::span<const std::uint8_t> image)
{
    const GridModel &model = table.model();
    CsvExportResult result;
    const std::vector<std::string> columns = CsvColumns(model);
    result.text = CsvLine(columns);
    for (int row = 1; row < kGridRows; ++row) {
        if (!RowInUse(table, row))
            continue;
        const std::string &rxCell = table.fieldText(row, kColRxFreq);
        // The row is in use, so an empty receive cell means that only a transmit frequency is
        // there. It is listed in leftOut and not counted as written.
        if (rxCell.empty()) {
            result.leftOut.push_back(Fill(kTransmitOnly.pick(lang), std::to_string(row)));
            continue;
        }
        std::array<std::string, kColumnCount> f;
        const auto tenHz = [](const std::string &cell) {
            return static_cast<std::int64_t>(FrequencyToTenHz(ParseLeadingDouble(cell)));
        };
        const std::int64_t rx = tenHz(rxCell);
        const std::string &txCell = table.fieldText(row, kColTxFreq);
        f[kLocation] = std::to_string(row);
        f[kName] = table.fieldText(row, kColName);
        f[kFrequency] = TenHzText(rx, 6);
        // Stays at zero for a channel with equal frequencies or with transmit off; the branches
        // below replace it otherwise.
        f[kOffset] = TenHzText(0, 6);
        std::int64_t tx = rx;
        if (txCell.empty()) {
            f[kDuplex] = "off";
        } else {
            tx = tenHz(txCell);
            // A shift of more than 50 MHz is no repeater's: another band, written as split.
            if (tx == rx) {
                // The comparison counts 10 Hz units, so 5000000 is 50 MHz. A shift of exactly 50
                // MHz is still written with a sign, and one unit more becomes split with the
                // transmit frequency itself as Offset.
                f[kDuplex] = "";
            } else if (tx > rx + 5000000 || tx < rx - 5000000) {
                f[kDuplex] = "split";
                f[kOffset] = TenHzText(tx, 6);
            } else {
                f[kDuplex] = tx > rx ? "+" : "-";
                f[kOffset] = TenHzText(tx > rx ? tx - rx : rx - tx, 6);
            }
        }

        // Tones: placeholders in the columns the mode does not use, as other tools write them.
        f[kRToneFreq] = "88.5";
        f[kCToneFreq] = "88.5";
        f[kDtcsCode] = "023";
        f[kRxDtcsCode] = "023";
        f[kCrossMode] = "Tone->Tone";
        char polarity[2] = {'N', 'N'};
        const std::string txTone = UpperText(Trim(table.fieldText(row, kColTxTone)));
        const std::string rxTone = UpperText(Trim(table.fieldText(row, kColRxTone)));
        // Sorts a tone into N for none, D for a DCS text and C for a CTCSS frequency. dcsCode and
        // dcsPolarity below rely on texts like "D023I", from which they take "023" and R.
        auto kind = [](const std::string &t) {
            return t.empty() || t == "OFF" ? 'N' : t.front() == 'D' ? 'D' : 'C';
        };
        const char tk = kind(txTone);
        const char rk = kind(rxTone);
        auto dcsCode = [](const std::string &t) { return t.substr(1, 3); };
        auto dcsPolarity = [](const std::string &t) { return t.back() == 'I' ? 'R' : 'N'; };
        if (tk == 'D')
            polarity[0] = dcsPolarity(txTone);
        if (rk == 'D')
            polarity[1] = dcsPolarity(rxTone);
        std::string cross;
        // The short modes come first and Cross takes the rest. Two CTCSS tones that differ become
        // "Tone->Tone", and a tone only on receive becomes "->Tone", which BuildRow reads back to
        // the same sides.
        if (tk == 'N' && rk == 'N') {
            f[kTone] = "";
        } else if (tk == 'C' && rk == 'N') {
            f[kTone] = "Tone";
            f[kRToneFreq] = txTone;
        } else if (tk == 'C' && rk == 'C' && txTone == rxTone) {
            f[kTone] = "TSQL";
            f[kCToneFreq] = txTone;
        } else if (tk == 'D' && rk == 'D' && dcsCode(txTone) == dcsCode(rxTone)) {
            // Only the codes have to be equal: D023N with D023I is still DTCS, since the two
            // polarity letters carry the difference.
            f[kTone] = "DTCS";
            f[kDtcsCode] = dcsCode(txTone);
        } else {
            f[kTone] = "Cross";
            if (tk == 'C')
                f[kRToneFreq] = txTone;
            else if (tk == 'D')
                f[kDtcsCode] = dcsCode(txTone);
            if (rk == 'C')
                f[kCToneFreq] = rxTone;
            else if (rk == 'D')
                f[kRxDtcsCode] = dcsCode(rxTone);
            const char *names[] = {"", "Tone", "DTCS"};
            auto name = [&](char k) { return names[k == 'N' ? 0 : k == 'C' ? 1 : 2]; };
            f[kCrossMode] = std::string(name(tk)) + "->" + name(rk);
        }
        f[kDtcsPolarity] = std::string(polarity, 2);

        // Texts of either language match. A cell that is not narrow is written as FM, and in the
        // same way a scan cell other than No counts as scanned and a power cell other than Low as
        // high.
        f[kMode] = kTextNarrow.matches(table.fieldText(row, kColWidth)) ? "NFM" : "FM";
        // The tuning step of the receive frequency.
        f[kTStep] = rx % 500 == 0 ? "5.00" : rx % 625 == 0 ? "6.25" : "2.50";
        f[kSkip] = kTextNo.matches(table.fieldText(row, kColScan)) ? "S" : "";
        f[kPower] = kTextLow.matches(table.fieldText(row, kColPower)) ? "Low" : "High";
        for (const auto &[column, field] : kOwnColumns)
            f[column] = EnglishListText(field, table.fieldText(row, field));
        // A code without a name shows as an empty cell; written as its number, it comes back.
        if (f[kOptSignal].empty() && image.size() >= RecordAddress(row))
            f[kOptSignal] = std::to_string(image[RecordAddress(row - 1) + kOffOptSignalScram] &
                                           model.optSignalMask);

        std::vector<std::string> line;
        for (int c = 0; c < kColumnCount; ++c) {
            // The same condition as in CsvColumns, so each value stands under its own header.
            if (c == kScrambler && !model.has(kColScram))
                continue;
            line.push_back(f[static_cast<std::size_t>(c)]);
        }
        result.text += CsvLine(line);
        ++result.written;
    }
    return result;
}

CsvExportResult ExportCsvFromImage(RadioModel model, std::span<const std::uint8_t> image, Lang lang)
{
    // The cells are read in English whatever lang is, because lang is used only for the messages
    // in leftOut. The image goes along so that signal codes without a name can be written as
    // numbers.
    return ExportCsvChannels(ImageTable(GridFor(model), image, Lang::English), lang, image);
}

} // namespace norvik

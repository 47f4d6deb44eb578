// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/Plan.h"

#include "edit/ChannelSheet.h"
#include "edit/FieldText.h"
#include "grid/ChannelTable.h"
#include "image/RadioImage.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "plan/ValueKeys.h"
#include "text/Fill.h"
#include "text/Numbers.h"
#include "text/Quoted.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>

namespace norvik {

namespace {

// --- writing ----------------------------------------------------------------------------------

// A whole number as the dialog shows it ("15", "0"), written as a YAML number.
bool IsPlainNumber(std::string_view text)
{
    // Nine digits at most keep the number below 1,000,000,000, which fits a 32-bit int. Longer
    // digit strings are quoted as text, and so is an empty value, which would otherwise read back
    // as YAML null.
    if (text.empty() || text.size() > 9)
        return false;
    // "0" passes but "05" does not: with its leading zero it is text that has to come back
    // unchanged, and some YAML readers take such a form for an octal number.
    if (text.size() > 1 && text[0] == '0')
        return false;
    // A sign, a decimal point or a blank fails here, so "-5" and "1.5" end up quoted.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A setting's value: the numbers of a list, the time-out's seconds and a number bare, every
// other text quoted.
std::string SettingScalar(const SettingRow &row, const std::string &text)
{
    // The kind alone does not decide: a list can hold words as well as numbers. An entry "15" is
    // written bare, while an entry such as "High" or "05" fails IsPlainNumber and is quoted.
    const bool numeric = row.kind == SettingKind::List || row.kind == SettingKind::Steps ||
                         row.kind == SettingKind::Number;
    return numeric && IsPlainNumber(text) ? text : DoubleQuoted(text);
}

// The firmware version byte of a model whose radio checks it against the image on writing.
std::optional<std::size_t> VersionAddress(const ModelInfo &info)
{
    // ExportPlan and ReadPlan both ask here, so a model whose plan is written without
    // firmware_version is also one for which the key is refused on reading.
    if (info.profile->identity != IdentityRule::VersionOnWrite)
        return std::nullopt;
    // An address handed out lies inside an image of the model's full size. ReadPlan relies on this
    // when it indexes the image, after it has checked that size itself.
    if (info.profile->imageVersionAddress >= info.imageSize())
        return std::nullopt;
    return info.profile->imageVersionAddress;
}

// --- reading ----------------------------------------------------------------------------------

constexpr BiText kTooLong{"the plan is %1 bytes; a plan is at most %2 bytes (a whole radio's "
                          "plan is some 30 KB): is this the right file?",
                          "计划有 %1 字节；计划最多 %2 字节（整台对讲机的计划约 30 KB）：文件是否"
                          "正确？"};
// %1 takes the YAML library's own message, which is not translated, so the Chinese text carries it
// as it comes.
constexpr BiText kNotYaml{"this is not YAML a plan can be read from: %1",
                          "这不是可读取计划的 YAML：%1"};
constexpr BiText kNotMapping{"a plan is a mapping of keys (model:, format:, settings:, "
                             "channels:), not %1",
                             "计划是键的映射（model:、format:、settings:、channels:），而不是%1"};
constexpr BiText kUnknownTopKey{"not a key of a plan; its keys are %2",
                                "不是计划的键；计划的键为 %2"};
constexpr BiText kUnknownSetting{
    "not a setting of this radio; every setting is in a plan "
    "norvik-cli export-plan writes",
    "不是这种对讲机的设置；norvik-cli export-plan 写出的计划列有每个设置"};
constexpr BiText kDidYouMean{" (did you mean %1?)", "（是否要写 %1？）"};
constexpr BiText kMissing{"missing: a plan names its %1 (%2)", "缺少：计划须给出 %1（%2）"};
constexpr BiText kNoChannelNumber{"missing: a channel line names its channel, as {ch: 5, ...}",
                                  "缺少：频道行须给出频道号，例如 {ch: 5, ...}"};
constexpr BiText kNotUtf8{"the plan is not UTF-8 text here: save it as UTF-8",
                          "计划在此处不是 UTF-8 文本：请以 UTF-8 保存"};
constexpr BiText kTabHint{" (a tab: YAML indents with blanks only)",
                          "（制表符：YAML 只能用空格缩进）"};
constexpr BiText kTooLongValue{"the value is %1 bytes long; no value of a plan is longer than %2",
                               "值有 %1 字节；计划中的值都不超过 %2 字节"};
constexpr BiText kNoModel{"\"%1\" is not a radio model: the models are %2",
                          "“%1”不是对讲机型号：型号为 %2"};
constexpr BiText kOtherModel{
    "this plan is for %1 (model: %2), not for a %3 image: store it into "
    "a %1 file (%4), or make one with --new",
    "此计划用于 %1（model: %2），不能用于 %3 映像：请存入 %1 的文件（%4），"
    "或用 --new 新建"};
constexpr BiText kBadFormat{"format %1 is not one this program reads: it reads format %2",
                            "本程序不能读取格式 %1：它读取格式 %2"};
// Used for keys as well as values: Reader::pairs gives the same message when a mapping's key is
// itself a list, a mapping or nothing.
constexpr BiText kNotScalar{"the value must be a single text or number, not %1",
                            "值必须是单个文本或数字，而不是%1"};
constexpr BiText kGivenTwice{"%1 is given twice (first on line %2)",
                             "%1 给出了两次（第一次在第 %2 行）"};
constexpr BiText kNoSettings{"this model has no radio-wide settings", "此型号没有整机设置"};
constexpr BiText kSettingsNotMapping{"settings: is a mapping of setting keys to values, not %1",
                                     "settings: 是设置键到值的映射，而不是%1"};
constexpr BiText kChannelsNotList{"channels: is a list of channels, one {ch: N, ...} a line, "
                                  "not %1",
                                  "channels: 是频道列表，每行一个 {ch: N, ...}，而不是%1"};
constexpr BiText kChannelNotMapping{"a channel is a mapping such as {ch: 5, rx_frequency: "
                                    "\"446.00625\"}, not %1",
                                    "频道是映射，例如 {ch: 5, rx_frequency: \"446.00625\"}，"
                                    "而不是%1"};
// The range is spelled out in the words, while the check in ReadPlan uses kChannelCount; the two
// have to be changed together.
constexpr BiText kBadChannelNumber{"\"%1\" is not a channel number: channels are 1 to 128",
                                   "“%1”不是频道号：频道为 1 到 128"};
constexpr BiText kChannelTwice{"channel %1 is listed twice (first on line %2)",
                               "频道 %1 列出了两次（第一次在第 %2 行）"};
constexpr BiText kUnknownField{"%1 is not a field of this radio's channels: the fields are %2",
                               "%1 不是这种对讲机的频道字段：字段为 %2"};
constexpr BiText kReadOnlyVersion{"\"%1\" is not a firmware version (0 to 255)",
                                  "“%1”不是固件版本（0 到 255）"};
constexpr BiText kVersionKept{"the plan was made for firmware version %1; the image keeps %2, "
                              "the radio's own (it is not a setting)",
                              "计划是为固件版本 %1 制作的；映像保留 %2，即对讲机自己的版本（它不是"
                              "设置）"};
constexpr BiText kNoVersion{"this model keeps no firmware version in its image",
                            "此型号的映像中没有固件版本"};
constexpr BiText kBaseSize{"the image is %1 bytes, not the %2 bytes of a %3 image",
                           "映像有 %1 字节，而不是 %3 映像的 %2 字节"};

// The longest value a plan holds: a name or an ID is 8 characters, a list entry some 30 bytes.
constexpr std::size_t kMaxValueSize = 200;

constexpr BiText kKindMapping{"a mapping", "映射"};
constexpr BiText kKindList{"a list", "列表"};
constexpr BiText kKindText{"a single value", "单个值"};
constexpr BiText kKindNothing{"nothing", "空值"};

// The order matters to the user, as UnknownKey lists the keys in this order. A key added here is
// accepted by ReadPlan's first pass but has no effect until code below looks it up in the map of
// top keys.
const std::vector<std::string> kTopKeys = {"model", "format", "firmware_version", "settings",
                                           "channels"};

// The same arguments go into both languages, so a number must mean the same thing in each, though
// its place may differ: kBaseSize has %1, %2, %3 in English and %1, %3, %2 in Chinese. Arguments
// left out are empty strings.
BiString Both(const BiText &format, const std::string &a = {}, const std::string &b = {},
              const std::string &c = {})
{
    return {Fill(format.en, a, b, c), Fill(format.zh, a, b, c)};
}

std::string Joined(const std::vector<std::string> &words)
{
    std::string all;
    for (const std::string &w : words)
        all += (all.empty() ? "" : ", ") + w;
    return all;
}

// Returns a reference to one of the constants above, so the result outlives the node. Null and
// undefined nodes both fall to the default and are called "nothing".
const BiText &KindOf(const YAML::Node &node)
{
    switch (node.Type()) {
    case YAML::NodeType::Map:
        return kKindMapping;
    case YAML::NodeType::Sequence:
        return kKindList;
    case YAML::NodeType::Scalar:
        return kKindText;
    default:
        return kKindNothing;
    }
}

// The kind is itself a word in two languages, so it is filled in language by language; Both would
// put one and the same string into the two texts.
BiString KindMessage(const BiText &format, const YAML::Node &node)
{
    const BiText &kind = KindOf(node);
    return {Fill(format.en, kind.en), Fill(format.zh, kind.zh)};
}

// A key of a mapping, its node (for where it stands) and its value.
struct Pair
{
    // The key's text is kept beside its node because messages need both: the text to name the key,
    // the node for its line and column.
    std::string key;
    YAML::Node keyNode;
    YAML::Node value;
};

// Gathers the errors of one reading, each at the place of the node it is about.
class Reader
{
public:
    // Errors are kept in the order they are found, which is not the order of the text: settings
    // are stored in table order and channel fields in store order. ReadPlan sorts them at the end;
    // warnings stay as found.
    std::vector<PlanMessage> errors;
    std::vector<PlanMessage> warnings;

    // Taken directly where there is no node to point at, as for a syntax error or an absent key. A
    // null mark gives a message without a place.
    void error(const YAML::Mark &mark, std::string key, BiString text)
    {
        errors.push_back(at(mark, std::move(key), std::move(text)));
    }
    void error(const YAML::Node &node, std::string key, BiString text)
    {
        error(node.Mark(), std::move(key), std::move(text));
    }
    void warning(const YAML::Node &node, std::string key, BiString text)
    {
        warnings.push_back(at(node.Mark(), std::move(key), std::move(text)));
    }

    // The text of a value: a scalar as written (quoted or not), nothing as empty; nullopt (an
    // error given) for a list or mapping.
    std::optional<std::string> scalar(const YAML::Node &node, const std::string &key)
    {
        // A key with nothing after it, or with a plain ~, is null to the library rather than an
        // empty scalar. Reading both as empty text lets a user clear a field by leaving its value
        // out.
        if (node.IsNull())
            return std::string();
        if (node.IsScalar())
            return node.Scalar();
        // The error is recorded here, so callers skip the value on nullopt and add no message of
        // their own.
        error(node, key, KindMessage(kNotScalar, node));
        return std::nullopt;
    }

    // A scalar's text that is no longer than a value can be.
    std::optional<std::string> value(const YAML::Node &node, const std::string &key)
    {
        std::optional<std::string> text = scalar(node, key);
        // The length is counted in bytes, not characters: 200 pass and 201 are refused. Settings,
        // channel numbers and channel fields come through here; model, format and firmware_version
        // use scalar() directly and have no such limit.
        if (text && text->size() > kMaxValueSize) {
            error(node, key,
                  Both(kTooLongValue, std::to_string(text->size()), std::to_string(kMaxValueSize)));
            return std::nullopt;
        }
        return text;
    }

    // The pairs of a mapping in the order written; a key given twice is an error.
    std::vector<Pair> pairs(const YAML::Node &map, const std::string &prefix)
    {
        std::vector<Pair> out;
        // Maps each key to the line it first stood on, which the message about a repeated key
        // names.
        std::map<std::string, int> lines;
        for (auto it = map.begin(); it != map.end(); ++it) {
            const YAML::Node keyNode = it->first;
            std::string key = keyNode.IsScalar() ? keyNode.Scalar() : std::string();
            // A key that is no scalar has no text to look up or compare, so the pair is reported
            // under the prefix and dropped. The pairs after it are still read.
            if (!keyNode.IsScalar()) {
                error(keyNode, prefix, KindMessage(kNotScalar, keyNode));
                continue;
            }
            const int line = keyNode.Mark().line + 1;
            // emplace leaves an existing entry alone, so a third copy of a key also refers to the
            // first line and not to the second.
            const auto [seen, fresh] = lines.emplace(key, line);
            // The first value stays in the result and later ones are dropped. The recorded error
            // keeps the plan from being stored, so neither value wins silently.
            if (!fresh) {
                error(keyNode, prefix + key, Both(kGivenTwice, key, std::to_string(seen->second)));
                continue;
            }
            out.push_back({std::move(key), keyNode, it->second});
        }
        return out;
    }

private:
    static PlanMessage at(const YAML::Mark &mark, std::string key, BiString text)
    {
        PlanMessage m;
        // The library counts lines and columns from 0 and messages count from 1. With a null mark
        // both keep their defaults, and PlanMessageLine prints a place only for a line above 0.
        if (!mark.is_null()) {
            m.line = mark.line + 1;
            m.column = mark.column + 1;
        }
        m.key = std::move(key);
        m.text = std::move(text);
        return m;
    }
};

// The fields of a channel line in the order they are stored: the frequencies first (a frequency
// brings a channel into use and gives it a new channel's values), then the grid's order.
std::vector<Field> StoreOrder(const GridModel &grid)
{
    std::vector<Field> order;
    // A radio without one of the two frequencies in its grid skips it, so the result holds no
    // field the sheet has no column for.
    for (const Field f : {Field::RxFrequency, Field::TxFrequency})
        if (grid.has(f))
            order.push_back(f);
    for (int col = 0; col < grid.cols(); ++col) {
        const Field f = grid.field(col);
        if (f != Field::Channel && f != Field::RxFrequency && f != Field::TxFrequency)
            order.push_back(f);
    }
    return order;
}

std::vector<std::string> FieldKeys(const GridModel &grid)
{
    // The channel number is written as "ch" in a plan, so the grid's Channel column is skipped
    // below and this key stands in its place.
    std::vector<std::string> keys{"ch"};
    for (int col = 0; col < grid.cols(); ++col)
        if (grid.field(col) != Field::Channel)
            keys.emplace_back(FieldInfoOf(grid.field(col)).key);
    return keys;
}

// A value as a message quotes it: cut and escaped.
std::string Short(std::string_view text)
{
    return QuotedField(text);
}

// The edit distance of two keys, for the key that was meant.
std::size_t Distance(std::string_view a, std::string_view b)
{
    // One row of the edit distance table is enough. After round i, row[j] is the cost of turning
    // the first i characters of a into the first j of b; at the start it is j, for j insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the value left and above of the current cell, which the write to row[j - 1] has
        // already replaced. It has to be saved before row[0] is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // The cheapest of dropping a character, adding one, or replacing one, which is free
            // when the two are equal. Swapped letters cost two steps: "modle" is at distance 2
            // from "model".
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// A key that names nothing: the message, with the key most like it when one is close.
BiString UnknownKey(const BiText &format, const std::string &key,
                    const std::vector<std::string> &keys)
{
    // The key goes in as %1 and the list of keys as %2; a format uses what it needs.
    // kUnknownTopKey takes just the list and kUnknownSetting takes neither.
    BiString text = Both(format, Short(key), Joined(keys));
    const std::string *best = nullptr;
    std::size_t bestDistance = 0;
    // A typo or two, in a key long enough that the two are alike.
    if (key.size() <= 64) {
        for (const std::string &k : keys) {
            const std::size_t d = Distance(key, k);
            // At least three characters are needed for each step of distance. "chanels" is 1 from
            // "channels" and 3 <= 7, so it is suggested; "modle" is 2 from "model" but 6 > 5, so
            // it is not. With equal distances the key listed first stays.
            if (d <= 2 && d * 3 <= key.size() && (!best || d < bestDistance)) {
                bestDistance = d;
                best = &k;
            }
        }
    }
    if (best) {
        text.en += Fill(kDidYouMean.en, *best);
        text.zh += Fill(kDidYouMean.zh, *best);
    }
    return text;
}

// UTF-16 or UTF-32 with its byte order mark.
bool HasWideByteOrderMark(std::string_view text)
{
    // The mark FF FE also begins the UTF-32 little endian mark, so the first test covers both. The
    // last mark starts with zero bytes, so its length is given; a plain literal would end at the
    // first zero.
    return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
           text.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4);
}

// Where text first holds a byte that is not UTF-8, if anywhere.
std::optional<YAML::Mark> FirstBadUtf8(std::string_view text)
{
    // Line and column count from 0, like the library's own marks, since the reader adds 1 to both.
    // The column counts characters and not bytes, so a Chinese name before the bad byte moves it
    // by one for each character.
    int line = 0;
    int column = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t n = Utf8Length(text.substr(i), code);
        // Zero means that no valid character starts here. Returning at once also keeps the loop
        // moving, as i would not advance by a length of 0.
        if (n == 0) {
            YAML::Mark mark;
            mark.pos = static_cast<int>(i);
            mark.line = line;
            mark.column = column;
            return mark;
        }
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        i += n;
    }
    return std::nullopt;
}

// The library's words, with a hint where a tab stands in the way.
BiString YamlProblem(const std::string &words, std::string_view text, const YAML::Mark &mark)
{
    BiString problem = Both(kNotYaml, words);
    if (mark.is_null())
        return problem;
    // The line of the mark and the one before it: a tab in their indentation.
    std::size_t begin = 0;
    for (int line = 0; line < mark.line - 1 && begin < text.size(); ++line) {
        const std::size_t end = text.find('\n', begin);
        begin = end == std::string_view::npos ? text.size() : end + 1;
    }
    for (int k = 0; k < 2 && begin < text.size(); ++k) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        // For a line of nothing but blanks and tabs this is npos, and substr then takes the whole
        // line, so a tab there counts as well.
        const std::size_t indent = line.find_first_not_of(" \t");
        if (line.substr(0, indent).find('\t') != std::string_view::npos) {
            problem.en += kTabHint.en;
            problem.zh += kTabHint.zh;
            // One hint is enough, even if both lines are indented with tabs.
            break;
        }
        begin = end + 1;
    }
    return problem;
}

// A whole number written as the list shows it: "5" for the entry "05".
std::string AsEntry(const SettingRow &row, const std::string &text)
{
    // Other kinds keep the text as typed and leave its form to StoreSetting.
    if (row.kind != SettingKind::List)
        return text;
    const std::optional<int> n = ParseWholeNumber(text);
    if (!n)
        return text;
    // An exact match goes before a numeric one within each language, so an entry that exists as
    // typed is not swapped for another of the same value. English is tried first because exported
    // plans are written in it.
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::vector<std::string> entries = row.entries(lang);
        if (std::find(entries.begin(), entries.end(), text) != entries.end())
            return text;
        for (const std::string &entry : entries)
            if (ParseWholeNumber(entry) == n)
                return entry;
    }
    // Nothing matched, so the text goes on unchanged and StoreSetting decides about it.
    return text;
}

// One checked entry of the channel list. It is gathered first and stored later, once all entries
// are read and the sheet is set up.
struct ChannelLine
{
    int channel = 0;
    // Kept in the order written; StoreOrder decides the order of storing. The node goes along so
    // that a value refused at that late point can still be reported at its own place.
    std::vector<std::pair<Field, std::pair<std::string, YAML::Node>>> values; // field, text, node
};

} // namespace

// Writes the text that ReadPlan takes back: the same top keys, setting keys and field keys, with
// texts in English. The result does not depend on the language of the user's program.
std::string ExportPlan(RadioModel model, std::span<const std::uint8_t> image)
{
    const ModelInfo &info = ModelInfoFor(model);
    std::string out;
    out += "# " + info.program + " plan: the whole radio as text. Check and store it with\n";
    out += "# norvik-cli apply-plan PLAN.yaml --into FILE" + info.extension + "\n";
    out += "model: " + info.name() + "\n";
    out += "format: " + std::to_string(kPlanFormat) + "\n";
    // VersionAddress checks the address against the model's image size, but the image passed in
    // may be shorter, so it is checked against the real size too.
    if (const auto version = VersionAddress(info); version && *version < image.size())
        out += "firmware_version: " + std::to_string(image[*version]) +
               "   # read only: the firmware the image was made for\n";
    // A model without radio-wide settings gets no settings key at all, since ReadPlan refuses one
    // for such a model.
    if (info.settings) {
        out += "settings:\n";
        for (const SettingRow &row : info.settings->rows)
            out += "  " + row.key + ": " +
                   SettingScalar(row, SettingText(row, image, Lang::English)) + "\n";
    }
    const GridModel &grid = *info.grid;
    const ChannelTable table = ImageTable(grid, image, Lang::English);
    std::string lines;
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        // Unused channels are left out. This loses nothing, because applying a plan clears the
        // channels it does not list unless keepChannels is set.
        if (!RowInUse(table, ch))
            continue;
        lines += "  - {ch: " + std::to_string(ch);
        for (int col = 0; col < grid.cols(); ++col) {
            const Field f = grid.field(col);
            if (f == Field::Channel)
                continue;
            // Channel values are quoted without exception, numbers too: "446.00625" keeps its
            // digits as text, and a name such as "null" or one holding a comma or brace cannot be
            // taken for YAML syntax.
            lines +=
                std::string(", ") + FieldInfoOf(f).key + ": " + DoubleQuoted(table.text(ch, col));
        }
        lines += "}\n";
    }
    // An empty list is written out as [], so that a radio with no channels still gives a plan with
    // a list in it rather than a bare key.
    out += lines.empty() ? "channels: []\n" : "channels:\n" + lines;
    return out;
}

// Reads the model name and nothing else, so a caller can learn which radio a plan is for before
// applying it. Each failure gives nullopt without a reason; the messages come from ApplyPlan.
std::optional<RadioModel> PlanModel(std::string_view text)
{
    if (text.size() > kMaxPlanSize)
        return std::nullopt;
    try {
        const YAML::Node root = YAML::Load(std::string(text));
        if (!root.IsMap())
            return std::nullopt;
        const YAML::Node model = root["model"];
        // The node is undefined when the key is absent, and asking for its text would throw, so
        // this test goes first.
        if (!model || !model.IsScalar())
            return std::nullopt;
        return ModelFromName(model.Scalar());
    } catch (const YAML::Exception &) {
        return std::nullopt;
    }
}

namespace {

// Collects as many errors as it can in one run. It stops early only where nothing further can be
// judged: unreadable text, no usable model, or an image of the wrong size. The result carries the
// base image unchanged unless the whole plan is accepted.
PlanResult ReadPlan(std::string_view text, const std::vector<std::uint8_t> *base,
                    RadioModel baseModel, const PlanOptions &options)
{
    PlanResult result;
    result.model = baseModel;
    if (base)
        result.image = *base;
    Reader reader;
    // Moves the collected messages into the result, so it is called once, as the last step of each
    // way out.
    auto finish = [&]() {
        // In the order of the text, whatever order they were found in.
        std::stable_sort(reader.errors.begin(), reader.errors.end(),
                         [](const auto &a, const auto &b) {
                             // Compares by line, then by column. The stable sort keeps messages
                             // about the same place in the order they were found.
                             return std::pair{a.line, a.column} < std::pair{b.line, b.column};
                         });
        result.errors = std::move(reader.errors);
        result.warnings = std::move(reader.warnings);
        result.ok = result.errors.empty();
        return result;
    };
    if (text.size() > kMaxPlanSize) {
        reader.error(YAML::Mark::null_mark(), {},
                     Both(kTooLong, std::to_string(text.size()), std::to_string(kMaxPlanSize)));
        return finish();
    }
    // A byte order mark is no part of the text; UTF-16 and UTF-32 (with their marks) are read
    // by the library itself, anything else must be UTF-8.
    const bool wideText = HasWideByteOrderMark(text);
    // Taken off before the check below, so that it is not counted as a character and columns on
    // the first line stay right.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (!wideText) {
        if (const auto bad = FirstBadUtf8(text)) {
            reader.error(*bad, {}, Both(kNotUtf8));
            return finish();
        }
    }
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception &e) {
        reader.error(e.mark, {}, YamlProblem(e.msg, text, e.mark));
        return finish();
    }
    if (!root.IsMap()) {
        // An empty document has no node to point at, so it is reported without a place.
        reader.error(root.IsDefined() && !root.IsNull() ? root.Mark() : YAML::Mark::null_mark(), {},
                     KindMessage(kNotMapping, root));
        return finish();
    }

    // Holds known keys with their first value. An unknown key is reported and left out, and
    // reading goes on so that other mistakes show up in the same run.
    std::map<std::string, YAML::Node> top;
    for (const Pair &p : reader.pairs(root, {})) {
        if (std::find(kTopKeys.begin(), kTopKeys.end(), p.key) == kTopKeys.end()) {
            reader.error(p.keyNode, p.key, UnknownKey(kUnknownTopKey, p.key, kTopKeys));
            continue;
        }
        top.emplace(p.key, p.value);
    }

    // The model, then the image the plan is stored over.
    const auto modelNode = top.find("model");
    // The model decides the settings table, the channel grid and the image size, so without it
    // none of the rest can be checked.
    if (modelNode == top.end()) {
        reader.error(YAML::Mark::null_mark(), "model",
                     Both(kMissing, "model", Joined(ModelNames())));
        return finish();
    }
    const std::optional<std::string> modelName = reader.scalar(modelNode->second, "model");
    if (!modelName)
        return finish();
    const std::optional<RadioModel> model = ModelFromName(*modelName);
    if (!model) {
        reader.error(modelNode->second, "model", Both(kNoModel, *modelName, Joined(ModelNames())));
        return finish();
    }
    if (base && *model != baseModel) {
        const ModelInfo &planInfo = ModelInfoFor(*model);
        const ModelInfo &baseInfo = ModelInfoFor(baseModel);
        // This text has four arguments, one more than Both takes, so Fill is called with a list
        // for each language.
        reader.error(modelNode->second, "model",
                     {Fill(kOtherModel.en, {planInfo.program, planInfo.name(), baseInfo.program,
                                            planInfo.extension}),
                      Fill(kOtherModel.zh, {planInfo.program, planInfo.name(), baseInfo.program,
                                            planInfo.extension})});
        return finish();
    }
    result.model = *model;
    const ModelInfo &info = ModelInfoFor(*model);
    // A working copy. Settings are stored into it before it is known whether the plan holds
    // errors, so the base must not be touched here.
    std::vector<std::uint8_t> image = base ? *base : FreshImageFor(*model);
    // Everything below reads and writes at addresses taken from the model, so the size has to be
    // right before the first access.
    if (image.size() != info.imageSize()) {
        reader.error(YAML::Mark::null_mark(), {},
                     Both(kBaseSize, std::to_string(image.size()), std::to_string(info.imageSize()),
                          info.name()));
        return finish();
    }

    const auto formatNode = top.find("format");
    if (formatNode == top.end()) {
        reader.error(YAML::Mark::null_mark(), "format",
                     Both(kMissing, "format", std::to_string(kPlanFormat)));
    } else if (const auto format = reader.scalar(formatNode->second, "format")) {
        // Text that is no number gives nullopt, which also differs from kPlanFormat, so one test
        // covers both cases. Reading goes on after the error to find further ones.
        if (ParseWholeNumber(*format) != kPlanFormat)
            reader.error(formatNode->second, "format",
                         Both(kBadFormat, Short(*format), std::to_string(kPlanFormat)));
    }

    if (const auto it = top.find("firmware_version"); it != top.end()) {
        const auto address = VersionAddress(info);
        if (!address) {
            reader.error(it->second, "firmware_version", Both(kNoVersion));
        } else if (const auto version = reader.scalar(it->second, "firmware_version")) {
            const std::optional<int> v = ParseWholeNumber(*version);
            // The image holds the version in one byte, hence 0 to 255. A different version gives a
            // warning and not an error, and the byte in the image is left as it is.
            if (!v || *v < 0 || *v > 255)
                reader.error(it->second, "firmware_version",
                             Both(kReadOnlyVersion, Short(*version)));
            else if (*v != image[*address])
                reader.warning(
                    it->second, "firmware_version",
                    Both(kVersionKept, std::to_string(*v), std::to_string(image[*address])));
        }
    }

    // Settings, in the table's order: the band is stored before the channels are checked.
    if (const auto it = top.find("settings"); it != top.end() && !it->second.IsNull()) {
        const YAML::Node &settings = it->second;
        if (!info.settings) {
            reader.error(settings, "settings", Both(kNoSettings));
        } else if (!settings.IsMap()) {
            reader.error(settings, "settings", KindMessage(kSettingsNotMapping, settings));
        } else {
            std::vector<std::string> keys;
            for (const SettingRow &r : info.settings->rows)
                keys.push_back(r.key);
            // Keyed by the row's address, so find() must return rows of the same table that the
            // loop below walks; a pointer to a copy would not be found there.
            std::map<const SettingRow *, std::pair<std::string, YAML::Node>> given;
            for (const Pair &p : reader.pairs(settings, {})) {
                const SettingRow *row = info.settings->find(p.key);
                if (!row) {
                    reader.error(p.keyNode, p.key, UnknownKey(kUnknownSetting, p.key, keys));
                    continue;
                }
                if (const auto value = reader.value(p.value, p.key))
                    given.emplace(row, std::pair{*value, p.value});
            }
            for (const SettingRow &row : info.settings->rows) {
                const auto g = given.find(&row);
                if (g == given.end())
                    continue;
                const std::string text = AsEntry(row, g->second.first);
                // Stores straight into the working copy. After a refusal the next settings are
                // still tried, so that all bad values are reported; the half-changed copy is then
                // dropped.
                if (const auto refused = StoreSetting(row, text, image))
                    reader.error(g->second.second, row.key, *refused);
            }
        }
    }

    // Channels.
    const GridModel &grid = *info.grid;
    const std::vector<std::string> fieldKeys = FieldKeys(grid);
    std::vector<ChannelLine> lines;
    if (const auto it = top.find("channels"); it != top.end() && !it->second.IsNull()) {
        const YAML::Node &channels = it->second;
        if (!channels.IsSequence()) {
            reader.error(channels, "channels", KindMessage(kChannelsNotList, channels));
        } else {
            // Keyed by the number and not by its text, so two spellings of one channel number
            // count as the same channel.
            std::map<int, int> seen;
            for (const YAML::Node &entry : channels) {
                if (!entry.IsMap()) {
                    reader.error(entry, "channels", KindMessage(kChannelNotMapping, entry));
                    continue;
                }
                const std::vector<Pair> pairs = reader.pairs(entry, {});
                const auto chPair = std::find_if(pairs.begin(), pairs.end(),
                                                 [](const Pair &p) { return p.key == "ch"; });
                // Without a number the entry belongs to no channel, so its other fields are not
                // looked at.
                if (chPair == pairs.end()) {
                    reader.error(entry, "ch", Both(kNoChannelNumber));
                    continue;
                }
                const auto number = reader.value(chPair->value, "ch");
                if (!number)
                    continue;
                const std::optional<int> ch = ParseWholeNumber(*number);
                if (!ch || *ch < 1 || *ch > kChannelCount) {
                    reader.error(chPair->value, "ch", Both(kBadChannelNumber, Short(*number)));
                    continue;
                }
                const int lineNo = chPair->value.Mark().line + 1;
                // A second entry for a channel is dropped whole and its fields are not checked;
                // the message names the line of the first.
                if (const auto [s, fresh] = seen.emplace(*ch, lineNo); !fresh) {
                    reader.error(chPair->value, "ch",
                                 Both(kChannelTwice, *number, std::to_string(s->second)));
                    continue;
                }
                ChannelLine line;
                line.channel = *ch;
                for (const Pair &p : pairs) {
                    if (p.key == "ch")
                        continue;
                    // The key as messages show it, for example "ch5.rx_frequency", since a field
                    // name alone would not tell which channel it belongs to.
                    const std::string shownKey = "ch" + std::to_string(*ch) + "." + p.key;
                    const std::optional<Field> field = FieldFromKey(p.key);
                    // A field can have a known key and still not be in this radio's grid; it is
                    // then refused like an unknown one. The channel number is taken through "ch"
                    // alone.
                    if (!field || *field == Field::Channel || !grid.has(*field)) {
                        reader.error(p.keyNode, shownKey,
                                     UnknownKey(kUnknownField, p.key, fieldKeys));
                        continue;
                    }
                    if (const auto value = reader.value(p.value, shownKey))
                        line.values.push_back({*field, {*value, p.value}});
                }
                // Added even when it holds no values: {ch: 5} by itself marks channel 5 as listed
                // and so keeps it from being cleared.
                lines.push_back(std::move(line));
            }
        }
    }

    // One sheet for every channel, holding the image as the settings left it (the band of the
    // plan's own type bar); only the channels whose texts changed are stored back.
    ChannelSheet sheet(grid);
    // Must come after the settings are stored, because the sheet and the band limits are both
    // taken from the image in that state.
    sheet.FromImage(image, Lang::English);
    // A copy from before any change. It tells which channels were in use, and later which ones
    // differ.
    const ChannelTable before = sheet.table();
    const BandLimits band = ImageBand(grid, image);
    // One slot more than there are channels, so that channel numbers index it directly; slot 0 is
    // not used.
    std::vector<bool> listed(kChannelCount + 1, false);
    for (const ChannelLine &line : lines)
        listed[static_cast<std::size_t>(line.channel)] = true;
    // A plan is the whole radio by default: channels in use that it does not list are emptied.
    // This holds for a plan with no channels key too, which clears them all unless keepChannels is
    // set.
    if (!options.keepChannels) {
        for (int ch = 1; ch <= kChannelCount; ++ch) {
            if (listed[static_cast<std::size_t>(ch)] || !RowInUse(before, ch))
                continue;
            for (int col = 1; col < grid.cols(); ++col)
                if (grid.field(col) != Field::Channel)
                    sheet.setText(ch, col, {});
        }
    }
    const std::vector<Field> order = StoreOrder(grid);
    for (const ChannelLine &line : lines) {
        // The outer loop follows the store order and the inner one searches the line for that
        // field. In {ch: 5, tx_frequency: ..., rx_frequency: ...} the receive frequency is still
        // stored first. Fields not named are not set from the plan.
        for (const Field f : order) {
            for (const auto &[field, value] : line.values) {
                if (field != f)
                    continue;
                if (const auto refused = StoreSheetField(sheet, band, line.channel, f, value.first))
                    reader.error(value.second, ChannelValueKey(line.channel, f), *refused);
            }
        }
    }
    // All or nothing: one error, wherever it was found, leaves the result's image as it was set at
    // the start.
    if (reader.errors.empty()) {
        // The sheet writes all its channels into a separate image, from which the changed ones are
        // copied one by one. Untouched channels thus keep their bytes exactly, including anything
        // their texts do not show.
        const std::vector<std::uint8_t> stored = sheet.ToImage(image);
        for (int ch = 1; ch <= kChannelCount; ++ch) {
            bool changed = false;
            // Compares texts and not bytes, and stops at the first difference. A plan exported and
            // applied again to the same image finds no changed channel if its texts are stored
            // back as they were.
            for (int col = 1; col < grid.cols() && !changed; ++col)
                changed = sheet.text(ch, col) != before.text(ch, col);
            if (changed)
                CopyChannelBytes(grid, stored, image, ch);
        }
        result.image = std::move(image);
    }
    return finish();
}

} // namespace

// Turns an exception that ReadPlan lets through into an ordinary message, so callers have one way
// to learn of a failure. The result is built anew with the base image, and messages collected
// before the exception are lost.
PlanResult ApplyPlan(std::string_view text, const std::vector<std::uint8_t> *base,
                     RadioModel baseModel, const PlanOptions &options)
{
    try {
        return ReadPlan(text, base, baseModel, options);
    } catch (const YAML::Exception &e) {
        // The library's checks of a node it was asked for in a way it does not hold.
        PlanResult result;
        result.model = baseModel;
        if (base)
            result.image = *base;
        PlanMessage message;
        if (!e.mark.is_null()) {
            message.line = e.mark.line + 1;
            message.column = e.mark.column + 1;
        }
        message.text = Both(kNotYaml, e.msg);
        result.errors.push_back(std::move(message));
        return result;
    }
}

// Gives the usual compiler form, for example "plan.yaml:12:5: ch5.rx_frequency: ..." with a place
// and "plan.yaml: model: ..." without one, so editors and terminals can jump to the spot.
std::string PlanMessageLine(std::string_view fileName, const PlanMessage &message, Lang lang)
{
    std::string line(fileName);
    if (message.line > 0)
        line += ":" + std::to_string(message.line) + ":" + std::to_string(message.column);
    line += ": ";
    if (!message.key.empty())
        line += message.key + ": ";
    return line + message.text.pick(lang);
}

bool IsPlanFileName(std::string_view fileName)
{
    auto endsWith = [&](std::string_view suffix) {
        // Needed before the subtraction below, which would wrap around for a name shorter than the
        // suffix.
        if (fileName.size() < suffix.size())
            return false;
        const std::string_view tail = fileName.substr(fileName.size() - suffix.size());
        // Only the file name is brought to lower case, so the suffixes must be given in lower
        // case. "PLAN.YAML" and "plan.Yml" both match; only A to Z are folded, whatever the
        // locale.
        return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        });
    };
    return endsWith(".yaml") || endsWith(".yml");
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/PlanSchema.h"

#include "grid/ChannelFields.h"
#include "image/ChannelRecord.h"
#include "image/RadioImage.h"
#include "image/ToneTable.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "plan/Plan.h"
#include "text/Numbers.h"
#include "text/Quoted.h"

#include <algorithm>
#include <set>

namespace norvik {

namespace {

// A list of texts a value may be, in both languages, the empty text (a list left empty, which
// keeps the value) where it is taken, and, for
// a text that is a whole number, the number as YAML reads it unquoted.
std::string EnumOf(const std::vector<std::string> &english, const std::vector<std::string> &chinese,
                   bool numbers, bool empty = true)
{
    // items keeps the order in which texts were added and seen drops repeats, so a text that reads
    // the same in English and Chinese stands in the enum once.
    std::vector<std::string> items;
    std::set<std::string> seen;
    auto add = [&](const std::string &item) {
        if (seen.insert(item).second)
            items.push_back(item);
    };
    if (empty)
        add(DoubleQuoted(""));
    for (const auto *texts : {&english, &chinese})
        for (const std::string &t : *texts)
            add(DoubleQuoted(t));
    // The numbers come on top of the quoted texts. A text "5" gives both "5" and the bare 5, so a
    // plan may write the value with or without quotes. The English texts are enough, as the number
    // itself has no language.
    if (numbers)
        for (const std::string &t : english)
            if (const auto n = ParseWholeNumber(t))
                add(std::to_string(*n));
    std::string out = "{\"enum\": [";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + items[i];
    // The result must end in the object's closing brace, because SettingSchema() and FieldSchema()
    // cut off the last character to append a description.
    return out + "]}";
}

std::string Pattern(const std::string &regex)
{
    // JSON needs a backslash escaped once more, so the regex goes through DoubleQuoted() instead
    // of being pasted between quotes. Callers write it as a plain regex.
    return "{\"type\": \"string\", \"pattern\": " + DoubleQuoted(regex) + "}";
}

// Frequencies as the grid writes them ("446.00625"), or empty (not set).
const char *const kFrequencyPattern = "^([0-9]{1,3}(\\.[0-9]{1,6})?)?$";

// Builds one setting's schema from its kind: a closed enum where the possible texts can be listed,
// a regex where they cannot.
std::string SettingSchema(const SettingRow &row)
{
    const std::string description = "\"description\": " + DoubleQuoted(row.caption.en);
    std::string schema;
    switch (row.kind) {
    case SettingKind::List:
    case SettingKind::Check:
    case SettingKind::Steps:
    case SettingKind::Number:
    case SettingKind::Tone:
        // A tone gets no bare numbers, only its texts. The empty text is offered for lists and
        // tones only; a check, steps or number setting has to name a value.
        schema = EnumOf(SettingTexts(row, Lang::English), SettingTexts(row, Lang::Chinese),
                        row.kind != SettingKind::Tone,
                        row.kind == SettingKind::List || row.kind == SettingKind::Tone);
        break;
    case SettingKind::Id:
        // row.high is the greatest length here, and it also picks the alphabet: with 4 the pattern
        // is ^[0-9]{0,4}$, with 8 it is ^[0-9A-Za-z]{0,8}$. The lower bound 0 accepts an empty id.
        schema = Pattern(row.high <= 4 ? "^[0-9]{0," + std::to_string(row.high) + "}$"
                                       : "^[0-9A-Za-z]{0," + std::to_string(row.high) + "}$");
        break;
    case SettingKind::Frequency:
        schema = Pattern(kFrequencyPattern);
        break;
    case SettingKind::Band:
        // Two numbers of one to three digits joined by an en dash or a hyphen, with or without
        // spaces, such as "136 - 174". Unlike a frequency, a band may not be empty. The pattern
        // does not compare the two ends.
        schema = Pattern("^ *[0-9]{1,3} *(–|-) *[0-9]{1,3} *$");
        break;
    }
    // Reopens the object by dropping its closing brace and adds the description as a last member.
    // A new kind must set schema in the switch, or there is no object to extend and the result is
    // not JSON.
    return schema.substr(0, schema.size() - 1) + ", " + description + "}";
}

std::string FieldSchema(const FieldInfo &info)
{
    std::string schema;
    switch (info.kind) {
    case FieldKind::Frequency:
        schema = Pattern(kFrequencyPattern);
        break;
    case FieldKind::Tone:
        schema = EnumOf(ToneTexts(), {}, false);
        break;
    case FieldKind::Name: {
        // The character class is collected from the radio's own name codes, so it follows
        // NameCodeChar() when that table changes. Codes without a character return 0 and are
        // passed over.
        std::string chars;
        for (int code = 0; code < 256; ++code) {
            const char c = NameCodeChar(static_cast<std::uint8_t>(code));
            if (c == 0)
                continue;
            // These four have a meaning of their own inside a regex character class; unescaped, a
            // hyphen could form a range and a bracket could end the class early.
            if (c == '-' || c == '\\' || c == ']' || c == '^')
                chars += '\\';
            chars += c;
            // Small letters are accepted as well: the code for 'A' adds "Aa" to the class.
            if (c >= 'A' && c <= 'Z')
                chars += static_cast<char>(c - 'A' + 'a');
        }
        schema = Pattern("^[" + chars + "]{0," + std::to_string(kNameEntryLength) + "}$");
        break;
    }
    default: {
        // A field's fixed values and its list entries go into one enum, in both languages. Numbers
        // stay quoted texts here.
        std::vector<std::string> english, chinese;
        for (const FieldValue &value : info.values) {
            english.emplace_back(value.text.en);
            chinese.emplace_back(value.text.zh);
        }
        for (const BiText &entry : info.entries) {
            english.emplace_back(entry.en);
            chinese.emplace_back(entry.zh);
        }
        schema = EnumOf(english, chinese, false);
        break;
    }
    }
    return schema.substr(0, schema.size() - 1) +
           ", \"description\": " + DoubleQuoted(info.header.en) + "}";
}

// Writes the branch of one model. Its objects set additionalProperties to false, so a misspelt
// key, or one that belongs to another model, is marked in the editor.
std::string ModelSchema(const ModelInfo &info, const std::string &indent)
{
    const std::string in = indent + "  ";
    std::string out = "{\n";
    out += in + "\"type\": \"object\",\n";
    out += in + "\"description\": " + DoubleQuoted("A plan of " + info.program) + ",\n";
    out += in + "\"required\": [\"model\", \"format\"],\n";
    out += in + "\"additionalProperties\": false,\n";
    out += in + "\"properties\": {\n";
    out += in + "  \"model\": {\"const\": " + DoubleQuoted(info.name()) + "},\n";
    out += in + "  \"format\": {\"const\": " + std::to_string(kPlanFormat) + "},\n";
    // Models with another identity rule get no such property, and the key is then refused in their
    // plans.
    if (info.profile->identity == IdentityRule::VersionOnWrite)
        out += in + "  \"firmware_version\": {\"type\": \"integer\", \"minimum\": 0, " +
               "\"maximum\": 255, \"description\": \"read only: the firmware the image was made " +
               "for\"},\n";
    if (info.settings) {
        out += in + "  \"settings\": {\n";
        // A YAML key with nothing after it reads as null, so a bare "settings:" stays valid.
        // "channels" allows null for the same reason.
        out += in + "    \"type\": [\"object\", \"null\"],\n";
        out += in + "    \"additionalProperties\": false,\n";
        out += in + "    \"properties\": {\n";
        const auto &rows = info.settings->rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out += in + "      " + DoubleQuoted(rows[i].key) + ": " + SettingSchema(rows[i]) +
                   (i + 1 < rows.size() ? ",\n" : "\n");
        out += in + "    }\n";
        out += in + "  },\n";
    }
    out += in + "  \"channels\": {\n";
    out += in + "    \"type\": [\"array\", \"null\"],\n";
    out += in + "    \"maxItems\": " + std::to_string(kChannelCount) + ",\n";
    out += in + "    \"items\": {\n";
    out += in + "      \"type\": \"object\",\n";
    out += in + "      \"required\": [\"ch\"],\n";
    out += in + "      \"additionalProperties\": false,\n";
    out += in + "      \"properties\": {\n";
    out += in + "        \"ch\": {\"type\": \"integer\", \"minimum\": 1, \"maximum\": " +
           std::to_string(kChannelCount) + "}";
    const GridModel &grid = *info.grid;
    for (int col = 0; col < grid.cols(); ++col) {
        const Field f = grid.field(col);
        // The channel number was written above as the integer "ch". As that property comes first,
        // each field can start with a comma and no last-item test is needed.
        if (f == Field::Channel)
            continue;
        out += ",\n" + in + "        " + DoubleQuoted(FieldInfoOf(f).key) + ": " +
               FieldSchema(FieldInfoOf(f));
    }
    out += "\n" + in + "      }\n";
    out += in + "    }\n";
    out += in + "  }\n";
    out += in + "}\n";
    return out + indent + "}";
}

} // namespace

std::string PlanJsonSchema()
{
    std::string out = "{\n";
    out += "  \"$schema\": \"http://json-schema.org/draft-07/schema#\",\n";
    out += "  \"title\": \"Norvik plan\",\n";
    out += "  \"description\": \"A whole radio as text: norvik-cli export-plan writes it, "
           "apply-plan checks and stores it.\",\n";
    // oneOf wants exactly one branch to match. The constant model name in each branch keeps them
    // apart, so two models must not share a name.
    out += "  \"oneOf\": [\n";
    const auto models = AllModels();
    bool first = true;
    for (const ModelInfo *info : models) {
        // The built-in models only: a registered one (a test's) is not shipped.
        if (info->model() != RadioModel::Norvik && info->model() != RadioModel::Nav)
            continue;
        out += std::string(first ? "" : ",\n") + "    " + ModelSchema(*info, "    ");
        first = false;
    }
    out += "\n  ]\n}\n";
    return out;
}

} // namespace norvik

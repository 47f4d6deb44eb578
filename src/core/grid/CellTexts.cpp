// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/CellTexts.h"

#include "image/SettingsBlock.h"

namespace norvik {

namespace {

// Answers the grid's questions about texts by looking them up in the field table, so it holds no
// texts or state of its own. Lists are built in the language asked for, and PreloadEntry must be
// given the same list its editor shows, because it returns a position in it.
std::vector<std::string> PickEach(const std::vector<BiText> &texts, Lang lang)
{
    std::vector<std::string> entries;
    for (const BiText &text : texts)
        entries.emplace_back(text.pick(lang));
    return entries;
}

} // namespace

std::string HeaderText(Field field, Lang lang, bool afterLanguageSwitch)
{
    const FieldInfo &info = FieldInfoOf(field);
    return (afterLanguageSwitch ? info.switchedHeader : info.header).pick(lang);
}

std::vector<std::string> EditorEntries(Field field, Lang lang)
{
    return PickEach(FieldInfoOf(field).entries, lang);
}

std::vector<std::string> SwitchedEditorEntries(Field field, Lang lang)
{
    const FieldInfo &info = FieldInfoOf(field);
    // A field without a list of its own for the switch keeps its usual entries.
    return PickEach(info.switchedEntries.empty() ? info.entries : info.switchedEntries, lang);
}

int PreloadEntry(Field field, std::string_view cellText, const std::vector<std::string> &entries)
{
    int index = FindEntryByPrefix(entries, cellText);
    const FieldInfo &info = FieldInfoOf(field);
    // Only a text the grid shows for a value names one; "MDC1200" and unknown texts do not.
    const std::optional<unsigned> named = NamedValue(info, cellText);
    // For "MSK" in the switched Opt Signal list no prefix fits; "MSK" names 0, "None" gives 1 and
    // "MDC1200" gives 0, so index 1 is chosen.
    if (index < 0 && !info.switchedEntries.empty() && named) {
        for (std::size_t i = 0; i < entries.size() && index < 0; ++i) {
            if (ValueOfText(info, entries[i]) == *named)
                index = static_cast<int>(i);
        }
    }
    return index < 0 ? 0 : index;
}

std::string NewChannelText(Field field, Lang lang)
{
    const std::optional<BiText> &text = FieldInfoOf(field).newChannel;
    return text ? text->pick(lang) : std::string();
}

std::string TranslateCellText(Field field, std::string_view text, Lang from, Lang to)
{
    // Only this field's stored values are searched, so "MDC1200" comes back unchanged.
    for (const FieldValue &v : FieldInfoOf(field).values) {
        if (text == v.text.pick(from))
            return v.text.pick(to);
    }
    return std::string(text);
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// The two languages every user-visible text of Norvik exists in, and the pair type that holds
// a text in both. The core never reads a global language: callers pass the language they show.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

enum class Lang { English, Chinese };

// A text that the program itself shows, in both languages, as one pair.
struct BiText
{
    const char *en;
    const char *zh;

    const char *pick(Lang lang) const { return lang == Lang::English ? en : zh; }
    // True when text is this pair's text in either language (exact, case counts).
    bool matches(std::string_view text) const { return text == en || text == zh; }
};

// A text in both languages that is made at run time (a message with its values filled in).
struct BiString
{
    std::string en;
    std::string zh;
    const std::string &pick(Lang lang) const { return lang == Lang::English ? en : zh; }
    bool operator==(const BiString &) const = default;
};

// Each text in lang, in order: the entries of a list box.
inline std::vector<std::string> PickAll(std::initializer_list<BiText> texts, Lang lang)
{
    std::vector<std::string> entries;
    for (const BiText &text : texts)
        entries.emplace_back(text.pick(lang));
    return entries;
}

// off in lang, then the numbers 1 to last: a list whose position is the stored value.
inline std::vector<std::string> OffThenNumbers(const BiText &off, int last, Lang lang)
{
    std::vector<std::string> entries{off.pick(lang)};
    for (int n = 1; n <= last; ++n)
        entries.push_back(std::to_string(n));
    return entries;
}

// LanguageMode is 0 for English and anything else for Chinese.
inline Lang LangFromMode(int languageMode)
{
    return languageMode == 0 ? Lang::English : Lang::Chinese;
}

// norvik-nav chooses its grid texts by the language's name: English only for "English".
inline Lang LangFromName(std::string_view languageName)
{
    return languageName == "English" ? Lang::English : Lang::Chinese;
}

} // namespace norvik

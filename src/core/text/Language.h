// The two languages every user-visible text of Norvik exists in, and the pair type that holds
// a text in both. The core never reads a global language: callers pass the language they show.
#pragma once

#include <string>
#include <string_view>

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

// LanguageMode is 0 for English and anything else for Chinese.
inline Lang LangFromMode(int languageMode)
{
    return languageMode == 0 ? Lang::English : Lang::Chinese;
}

} // namespace norvik

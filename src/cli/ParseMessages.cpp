// SPDX-License-Identifier: GPL-3.0-or-later
// What norvik-cli says about its command line: the checks of option values and the command-line
// parser's own errors, in the language of the command line, prefixed by the program's name.
#include "Cli.h"
#include "text/Fill.h"
#include "text/Quoted.h"

#include <iostream>

namespace norvik::cli {

namespace {

// Checks option values and words usage errors in English or Chinese. The factories return CLI11
// validators whose functions give an empty string for a good value and a message otherwise. Those
// functions read g_parseLang when they run, so SetParseLanguage has to be called before parsing,
// though the validators may be built earlier. The text functions take the language as a parameter
// instead, and UsageError prints a message followed by a pointer to the help.
Lang g_parseLang = Lang::English;

constexpr BiText kNotOneOf{"'%1' is not one of %2", "“%1”不是以下之一：%2"};
constexpr BiText kNotCount{"'%1' is not a whole number of 0 or more", "“%1”不是 0 或更大的整数"};
constexpr BiText kNotInRange{"'%1' is not a whole number from %2 to %3",
                             "“%1”不是 %2 到 %3 之间的整数"};
constexpr BiText kNoPort{"a port name is needed, such as COM1, /dev/ttyUSB0 or sim",
                         "需要串口名称，例如 COM1、/dev/ttyUSB0 或 sim"};
constexpr BiText kRequired{"%1 is required", "缺少 %1"};
constexpr BiText kNeedsValue{"%1 needs a value", "%1 需要一个值"};
constexpr BiText kUnknownOption{
    "unknown option '%1' (use -- before a file name that begins with -)",
    "未知选项“%1”（文件名以 - 开头时，请在它前面加上 --）"};
constexpr BiText kUnknownCommand{"unknown command '%1'; the commands are %2",
                                 "未知命令“%1”；命令有 %2"};
constexpr BiText kNoCommand{"a command is needed: %1", "需要一个命令：%1"};
constexpr BiText kUnexpected{"unexpected argument '%1' for %2", "%2 不需要参数“%1”"};
constexpr BiText kMoreHelp{"Run norvik-cli --help for more information.",
                           "运行 norvik-cli --help 查看更多信息。"};

// A whole number in text, if it is one that fits an int.
std::optional<long long> WholeNumber(const std::string &text)
{
    // At most ten characters, sign included, keep the value within 9999999999, which stoll can
    // hold without throwing. The callers compare it as a long long with their own range.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A sign alone is refused, since stoll would throw on it. "+5" gives 5, while "1e3" and "5 "
    // are refused for the characters that are not digits.
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

std::string Joined(const std::vector<std::string> &names)
{
    std::string all;
    for (const std::string &name : names)
        all += (all.empty() ? "" : ", ") + name;
    return all;
}

// "NAME: rest" of the parser's messages: NAME.
std::string NameBefore(const std::string &text, const std::string &end)
{
    const std::size_t at = text.find(end);
    return at == std::string::npos ? text : text.substr(0, at);
}

} // namespace

void SetParseLanguage(Lang lang)
{
    g_parseLang = lang;
}

CLI::Validator OneOf(std::vector<std::string> names)
{
    // names is copied into the function, not moved, because Joined(names) in the same call still
    // needs it for the description shown in the help.
    return CLI::Validator(
        [names](std::string &value) {
            for (const std::string &name : names) {
                if (value == name)
                    return std::string();
            }
            return Fill(kNotOneOf.pick(g_parseLang), QuotedField(value), Joined(names));
        },
        Joined(names));
}

CLI::Validator Count()
{
    return CLI::Validator(
        [](std::string &value) {
            const auto n = WholeNumber(value);
            return n && *n >= 0 ? std::string()
                                : Fill(kNotCount.pick(g_parseLang), QuotedField(value));
        },
        "N");
}

CLI::Validator WholeRange(int first, int last)
{
    return CLI::Validator(
        [first, last](std::string &value) {
            // Both ends are allowed: for 1 to 16, "16" passes and "17" is refused. Text that is no
            // number gets the same message.
            const auto n = WholeNumber(value);
            return n && *n >= first && *n <= last
                       ? std::string()
                       : Fill(kNotInRange.pick(g_parseLang), QuotedField(value),
                              std::to_string(first), std::to_string(last));
        },
        std::to_string(first) + "-" + std::to_string(last));
}

CLI::Validator PortName()
{
    return CLI::Validator(
        [](std::string &port) {
            return port.empty() ? std::string(kNoPort.pick(g_parseLang)) : std::string();
        },
        "PORT");
}

CLI::Validator NonEmptyName(BiText message)
{
    // The message is held by value because the validator runs after this function has returned.
    return CLI::Validator(
        [message](std::string &name) {
            return name.empty() ? std::string(message.pick(g_parseLang)) : std::string();
        },
        "NAME");
}

std::string UnknownOptionText(const std::string &argument, Lang lang)
{
    return Fill(kUnknownOption.pick(lang), QuotedField(argument));
}

int UsageError(const std::string &message, Lang lang, int status)
{
    PrintError(message);
    std::cerr << kMoreHelp.pick(lang) << '\n';
    return status;
}

std::string UnknownCommandText(const std::string &name, const std::string &names, Lang lang)
{
    return Fill(kUnknownCommand.pick(lang), QuotedField(name), names);
}
std::string NoCommandText(const std::string &names, Lang lang)
{
    return Fill(kNoCommand.pick(lang), names);
}
std::string UnexpectedText(const std::string &argument, const std::string &command, Lang lang)
{
    return Fill(kUnexpected.pick(lang), QuotedField(argument), command);
}

std::string ParseErrorText(const CLI::ParseError &error, Lang lang)
{
    const std::string what = error.what();
    // 12 is the length of " is required". "--into is required" has 18 characters, so the first 6,
    // "--into", go into the translated text. The size check rules out an empty name.
    if (dynamic_cast<const CLI::RequiredError *>(&error) && what.size() > 12 &&
        what.compare(what.size() - 12, 12, " is required") == 0)
        return Fill(kRequired.pick(lang), what.substr(0, what.size() - 12));
    // CLI11 words a missing value as, for example, "--port: 1 required TEXT missing"; only the
    // part before the colon is kept.
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&error) &&
        what.find(" missing") != std::string::npos)
        return Fill(kNeedsValue.pick(lang), NameBefore(what, ":"));
    // The checks above give their own words, in lang, after the option's name.
    return what;
}

} // namespace norvik::cli

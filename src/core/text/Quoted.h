// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that come from outside (a file's name, a field of a CSV file, a cell of a table) as a
// message quotes them. A terminal acts on control characters: an ESC or a BEL in a crafted file
// could set its title or colours, a line break could make up a line of the program's own. So
// every control character (C0, DEL and the C1 range), and every byte that is not part of a UTF-8
// character, is written as a visible escape (\x1B, \u009B); everything else stays as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norvik {

// The UTF-8 character at the start of text: its length, with its code point in code; 0 when
// text does not start with a whole character (a stray byte, a character cut short, an overlong
// or surrogate form).
std::size_t Utf8Length(std::string_view text, char32_t &code);

// text with control characters and stray bytes escaped.
std::string EscapedText(std::string_view text);

// The same for a message that keeps its own line breaks: every control character but the line
// feed is escaped. For the last step before a terminal; the values a message quotes are escaped
// whole (EscapedText) where they are put in.
std::string EscapedMessage(std::string_view message);

// text in double quotes as JSON writes a string, which YAML reads as the same text: a quote and a
// backslash escaped, control characters as \u00XX. (Not for a terminal: other characters stay.)
std::string DoubleQuoted(std::string_view text);

// How many characters of a field a message quotes.
inline constexpr std::size_t kQuotedLength = 40;

// A field as a message quotes it: at most maxChars characters, then "...", so that a stray
// megabyte in one cell does not flood the message; escaped as EscapedText.
std::string QuotedField(std::string_view field, std::size_t maxChars = kQuotedLength);

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Quoted.h"

#include <cstdint>
#include <cstdio>

namespace norvik {

// Decodes UTF-8 strictly, one character at a time, and builds the escaping on that. Escaped walks
// a text through Utf8Length and backs both EscapedText and EscapedMessage, while QuotedField uses
// the same decoder to count characters before it escapes. DoubleQuoted stands apart and works byte
// by byte. A length of 0 means no valid character, and code may then hold a partial value, so
// callers must test the length first.
std::size_t Utf8Length(std::string_view text, char32_t &code)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) {
        code = first;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2, code = first & 0x1F, min = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code = first & 0x0F, min = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code = first & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Rejects what the bit patterns alone let through: C0 80 decodes to 0, below the two-byte
    // minimum 0x80, and ED A0 80 decodes to the surrogate D800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

namespace {

void AppendEscape(std::string &out, const char *format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

std::string Escaped(std::string_view text, bool keepLineFeeds)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Length(text.substr(i), code);
        if (length == 0) {
            AppendEscape(out, "\\x%02X", static_cast<unsigned char>(text[i]));
            // Only one byte is skipped, so decoding resumes at the next: E4 B8 followed by 'A'
            // gives \xE4\xB8A and keeps the letter.
            ++i;
            continue;
        }
        if ((code < 0x20 && !(keepLineFeeds && code == '\n')) || code == 0x7F)
            AppendEscape(out, "\\x%02X", static_cast<unsigned>(code));
        else if (code >= 0x80 && code <= 0x9F)
            AppendEscape(out, "\\u%04X", static_cast<unsigned>(code));
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

std::string EscapedText(std::string_view text)
{
    return Escaped(text, false);
}

std::string EscapedMessage(std::string_view message)
{
    return Escaped(message, true);
}

std::string QuotedField(std::string_view field, std::size_t maxChars)
{
    std::size_t bytes = 0;
    for (std::size_t chars = 0; bytes < field.size(); ++chars) {
        // Reached only while bytes remain, so a field of exactly maxChars characters gets no dots.
        // The cut is made on the raw text, between characters, so escapes may make the result
        // longer than maxChars.
        if (chars == maxChars)
            return EscapedText(field.substr(0, bytes)) + "...";
        char32_t code = 0;
        const std::size_t length = Utf8Length(field.substr(bytes), code);
        // A stray byte counts as one character, which also keeps the loop moving.
        bytes += length == 0 ? 1 : length;
    }
    return EscapedText(field);
}

std::string DoubleQuoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative and pass through
        // unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace norvik

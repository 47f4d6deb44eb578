// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace norvik {

namespace {

// Turns text into numbers and numbers into text with std::from_chars, std::to_chars and
// hand-written ASCII tests, none of which consult the locale. The two leading-number parsers share
// one skipper for blanks and sign; they collect an unsigned magnitude and apply the sign at the
// end. The whole-number parser skips nothing and leaves the entire check to from_chars. No state
// is kept between calls.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips leading white space and an optional sign; returns the index after them.
std::size_t SkipSpaceAndSign(std::string_view text, bool &negative)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

} // namespace

double ParseLeadingDouble(std::string_view text)
{
    bool negative = false;
    std::size_t i = SkipSpaceAndSign(text, negative);
    // The number is delimited by hand from here, past the sign, because from_chars rejects a
    // leading '+'.
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "." or a lone sign
    // gives 0.
    if (digits == 0)
        return 0.0;
    // An exponent counts only when at least one digit follows its sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    const auto result =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    // from_chars leaves value untouched when out of range, so the text is scanned again. "123e400"
    // gives leading 2 and exponent 400, a positive sum, hence infinity; "0.001e-400" gives -3 and
    // -400, hence zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Like strtod: overflow gives infinity, underflow zero. The decimal exponent of the
        // leading non-zero digit tells which one it was.
        long leading = 0;
        bool seenPoint = false, seenNonZero = false;
        long exponent = 0;
        for (std::size_t k = start; k < i; ++k) {
            const char c = text[k];
            if (c == '.') {
                seenPoint = true;
            } else if (c == 'e' || c == 'E') {
                bool expNegative = false;
                std::size_t j = k + 1;
                if (text[j] == '+' || text[j] == '-')
                    expNegative = text[j++] == '-';
                // Growth stops once the exponent reaches 100000, so it stays below a million and a
                // long digit run cannot overflow it.
                for (; j < i; ++j)
                    exponent = exponent < 100000 ? exponent * 10 + (text[j] - '0') : exponent;
                if (expNegative)
                    exponent = -exponent;
                break;
            } else if (!seenNonZero) {
                if (c != '0')
                    seenNonZero = true;
                else if (seenPoint)
                    --leading;
                if (seenNonZero && seenPoint)
                    --leading;
            } else if (!seenPoint) {
                ++leading;
            }
        }
        value = leading + exponent > 0 ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

long long ParseLeadingInt(std::string_view text)
{
    bool negative = false;
    std::size_t i = SkipSpaceAndSign(text, negative);
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long v = 0;
    bool saturated = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, so v * 10 + digit never exceeds kMax. With v at
        // 922337203685477580 a 7 still fits and an 8 saturates; negated, that 8 is exactly the
        // minimum, which is what gets returned.
        if (saturated || v > (kMax - digit) / 10)
            saturated = true;
        else
            v = v * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<long long>::min() : kMax;
    return negative ? -v : v;
}

std::optional<int> ParseWholeNumber(std::string_view text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop != end test refuses trailing characters such as "12a"; a leading '+' or blank
    // already fails in from_chars.
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::string FormatFixed(double value, int decimals)
{
    // The largest double has 309 integer digits, so with sign and point 89 decimals still fit; a
    // result that does not fit comes back as an empty string.
    char buf[400];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return std::string(buf, result.ptr);
}

std::string NumberRanges(std::vector<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::string out;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i;
        // Duplicates are gone, so a following element is always larger and the + 1 cannot
        // overflow.
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        if (!out.empty())
            out += ", ";
        out += std::to_string(numbers[i]);
        if (end >= i + 2) {
            out += "-" + std::to_string(numbers[end]);
            i = end + 1;
        } else {
            // A run of two advances by one only, so its second number is printed by the next
            // round: 9, 10 becomes "9, 10", not "9-10".
            ++i;
        }
    }
    return out;
}

} // namespace norvik

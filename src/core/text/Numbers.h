// SPDX-License-Identifier: GPL-3.0-or-later
// Locale-independent number reading and writing for the texts of the channel table. The
// desktop program runs under the user's locale, and a decimal comma there must not change
// what a cell shows or how a typed frequency is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

// Reads text the way the C library's atof does in the "C" locale: leading white space, an
// optional sign, digits with an optional point and exponent; stops at the first character that
// cannot continue the number; 0 when the text does not start with a number.
double ParseLeadingDouble(std::string_view text);

// Reads text the way atoi does: leading white space, an optional sign and decimal digits;
// 0 when there are none. Saturates at the limits of long long instead of overflowing, so no
// long digit run can wrap into a small number.
long long ParseLeadingInt(std::string_view text);

// The text as a whole number and nothing else: decimal digits, an optional leading minus, no
// blanks, that fit an int; nullopt otherwise ("05" is 5).
std::optional<int> ParseWholeNumber(std::string_view text);

// The value with a fixed number of decimals, like printf's "%.Nf" in the "C" locale.
std::string FormatFixed(double value, int decimals);

// Numbers as a reader takes them in: sorted, runs of three or more joined ("1-3, 7, 9, 10").
std::string NumberRanges(std::vector<int> numbers);

} // namespace norvik

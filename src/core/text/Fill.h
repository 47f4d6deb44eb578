// SPDX-License-Identifier: GPL-3.0-or-later
// Message texts with their %1, %2 ... filled in. One pass, so a value that itself holds "%2" (a
// path, a name) stays as it is; a %N without a value stays as written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace norvik {

inline std::string Fill(std::string_view text, std::initializer_list<std::string> values)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() ? std::size_t(text[i + 1] - '1') : values.size();
        if (text[i] == '%' && n < values.size()) {
            out += *(values.begin() + n);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// %1 to %4; those not given become empty.
inline std::string Fill(std::string_view text, const std::string &a, const std::string &b = {},
                        const std::string &c = {}, const std::string &d = {})
{
    return Fill(text, {a, b, c, d});
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
// The charsets of tables and CSV files on any bytes: what a text is found to be, or is read as
// in a named charset, is valid UTF-8; valid UTF-8 without a byte order mark is taken as it is;
// and UTF-8 text written in GB18030 (which holds every character) reads back the same.
#include "Charset.h"

#include <cstdlib>
#include <string>

using namespace norvik;
using namespace norvik::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const bool utf8 = IsUtf8(bytes);
    std::string text;
    std::string error;
    if (DecodeText(bytes, "fuzz.txt", "", text, error, Lang::English)) {
        if (!IsUtf8(text))
            std::abort();
        const bool bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0 || bytes.rfind("\xFF\xFE", 0) == 0 ||
                         bytes.rfind("\xFE\xFF", 0) == 0;
        if (utf8 && !bom && text != bytes)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    for (const char *charset : {"GB18030", "UTF-16LE", "UTF-16BE", "ISO-8859-1", "BIG5"}) {
        std::string out;
        error.clear();
        if (ToUtf8(bytes, charset, out, error, Lang::Chinese, "fuzz.txt")) {
            if (!IsUtf8(out))
                std::abort();
        } else if (error.empty()) {
            std::abort();
        }
    }
    if (utf8) {
        std::string gb;
        std::string back;
        if (!FromUtf8(bytes, "GB18030", gb, error, Lang::English) ||
            !ToUtf8(gb, "GB18030", back, error, Lang::English, "fuzz.txt") || back != bytes)
            std::abort();
    }
    return 0;
}

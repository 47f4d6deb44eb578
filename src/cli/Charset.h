// SPDX-License-Identifier: GPL-3.0-or-later
// Texts in the user's charset: norvik-cli's texts are UTF-8 inside; what it prints goes out in the
// locale's charset (GB18030 under zh_CN.GB18030), and tables and CSV files written in another
// charset are read by their byte order mark, as UTF-8 when they are valid UTF-8, or by the
// charset the user names. iconv does the work on POSIX, the code pages of Win32 on Windows.
#pragma once

#include "text/Language.h"

#include <string>

namespace norvik::cli {

// The locale's charset: empty when it is UTF-8 or plain ASCII (the C locale), where texts go out
// as they are.
const std::string &LocaleCharset();
// Sets the charset from the locale (LC_ALL, LC_CTYPE, LANG) and, when it is neither UTF-8 nor
// ASCII, has std::cout and std::cerr convert every text written to them.
// On Windows, has std::cout and std::cerr write to a console as UTF-16 instead.
void ConvertStandardStreams();
// On Windows, when fd (1 or 2) is a console: writes the UTF-8 text to it as UTF-16, sets written
// to whether that worked, and returns true. False where fd is a file or a pipe (or on POSIX).
bool WriteToConsole(int fd, const std::string &utf8, bool &written);

// Converts UTF-8 text to charset; characters it cannot hold become '?'. False with a message on
// an unknown charset.
bool FromUtf8(const std::string &text, const std::string &charset, std::string &out,
              std::string &error, Lang lang);
// Converts text in charset to UTF-8. False with a message (naming what, the file) when charset
// is unknown or the bytes are not text in it.
bool ToUtf8(const std::string &bytes, const std::string &charset, std::string &out,
            std::string &error, Lang lang, const std::string &what);

// Whether bytes are valid UTF-8.
bool IsUtf8(const std::string &bytes);

// The text of a table or CSV file (what is its name for messages) as UTF-8: charset, when given
// (--encoding), decides; else a byte order mark; else valid UTF-8 is taken as it is; else the
// locale's charset when it is not UTF-8. Otherwise false with a message saying to give
// --encoding.
bool DecodeText(const std::string &bytes, const std::string &what, const std::string &charset,
                std::string &text, std::string &error, Lang lang);

} // namespace norvik::cli

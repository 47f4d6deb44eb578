// SPDX-License-Identifier: GPL-3.0-or-later
#include "Charset.h"

#include "text/Fill.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <streambuf>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#endif

namespace norvik::cli {

namespace {

constexpr BiText kUnknownCharset{
    "unknown charset '%1' (iconv -l lists the names, such as GB18030, GBK, BIG5, UTF-16)",
    "未知的字符集“%1”（iconv -l 列出可用的名称，例如 GB18030、GBK、BIG5、UTF-16）"};
// ToUtf8 fills these in order: %1 is the caller's name for the input, %2 the charset, %3 the byte
// position counted from 1. Both languages need all three.
constexpr BiText kNotInCharset{
    "%1 is not %2 text (byte %3); give its charset with --encoding NAME",
    "%1 不是 %2 文本（第 %3 字节）；请用 --encoding 字符集 给出它的字符集"};
constexpr BiText kNotUtf8{
    "%1 is not UTF-8 text and has no byte order mark: give its charset with --encoding NAME "
    "(such as --encoding GB18030)",
    "%1 不是 UTF-8 文本，也没有字节顺序标记：请用 --encoding 字符集 给出它的字符集（例如 "
    "--encoding GB18030）"};

// Only ConvertStandardStreams assigns this, and only outside Windows. DecodeText falls back on it,
// so a file decoded before that call gets no locale fallback.
std::string g_localeCharset;

// Changes only a to z, so the result does not depend on the C locale and bytes from 0x80 up pass
// through untouched.
std::string Upper(std::string text)
{
    for (char &c : text)
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return text;
}

bool IsUtf8Name(const std::string &name)
{
    const std::string n = Upper(name);
    return n == "UTF-8" || n == "UTF8";
}

// The length of the UTF-8 sequence at text[i], 0 when it is not a valid one (or cut short).
std::size_t SequenceLength(const std::string &text, std::size_t i)
{
    // i must be below text.size(). The lead byte fixes the length: 0x80 to 0xBF only continue a
    // character, 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass
    // U+10FFFF, so all of these give 0.
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0x80                ? 1
                    : b >= 0xC2 && b < 0xE0 ? 2
                    : b >= 0xE0 && b < 0xF0 ? 3
                    : b >= 0xF0 && b < 0xF5 ? 4
                                            : 0;
    // Tested before the loop so that text[i + k] stays in range. A text ending in E4 B8 has n = 3
    // but two bytes left and gives 0, which flushComplete uses to spot a cut character.
    if (n == 0 || i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    // The second byte settles what the lead byte cannot: E0 80 AF would be an overlong '/', and ED
    // A0 80 would be the surrogate U+D800. The 0 used for one-byte characters matches none of
    // these tests, as each also asks for a certain lead byte.
    const auto b1 = static_cast<unsigned char>(n > 1 ? text[i + 1] : 0);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
        (b == 0xF4 && b1 >= 0x90))
        return 0; // overlong, a surrogate, or beyond U+10FFFF
    return n;
}

// c must be a Unicode scalar value; Utf16ToUtf8 has joined or refused surrogates before calling.
// U+4E2D takes the three-byte branch and gives E4 B8 AD.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16 is read here on every system (a byte order mark names it; Win32 has no code page for
// it). False at an unpaired surrogate or an odd byte count, with the byte where it is.
bool Utf16ToUtf8(const std::string &bytes, bool bigEndian, std::string &out, std::size_t &bad)
{
    out.clear();
    // Reads bytes i and i + 1 without a bounds check, so each call below comes after a test that
    // both exist.
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Set before any test, so every failure reports the first byte of the unit at fault; for a
        // high surrogate without its partner that is the high one.
        bad = i;
        if (i + 1 >= bytes.size())
            return false;
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 >= bytes.size())
                return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low >= 0xE000)
                return false;
            // Each surrogate carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low surrogate; the loop's own step covers the high one.
            i += 2;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
        AppendUtf8(out, c);
    }
    return true;
}

std::string WithoutUtf8Bom(const std::string &text)
{
    return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
}

#ifdef _WIN32
// The code page of a charset name: the usual names of Chinese charsets, CPnnn and WINDOWS-nnn.
unsigned CodePage(const std::string &name)
{
    const std::string n = Upper(name);
    if (IsUtf8Name(n))
        return CP_UTF8;
    if (n == "GB18030")
        return 54936;
    if (n == "GBK" || n == "GB2312" || n == "EUC-CN" || n == "CP936")
        return 936;
    if (n == "BIG5" || n == "BIG-5" || n == "CP950")
        return 950;
    // CP1252 and WINDOWS-1252 both give 1252. A bare prefix or a name with anything but digits
    // after it, such as CP12A, falls through to 0.
    for (const char *prefix : {"CP", "WINDOWS-"}) {
        const std::size_t len = std::strlen(prefix);
        if (n.rfind(prefix, 0) == 0 && n.size() > len &&
            n.find_first_not_of("0123456789", len) == std::string::npos)
            return unsigned(std::stoul(n.substr(len)));
    }
    // FromUtf8 and ToUtf8 take 0 as an unknown charset and report it.
    return 0;
}
#else
// Converts bytes from one charset to another; with replace, a character the target cannot hold
// becomes '?', else the conversion stops there (bad: its byte offset). False with opened unset
// when iconv does not know a charset.
bool Iconv(const std::string &bytes, const std::string &from, const std::string &to, bool replace,
           std::string &out, std::size_t &bad, bool &opened)
{
    out.clear();
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    // Lets callers tell an unknown charset name from bytes that do not convert, since both return
    // false.
    opened = cd != iconv_t(-1);
    if (!opened)
        return false;
    // iconv wants a pointer to non-const bytes and moves it along; the offsets below are measured
    // from the start of this copy.
    std::string input = bytes;
    char *in = input.data();
    std::size_t inLeft = input.size();
    char buffer[4096];
    bool ok = true;
    for (;;) {
        // The buffer is used afresh each round and its content appended to out, so its size limits
        // one round and not the whole text.
        char *o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = inLeft > 0 ? ::iconv(cd, &in, &inLeft, &o, &outLeft)
                                         : ::iconv(cd, nullptr, nullptr, &o, &outLeft);
        out.append(buffer, std::size_t(o - buffer));
        if (r != std::size_t(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        // The buffer was full. iconv has already moved in and inLeft past what it converted, so
        // the next round carries on from there.
        if (errno == E2BIG)
            continue;
        if (replace && errno == EILSEQ && inLeft > 0) {
            // Skip the character the target cannot hold (input is UTF-8 here).
            const std::size_t at = std::size_t(in - input.data());
            // Measures the whole character, so a three-byte one becomes a single '?' and not
            // three. The minimum of 1 keeps the loop moving when the bytes there are not valid
            // UTF-8.
            const std::size_t n = std::max<std::size_t>(1, SequenceLength(input, at));
            out += '?';
            in += std::min(n, inLeft);
            inLeft -= std::min(n, inLeft);
            if (inLeft == 0)
                break;
            continue;
        }
        // iconv leaves in at the start of the sequence it refused, so the difference is that
        // sequence's offset.
        bad = std::size_t(in - input.data());
        ok = false;
        break;
    }
    ::iconv_close(cd);
    return ok;
}
#endif

// A stream buffer that hands on complete UTF-8 characters at each line break and sync; a
// character cut by the buffer waits for its other bytes. put() says where they go.
class CharacterBuffer : public std::streambuf
{
protected:
    // No put area is ever set, so each character written singly arrives here.
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            m_pending += traits_type::to_char_type(c);
            if (c == '\n')
                flushComplete();
        }
        // Turns an eof argument into some other value, because returning eof would tell the stream
        // that the write failed.
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        // A line break anywhere in s releases all complete pending text, including what follows
        // the last break.
        m_pending.append(s, std::size_t(n));
        if (std::memchr(s, '\n', std::size_t(n)))
            flushComplete();
        return n;
    }
    // The pending text up to its last complete character, to put(); false when put() failed.
    bool flushComplete()
    {
        // Walks back over continuation bytes to the last lead byte. With E4 B8 at the end, B8 is
        // skipped and E4 has no valid sequence, so end drops by 2 and both bytes wait. Three steps
        // are enough, as a cut character has at most three of its four bytes.
        std::size_t end = m_pending.size();
        for (std::size_t back = 1; back <= 3 && back <= m_pending.size(); ++back) {
            const auto b = static_cast<unsigned char>(m_pending[m_pending.size() - back]);
            if ((b & 0xC0) == 0x80)
                continue;
            if (b >= 0xC0 && SequenceLength(m_pending, m_pending.size() - back) == 0)
                end = m_pending.size() - back;
            break;
        }
        const std::string complete = m_pending.substr(0, end);
        // Removed before put() runs, so text that put() fails to write is not tried again.
        m_pending.erase(0, end);
        return put(complete);
    }
    virtual bool put(const std::string &complete) = 0;

private:
    std::string m_pending;
};

// std::cout and std::cerr through the locale's charset.
class ConvertingBuffer final : public CharacterBuffer
{
public:
    // target is borrowed, not owned, and must outlive this buffer.
    ConvertingBuffer(std::streambuf *target, std::string charset)
        : m_target(target), m_charset(std::move(charset))
    {}

protected:
    int sync() override
    {
        flushComplete();
        return m_target->pubsync();
    }

private:
    bool put(const std::string &complete) override
    {
        std::string out;
        std::string error;
        // When the charset is unknown the text goes out as UTF-8 rather than being lost; the
        // message is dropped, so its language does not matter.
        if (!FromUtf8(complete, m_charset, out, error, Lang::English))
            out = complete;
        m_target->sputn(out.data(), std::streamsize(out.size()));
        return true;
    }

    std::streambuf *m_target;
    std::string m_charset;
};

#ifdef _WIN32
// A Windows console takes UTF-16 (WriteConsoleW) whatever its code page; texts sent to a file or
// a pipe stay UTF-8 bytes, as on POSIX.
HANDLE ConsoleOf(int fd)
{
    const HANDLE handle = ::GetStdHandle(fd == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, which is how a file or a pipe is told
    // apart.
    return handle != INVALID_HANDLE_VALUE && handle && ::GetConsoleMode(handle, &mode) ? handle
                                                                                       : nullptr;
}

bool WriteConsoleText(HANDLE console, const std::string &utf8)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is settled first.
    if (utf8.empty())
        return true;
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(std::size_t(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), wide);
    // WriteConsoleW may take only part of the text, so the rest is offered again. Counting n == 0
    // as a failure prevents an endless loop.
    for (DWORD done = 0; done < DWORD(w.size());) {
        DWORD n = 0;
        if (!::WriteConsoleW(console, w.data() + done, DWORD(w.size()) - done, &n, nullptr) ||
            n == 0)
            return false;
        done += n;
    }
    return true;
}

// std::cout or std::cerr on a console: complete UTF-8 characters go out as UTF-16.
class ConsoleBuffer final : public CharacterBuffer
{
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    // Returning -1 makes the stream set badbit on a flush, so a failed console write can be
    // noticed.
    int sync() override { return flushComplete() ? 0 : -1; }

private:
    bool put(const std::string &complete) override { return WriteConsoleText(m_console, complete); }

    HANDLE m_console;
};
#endif

} // namespace

const std::string &LocaleCharset()
{
    return g_localeCharset;
}

// Call it once, before anything is printed: earlier output is not converted, and a second call
// would wrap the buffers again and convert twice.
void ConvertStandardStreams()
{
#ifndef _WIN32
    // Only the name of the charset is wanted: the C library's own behaviour stays that of "C".
    if (std::setlocale(LC_CTYPE, "")) {
        // Copied at once, because a later setlocale call may overwrite the string nl_langinfo
        // returns.
        const std::string codeset = ::nl_langinfo(CODESET);
        const std::string upper = Upper(codeset);
        if (!IsUtf8Name(upper) && upper != "ANSI_X3.4-1968" && upper != "ASCII" &&
            upper != "US-ASCII")
            g_localeCharset = codeset;
        std::setlocale(LC_CTYPE, "C");
    }
    if (g_localeCharset.empty())
        return;
    // Never freed: the streams are flushed at exit, after the last destructor of main's.
    std::cout.rdbuf(new ConvertingBuffer(std::cout.rdbuf(), g_localeCharset));
    // std::cerr flushes after each output operation, so its text reaches sync() at once, while
    // std::cout's waits for a line break or a flush.
    std::cerr.rdbuf(new ConvertingBuffer(std::cerr.rdbuf(), g_localeCharset));
#else
    // Never freed, as above.
    if (const HANDLE console = ConsoleOf(1))
        std::cout.rdbuf(new ConsoleBuffer(console));
    if (const HANDLE console = ConsoleOf(2))
        std::cerr.rdbuf(new ConsoleBuffer(console));
#endif
}

bool WriteToConsole(int fd, const std::string &utf8, bool &written)
{
#ifdef _WIN32
    if (const HANDLE console = ConsoleOf(fd)) {
        written = WriteConsoleText(console, utf8);
        return true;
    }
#else
    (void)fd;
    (void)utf8;
#endif
    // Has no meaning as a failure here: the false return tells the caller to write the text some
    // other way.
    written = false;
    return false;
}

bool IsUtf8(const std::string &bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceLength(bytes, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

bool FromUtf8(const std::string &text, const std::string &charset, std::string &out,
              std::string &error, Lang lang)
{
    if (charset.empty() || IsUtf8Name(charset)) {
        out = text;
        return true;
    }
#ifdef _WIN32
    const unsigned page = CodePage(charset);
    if (page == 0) {
        error = Fill(kUnknownCharset.pick(lang), charset);
        return false;
    }
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring w(std::size_t(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), w.data(), wide);
    const int n = ::WideCharToMultiByte(page, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    out.assign(std::size_t(n), '\0');
    ::WideCharToMultiByte(page, 0, w.data(), wide, out.data(), n, nullptr, nullptr);
    return true;
#else
    std::size_t bad = 0;
    bool opened = false;
    Iconv(text, "UTF-8", charset, true, out, bad, opened);
    if (!opened) {
        error = Fill(kUnknownCharset.pick(lang), charset);
        return false;
    }
    return true;
#endif
}

bool ToUtf8(const std::string &bytes, const std::string &charset, std::string &out,
            std::string &error, Lang lang, const std::string &what)
{
    std::size_t bad = 0;
    const std::string upper = Upper(charset);
    if (IsUtf8Name(upper)) {
        out = bytes;
        if (IsUtf8(bytes))
            return true;
        // Finds the first invalid byte for the message: for "ab" followed by FF it stops at 2,
        // which is shown as byte 3.
        for (bad = 0; bad < bytes.size() && SequenceLength(bytes, bad);)
            bad += SequenceLength(bytes, bad);
    } else if (upper == "UTF-16LE" || upper == "UTF-16BE" || upper == "UTF-16") {
        // Plain UTF-16 takes its byte order from the mark, which is then removed: FE FF is
        // big-endian, FF FE little-endian. Without a mark it is read as little-endian and nothing
        // is removed.
        bool big = upper == "UTF-16BE";
        std::string body = bytes;
        if (upper == "UTF-16" && body.size() >= 2) {
            big = body.rfind("\xFE\xFF", 0) == 0;
            if (big || body.rfind("\xFF\xFE", 0) == 0)
                body.erase(0, 2);
        }
        if (Utf16ToUtf8(body, big, out, bad))
            return true;
    } else {
#ifdef _WIN32
        const unsigned page = CodePage(charset);
        if (page == 0) {
            error = Fill(kUnknownCharset.pick(lang), charset);
            return false;
        }
        const int wide = ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(),
                                               int(bytes.size()), nullptr, 0);
        // A length of 0 means invalid bytes under MB_ERR_INVALID_CHARS, but empty input gives 0
        // too and is a valid empty text.
        if (wide > 0 || bytes.empty()) {
            std::wstring w(std::size_t(wide), L'\0');
            ::MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), w.data(), wide);
            const int n =
                ::WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
            out.assign(std::size_t(n), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, out.data(), n, nullptr, nullptr);
            return true;
        }
#else
        bool opened = false;
        if (Iconv(bytes, charset, "UTF-8", false, out, bad, opened))
            return true;
        if (!opened) {
            error = Fill(kUnknownCharset.pick(lang), charset);
            return false;
        }
#endif
    }
    error = Fill(kNotInCharset.pick(lang), what, charset, std::to_string(bad + 1));
    return false;
}

bool DecodeText(const std::string &bytes, const std::string &what, const std::string &charset,
                std::string &text, std::string &error, Lang lang)
{
    if (!charset.empty()) {
        if (!ToUtf8(bytes, charset, text, error, lang, what))
            return false;
        // A named charset is not checked against the mark beforehand, so a leading one is
        // converted like other text and ends up as EF BB BF, whatever Unicode form the file had.
        text = WithoutUtf8Bom(text);
        return true;
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return ToUtf8(bytes.substr(3), "UTF-8", text, error, lang, what);
    if (bytes.rfind("\xFF\xFE", 0) == 0)
        return ToUtf8(bytes.substr(2), "UTF-16LE", text, error, lang, what);
    if (bytes.rfind("\xFE\xFF", 0) == 0)
        return ToUtf8(bytes.substr(2), "UTF-16BE", text, error, lang, what);
    // Tried before the locale's charset, because a multi-byte charset such as GB18030 can accept
    // UTF-8 bytes as different characters, without an error.
    if (IsUtf8(bytes)) {
        text = bytes;
        return true;
    }
    if (!LocaleCharset().empty())
        return ToUtf8(bytes, LocaleCharset(), text, error, lang, what);
    error = Fill(kNotUtf8.pick(lang), what);
    return false;
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Charset.h"
#include "Cli.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <unistd.h>

namespace norvik::cli {

namespace {

// The system's reason is appended directly, hence the colon and blank at the end.
constexpr BiText kStdoutFailed{"cannot write to standard output: ", "无法写入标准输出："};
constexpr BiText kStdinFailed{"cannot read standard input: ", "无法读取标准输入："};
constexpr BiText kStdinTooLarge{"standard input holds more than the command reads",
                                "标准输入的内容超过命令所能读取的大小"};
constexpr BiText kBinaryToTerminal{
    "standard output is a terminal: send the channel file to a file or a pipe (-o FILE, or > FILE)",
    "标准输出是终端：请把频道文件写入文件或管道（-o 文件，或 > 文件）"};

} // namespace

// An empty message prints nothing. Callers rely on this after WriteFileAtomically has cleared its
// error because the failure was printed earlier.
void PrintError(const std::string &message)
{
    if (!message.empty())
        std::cerr << "norvik-cli: " << message << '\n';
}

// Writes to the descriptor directly, so std::cout is flushed first to keep earlier text ahead of
// these bytes. One write may take a part only: if 60 of 100 bytes go out, done becomes 60 and the
// next call offers the other 40. A signal in between just repeats the call.
int WriteStandardOutput(const std::string &bytes, Lang lang)
{
    std::cout.flush();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too; going on without progress would loop forever.
        if (n <= 0) {
            PrintError(std::string(kStdoutFailed.pick(lang)) + std::strerror(errno));
            return kExitFile;
        }
        done += static_cast<std::size_t>(n);
    }
    return kExitOk;
}

// A stream's error state persists, so this also catches a write that failed earlier. EIO stands in
// when errno holds no reason.
int FlushStandardOutput(Lang lang)
{
    // errno is left as the failed write set it (std::endl may have flushed already).
    std::cout.flush();
    if (std::cout.good())
        return kExitOk;
    PrintError(std::string(kStdoutFailed.pick(lang)) + std::strerror(errno != 0 ? errno : EIO));
    return kExitFile;
}

int WriteStandardText(const std::string &text, Lang lang)
{
    std::cout.flush();
    // A true return means the console branch has dealt with the text and written tells how it
    // went; false leads on to the locale's charset.
    if (bool written = false; WriteToConsole(1, text, written)) {
        if (written)
            return kExitOk;
        PrintError(std::string(kStdoutFailed.pick(lang)) + std::strerror(EIO));
        return kExitFile;
    }
    std::string out;
    std::string error;
    // Text that cannot be converted goes out unchanged in UTF-8, and the conversion error is
    // dropped.
    if (!FromUtf8(text, LocaleCharset(), out, error, lang))
        out = text;
    return WriteStandardOutput(out, lang);
}

bool ReadStandardInput(std::string &text, std::size_t maxBytes, std::string &error, Lang lang)
{
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::string(kStdinFailed.pick(lang)) + std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
        // Tested after appending, so exactly maxBytes is accepted, and on refusal text is left
        // longer than maxBytes. ReadChannelFile recognises an oversized input by that length.
        if (text.size() > maxBytes) {
            error = kStdinTooLarge.pick(lang);
            return false;
        }
    }
}

bool ReadImageFile(const std::string &path, std::span<std::uint8_t> image, std::string &error,
                   ReadLength length, Lang lang)
{
    if (const auto failure = ReadFilePrefix(path, image, length)) {
        error = FileReadErrorText(*failure, lang);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string &path, const std::uint8_t *data, std::size_t size,
                         std::string &error, Lang lang)
{
    if (path == kStandardStream) {
        // Refused before the first byte, since a channel file is binary and would garble the
        // terminal.
        if (::isatty(STDOUT_FILENO)) {
            error = kBinaryToTerminal.pick(lang);
            return false;
        }
        // The message of a failure has been printed already.
        if (WriteStandardOutput(std::string(reinterpret_cast<const char *>(data), size), lang) !=
            kExitOk) {
            error.clear();
            return false;
        }
        return true;
    }
    // The qualifier is needed: inside this namespace the plain name finds the function being
    // defined here.
    if (const auto failure = norvik::WriteFileAtomically(path, std::span(data, size))) {
        error = FileWriteErrorText(*failure, lang);
        return false;
    }
    return true;
}

// Applies the writer's terminal test without writing anything, so a command can learn of a bad
// output before it does its work.
bool CheckOutputPath(const std::string &path, std::string &error, Lang lang)
{
    if (path == kStandardStream) {
        if (::isatty(STDOUT_FILENO)) {
            error = kBinaryToTerminal.pick(lang);
            return false;
        }
        return true;
    }
    if (const auto failure = CheckWritable(path)) {
        error = FileWriteErrorText(*failure, lang);
        return false;
    }
    return true;
}

} // namespace norvik::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Charset.h"
#include "Cli.h"
#include "text/Quoted.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <unistd.h>

namespace norvik::cli {

namespace {

// Carries the command line's bytes and messages between files, the standard streams and the
// terminal. Text output tries the console first, then is converted to the locale's charset and
// handed to the raw write loop; images skip the conversion. Helpers for files and standard input
// hand error text back to their caller, while those writing to standard output print it
// themselves. The write loop also records whether the reader of a pipe has gone, which a command
// can ask about afterwards.
constexpr BiText kStdoutFailed{"cannot write to standard output: ", "无法写入标准输出："};
constexpr BiText kStdinFailed{"cannot read standard input: ", "无法读取标准输入："};
constexpr BiText kStdinTooLarge{"standard input holds more than the command reads",
                                "标准输入的内容超过命令所能读取的大小"};
constexpr BiText kBinaryToTerminal{
    "standard output is a terminal: send the channel file to a file or a pipe (-o FILE, or > FILE)",
    "标准输出是终端：请把频道文件写入文件或管道（-o 文件，或 > 文件）"};

// Set when a raw write fails: true for EPIPE, false for other errors. A successful write leaves it
// alone.
bool g_stdoutClosed = false;

#ifndef _WIN32
// The empty body is enough: having a handler keeps the signal from ending the process, and the
// write then fails with EPIPE.
extern "C" void OnBrokenPipe(int) {}
#endif

} // namespace

void SurviveClosedPipes()
{
#ifndef _WIN32
    // A handler rather than SIG_IGN, which programs started from here would inherit. The stream
    // that failed stops printing (std::cerr keeps its failed state).
    struct sigaction action
    {
    };
    action.sa_handler = OnBrokenPipe;
    // Without SA_RESTART, a slow system call that the signal interrupts could fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
#endif
}

bool StandardOutputClosed()
{
    return g_stdoutClosed;
}

void PrintError(const std::string &message)
{
    // The values a message quotes are escaped where they are put in; what is left of a control
    // character (a name from a file, a path, a port) never reaches the terminal either.
    if (!message.empty())
        std::cerr << "norvik-cli: " << EscapedMessage(message) << '\n';
}

int WriteStandardOutput(const std::string &bytes, Lang lang)
{
    // Text still buffered in std::cout must go out before the direct write below, or it would
    // appear after these bytes.
    std::cout.flush();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes is treated as an I/O error, because trying again could loop
        // forever. errno is copied at once, before PrintError can change it.
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            g_stdoutClosed = error == EPIPE;
            PrintError(std::string(kStdoutFailed.pick(lang)) + std::strerror(error));
            return kExitFile;
        }
        // A write may take only part of the data. Of 10,000 bytes with 4,096 taken, the next round
        // starts at offset 4,096 and offers the other 5,904.
        done += static_cast<std::size_t>(n);
    }
    return kExitOk;
}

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
    // A true return means the console took charge of the text, and written tells whether it
    // succeeded. Only a false return goes on to the conversion and the raw write.
    if (bool written = false; WriteToConsole(1, text, written)) {
        if (written)
            return kExitOk;
        PrintError(std::string(kStdoutFailed.pick(lang)) + std::strerror(EIO));
        return kExitFile;
    }
    std::string out;
    std::string error;
    // Text that cannot be expressed in the locale's charset is written as the UTF-8 it already is,
    // so output is not lost over a conversion.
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
        // The size is tested after appending, so text can exceed the limit by up to one buffer,
        // 65,536 bytes, before the call fails. Callers must ignore text when false is returned.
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
    // The qualified name reaches the core's function; without it, lookup would stop at the
    // function of the same name in this namespace.
    if (const auto failure = norvik::WriteFileAtomically(path, std::span(data, size))) {
        error = FileWriteErrorText(*failure, lang);
        return false;
    }
    return true;
}

// Applies the same terminal rule as WriteFileAtomically without writing any data, so a command can
// learn of a bad target before it starts its work.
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

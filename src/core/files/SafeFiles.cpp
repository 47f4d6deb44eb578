// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SafeFiles.h"

#include "text/Fill.h"
#include "text/Quoted.h"

#include <string_view>
#include <vector>

namespace norvik {

namespace {

// Checks and words the results of file access, while the functions in files_detail make the system
// calls. Functions that touch a file return nothing on success, or a FileError with the problem,
// the path and any sizes. The text is made only later, by FileReadErrorText or FileWriteErrorText
// through FileErrorReason, so one error can be shown in either language.
constexpr BiText kEmptyPath{"no file name was given", "没有给出文件名"};
constexpr BiText kFolder{"it is a folder, not a file", "它是文件夹，不是文件"};
constexpr BiText kDevice{"it is a device, not a file", "它是设备，不是文件"};
constexpr BiText kFifo{"it is a named pipe (FIFO), not a file", "它是命名管道（FIFO），不是文件"};
constexpr BiText kSocket{"it is not a plain file", "它不是普通文件"};
constexpr BiText kTooShort{"it holds %1 bytes, a channel file of this radio holds %2: it is not "
                           "a channel file of this radio",
                           "它只有 %1 字节，本机型的频道文件有 %2 字节：它不是本机型的频道文件"};
constexpr BiText kWrongSize{
    "it holds %1 bytes, a channel file of this radio holds exactly %2: "
    "only a channel file of exactly that size is changed",
    "它有 %1 字节，本机型的频道文件恰好 %2 字节：只修改恰好这个大小的频道文件"};
// Names only the limit, %2; FileErrorReason still passes both sizes, in the same order as for the
// other size messages.
constexpr BiText kTooLarge{"it holds more than %2 bytes: it is not a file of the kind asked for",
                           "它超过 %2 字节：不是所需类型的文件"};
constexpr BiText kForeignLink{
    "it is a symbolic link of another user in a shared folder, which could point anywhere: "
    "remove it or choose another name",
    "它是共享文件夹中其他用户的符号链接，可能指向任何位置：请删除它或换一个文件名"};
// Here %1 is the path as shown and %2 a finished reason, whose own sizes are already filled in.
constexpr BiText kCannotRead{"cannot read %1: %2", "无法读取 %1：%2"};
constexpr BiText kCannotWrite{"cannot write %1: %2", "无法写入 %1：%2"};
constexpr BiText kWriteHint{" (check that the folder exists and that you may write there)",
                            "（请检查文件夹是否存在，以及是否有写入权限）"};

} // namespace

std::optional<FileError> ReadFilePrefix(const std::string &path, std::span<std::uint8_t> buffer,
                                        ReadLength length)
{
    std::size_t got = 0;
    std::uint64_t fileSize = 0;
    if (auto error = files_detail::ReadPrefix(path, buffer, got, fileSize))
        return error;
    // ReadPrefix stops early only at the end of the file. With a 100-byte buffer, a file of 60
    // bytes is TooShort (size 60, expected 100), while one of 101 passes AtLeast but is WrongSize
    // for Exactly. The buffer may be partly or wholly overwritten even when an error is returned.
    if (got < buffer.size())
        return FileError{FileProblem::TooShort, path, {}, got, buffer.size(), false};
    if (length == ReadLength::Exactly && fileSize != buffer.size())
        return FileError{FileProblem::WrongSize, path, {}, fileSize, buffer.size(), false};
    return std::nullopt;
}

std::optional<FileError> ReadWholeFile(const std::string &path, std::string &contents,
                                       std::size_t maxBytes)
{
    // One byte more than allowed is asked for, to notice a longer file without reading it all:
    // with maxBytes 10, a file of 10 gives got 10 and passes, a file of 5000 gives got 11 and is
    // refused. The buffer is allocated in full whatever the file's size, so a large maxBytes costs
    // memory even for a tiny file.
    std::vector<std::uint8_t> buffer(maxBytes + 1);
    std::size_t got = 0;
    std::uint64_t fileSize = 0;
    if (auto error = files_detail::ReadPrefix(path, buffer, got, fileSize))
        return error;
    if (got > maxBytes)
        return FileError{FileProblem::TooLarge, path, {}, fileSize, maxBytes, false};
    // contents is assigned only here, so an error leaves the caller's string as it was. An empty
    // file succeeds with an empty string.
    contents.assign(buffer.begin(), buffer.begin() + static_cast<long>(got));
    return std::nullopt;
}

std::optional<FileError> WriteFileAtomically(const std::string &path,
                                             std::span<const std::uint8_t> data)
{
    // ReplaceFile has no test for an empty name, unlike ReadPrefix, so it is made here and gives a
    // reason of its own instead of a system error.
    if (path.empty())
        return FileError{FileProblem::EmptyPath, path, {}, 0, 0, false};
    return files_detail::ReplaceFile(path, data);
}

std::optional<FileError> WriteFileAtomically(const std::string &path, const std::string &data)
{
    // The length is passed along, so NUL bytes in data are written like others.
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t *>(data.data()), data.size()));
}

std::optional<FileError> AppendToFile(const std::string &path, const std::string &data,
                                      const std::string &first)
{
    if (path.empty())
        return FileError{FileProblem::EmptyPath, path, {}, 0, 0, false};
    // The pieces are passed on as they are: a line end wanted after first or data must be part of
    // it.
    return files_detail::Append(path, data, first);
}

std::optional<FileError> CheckWritable(const std::string &path)
{
    if (path.empty())
        return FileError{FileProblem::EmptyPath, path, {}, 0, 0, false};
    // This makes and removes a temporary file in the target's folder. A later write can still
    // fail, for example when the disk fills up meanwhile.
    return files_detail::CheckReplaceable(path);
}

std::string FileErrorReason(const FileError &error, Lang lang)
{
    // There is no default, so a compiler that warns of unhandled enumerators points here when
    // FileProblem grows.
    switch (error.problem) {
    case FileProblem::System:
        // The system's words are returned as they came; lang has no effect on them.
        return error.systemReason;
    case FileProblem::EmptyPath:
        return kEmptyPath.pick(lang);
    case FileProblem::Folder:
        return kFolder.pick(lang);
    case FileProblem::Device:
        return kDevice.pick(lang);
    case FileProblem::Fifo:
        return kFifo.pick(lang);
    case FileProblem::Socket:
        return kSocket.pick(lang);
    case FileProblem::TooShort:
        return Fill(kTooShort.pick(lang), std::to_string(error.size),
                    std::to_string(error.expected));
    case FileProblem::WrongSize:
        return Fill(kWrongSize.pick(lang), std::to_string(error.size),
                    std::to_string(error.expected));
    case FileProblem::ForeignLink:
        return kForeignLink.pick(lang);
    case FileProblem::TooLarge:
        return Fill(kTooLarge.pick(lang), std::to_string(error.size),
                    std::to_string(error.expected));
    }
    return error.systemReason;
}

namespace {

// A path as the messages quote it: a name may hold any byte but '/' and NUL.
std::string ShownPath(const FileError &error)
{
    // An empty path is shown as a pair of quotes, so that the message does not have a gap: "cannot
    // read '': no file name was given".
    return error.path.empty() ? std::string("''") : EscapedText(error.path);
}

} // namespace

std::string FileReadErrorText(const FileError &error, Lang lang)
{
    const std::string shown = ShownPath(error);
    return Fill(kCannotRead.pick(lang), shown, FileErrorReason(error, lang));
}

std::string FileWriteErrorText(const FileError &error, Lang lang)
{
    const std::string shown = ShownPath(error);
    std::string text = Fill(kCannotWrite.pick(lang), shown, FileErrorReason(error, lang));
    // Only a system error gets the hint, whichever error it was; the other reasons already say
    // what is wrong with the path.
    if (error.problem == FileProblem::System)
        text += kWriteHint.pick(lang);
    return text;
}

} // namespace norvik

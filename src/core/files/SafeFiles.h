// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the files the programs keep (channel files, settings files, whatever a
// command writes) so that nothing is lost and nothing but a plain file is touched.
//
// Writing goes through one temporary file made fresh beside the target (never a name that
// already exists), written, flushed to the disk and renamed over the target, so a reader or a
// crash sees the old file or the new one, never part of either. A target that is a symbolic link
// is written through to the file it names and stays a link; an existing target keeps its mode; an
// existing target that is not a plain file (a folder, a device, a FIFO) is refused untouched.
// As the kernel's protected-symlinks rule does (it is off on some systems), a link in a
// world-writable sticky folder is followed only when the user or the folder's owner owns it.
//
// Reading refuses anything that is not a plain file before opening it, so a FIFO or a device can
// never block or feed a program without end, and reads no more than it was asked for.
//
// The calls to the operating system live in one file per platform (PosixFiles.cpp); everything
// here is portable. Failures are results with the reason in both languages, never exceptions.
#pragma once

#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace norvik {

enum class FileProblem {
    System,    // the system refused: systemReason holds its words
    EmptyPath, // no file name was given
    Folder,    // the path names a folder
    Device,    // a character or block device
    Fifo,      // a named pipe
    Socket,    // a socket or anything else that is not a plain file
    TooShort,  // fewer bytes than asked for (size holds how many there are)
    WrongSize, // a file that must be exactly a given size is not (size holds its size)
    TooLarge,  // more bytes than a file of its kind can hold
    // a symbolic link in a shared sticky folder (such as /tmp) owned by neither the user nor the
    // folder's owner: another user may have planted it, so it is not written through
    ForeignLink,
};

struct FileError
{
    FileProblem problem = FileProblem::System;
    std::string path;         // as the user gave it
    std::string systemReason; // for System: the system's own words (strerror)
    std::uint64_t size = 0;   // for TooShort and WrongSize: the bytes the file holds
    std::size_t expected = 0; // for TooShort and WrongSize: the bytes wanted
    bool permissionDenied = false;
};

// What to do when the file is longer than the bytes asked for.
enum class ReadLength {
    AtLeast, // read the first bytes, leave the rest unread
    Exactly, // a longer file is refused (a file a command is going to change)
};

// Fills buffer with the first buffer.size() bytes of the plain file at path.
std::optional<FileError> ReadFilePrefix(const std::string &path, std::span<std::uint8_t> buffer,
                                        ReadLength length);

// Reads the whole plain file at path, refused when it holds more than maxBytes.
std::optional<FileError> ReadWholeFile(const std::string &path, std::string &contents,
                                       std::size_t maxBytes);

// Replaces the file at path by data, atomically (see the top of this file).
std::optional<FileError> WriteFileAtomically(const std::string &path,
                                             std::span<const std::uint8_t> data);
std::optional<FileError> WriteFileAtomically(const std::string &path, const std::string &data);

// Appends data to the plain file at path with a single write on a descriptor opened for
// appending, so that programs appending at once interleave whole pieces, never parts of them. A
// missing file is made holding first and then data, put in place whole (written beside it, then
// linked under its name), so no reader or other writer sees it without first; its folder must
// exist. A link is followed as WriteFileAtomically follows it.
std::optional<FileError> AppendToFile(const std::string &path, const std::string &data,
                                      const std::string &first);

// Whether WriteFileAtomically(path, ...) can succeed as far as can be told without writing it:
// the name is not empty, an existing target is a plain file we may write, and a new file can be
// made in its folder. Lets a long job find a bad output path before it starts.
std::optional<FileError> CheckWritable(const std::string &path);

// Why, in lang: "it is a folder", "No such file or directory", ...
std::string FileErrorReason(const FileError &error, Lang lang);
// The whole message in lang: "cannot read PATH: REASON".
std::string FileReadErrorText(const FileError &error, Lang lang);
std::string FileWriteErrorText(const FileError &error, Lang lang);

namespace files_detail {
// Platform part (PosixFiles.cpp); see the public functions above.
std::optional<FileError> ReadPrefix(const std::string &path, std::span<std::uint8_t> buffer,
                                    std::size_t &got, std::uint64_t &fileSize);
std::optional<FileError> ReplaceFile(const std::string &path, std::span<const std::uint8_t> data);
std::optional<FileError> CheckReplaceable(const std::string &path);
std::optional<FileError> Append(const std::string &path, const std::string &data,
                                const std::string &first);
} // namespace files_detail

} // namespace norvik

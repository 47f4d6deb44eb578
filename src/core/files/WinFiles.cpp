// SPDX-License-Identifier: GPL-3.0-or-later
// The file calls behind SafeFiles.h on Windows: the Win32 calls where the guarantees depend on
// them (a name made only if new, flushing, the replacing rename), the C runtime and
// std::filesystem for the rest. Paths are UTF-8 throughout and converted only here.
#ifdef _WIN32

#include "files/SafeFiles.h"
#include "files/Utf8Path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h names ReplaceFileW so; the name here is ours.
#undef ReplaceFile

namespace norvik::files_detail {

namespace fs = std::filesystem;

namespace {

// Replaces, appends to and reads files on Windows, returning failure as an optional FileError,
// with nullopt for success. Both writers first follow links to the real target and refuse one that
// exists but is not a writable regular file. New contents go into a temporary file in the target's
// folder, are flushed and closed, and only then renamed into place, so a failure before the rename
// leaves the target as it was. Appending writes straight into a file that exists and takes the
// temporary route only to create one. System errors name the path the caller gave, not the
// resolved or temporary one.
fs::path ToPath(const std::string &utf8)
{
    return PathFromUtf8(utf8);
}

// err must be an errno value. Win32 codes go to the overload below, as the numbers clash: 5 is EIO
// here but ERROR_ACCESS_DENIED in Win32.
FileError SystemError(const std::string &path, int err)
{
    FileError error;
    error.problem = FileProblem::System;
    error.path = path;
    error.systemReason = std::strerror(err);
    error.permissionDenied = err == EACCES || err == EPERM;
    return error;
}

FileError SystemError(const std::string &path, const std::error_code &ec)
{
    FileError error;
    error.problem = FileProblem::System;
    error.path = path;
    error.systemReason = ec.message();
    error.permissionDenied = ec == std::errc::permission_denied;
    return error;
}

// Returns nothing for a regular file. Any type without a case of its own comes out as Socket, a
// missing file too, so Resolve rules that out before asking.
std::optional<FileError> NotPlain(const std::string &path, const fs::file_status &status)
{
    FileError error;
    error.path = path;
    switch (status.type()) {
    case fs::file_type::regular:
        return std::nullopt;
    case fs::file_type::directory:
        error.problem = FileProblem::Folder;
        break;
    case fs::file_type::character:
    case fs::file_type::block:
        error.problem = FileProblem::Device;
        break;
    case fs::file_type::fifo:
        error.problem = FileProblem::Fifo;
        break;
    default:
        error.problem = FileProblem::Socket;
        break;
    }
    return error;
}

// The wide call takes the path's native UTF-16 form, so no name passes through the ANSI code page.
// On failure the reason is in errno.
std::FILE *Open(const fs::path &path, const wchar_t *mode)
{
    return _wfopen(path.c_str(), mode);
}

// The existing target (the end of a link chain) or the new file's path.
std::optional<FileError> Resolve(const std::string &path, fs::path &real, bool &exists)
{
    std::error_code ec;
    real = ToPath(path);
    // The rename in ReplaceFile would otherwise replace the link itself and leave the file it
    // points to unchanged.
    if (fs::is_symlink(real, ec)) {
        fs::path resolved = fs::weakly_canonical(real, ec);
        if (ec)
            return SystemError(path, ec);
        real = resolved;
    }
    const fs::file_status status = fs::status(real, ec);
    // A missing target is no error: exists is false and real is where the new file will go.
    exists = status.type() != fs::file_type::not_found;
    if (exists) {
        if (auto problem = NotPlain(path, status))
            return problem;
        // A read-only target is refused here, before any temporary file is made, and reported as
        // permission denied.
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return SystemError(path, EACCES);
    }
    return std::nullopt;
}

// A file made only if no file of that name exists (O_EXCL): CREATE_NEW, since not every C
// runtime knows fopen's "x".
std::FILE *CreateNew(const fs::path &path, int &err)
{
    // Share mode 0 keeps others from opening the file until it is closed, so callers must close it
    // before they rename or remove it.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (::GetLastError()) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            err = EEXIST;
            break;
        case ERROR_ACCESS_DENIED:
            err = EACCES;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            err = ENOENT;
            break;
        default:
            err = EIO;
        }
        return nullptr;
    }
    // On success the descriptor owns the handle, and after _fdopen the FILE owns the descriptor.
    // Each failure below therefore closes just the outermost owner, since closing the handle as
    // well would close it twice.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        err = EIO;
        return nullptr;
    }
    std::FILE *file = ::_fdopen(fd, "wb");
    if (!file) {
        ::_close(fd);
        err = EIO;
    }
    return file;
}

// Returns an open, empty file that the caller must close and then rename or remove; temp receives
// its path. It lies in the target's own folder, so the later rename stays on one volume and needs
// no copy.
std::FILE *CreateTemporary(const fs::path &real, fs::path &temp, int &err)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        // Cut so that the name fits the 255 characters of a name, as the target's did; a
        // character of two UTF-16 units is not cut in half.
        std::wstring name = real.filename().wstring();
        // The leading dot takes 1 character and the suffix 17 (a dot, 12 hex digits, ".tmp"), 18
        // in all. That leaves 237 for the target's name: 1 + 237 + 17 = 255.
        constexpr std::size_t kRoom = 255 - 2 - 16;
        if (name.size() > kRoom) {
            // If index 237 holds the second half of a pair, the first half is at 236, so the cut
            // moves back to 236 and drops both.
            std::size_t cut = kRoom;
            if (cut > 0 && name[cut] >= 0xDC00 && name[cut] <= 0xDFFF)
                --cut;
            name.resize(cut);
        }
        temp = folder / (L"." + name);
        temp += suffix;
        if (std::FILE *file = CreateNew(temp, err))
            return file;
        // Only a name clash is worth another random name; a missing folder or denied access would
        // fail the same way each time.
        if (err != EEXIST)
            return nullptr;
    }
    err = EEXIST;
    return nullptr;
}

} // namespace

// Fills buffer from the start of the file. A file shorter than the buffer is no error: got tells
// how many bytes are valid.
std::optional<FileError> ReadPrefix(const std::string &path, std::span<std::uint8_t> buffer,
                                    std::size_t &got, std::uint64_t &fileSize)
{
    got = 0;
    fileSize = 0;
    if (path.empty()) {
        FileError error;
        error.problem = FileProblem::EmptyPath;
        return error;
    }
    std::error_code ec;
    const fs::path p = ToPath(path);
    const fs::file_status status = fs::status(p, ec);
    if (ec)
        return SystemError(path, ec);
    if (auto problem = NotPlain(path, status))
        return problem;
    std::FILE *file = Open(p, L"rb");
    if (!file)
        return SystemError(path, errno);
    fileSize = fs::file_size(p, ec);
    got = std::fread(buffer.data(), 1, buffer.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return SystemError(path, EIO);
    // The file can grow between the size query and the read: with 100 bytes measured and 120 read,
    // the size becomes 120, so got never exceeds it.
    if (fileSize < got)
        fileSize = got;
    return std::nullopt;
}

// Empty data is valid and leaves an empty file. Permission to create files in the target's folder
// is needed even when the target exists.
std::optional<FileError> ReplaceFile(const std::string &path, std::span<const std::uint8_t> data)
{
    fs::path real;
    bool exists = false;
    if (auto error = Resolve(path, real, exists))
        return error;
    fs::path temp;
    int err = 0;
    std::FILE *file = CreateTemporary(real, temp, err);
    if (!file)
        return SystemError(path, err);
    // fflush must come before FlushFileBuffers, which sees only what the C runtime has already
    // handed to the system.
    const bool written =
        std::fwrite(data.data(), 1, data.size(), file) == data.size() && std::fflush(file) == 0 &&
        ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)))) != 0;
    // Saved before fclose, which can change errno.
    const int writeErr = errno;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return SystemError(path, writeErr ? writeErr : EIO);
    }
    // Write-through: the rename is on the disk when the call returns, as the folder's fsync
    // makes it on POSIX.
    if (!::MoveFileExW(temp.c_str(), real.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Taken before the temporary file is removed, since that makes system calls of its own
        // that can change the last error.
        const std::error_code renameError(static_cast<int>(::GetLastError()),
                                          std::system_category());
        fs::remove(temp, ec);
        return SystemError(path, renameError);
    }
    return std::nullopt;
}

// Rehearses ReplaceFile up to the creation of the temporary file, then removes it; the target is
// not touched. The rename itself is not tried, so it can still fail later.
std::optional<FileError> CheckReplaceable(const std::string &path)
{
    fs::path real;
    bool exists = false;
    if (auto error = Resolve(path, real, exists))
        return error;
    fs::path temp;
    int err = 0;
    std::FILE *file = CreateTemporary(real, temp, err);
    if (!file)
        return SystemError(path, err);
    std::fclose(file);
    std::error_code ec;
    fs::remove(temp, ec);
    return std::nullopt;
}

// Adds data to an existing file, or creates the file with first followed by data. Each attempt
// resolves the path anew, so a file that another program has made meanwhile is found and appended
// to.
std::optional<FileError> Append(const std::string &path, const std::string &data,
                                const std::string &first)
{
    auto lastError = [&path] {
        return SystemError(
            path, std::error_code(static_cast<int>(::GetLastError()), std::system_category()));
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        fs::path real;
        bool exists = false;
        if (auto error = Resolve(path, real, exists))
            return error;
        if (exists) {
            // FILE_APPEND_DATA alone: every write lands at the end, in one piece.
            const HANDLE handle =
                ::CreateFileW(real.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle == INVALID_HANDLE_VALUE)
                return lastError();
            DWORD written = 0;
            const bool ok = ::WriteFile(handle, data.data(), static_cast<DWORD>(data.size()),
                                        &written, nullptr) != 0 &&
                            written == data.size() && ::FlushFileBuffers(handle) != 0;
            // The error is built before CloseHandle, which could change the last error.
            const std::optional<FileError> failure =
                ok ? std::nullopt : std::optional<FileError>(lastError());
            ::CloseHandle(handle);
            return failure;
        }
        // A new file: written whole beside its name, then renamed to it without replacing,
        // which fails when another program made it first; then this one appends to that.
        fs::path temp;
        int err = 0;
        std::FILE *file = CreateTemporary(real, temp, err);
        if (!file)
            return SystemError(path, err);
        // first goes only into a file made here; if the rename loses the race, the next attempt
        // appends data alone.
        const std::string whole = first + data;
        const bool written =
            std::fwrite(whole.data(), 1, whole.size(), file) == whole.size() &&
            std::fflush(file) == 0 &&
            ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)))) != 0;
        const bool closed = std::fclose(file) == 0;
        std::error_code ec;
        if (!written || !closed) {
            fs::remove(temp, ec);
            return SystemError(path, EIO);
        }
        if (::MoveFileExW(temp.c_str(), real.c_str(), MOVEFILE_WRITE_THROUGH))
            return std::nullopt;
        const DWORD moveError = ::GetLastError();
        fs::remove(temp, ec);
        // Just these two codes mean that another program made the file first; other failures end
        // the loop at once.
        if (moveError != ERROR_ALREADY_EXISTS && moveError != ERROR_FILE_EXISTS)
            return SystemError(
                path, std::error_code(static_cast<int>(moveError), std::system_category()));
    }
    // Reached when all three attempts found no file and yet lost the rename, as when the file
    // keeps appearing and vanishing.
    return SystemError(path, EEXIST);
}

} // namespace norvik::files_detail

#endif // _WIN32

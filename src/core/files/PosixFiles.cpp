// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind SafeFiles.h on POSIX systems. A Windows build has its own file
// beside this one.
#ifndef _WIN32

#include "files/SafeFiles.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvik::files_detail {

namespace {

FileError SystemError(const std::string &path, int err)
{
    FileError error;
    error.problem = FileProblem::System;
    error.path = path;
    error.systemReason = std::strerror(err);
    error.permissionDenied = err == EACCES || err == EPERM;
    return error;
}

// What a file of this mode is, when it is not a plain file.
std::optional<FileProblem> NotPlain(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return FileProblem::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileProblem::Device;
    if (S_ISFIFO(mode))
        return FileProblem::Fifo;
    return FileProblem::Socket;
}

FileError Problem(const std::string &path, FileProblem problem)
{
    FileError error;
    error.problem = problem;
    error.path = path;
    return error;
}

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now; false when the close reported an error (data may not have reached the file).
    bool reset()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The file a write to path lands in: path itself, or the end of its chain of symbolic links.
struct Target
{
    std::string real;
    bool exists = false;
    struct stat st = {};
};

std::string FolderOf(const std::string &real);

// The kernel's protected-symlinks rule: in a world-writable sticky folder (/tmp), a link is
// followed only when its owner is the user or the folder's owner.
bool ForeignLinkInSharedFolder(const std::string &link, const struct stat &linkStat)
{
    struct stat folder = {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && linkStat.st_uid != ::geteuid() && linkStat.st_uid != folder.st_uid;
}

std::optional<FileError> Resolve(const std::string &path, Target &target)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st = {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return SystemError(path, errno);
            target.real = current; // a new file, or the file a dangling link names
            target.exists = false;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.real = current;
            target.exists = true;
            target.st = st;
            return std::nullopt;
        }
        if (ForeignLinkInSharedFolder(current, st))
            return Problem(path, FileProblem::ForeignLink);
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0)
            return SystemError(path, errno);
        link.resize(static_cast<std::size_t>(n));
        if (link.empty())
            return SystemError(path, ENOENT);
        if (link.front() != '/') {
            const auto slash = current.find_last_of('/');
            if (slash != std::string::npos)
                link = current.substr(0, slash + 1) + link;
        }
        current = link;
    }
    return SystemError(path, ELOOP);
}

std::string FolderOf(const std::string &real)
{
    const auto slash = real.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : real.substr(0, slash);
}

std::string NameOf(const std::string &real)
{
    const auto slash = real.find_last_of('/');
    return slash == std::string::npos ? real : real.substr(slash + 1);
}

// The longest file name the folder takes (255 bytes on Linux).
std::size_t LongestName(const std::string &folder)
{
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// The start of the temporary file's name for the target's name: ".NAME.", with NAME cut (at a
// character's start) so that the whole name, with the 16 bytes of its suffix, fits the folder:
// a target of the longest name the folder takes can be written too.
std::string TemporaryNameStart(std::string name, std::size_t longest)
{
    constexpr std::size_t kAround = 2 + 16; // the two dots, then "<12 hex>.tmp"
    const std::size_t room = longest > kAround ? longest - kAround : 0;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return "." + name + ".";
}

// A new file beside real with a name nobody has used, made with O_EXCL so that nothing planted
// under that name (a file, a link) is ever opened. The leading dot keeps it out of listings.
int CreateTemporary(const std::string &real, std::string &tempPath, int &err)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string folder = FolderOf(real);
    const std::string prefix = (folder == "/" ? std::string() : folder) + "/" +
                               TemporaryNameStart(NameOf(real), LongestName(folder));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%012llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        tempPath = prefix + suffix;
        const int fd =
            ::open(tempPath.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

// An existing target must be a plain file we may write: a file made read-only is not replaced.
std::optional<FileError> CheckTarget(const std::string &path, const Target &target)
{
    if (!target.exists)
        return std::nullopt;
    if (auto problem = NotPlain(target.st.st_mode))
        return Problem(path, *problem);
    if (::faccessat(AT_FDCWD, target.real.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemError(path, errno);
    return std::nullopt;
}

} // namespace

std::optional<FileError> ReadPrefix(const std::string &path, std::span<std::uint8_t> buffer,
                                    std::size_t &got, std::uint64_t &fileSize)
{
    got = 0;
    fileSize = 0;
    if (path.empty())
        return Problem(path, FileProblem::EmptyPath);
    // Looked at before opening: opening a FIFO for reading waits for a writer.
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0)
        return SystemError(path, errno);
    if (auto problem = NotPlain(st.st_mode))
        return Problem(path, *problem);
    // Non-blocking in case the path was swapped for a FIFO meanwhile; checked again below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return SystemError(path, errno);
    if (::fstat(fd.get(), &st) != 0)
        return SystemError(path, errno);
    if (auto problem = NotPlain(st.st_mode))
        return Problem(path, *problem);
    fileSize = static_cast<std::uint64_t>(st.st_size);
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SystemError(path, errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Files of /proc report no size; what was read is what there is.
    if (fileSize < got)
        fileSize = got;
    return std::nullopt;
}

std::optional<FileError> ReplaceFile(const std::string &path, std::span<const std::uint8_t> data)
{
    Target target;
    if (auto error = Resolve(path, target))
        return error;
    if (auto error = CheckTarget(path, target))
        return error;

    std::string tempPath;
    int err = 0;
    Fd fd(CreateTemporary(target.real, tempPath, err));
    if (fd.get() < 0)
        return SystemError(path, err);
    auto fail = [&](int errorNumber) {
        fd.reset();
        ::unlink(tempPath.c_str());
        return SystemError(path, errorNumber);
    };
    if (target.exists) {
        // The replacement keeps the old file's mode and, where we may set it, its owner.
        if (::fchmod(fd.get(), target.st.st_mode & 07777) != 0)
            return fail(errno);
        if (::fchown(fd.get(), target.st.st_uid, target.st.st_gid) != 0) {
            // Only root may give a file away; the mode is what matters.
        }
    }
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (!fd.reset())
        return fail(errno);
    if (::rename(tempPath.c_str(), target.real.c_str()) != 0)
        return fail(errno);
    // The rename itself reaches the disk with the folder.
    Fd folder(::open(FolderOf(target.real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return std::nullopt;
}

std::optional<FileError> CheckReplaceable(const std::string &path)
{
    Target target;
    if (auto error = Resolve(path, target))
        return error;
    if (auto error = CheckTarget(path, target))
        return error;
    std::string tempPath;
    int err = 0;
    const int fd = CreateTemporary(target.real, tempPath, err);
    if (fd < 0)
        return SystemError(path, err);
    ::close(fd);
    ::unlink(tempPath.c_str());
    return std::nullopt;
}

std::optional<FileError> Append(const std::string &path, const std::string &data,
                                const std::string &first)
{
    // One write of the whole piece: a short one (a full disk) is an error, never finished by a
    // second write that another program's piece could fall between.
    auto writeOnce = [](int fd, const std::string &piece) -> int {
        for (;;) {
            const ssize_t n = ::write(fd, piece.data(), piece.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            return static_cast<std::size_t>(n) == piece.size() ? 0 : ENOSPC;
        }
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        Target target;
        if (auto error = Resolve(path, target))
            return error;
        if (target.exists) {
            if (auto problem = NotPlain(target.st.st_mode))
                return Problem(path, *problem);
            // Non-blocking and not following a link, in case the file was swapped meanwhile.
            Fd fd(::open(target.real.c_str(),
                         O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
            if (fd.get() < 0)
                return SystemError(path, errno);
            struct stat st = {};
            if (::fstat(fd.get(), &st) != 0)
                return SystemError(path, errno);
            if (auto problem = NotPlain(st.st_mode))
                return Problem(path, *problem);
            if (const int err = writeOnce(fd.get(), data))
                return SystemError(path, err);
            if (::fsync(fd.get()) != 0 || !fd.reset())
                return SystemError(path, errno);
            return std::nullopt;
        }
        // A new file: written whole beside its name, then linked under it, which fails when
        // another program made it first; then this one appends to that.
        std::string tempPath;
        int err = 0;
        Fd fd(CreateTemporary(target.real, tempPath, err));
        if (fd.get() < 0)
            return SystemError(path, err);
        const std::string whole = first + data;
        err = writeOnce(fd.get(), whole);
        if (err == 0 && (::fsync(fd.get()) != 0 || !fd.reset()))
            err = errno;
        if (err != 0) {
            fd.reset();
            ::unlink(tempPath.c_str());
            return SystemError(path, err);
        }
        const int linked = ::link(tempPath.c_str(), target.real.c_str());
        const int linkErr = linked == 0 ? 0 : errno;
        ::unlink(tempPath.c_str());
        if (linked == 0) {
            Fd folder(::open(FolderOf(target.real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (folder.get() >= 0)
                ::fsync(folder.get());
            return std::nullopt;
        }
        if (linkErr == EEXIST)
            continue;
        if (linkErr != EPERM && linkErr != ENOTSUP && linkErr != EOPNOTSUPP && linkErr != EXDEV)
            return SystemError(path, linkErr);
        // A file system without hard links: made only if new, and filled with one write.
        Fd made(::open(target.real.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                       0666));
        if (made.get() < 0) {
            if (errno == EEXIST)
                continue;
            return SystemError(path, errno);
        }
        if (const int writeErr = writeOnce(made.get(), whole))
            return SystemError(path, writeErr);
        if (::fsync(made.get()) != 0 || !made.reset())
            return SystemError(path, errno);
        return std::nullopt;
    }
    return SystemError(path, EEXIST);
}

} // namespace norvik::files_detail

#endif // _WIN32

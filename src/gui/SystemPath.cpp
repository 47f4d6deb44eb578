// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemPath.h"

#include "text/Quoted.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace norvik::gui {

namespace {

// Converts file paths between the system's bytes and QString, and recovers names that a file
// dialog garbled. Off Windows, arguments and dropped addresses pass through pathFromSystem, which
// parks undecodable bytes in the stray range, and systemPath turns such units back into bytes for
// file calls. Dialog paths are instead matched against directory listings. shownPath and
// displayedName make text for people, not paths to open.
constexpr char16_t kStrayBase = 0xDC00; // U+DC80..U+DCFF hold the bytes 0x80..0xFF

bool isStray(QChar c)
{
    return c.unicode() >= kStrayBase + 0x80 && c.unicode() <= kStrayBase + 0xFF;
}

#ifndef Q_OS_WIN
bool existsAsIs(const std::string &path)
{
    // lstat looks at the link itself, so a dangling symbolic link still counts as existing.
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of folder whose name Qt reads as name; empty when none or several do.
std::string entryReadAs(const std::string &folder, const QString &name)
{
    std::string found;
    // An empty folder stands for the root, since pathFromDialog starts an absolute path from an
    // empty string.
    DIR *dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return {};
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (QFile::decodeName(entry->d_name) == name) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    // Names with different stray bytes can read alike, 0xE8 and 0xE9 both as U+FFFD, so two
    // matches give nothing rather than a guess.
    return matches == 1 ? found : std::string();
}
#endif

} // namespace

QString pathFromSystem(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const auto length = qsizetype(norvik::Utf8Length(
            std::string_view(bytes.constData() + i, std::size_t(bytes.size() - i)), code));
        // Zero length means no character could be read here. One byte is consumed, so decoding
        // resumes at the next; 0xE9 becomes 0xDC00 + 0xE9 = U+DCE9.
        if (length == 0) {
            path += QChar(char16_t(kStrayBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        path += QString::fromUcs4(&code, 1);
        i += length;
    }
    return path;
#endif
}

std::string systemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    std::string bytes;
    bytes.reserve(std::size_t(path.size()));
    for (qsizetype i = 0; i < path.size();) {
        // A run of ordinary text at a time.
        qsizetype end = i;
        while (end < path.size() && !isStray(path[end]))
            ++end;
        if (end > i) {
            bytes += QStringView(path).mid(i, end - i).toUtf8().toStdString();
            i = end;
            continue;
        }
        bytes += static_cast<char>(path[i].unicode() - kStrayBase);
        ++i;
    }
    return bytes;
#endif
}

QStringList argumentsFromSystem(int argc, char *argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // Qt reads Windows's own UTF-16 command line; argv is in the ANSI code page.
    if (QCoreApplication::instance()) {
        arguments = QCoreApplication::arguments().mid(1);
        return arguments;
    }
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
#else
    for (int i = 1; i < argc; ++i)
        arguments << pathFromSystem(QByteArray(argv[i]));
#endif
    return arguments;
}

// Off Windows, FullyEncoded leaves pure ASCII, so toLatin1 loses nothing, and %E9 decodes to the
// raw byte 0xE9.
QString pathFromUrl(const QUrl &url)
{
#ifdef Q_OS_WIN
    return url.toLocalFile();
#else
    // The address keeps a byte it cannot read as UTF-8 as its %XX form.
    return pathFromSystem(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
}

QString pathFromDialog(const QString &chosen)
{
#ifdef Q_OS_WIN
    return chosen;
#else
    if (chosen.isEmpty() || !chosen.contains(QChar(QChar::ReplacementCharacter)) ||
        existsAsIs(systemPath(chosen)))
        return chosen;
    const QStringList parts = chosen.split(QLatin1Char('/'));
    std::string resolved = systemPath(parts.first()); // "" for an absolute path
    // Left to right, because each part is looked up in the folder resolved so far: a garbled
    // folder must be found before the file in it can be.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const std::string asIs = resolved + '/' + systemPath(part);
        if (part.isEmpty() || existsAsIs(asIs) || !part.contains(QChar::ReplacementCharacter)) {
            resolved = asIs;
            continue;
        }
        const std::string entry = entryReadAs(resolved, part);
        // Without a single match the part stays as given, which lets a new file's name through.
        resolved += '/' + (entry.empty() ? systemPath(part) : entry);
    }
    return pathFromSystem(QByteArray::fromStdString(resolved));
#endif
}

QString shownPath(const QString &path)
{
    // Back to bytes first, so that EscapedText gets the raw byte and not its surrogate.
    return QString::fromStdString(norvik::EscapedText(systemPath(QDir::toNativeSeparators(path))));
}

QString displayedName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        if (isStray(c))
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace norvik::gui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/Recovery.h"

#include "files/Utf8Path.h"
#include "files/UserFolders.h"

namespace norvik {

namespace {

// ParseRecoveryFile compares this text byte for byte, so changing it makes recovery files already
// on disk unreadable.
constexpr char kMark[] = "\nNORVIK-RECOVERY 1\npath ";

} // namespace

std::string RecoveryDirectory()
{
    // An empty data folder is passed on as empty; joining it would give the relative path
    // "recovery" instead.
    const std::string data = UserDataDirectory();
    return data.empty() ? data : Utf8FromPath(PathFromUtf8(data) / "recovery");
}

std::string RecoveryFileBytes(std::span<const std::uint8_t> image, const std::string &documentPath)
{
    std::string bytes(image.begin(), image.end());
    bytes += kMark;
    bytes += documentPath;
    bytes += '\n';
    return bytes;
}

std::optional<RecoveredDocument> ParseRecoveryFile(const std::string &bytes, RadioModel model)
{
    const std::size_t size = ProfileFor(model).imageSize;
    const std::string mark(kMark);
    // The + 1 counts the closing line break, so an empty path still passes. Testing the size first
    // keeps compare from throwing on bytes shorter than the image.
    if (bytes.size() < size + mark.size() + 1 || bytes.compare(size, mark.size(), mark) != 0 ||
        bytes.back() != '\n')
        return std::nullopt;
    RecoveredDocument document;
    document.image.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    document.documentPath = bytes.substr(size + mark.size(), bytes.size() - size - mark.size() - 1);
    // A further line break means extra lines follow the path.
    if (document.documentPath.find('\n') != std::string::npos)
        return std::nullopt;
    return document;
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/Backups.h"

#include "files/UserFolders.h"
#include "files/Utf8Path.h"

#include "grid/ChannelTable.h"
#include "image/RadioImage.h"
#include "radio/ModelTable.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace norvik {

namespace fs = std::filesystem;

namespace {

// The bounds check comes first, so the iterators below never pass the end of a short name. Only
// ASCII digits count, whatever the locale.
bool AllDigits(const std::string &text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        return false;
    return std::all_of(text.begin() + std::ptrdiff_t(from),
                       text.begin() + std::ptrdiff_t(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The parts of a backup's file name, or nullopt for any other name.
std::optional<BackupInfo> ParseName(const fs::path &path)
{
    // Tries one model after another and takes the first whose prefix, extension and digit
    // positions all fit, so a failed check moves on to the next model instead of rejecting the
    // file.
    const std::string name = Utf8FromPath(path.filename());
    for (const ModelInfo *row : AllModels()) {
        const RadioModel model = row->model();
        const std::string prefix = row->name() + "-";
        const std::string &ext = row->extension;
        // MODEL-YYYYmmdd-HHMMSS-PORT.ext
        if (name.size() < prefix.size() + 17 + ext.size() + 1 || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        // Index of the first date digit. The length check above keeps the fixed offsets from here
        // inside the name. With the prefix "M-" and the name "M-20240102-030405-ttyUSB0.nvk", d is
        // 2, the date starts at 2, the time at 11 and the port at 18.
        const std::size_t d = prefix.size();
        if (!AllDigits(name, d, 8) || name[d + 8] != '-' || !AllDigits(name, d + 9, 6) ||
            name[d + 15] != '-')
            continue;
        BackupInfo info;
        info.path = Utf8FromPath(path);
        info.model = model;
        info.date = name.substr(d, 4) + "-" + name.substr(d + 4, 2) + "-" + name.substr(d + 6, 2) +
                    " " + name.substr(d + 9, 2) + ":" + name.substr(d + 11, 2) + ":" +
                    name.substr(d + 13, 2);
        // The port is what lies between the 16 characters of the stamp with its dashes and the
        // extension. In a 29-character name with d = 2 and a 4-character extension that is 29 - 4
        // - 2 - 16 = 7 characters, "ttyUSB0".
        info.port = name.substr(d + 16, name.size() - ext.size() - d - 16);
        return info;
    }
    return std::nullopt;
}

// With countChannels false the files are only named and sized, not read, which is enough for
// KeepBackup. ListBackups pays for reading each one to fill channelsInUse.
std::vector<BackupInfo> Scan(const std::string &dir, bool countChannels)
{
    // With the time each file was written: it orders two backups of one second.
    std::vector<std::pair<BackupInfo, fs::file_time_type>> found;
    std::error_code ec;
    // The error_code forms do not throw: a folder that is missing gives an empty list, and an
    // error midway ends the scan with the entries found so far.
    for (fs::directory_iterator it(PathFromUtf8(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        auto info = ParseName(it->path());
        std::error_code fileError;
        // The name alone is not enough: the size must be exactly the model's image size. When
        // file_size fails it returns the largest value of its type, so such a file is left out
        // too.
        if (!info || !it->is_regular_file(fileError) ||
            it->file_size(fileError) != ProfileFor(info->model).imageSize)
            continue;
        if (countChannels) {
            std::vector<std::uint8_t> memory(ProfileFor(info->model).imageSize);
            // A true result is an error here, so a file that cannot be read in full is dropped
            // from the list.
            if (ReadFilePrefix(info->path, memory, ReadLength::Exactly))
                continue;
            ChannelTable table(GridFor(info->model));
            ImageToGrid(memory, table, Lang::English);
            // Row 0 holds the column headers, so channels count from row 1.
            for (int row = 1; row < kGridRows; ++row)
                info->channelsInUse += RowInUse(table, row) ? 1 : 0;
        }
        found.emplace_back(std::move(*info), it->last_write_time(fileError));
    }
    // Newest first.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        // The date text has a fixed width with the year first, so comparing strings compares
        // times. The write time and then the path settle ties, which keeps the order the same from
        // one scan to the next.
        if (a.first.date != b.first.date)
            return a.first.date > b.first.date;
        return a.second != b.second ? a.second > b.second : a.first.path > b.first.path;
    });
    std::vector<BackupInfo> backups;
    for (auto &entry : found)
        backups.push_back(std::move(entry.first));
    return backups;
}

} // namespace

std::string BackupDirectory()
{
    const std::string data = UserDataDirectory();
    // An empty data folder stays empty instead of becoming the relative path "backups", and
    // KeepBackup relies on that to report the error.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "backups");
}

std::string BackupFileName(RadioModel model, std::chrono::system_clock::time_point when,
                           const std::string &port)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#ifdef _WIN32
    local = *std::localtime(&t); // the Windows C library keeps its result per thread
#else
    localtime_r(&t, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string portName = port.rfind("/dev/", 0) == 0 ? port.substr(5) : port;
    // A '/' left in the name would point into a subfolder: "/dev/serial/x" becomes "serial-x". A
    // UTF-8 letter outside ASCII becomes one '-' for each of its bytes.
    for (char &c : portName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain)
            c = '-';
    }
    if (portName.empty())
        portName = "port";
    return ProfileFor(model).name + "-" + stamp + "-" + portName + ModelInfoFor(model).extension;
}

KeptBackup WriteBackup(const std::string &dir, RadioModel model, const std::string &port,
                       std::span<const std::uint8_t> memory,
                       std::chrono::system_clock::time_point when)
{
    KeptBackup kept;
    std::error_code ec;
    fs::create_directories(PathFromUtf8(dir), ec);
    fs::path path = PathFromUtf8(dir) / BackupFileName(model, when, port);
    // Two backups of one port within a second: the second one gets a number, never replaces.
    const std::string stem = Utf8FromPath(path.stem());
    // Counts up until a name is free: "...-ttyUSB0" is followed by "...-ttyUSB0-2", then "-3".
    // ParseName later reads the number as part of the port. If exists itself fails it returns
    // false, which ends the loop.
    for (int n = 2; fs::exists(path, ec); ++n)
        path = PathFromUtf8(dir) /
               PathFromUtf8(stem + "-" + std::to_string(n) + ModelInfoFor(model).extension);
    // The path is set before the write and stays set when the write fails, so callers must look at
    // error first.
    kept.path = Utf8FromPath(path);
    kept.error = WriteFileAtomically(kept.path, memory);
    return kept;
}

KeptBackup KeepBackup(RadioModel model, const std::string &port,
                      std::span<const std::uint8_t> memory)
{
    const std::string dir = BackupDirectory();
    if (dir.empty())
        return {{}, FileError{FileProblem::System, "~/.local/share", "HOME is not set"}};
    // Scan's order is kept, so the front of mine is this model's newest backup.
    std::vector<BackupInfo> mine;
    for (BackupInfo &info : Scan(dir, false))
        if (info.model == model)
            mine.push_back(std::move(info));
    if (!mine.empty()) {
        std::vector<std::uint8_t> newest(memory.size());
        // If the newest backup cannot be read it counts as different, and the memory is written
        // anew.
        if (!ReadFilePrefix(mine.front().path, newest, ReadLength::Exactly) &&
            std::equal(newest.begin(), newest.end(), memory.begin(), memory.end()))
            return {mine.front().path, std::nullopt};
    }
    KeptBackup kept = WriteBackup(dir, model, port, memory);
    // Old backups are dropped only past this point, so a failed write never costs an earlier one.
    if (kept.error)
        return kept;
    // The new file goes in front without a second scan. With 50 backups already there, mine now
    // holds 51 and the loop removes index 50, the oldest. A file that cannot be removed is passed
    // over and met again on the next call.
    mine.insert(mine.begin(), BackupInfo{kept.path, model, {}, {}, 0});
    std::error_code ec;
    for (std::size_t i = kBackupsKeptPerModel; i < mine.size(); ++i)
        fs::remove(PathFromUtf8(mine[i].path), ec);
    return kept;
}

std::vector<BackupInfo> ListBackups(const std::string &dir)
{
    return Scan(dir.empty() ? BackupDirectory() : dir, true);
}

std::optional<BackupInfo> NewestBackup(RadioModel model, const std::string &dir)
{
    // The list is sorted newest first, so the first entry of the model is the answer. It is moved
    // out of a list that ends with this call.
    for (BackupInfo &info : ListBackups(dir))
        if (info.model == model)
            return std::move(info);
    return std::nullopt;
}

} // namespace norvik

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include "files/SafeFiles.h"
#include "files/Utf8Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace norvik {

namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A settings file is a few lines; a backup copy of anything larger is not attempted.
constexpr std::size_t kMaxSettingsFileBytes = 16u << 20;

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// stdio rather than streams: a file stream sets up the C++ locale machinery, a good share of
// a desktop program's start-up for the few lines of a settings file.
std::FILE *openFile(const fs::path &path, const char *mode)
{
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

// The whole file; false on a read error.
bool readWhole(std::FILE *file, std::string &text)
{
    char buffer[16384];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return !std::ferror(file);
}

} // namespace

CIniFile::CIniFile(int /*growBy*/) {}

CIniFile::~CIniFile()
{
    if (m_bAutoSave)
        Save(m_bBackup);
    Free();
}

bool CIniFile::OpenBesideProgram(std::string_view programPath, std::string_view fileName,
                                 bool autoSave, bool reserved, bool noCase, bool backup)
{
#ifdef _WIN32
    const auto slash = programPath.find_last_of("/\\");
#else
    const auto slash = programPath.find_last_of('/');
#endif
    std::string dir;
    if (slash != std::string_view::npos) {
        dir = programPath.substr(0, slash);
    } else {
        std::error_code ec;
        dir = Utf8FromPath(fs::current_path(ec));
    }
    return Load(dir + "/" + std::string(fileName), autoSave, reserved, noCase, backup);
}

bool CIniFile::Load(std::string_view fullPath, bool autoSave, bool reserved, bool noCase,
                    bool backup)
{
    if (!m_strPath.empty()) {
        Save(false);
        Free();
    }
    m_bNoCase = noCase;
    m_bAutoSave = autoSave;
    m_bBackup = backup;

    const fs::path path = PathFromUtf8(fullPath);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        // Create it empty; append mode never truncates a file that appeared meanwhile.
        std::FILE *create = openFile(path, "ab");
        if (!create)
            return false;
        std::fclose(create);
    } else if (status.type() != fs::file_type::regular) {
        return false;
    }
    std::FILE *in = openFile(path, "rb");
    if (!in)
        return false;
    std::string contents;
    const bool read = readWhole(in, contents);
    std::fclose(in);
    if (!read)
        return false; // a half-read file must not be saved back over the whole one

    m_strPath = fullPath;
    appendSection({});
    std::string_view rest = contents;
    bool firstLine = true;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (firstLine && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size()); // written by some editors
        firstLine = false;
        text = trimmed(text);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            appendSection(std::string(text.substr(1, text.size() - 2)));
            continue;
        }
        const auto eq = text.find('=');
        const std::string_view key = trimmed(text.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : trimmed(text.substr(eq + 1));
        if (key.empty() || std::string_view(";/\\*").find(key.front()) != std::string_view::npos)
            continue;
        m_ppKeys.back().emplace_back(key);
        m_ppValues.back().emplace_back(value);
    }
    return true;
}

std::string CIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view def) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::string(def);
    const int k = findKey(s, key);
    if (k < 0)
        return std::string(trimmed(def));
    std::string value = m_ppValues[s][k];
    for (const char *marker : {"//", "\t;", "/*"}) {
        const auto at = value.find(marker);
        if (at != std::string::npos)
            value.erase(at);
    }
    return value;
}

std::string CIniFile::GetString(std::string_view key) const
{
    return GetString({}, key, {});
}

std::string CIniFile::GetListItem(std::string_view section, std::string_view key, int index,
                                  char separator) const
{
    const std::string value = GetString(section, key, {});
    const std::string_view list = trimmed(value);
    if (list.empty() || list == "(null)" || index < 0)
        return {};
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const auto sep = list.find(separator, start);
        if (sep == std::string_view::npos)
            return {};
        start = sep + 1;
    }
    return std::string(trimmed(list.substr(start, list.find(separator, start) - start)));
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    if (m_strPath.empty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    int s = findSection(section);
    if (s < 0) {
        appendSection(std::string(section));
        s = static_cast<int>(m_astrSections.size()) - 1;
        m_bDirty = true;
    }
    const int k = findKey(s, key);
    if (k < 0) {
        m_ppKeys[s].emplace_back(key);
        m_ppValues[s].emplace_back(value);
        m_bDirty = true;
    } else if (m_ppValues[s][k] != value) {
        // Values are data: a change of letter case is a change even when names ignore case.
        m_ppValues[s][k] = value;
        m_bDirty = true;
    }
    return true;
}

bool CIniFile::SetString(std::string_view key, std::string_view value)
{
    return SetString({}, key, value);
}

bool CIniFile::RemoveKey(std::string_view section, std::string_view key)
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return false;
    m_ppKeys[s].erase(m_ppKeys[s].begin() + k);
    m_ppValues[s].erase(m_ppValues[s].begin() + k);
    m_bDirty = true;
    return true;
}

bool CIniFile::RemoveSection(std::string_view section)
{
    const int s = findSection(section);
    if (s < 0)
        return false;
    if (s == 0) {
        // The top section has no header to remove; it always stays, possibly empty.
        m_ppKeys[0].clear();
        m_ppValues[0].clear();
    } else {
        m_ppKeys.erase(m_ppKeys.begin() + s);
        m_ppValues.erase(m_ppValues.begin() + s);
        m_astrSections.erase(m_astrSections.begin() + s);
    }
    m_bDirty = true;
    return true;
}

void CIniFile::GetSectionNames(std::vector<std::string> &names) const
{
    for (const std::string &name : m_astrSections) {
        if (!name.empty())
            names.push_back(name);
    }
}

void CIniFile::GetKeyNames(std::string_view section, std::vector<std::string> &keys) const
{
    const int s = findSection(section);
    if (s >= 0)
        keys.insert(keys.end(), m_ppKeys[s].begin(), m_ppKeys[s].end());
}

std::string CIniFile::Save(bool backup)
{
    if (!m_bDirty || m_strPath.empty())
        return {};

    bool backedUp = false;
    if (backup) {
        if (m_strBackupName.empty())
            m_strBackupName = nextBackupName();
        // A failed copy does not stop the save. The copy is written like the file itself.
        std::string old;
        backedUp = !ReadWholeFile(m_strPath, old, kMaxSettingsFileBytes) &&
                   !WriteFileAtomically(m_strBackupName, old);
    }

    std::string text;
    for (std::size_t s = 0; s < m_astrSections.size(); ++s) {
        // Only the top section goes without a header: a later section named "" keeps its "[]"
        // so that its pairs do not slide into the section before it on the next load.
        if (s > 0) {
            text += '[';
            text += m_astrSections[s];
            text += "]\n";
        }
        for (std::size_t k = 0; k < m_ppKeys[s].size(); ++k) {
            text += m_ppKeys[s][k];
            if (!m_ppKeys[s][k].empty())
                text += '=';
            text += m_ppValues[s][k];
            text += '\n';
        }
    }
    // Loading drops one leading byte-order mark; a first key that begins with those bytes
    // keeps them only if another mark stands in front.
    if (text.starts_with(kByteOrderMark))
        text.insert(0, kByteOrderMark);
    if (WriteFileAtomically(m_strPath, text))
        return {};
    m_bDirty = false;
    return backedUp ? m_strBackupName : std::string();
}

void CIniFile::Free()
{
    m_ppKeys.clear();
    m_ppValues.clear();
    m_astrSections.clear();
    m_strPath.clear();
    m_bDirty = false;
}

int CIniFile::findSection(std::string_view section) const
{
    for (std::size_t s = 0; s < m_astrSections.size(); ++s) {
        if (namesEqual(m_astrSections[s], section))
            return static_cast<int>(s);
    }
    return -1;
}

int CIniFile::findKey(int section, std::string_view key) const
{
    const std::vector<std::string> &keys = m_ppKeys[section];
    for (std::size_t k = keys.size(); k-- > 0;) {
        if (namesEqual(keys[k], key))
            return static_cast<int>(k);
    }
    return -1;
}

bool CIniFile::namesEqual(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    if (!m_bNoCase)
        return a == b;
    // Only ASCII letters fold; other UTF-8 bytes compare exactly.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

void CIniFile::appendSection(std::string name)
{
    m_astrSections.push_back(std::move(name));
    m_ppKeys.emplace_back();
    m_ppValues.emplace_back();
}

// The next free number after the largest three-digit ending among the files of the directory
// whose names start like this file's name up to its extension.
std::string CIniFile::nextBackupName() const
{
    const fs::path path = PathFromUtf8(m_strPath);
    const std::string fileName = Utf8FromPath(path.filename());
    // Only a dot inside the file name counts, and not a leading one (".ini" has no extension).
    const auto dot = fileName.rfind('.');
    const std::string stem =
        (dot == std::string::npos || dot == 0) ? fileName : fileName.substr(0, dot);
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";

    int largest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        if (name.size() < 3 || !name.starts_with(stem))
            continue;
        const std::string_view tail = std::string_view(name).substr(name.size() - 3);
        if (tail.find_first_not_of("0123456789") == std::string_view::npos)
            largest = std::max(largest, std::stoi(std::string(tail)));
    }
    // Past 999 the three-digit reading no longer sees the newest copies, so never take a name
    // that is already there.
    for (int n = largest + 1;; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%.3d", n);
        std::string candidate = m_strPath + suffix;
        // When the file system cannot say, the copy cannot be made either.
        if (!fs::exists(PathFromUtf8(candidate), ec) || ec)
            return candidate;
    }
}

} // namespace norvik

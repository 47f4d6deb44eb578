// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings file reader as a file, exercises the lookups and a
// change, and checks that what is saved loads back to the same sections, keys and values and
// saves again to the same bytes.
#include "settings/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using norvik::CIniFile;

namespace {

// A fresh folder for one input, memory-backed when available since every input writes and
// renames files; a failing input leaves it behind for a look.
struct WorkDir
{
    WorkDir()
    {
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "fuzz-ini-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~WorkDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// What the public lookups see: every named section (first of its name), its keys and their
// values, and the top section.
std::vector<std::string> visibleContent(const CIniFile &ini)
{
    std::vector<std::string> out;
    std::vector<std::string> sections{""};
    ini.GetSectionNames(sections);
    for (const std::string &section : sections) {
        out.push_back("[" + section + "]");
        std::vector<std::string> keys;
        ini.GetKeyNames(section, keys);
        for (const std::string &key : keys)
            out.push_back(key + "=" + ini.GetString(section, key, "<missing>"));
    }
    return out;
}

std::string trimmed(const std::string &s)
{
    const char *blanks = " \t\n\v\f\r";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const WorkDir dir;
    const fs::path path = dir.path / "settings.ini";
    writeAll(path, input);
    const bool noCase = size > 0 && (data[0] & 1) != 0;

    std::vector<std::string> saved;
    {
        CIniFile ini(1 + static_cast<int>(size % 5));
        check(ini.Load(path.string(), false, true, noCase, false));
        check(!ini.IsDirty());

        std::vector<std::string> sections;
        ini.GetSectionNames(sections);
        for (const std::string &section : sections) {
            std::vector<std::string> keys;
            ini.GetKeyNames(section, keys);
            for (const std::string &key : keys) {
                ini.GetString(section, key, " default ");
                for (int index = -1; index < 4; ++index)
                    ini.GetListItem(section, key, index, ',');
            }
        }
        ini.GetString("MAIN", "LANGUAGE", "");
        ini.GetString("LANGUAGE");

        // A value from the input: refused with a line break, stored as it is otherwise.
        const std::string head = input.substr(0, 24);
        const bool hasBreak = head.find_first_of("\r\n") != std::string::npos;
        check(ini.SetString("FUZZ", "raw", head) == !hasBreak);
        const std::string value =
            trimmed(hasBreak ? head.substr(0, head.find_first_of("\r\n")) : head);
        check(ini.SetString("FUZZ", "value", value));
        check(ini.SetString("MAIN", "LANGUAGE", "English"));
        const bool removed = ini.RemoveKey("FUZZ", "raw");
        check(removed || hasBreak);
        check(ini.IsDirty());

        saved = visibleContent(ini);
        check(ini.Save(false).empty());
        check(!ini.IsDirty());
    }

    // The saved file loads back to what was in memory, and saving that gives the same bytes.
    const std::string firstSave = readAll(path);
    CIniFile again;
    check(again.Load(path.string(), false, true, noCase, false));
    check(visibleContent(again) == saved);
    // A key that no loaded file can hold (comment lines are skipped) forces a rewrite.
    check(again.SetString(";mark", "1"));
    check(again.RemoveKey("", ";mark"));
    again.Save(false);
    check(readAll(path) == firstSave);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings file: a plain-text INI file read whole into memory as an ordered list
// of sections, each an ordered list of key=value pairs, answered from memory, changed in memory
// and written back whole on request or, when asked for, when the object goes away. Names may
// compare without regard to ASCII letter case; the first section of a name and the last key of a
// name win. Saving replaces the file atomically and can first keep a numbered backup copy
// (settings.ini.001, .002, ...). Texts are UTF-8; the file is read with LF or CRLF line ends and
// written with LF. Failures are reported only through results, never thrown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvik {

class CIniFile
{
public:
    // growBy is ignored: the tables grow as vectors do. Kept so existing callers still build.
    explicit CIniFile(int growBy = 4);
    // Saves (with a backup when the file was loaded with backups on) if auto-save is set and
    // something changed, then forgets everything.
    ~CIniFile();

    CIniFile(const CIniFile &) = delete;
    CIniFile &operator=(const CIniFile &) = delete;

    // Loads fileName from the directory of programPath (everything before its last path
    // separator; the current directory when it has none). See Load for the flags.
    bool OpenBesideProgram(std::string_view programPath, std::string_view fileName, bool autoSave,
                           bool reserved, bool noCase, bool backup);
    // Saves and forgets a file already loaded, then reads fullPath, creating it empty when it
    // does not exist. reserved has no effect. False when the file cannot be created or read;
    // the object is then empty.
    bool Load(std::string_view fullPath, bool autoSave, bool reserved, bool noCase, bool backup);

    // The key's value with a trailing comment ("//...", "<tab>;...", "/*...") cut off; def when
    // the section is missing, def trimmed when only the key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def = {}) const;
    // A key of the top section (the pairs before the first section header).
    std::string GetString(std::string_view key) const;
    // Item index of the key's value split at separator, trimmed; "" when out of range.
    std::string GetListItem(std::string_view section, std::string_view key, int index,
                            char separator) const;

    // Sets the value of the key's last occurrence, adding the section or key when missing.
    // Does nothing and returns false when nothing is loaded or when any of the texts holds a
    // line break (it would change the file's structure on the next load).
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    bool SetString(std::string_view key, std::string_view value);

    // Removes the key's last occurrence; false when not found.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Removes the first section of that name with its pairs; for the top section ("") only its
    // pairs go. False when not found.
    bool RemoveSection(std::string_view section);

    // Appends the non-empty section names in file order.
    void GetSectionNames(std::vector<std::string> &names) const;
    // Appends every key of the section in file order, repeats included.
    void GetKeyNames(std::string_view section, std::vector<std::string> &keys) const;

    // Writes the file if something changed, first copying the old file to the backup name when
    // backup is set. Returns the backup file name when a copy was made, otherwise "". When the
    // file cannot be written the old file stays as it was and IsDirty() stays true.
    std::string Save(bool backup);
    // Forgets everything loaded (the backup name stays).
    void Free();

    bool GetAutoSave() const { return m_bAutoSave; }
    void SetAutoSave(bool autoSave) { m_bAutoSave = autoSave; }
    // The name the next backup copy is written to; chosen automatically when empty.
    void SetBackupName(std::string_view name) { m_strBackupName = name; }

    // Something changed since the file was loaded or last written.
    bool IsDirty() const { return m_bDirty; }
    // Full path of the loaded file; empty when nothing is loaded.
    const std::string &GetPath() const { return m_strPath; }

private:
    int findSection(std::string_view section) const;
    int findKey(int section, std::string_view key) const;
    bool namesEqual(std::string_view a, std::string_view b) const;
    void appendSection(std::string name);
    std::string nextBackupName() const;

    // Entry i of the three tables belongs to section i; section 0 is the unnamed top section.
    std::vector<std::vector<std::string>> m_ppKeys;
    std::vector<std::vector<std::string>> m_ppValues;
    std::vector<std::string> m_astrSections;
    bool m_bNoCase = true;
    bool m_bAutoSave = false;
    std::string m_strBackupName;
    bool m_bBackup = false;
    bool m_bDirty = false;
    std::string m_strPath;
};

} // namespace norvik

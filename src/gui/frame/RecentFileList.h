// SPDX-License-Identifier: GPL-3.0-or-later
// The four most recently opened or saved channel files, newest first, kept in the program's
// settings file (g_IniFile) under "Recent File List" (File1 to File4) so they survive a restart.
#pragma once

#include <QStringList>

class CRecentFileList
{
public:
    explicit CRecentFileList(int size);

    void Load();
    void Save() const;
    // Puts the file at the top; an entry already in the list moves up.
    void Add(const QString &pathName);
    void Remove(int index);
    const QStringList &Files() const { return m_files; }

private:
    int m_nSize;
    QStringList m_files;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentFileList.h"

#include "SystemPath.h"
#include "frame/AppGlobals.h"
#include "frame/SettingsSave.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The section and keys MFC's recent-file list uses in a profile INI.
constexpr const char *kSection = "Recent File List";

std::string fileKey(int i)
{
    return "File" + std::to_string(i);
}
} // namespace

CRecentFileList::CRecentFileList(int size) : m_nSize(size) {}

void CRecentFileList::Load()
{
    m_files.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        // Native separators: a UNC path's leading "//" would read as a comment.
        const QString file = QDir::fromNativeSeparators(norvik::gui::pathFromSystem(
            QByteArray::fromStdString(g_IniFile.GetString(kSection, fileKey(i), ""))));
        if (!file.isEmpty() && !m_files.contains(file))
            m_files.append(file);
    }
}

void CRecentFileList::Save() const
{
    // Kept in the program's settings file, which is written at once: the list survives a
    // program that does not end normally.
    for (int i = 1; i <= m_nSize; ++i) {
        if (i <= m_files.size())
            g_IniFile.SetString(
                kSection, fileKey(i),
                norvik::gui::systemPath(QDir::toNativeSeparators(m_files.at(i - 1))));
        else
            g_IniFile.RemoveKey(kSection, fileKey(i));
    }
    SaveSettingsFile(nullptr);
}

void CRecentFileList::Add(const QString &pathName)
{
    const QString path = QFileInfo(pathName).absoluteFilePath();
    // Opening the newest file again changes nothing; the settings file is not rewritten.
    if (!m_files.isEmpty() && m_files.first() == path)
        return;
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
    Save();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    Save();
}

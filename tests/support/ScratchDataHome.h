// SPDX-License-Identifier: GPL-3.0-or-later
// The user's data folder (XDG_DATA_HOME; on Windows LOCALAPPDATA, which holds the settings too)
// moved into a scratch folder for as long as the object lives, so that the radio backups every
// good read keeps never reach the real home.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

namespace norvik::test {

class ScratchDataHome
{
public:
    ScratchDataHome()
    {
        if (qEnvironmentVariableIsSet(kVariable))
            m_old = qgetenv(kVariable);
        qputenv(kVariable, QDir::toNativeSeparators(m_dir.path()).toLocal8Bit());
    }
    ~ScratchDataHome()
    {
        if (m_old)
            qputenv(kVariable, *m_old);
        else
            qunsetenv(kVariable);
    }
    ScratchDataHome(const ScratchDataHome &) = delete;
    ScratchDataHome &operator=(const ScratchDataHome &) = delete;

    // Where the backups go: <scratch>/Norvik/backups.
    QString backupDir() const
    {
        return QDir(m_dir.path()).filePath(QStringLiteral("Norvik/backups"));
    }

private:
#ifdef _WIN32
    static constexpr const char *kVariable = "LOCALAPPDATA";
#else
    static constexpr const char *kVariable = "XDG_DATA_HOME";
#endif
    QTemporaryDir m_dir;
    std::optional<QByteArray> m_old;
};

} // namespace norvik::test

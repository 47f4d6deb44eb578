// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik program installed in a scratch directory, for tests that start it the way a user
// does: <tmp>/bin/norvik, the language files and help pages in <tmp>/data, the settings in
// <tmp>/config. The files come from NORVIK_TEST_DATA_DIR, which the test's target defines.
#pragma once

#include "app/ProgramApp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace norvik::test {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty when the file cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ScratchInstall
{
    QTemporaryDir tmp;
    QString programPath;
    QString dataDir;
    QString configDir;

    // Copies the data files named, unchecked: a test that needs one checks for it.
    explicit ScratchInstall(const QStringList &dataFiles = {
                                QStringLiteral("English.qm"), QStringLiteral("Chinese.qm"),
                                QStringLiteral("TR4410_EN.html"), QStringLiteral("TR4410_CH.html")})
    {
        QDir(tmp.path()).mkpath(QStringLiteral("bin"));
        QDir(tmp.path()).mkpath(QStringLiteral("data"));
        programPath = tmp.filePath(QStringLiteral("bin/norvik"));
        dataDir = tmp.filePath(QStringLiteral("data"));
        configDir = tmp.filePath(QStringLiteral("config"));
        for (const QString &name : dataFiles)
            copyData(name, name);
    }

    bool copyData(const QString &from, const QString &to) const
    {
        return QFile::copy(QDir(QStringLiteral(NORVIK_TEST_DATA_DIR)).filePath(from),
                           QDir(dataDir).filePath(to));
    }

    StartupOptions options(const QString &locale, const QStringList &arguments = {}) const
    {
        StartupOptions o;
        o.programPath = programPath;
        o.localeName = locale;
        o.dataDir = dataDir;
        o.configDir = configDir;
        o.arguments = arguments;
        return o;
    }
};

} // namespace norvik::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef NORVIK_RELATIVE_DATA_DIR
// Works out from the program's path where its data lies, and finds translation files there. The
// directory that programDataDirectory picks can be passed on as dataDir to the other functions.
// Nothing is cached: each call looks at the disk again. This relative path is only the default,
// for a build that sets none.
#define NORVIK_RELATIVE_DATA_DIR "../share"
#endif

namespace norvik::gui {

QString programDataDirectory(const QString &programPath, const QString &appName)
{
    const QDir programDir = QFileInfo(programPath).absoluteDir();
    // Installed (/usr/bin/../share/norvik); then share/<appName> inside the program's own folder,
    // where a one-folder installation (Windows) and the build tree keep the data of a program
    // whose files would clash with another's beside the programs.
    for (const QString &relative :
         {QStringLiteral(NORVIK_RELATIVE_DATA_DIR "/"), QStringLiteral("share/")}) {
        const QString candidate = QDir::cleanPath(programDir.absoluteFilePath(relative + appName));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return programDir.absolutePath();
}

bool isInstalledProgram(const QString &programPath, const QString &dataDir)
{
    const QFileInfo program(programPath);
    const QDir programDir = program.absoluteDir();
    // A build tree is no installation, though norvik-nav's data lies in <build>/share there too:
    // CMake's cache sits beside the build's bin folder.
    if (QFileInfo::exists(programDir.absoluteFilePath(QStringLiteral("../CMakeCache.txt"))))
        return false;
    const QString shareDir =
        QDir::cleanPath(programDir.absoluteFilePath(QStringLiteral(NORVIK_RELATIVE_DATA_DIR)));
    const QFileInfo data(dataDir);
    // absolutePath() of a directory is its parent, so /usr/share/norvik passes for
    // /usr/bin/norvik. dataDir must come without a closing slash, which would make it its own
    // parent. The last test refuses the program's own folder, the fallback of
    // programDataDirectory.
    return !dataDir.isEmpty() && data.isDir() && QDir::cleanPath(data.absolutePath()) == shareDir &&
           QDir::cleanPath(data.absoluteFilePath()) != QDir::cleanPath(programDir.absolutePath());
}

bool isSafeLanguageName(const QString &name)
{
    // ".." is refused anywhere, so "a..b" fails too; a NUL would end the path early in system
    // calls.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QChar(0));
}

QString languageFilePath(const QString &dataDir, const QString &name)
{
    // An empty dataDir would make QDir search the current directory.
    if (!isSafeLanguageName(name) || dataDir.isEmpty())
        return QString();
    const QFileInfo file(QDir(dataDir), name + QLatin1String(".qm"));
    if (file.isFile())
        return file.absoluteFilePath();
    // Settings files are written by hand: "english" finds English.qm, as on a file system that
    // ignores letter case.
    const QString wanted = name + QLatin1String(".qm");
    // Sorted by name, so among several files that differ only in letter case the choice does not
    // depend on the disk's order.
    const QFileInfoList files =
        QDir(dataDir).entryInfoList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QFileInfo &candidate : files) {
        if (candidate.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return candidate.absoluteFilePath();
    }
    return QString();
}

QStringList qtTranslationFolders(const QString &dataDir, const QString &programDir)
{
    QStringList folders;
    auto add = [&folders](const QString &folder) {
        if (!folder.isEmpty() && !folders.contains(QDir::cleanPath(folder)))
            folders << QDir::cleanPath(folder);
    };
    add(dataDir);
    // A one-folder installation keeps Qt's files beside the programs (norvik-nav's own data
    // lies in a folder below), or in translations/ as Qt's deployment tool puts them.
    if (!programDir.isEmpty()) {
        add(programDir);
        add(QDir(programDir).filePath(QStringLiteral("translations")));
    }
    add(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return folders;
}

bool loadQtChineseTranslations(QTranslator &translator, const QString &dataDir)
{
    const QString name = QStringLiteral("qtbase_zh_CN");
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    for (const QString &folder : qtTranslationFolders(dataDir, programDir)) {
        if (translator.load(name, folder))
            return true;
    }
    return false;
}

} // namespace norvik::gui

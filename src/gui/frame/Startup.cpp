// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "LanguageFiles.h"
#include "settings/IniFile.h"
#include "text/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

// Settles where the settings live and which language the program starts in. StartupConfig drives
// the rest: it gets the path from SettingsFilePath, loads the file, passes the two language values
// to ChooseLanguage and looks for the matching language file. If that file is not found, it fills
// in a failure message instead of showing one, which leaves the reaction to the caller. The
// functions keep no state between calls; what was loaded stays in the caller's ini object.
QString SettingsFileName(const QString &programPath)
{
    QString path = programPath;
    while (!path.isEmpty() && path.back().isSpace())
        path.chop(1);
    const QString fileName = QFileInfo(path).fileName();
    // Only the last dot counts, so "norvik-1.2" would give "norvik-1.ini".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A program file without an extension (Linux, macOS) gives its whole name, so that norvik
    // and norvik-nav never share one settings file.
    QString base = dot < 0 ? fileName : fileName.left(dot);
    // Reached for an empty path, or for a name whose only dot comes first, such as ".exe"; without
    // it the file would be called just ".ini".
    if (base.isEmpty())
        base = QStringLiteral("MAIN");
    return base + QLatin1String(".ini");
}

long long DecimalPrefix(const QString &text)
{
    return norvik::ParseLeadingInt(text.toStdString());
}

LanguageChoice ChooseLanguage(const QString &localeName, const QString &languageForce,
                              const QString &language)
{
    LanguageChoice choice;
    if (QLocale(localeName).language() == QLocale::Chinese) {
        choice.languageMode = 1;
        choice.language = QStringLiteral("Chinese");
    } else {
        choice.languageMode = 0;
        choice.language = QStringLiteral("English");
    }
    // Only the leading number matters: "1" and "1 yes" force the language, while "10" and "yes"
    // leave the choice to the locale.
    if (DecimalPrefix(languageForce) == 1) {
        choice.forced = true;
        choice.language = language;
        // The name is kept as written and only the mode is derived from it: "english" gives 0,
        // "German" gives 1.
        choice.languageMode =
            language.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    }
    return choice;
}

QString LanguageFileFailureMessage(int languageMode, const QString &language,
                                   const QString &dataDir)
{
    // A name that is not allowed is quoted as it stands and never joined to the data directory, so
    // the message shows no path made from it.
    const QString file = norvik::gui::isSafeLanguageName(language)
                             ? QDir(dataDir).filePath(language + QLatin1String(".qm"))
                             : QStringLiteral("\"%1\"").arg(language);
    if (languageMode == 0)
        return QStringLiteral("Cannot load the language resources: %1 is missing or not "
                              "allowed.\nReinstall Norvik, or correct LANGUAGE in the MAIN "
                              "section of the settings file.")
            .arg(file);
    return QStringLiteral(
               "无法加载语言资源：%1 不存在或不可用。\n请重新安装 Norvik，或在设置文件的 "
               "MAIN 节中改正 LANGUAGE。")
        .arg(file);
}

bool CanCreateFilesIn(const QString &dir)
{
#ifdef Q_OS_WIN
    // Windows answers isWritable from the read-only attribute alone, so Program Files looks
    // writable to every user; only creating a file tells.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("norvik-XXXXXX.tmp")));
    // Opening creates a file under a unique name; the QTemporaryFile removes it again when it goes
    // out of scope.
    return probe.open();
#else
    return QFileInfo(dir).isWritable();
#endif
}

QString SettingsFilePath(const QString &programPath, const QString &dataDir,
                         const QString &configDir)
{
    const QString fileName = SettingsFileName(programPath);
    const QFileInfo program(programPath);
    const QString besideProgram = program.absoluteDir().filePath(fileName);
#ifdef Q_OS_WIN
    // Windows keeps a user's settings in the user's profile: Program Files can be written only
    // by an administrator (and by every program under Wine), so a file there would hold one
    // user's choices for all, or be lost for the users who cannot write it.
    Q_UNUSED(dataDir);
    const bool useBeside = false;
#else
    bool useBeside = QFileInfo::exists(besideProgram) || CanCreateFilesIn(program.absolutePath());
    // An installed program's folder (/usr/bin) is the system's, even when it can be written.
    if (norvik::gui::isInstalledProgram(programPath, dataDir))
        useBeside = false;
#endif
    if (useBeside || configDir.isEmpty())
        return besideProgram;
    return QDir(configDir).filePath(fileName);
}

QString OldSettingsFilePath(const QString &programPath)
{
#ifdef Q_OS_WIN
    return QFileInfo(programPath).absoluteDir().filePath(SettingsFileName(programPath));
#else
    Q_UNUSED(programPath);
    return QString();
#endif
}

bool CarryOverOldSettings(const QString &oldPath, const QString &path)
{
    if (oldPath.isEmpty() || oldPath == path || QFileInfo::exists(path) ||
        !QFileInfo(oldPath).isFile())
        return false;
    // A copy, so that the old file stays as it was: it is never written again.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::copy(oldPath, path);
}

StartupDecision StartupConfig(norvik::CIniFile &ini, const QString &programPath,
                              const QString &localeName, const QString &dataDir,
                              const QString &configDir, bool readOnly)
{
    StartupDecision decision;
    const QString path = SettingsFilePath(programPath, dataDir, configDir);
    if (!readOnly && !configDir.isEmpty() &&
        path == QDir(configDir).filePath(SettingsFileName(programPath)))
        QDir().mkpath(configDir);
    // The old file's copy keeps the settings as they were, only in their new place.
    CarryOverOldSettings(OldSettingsFilePath(programPath), path);
    decision.settingsWanted = path;
    // Loading makes a missing file; a mode that only prints does not.
    const bool opened = (!readOnly || QFileInfo(path).isFile()) &&
                        ini.Load(path.toStdString(), true, true, true, false);
    if (opened)
        decision.settingsPath = QString::fromStdString(ini.GetPath());

    const QString force = QString::fromStdString(ini.GetString("MAIN", "LANGUAGE_FORCE", ""));
    const QString language = QString::fromStdString(ini.GetString("MAIN", "LANGUAGE", ""));
    if (readOnly)
        ini.Free();
    decision.choice = ChooseLanguage(localeName, force, language);
    decision.languageFile = norvik::gui::languageFilePath(dataDir, decision.choice.language);
    if (decision.languageFile.isEmpty()) {
        // A language of another name than English or Chinese has no texts of its own: its
        // error is told in the system's language, not in the Chinese it would fall back to.
        const bool known =
            decision.choice.language.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0 ||
            decision.choice.language.compare(QLatin1String("Chinese"), Qt::CaseInsensitive) == 0;
        const int messageMode =
            known ? decision.choice.languageMode : ChooseLanguage(localeName, {}, {}).languageMode;
        decision.failureMessage =
            LanguageFileFailureMessage(messageMode, decision.choice.language, dataDir);
    }
    return decision;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageResources.h"

#include "LanguageFiles.h"
#include "document/AppGlobals.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Qt's own translations (qtbase_zh_CN); installed only while the program speaks Chinese.
QTranslator *g_pQtTranslator = nullptr;

void removeAndDelete(QTranslator *&translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

} // namespace

void ReleaseLanguageResources()
{
    removeAndDelete(g_hLanguageLib);
    removeAndDelete(g_pQtTranslator);
}

bool LoadLanguageResources(const QString &language, int languageMode, const QString &dataDir)
{
    const QString path = norvik::gui::languageFilePath(dataDir, language);
    if (path.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path))
        return false;
    g_hLanguageLib = translator.release();
    QCoreApplication::installTranslator(g_hLanguageLib);
    // Dates, sizes and file types in the standard dialogs follow the program's language, not
    // the system's.
    const QLocale system = QLocale::system();
    if (languageMode != 0)
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    else if (system.language() == QLocale::Chinese)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    else
        QLocale::setDefault(system);

    if (languageMode != 0) {
        auto qtTranslator = std::make_unique<QTranslator>();
        // Without them the standard buttons stay in English; the program's own texts do not.
        if (norvik::gui::loadQtChineseTranslations(*qtTranslator, dataDir)) {
            g_pQtTranslator = qtTranslator.release();
            QCoreApplication::installTranslator(g_pQtTranslator);
        }
    }
    return true;
}

bool SwitchLanguageResources(const QString &language, int languageMode, const QString &dataDir)
{
    ReleaseLanguageResources();
    return LoadLanguageResources(language, languageMode, dataDir);
}

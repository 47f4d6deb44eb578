// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu's language switch: the running program turns over to the other language and
// keeps that choice for the next start. Only display texts change; the document's image and
// every channel value stay as they are, so the document is not marked as changed.

#include "MessageBox.h"
#include "frame/AppGlobals.h"
#include "frame/LanguageResources.h"
#include "frame/SettingsSave.h"
#include "grid/ChannelView.h"

namespace {

constexpr norvik::BiText kConfirmChange{"Confirm change language", " 请确认是否修改语言"};
constexpr norvik::BiText kChoiceNotKept{
    "The language is switched, but it cannot be kept for the next start: the settings file %1 "
    "cannot be written.",
    "语言已切换，但无法保留到下次启动：无法写入设置文件 %1。"};
// English whatever the language: with no language file installed nothing else can be trusted.
constexpr char kLoadFailed[] = "Load Dll Resources fail";

QString languageName(int languageMode)
{
    return languageMode == 0 ? QStringLiteral("English") : QStringLiteral("Chinese");
}

void writeLanguage()
{
    g_IniFile.SetString("MAIN", "LANGUAGE", g_strLanguage.toStdString());
}

} // namespace

void CChannelView::OnSwitchLanguage()
{
    CommitCellEdit();
    const QMessageBox::StandardButton answer =
        norvik::gui::messageBox(this, {QString(), pick(kConfirmChange), QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    if (answer != QMessageBox::Yes)
        return;

    // A third language forced through the settings file shows the Chinese texts, so it is
    // translated from Chinese and switches to English.
    const norvik::Lang from = currentLang();
    LanguageMode = LanguageMode == 0 ? 1 : 0;
    g_strLanguage = languageName(LanguageMode);
    const norvik::Lang to = currentLang();
    writeLanguage();
    g_IniFile.SetString("MAIN", "LANGUAGE_FORCE", "1");

    // The old files go first; after a failed load none is installed and the program's built-in
    // English texts show in the menus and the caption.
    if (!SwitchLanguageResources(g_strLanguage, LanguageMode, g_strDataDir)) {
        g_strLanguage = languageName(LanguageMode);
        writeLanguage();
        norvik::gui::messageBox(this, {QString(), QLatin1String(kLoadFailed), QMessageBox::Warning,
                                       QMessageBox::Ok, QMessageBox::Ok});
    }
    emit languageSwitched();
    RetranslateControls(to);
    WriteHeaders(to, true);
    NameControls(to);
    TranslateCells(from, to);
    RefillLists(to);

    // Kept at once, as the port is: a program that is killed or crashes later keeps the choice.
    // A settings file that cannot be written is said, once.
    SaveSettingsFile(this, pick(kChoiceNotKept));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/SettingsSave.h"

#include "MessageBox.h"
#include "frame/AppGlobals.h"

#include <QDir>

namespace {

// Saves g_IniFile and judges the outcome by its dirty flag: a file still dirty after the save
// counts as not written. The warning then depends on a path remembered for the whole run, so
// repeated failures on one file stay quiet while every call still returns false.
constexpr norvik::BiText kNotWritten{
    "The settings file %1 cannot be written, so this choice is lost at the next start. Check that "
    "its folder can be written and that the disk is not full.",
    "无法写入设置文件 %1，此项选择在下次启动时将丢失。请检查该文件夹是否可写、磁盘是否已满。"};

} // namespace

QString SettingsFileForDisplay()
{
    return QDir::toNativeSeparators(QString::fromStdString(g_IniFile.GetPath()));
}

bool SaveSettingsFile(QWidget *parent, const QString &message)
{
    g_IniFile.Save(false);
    if (!g_IniFile.IsDirty())
        return true;
    // Nothing loaded (no path) is said by start-up; a file is said once, not at every choice.
    static QString s_toldFor;
    const QString path = SettingsFileForDisplay();
    if (path.isEmpty() || path == s_toldFor)
        return false;
    // Stored before the box opens, so a save made while it is up stays quiet.
    s_toldFor = path;
    const QString text = message.isEmpty() ? pick(kNotWritten) : message;
    norvik::gui::messageBox(parent, {QString(), text.arg(path), QMessageBox::Warning,
                                     QMessageBox::Ok, QMessageBox::Ok});
    return false;
}

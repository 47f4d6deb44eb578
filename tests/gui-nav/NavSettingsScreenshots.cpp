// SPDX-License-Identifier: GPL-3.0-or-later
// Saves norvik-nav's settings dialog on the demonstration plan, one page of each kind (the
// radio's General options, Port, Entry 2), in English and in Chinese, as PNG files in the
// directory given: nav-settings-radio-en.png, nav-settings-port-en.png,
// nav-settings-entry-en.png and the same with -zh.
#include "dialogs/NavSettingsDlg.h"
#include "document/AppGlobals.h"
#include "document/NavDoc.h"

#include "radio/PortOpener.h"
#include "sim/DemoPlan.h"
#include "sim/InProcessLink.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok = true;
    CNavDoc document;
    const std::vector<std::uint8_t> demo = norvik::DemoImage(norvik::RadioModel::Nav);
    std::copy(demo.begin(), demo.end(), document.m_Image.begin());
    const std::pair<int, const char *> pages[] = {
        {IDN_GENERAL, "radio"}, {IDN_PORT, "port"}, {IDN_ENTRY2, "entry"}};
    for (int mode : {0, 1}) {
        LanguageMode = mode;
        CNavSettingsDlg dialog(
            document, norvik::MakePortOpener(norvik::InProcessRadioOpener(norvik::RadioModel::Nav)),
            QStringLiteral("COM1"));
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return 1;
        for (const auto &[id, name] : pages) {
            dialog.tree()->setCurrentItem(dialog.node(id));
            QTest::qWait(200);
            const QString path = dir.filePath(
                QStringLiteral("nav-settings-%1-%2.png")
                    .arg(QLatin1String(name), mode ? QStringLiteral("zh") : QStringLiteral("en")));
            const bool saved = dialog.grab().save(path);
            std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
            ok = ok && saved;
        }
        dialog.reject();
    }
    return ok ? 0 : 1;
}

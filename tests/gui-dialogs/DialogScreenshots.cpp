// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the Optional Features and Side Key dialogs, in English and in Chinese, on a new
// document as PNG files in the directory given: optional-features-en.png, -zh.png,
// side-key-en.png, side-key-zh.png.
#include "dialogs/OptionalFeaturesDlg.h"
#include "dialogs/SideKeyDlg.h"
#include "document/AppGlobals.h"
#include "image/RadioImage.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include <cstdio>

namespace {

bool save(QDialog &dialog, const QString &path)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    QTest::qWait(200);
    const bool saved = dialog.grab().save(path);
    dialog.reject();
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok = true;
    for (int mode : {0, 1}) {
        LanguageMode = mode;
        const QString suffix = mode == 0 ? QStringLiteral("en") : QStringLiteral("zh");
        norvik::RadioImage image = norvik::FreshImage();
        COptionalFeaturesDlg features(image);
        ok = save(features, dir.filePath(QStringLiteral("optional-features-%1.png").arg(suffix))) &&
             ok;
        CSideKeyDlg sideKey(image);
        ok = save(sideKey, dir.filePath(QStringLiteral("side-key-%1.png").arg(suffix))) && ok;
    }
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a bare Qt main window of norvik's size, a menu bar
// with one menu and a status bar saying "Ready", that quits as soon as it has been painted.
// With --empty it has neither and draws no text at all.
#include "QuitWhenPainted.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    if (!(argc > 1 && QByteArray(argv[1]) == "--empty")) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }
    new norvik::gui::QuitWhenPainted(&window);
    window.show();
    return app.exec();
}

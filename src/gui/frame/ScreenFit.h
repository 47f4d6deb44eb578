// SPDX-License-Identifier: GPL-3.0-or-later
// Every window on the screen it opens on, on a netbook's 1024 x 600 as on a large monitor: a
// window larger than the screen's available area (without panels and docks) is made smaller,
// down to its minimum size, and placed inside that area with its title bar first, so that its
// menus and buttons can always be reached. The fitter does it for each window and dialog of the
// program as it is shown.
#pragma once

#include <QObject>

class QWidget;

// Shrinks window to the available area of its screen where it is larger, and moves it inside:
// centred when centre is set, else kept where it is as far as the area allows.
void FitOnScreen(QWidget *window, bool centre);

class CScreenFitter : public QObject
{
    Q_OBJECT
public:
    // Watches every window of the application while it lives.
    explicit CScreenFitter(QObject *parent = nullptr);
    ~CScreenFitter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

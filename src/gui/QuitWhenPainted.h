// SPDX-License-Identifier: GPL-3.0-or-later
// For the start-up benchmark: once a window's first frame has been painted, the program prints
// "shown <std::chrono::steady_clock nanoseconds>" on stdout and quits, so that the time of
// tearing down is not counted. Header only: the benchmark's bare window uses it too.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace norvik::gui {

class QuitWhenPainted : public QObject
{
public:
    // Watches window; belongs to it.
    explicit QuitWhenPainted(QWidget *window) : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // Queued: it runs once the whole first frame is painted.
            QTimer::singleShot(0, qApp, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("shown %lld\n",
                            static_cast<long long>(std::chrono::nanoseconds(now).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace norvik::gui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The frame a window manager adds, before it has said what it adds (the window is not mapped
// yet): a title bar and thin borders.
constexpr QMargins kAssumedFrame(6, 32, 6, 6);

bool fitted(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

} // namespace

void FitOnScreen(QWidget *window, bool centre)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        frame = kAssumedFrame;
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }
    const QSize outer(size.width() + frame.left() + frame.right(),
                      size.height() + frame.top() + frame.bottom());
    QPoint corner = centre ? area.center() - QPoint(outer.width() / 2, outer.height() / 2)
                           : window->frameGeometry().topLeft();
    // Inside the area; where the window is larger still, its top left corner (the title bar, the
    // menus) is the part that stays on the screen.
    corner.setX(std::clamp(corner.x(), area.left(),
                           std::max(area.left(), area.left() + area.width() - outer.width())));
    corner.setY(std::clamp(corner.y(), area.top(),
                           std::max(area.top(), area.top() + area.height() - outer.height())));
    if (corner != window->frameGeometry().topLeft())
        window->move(corner);
}

CScreenFitter::CScreenFitter(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

CScreenFitter::~CScreenFitter()
{
    qApp->removeEventFilter(this);
}

bool CScreenFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (fitted(widget)) {
            FitOnScreen(widget, false);
            // Once the window manager has framed it, its real frame counts.
            QTimer::singleShot(100, widget, [window = QPointer<QWidget>(widget)] {
                if (window && window->isVisible())
                    FitOnScreen(window, false);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef NORVIK_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace norvik::gui {

#ifdef NORVIK_HAVE_X11
namespace {
// Reads Caps, Num and Scroll Lock from the X server by the names of their keyboard indicators.
// queryLockKeys gives no value without X11 support in the build, on a platform other than xcb or
// without a display.
Display *lockDisplay()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool indicator(Display *display, Atom &atom, const char *name)
{
    // True asks only for an existing atom. None is not kept as an answer, so the next call asks
    // again.
    if (atom == None)
        atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    // An indicator the server cannot report counts as off.
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}
} // namespace
#endif

std::optional<LockKeyState> queryLockKeys()
{
#ifdef NORVIK_HAVE_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    Display *display = lockDisplay();
    if (!display)
        return std::nullopt;
    // Static, so each name is looked up until found and then reused.
    static Atom caps = None, num = None, scroll = None;
    LockKeyState state;
    state.capsLock = indicator(display, caps, "Caps Lock");
    state.numLock = indicator(display, num, "Num Lock");
    state.scrollLock = indicator(display, scroll, "Scroll Lock");
    return state;
#else
    return std::nullopt;
#endif
}

} // namespace norvik::gui

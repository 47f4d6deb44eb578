#include "LockKeys.h"

#include <QGuiApplication>

#ifdef NORVIK_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace norvik::gui {

#ifdef NORVIK_HAVE_X11
namespace {
Display *lockDisplay()
{
    // A connection of our own: the indicators are read rarely and need nothing of Qt's.
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

bool indicator(Display *display, const char *name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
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
    LockKeyState state;
    state.capsLock = indicator(display, "Caps Lock");
    state.numLock = indicator(display, "Num Lock");
    state.scrollLock = indicator(display, "Scroll Lock");
    return state;
#else
    return std::nullopt;
#endif
}

} // namespace norvik::gui

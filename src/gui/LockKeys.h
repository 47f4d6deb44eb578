// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the Caps Lock, Num Lock and Scroll Lock keys for the status-bar indicators, where
// the windowing system can tell it.
#pragma once

#include <optional>

namespace norvik::gui {

struct LockKeyState
{
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// Empty when the platform gives no way to ask (e.g. offscreen, Wayland).
std::optional<LockKeyState> queryLockKeys();

} // namespace norvik::gui

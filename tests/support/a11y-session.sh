# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced inside a session bus by the accessibility tests (the AT-SPI bus test, the screen reader
# test).
#  - start_a11y_bus starts the AT-SPI bus (at-spi2-core) and sets launcher (the caller kills it);
#    it returns 1 when the bus did not come up.
#  - start_window_manager starts openbox and sets wm (the caller kills it); it returns once
#    openbox manages the screen (its start-up command has run), so that the windows shown next
#    are managed and get the keys.
start_a11y_bus() {
    local _
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    for _ in $(seq 1 100); do
        if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$launcher" 2>/dev/null || break
        sleep 0.1
    done
    kill "$launcher" 2>/dev/null
    return 1
}

start_window_manager() {
    local ready _
    ready=$(mktemp -u)
    openbox --startup "touch $ready" >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 1 200); do
        [ -e "$ready" ] && break
        sleep 0.05
    done
    rm -f "$ready"
}

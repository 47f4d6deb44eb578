#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end accessibility test: Xvfb, a session bus and the AT-SPI bus (at-spi2-core), then
# norvik read from outside with pyatspi (atspi-read.py), and the focus events of the grid and of
# the lists checked with Qt's bridge on and a window manager giving the windows the keys
# (test_gui_access focusFollowsCurrentCell, listsReadByLabelWithValue). Skipped (exit 77) with a loud
# message only when the bus cannot start; missing tools are a failure (scripts/setup test).
# Usage: atspi-test.sh NORVIK NORVIK_CLI TEST_GUI_ACCESS
set -u
here=$(cd "$(dirname "$0")" && pwd)
norvik=$1 cli=$2 widget_test=$3

for tool in Xvfb xauth mcookie dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher openbox; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing: run scripts/setup test" >&2
        exit 1
    }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
    echo "FAIL: python3-pyatspi is missing: run scripts/setup test" >&2
    exit 1
}

if [ "${1:-}" != --inside ]; then
    scratch=$(mktemp -d)
    xvfb_pid=
    trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
    # A channel file whose channel 1 has a known Rx Frequency.
    "$cli" new -o "$scratch/plan.nvk" >/dev/null || exit 1
    "$cli" dump "$scratch/plan.nvk" | awk -F'\t' 'BEGIN{OFS="\t"} $1=="1"{$2="446.00625"} {print}' \
        >"$scratch/plan.txt"
    "$cli" apply "$scratch/plan.txt" --into "$scratch/plan.nvk" >/dev/null || exit 1
    export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
    export XDG_RUNTIME_DIR="$scratch/run" NO_AT_BRIDGE=0 LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # An X server of our own (tests/support/own-xvfb.sh).
    . "$here/../support/own-xvfb.sh"
    start_own_xvfb "$scratch" || { echo "FAIL: no X display for the test" >&2; exit 1; }
    dbus-run-session -- "$0" --inside "$norvik" "$widget_test" "$scratch/plan.nvk"
    exit $?
fi

# Inside Xvfb and the session bus.
norvik=$2 widget_test=$3 file=$4
. "$here/../support/a11y-session.sh"
if ! start_a11y_bus; then
    echo "************************************************************************" >&2
    echo "SKIPPED: the AT-SPI accessibility bus did not start; nothing was read." >&2
    echo "************************************************************************" >&2
    exit 77
fi

status=0
/usr/bin/python3 "$here/atspi-read.py" "$norvik" "$file" 446.00625 || status=1
# The focus events of the grid and of the lists, with Qt's bridge on the bus.
start_window_manager
out=$(QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$widget_test" \
    focusFollowsCurrentCell listsReadByLabelWithValue 2>&1)
kill "$wm" 2>/dev/null
echo "$out" | grep -E "^(PASS|FAIL|SKIP|Totals)"
for function in focusFollowsCurrentCell listsReadByLabelWithValue; do
    if ! echo "$out" | grep -q "^PASS   : AccessibilityTest::$function" ||
        echo "$out" | grep -qE "^(FAIL!|SKIP)   : AccessibilityTest::$function"; then
        echo "FAIL: focus events with the bridge on (test_gui_access $function)" >&2
        echo "$out" | grep -A3 -E "^(FAIL!|SKIP)" | head -30 >&2
        status=1
    fi
done
kill "$launcher" 2>/dev/null
wait "$launcher" 2>/dev/null
exit $status

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen reader test: norvik and norvik-nav used by keyboard with Orca reading them, in
# English and Chinese. An X server of our own, a session bus, the AT-SPI bus, a window manager
# (openbox), speech-dispatcher with espeak-ng into libao's null output, and Orca with a debug
# file in which every phrase it speaks is a line; xdotool types, orca-speech.py checks what
# Orca said at each step. Skipped (exit 77) with a loud message only when the accessibility bus
# or Orca cannot start; missing tools are a failure (scripts/setup test).
# Usage: orca-test.sh NORVIK NORVIK_NAV NORVIK_CLI NORVIK_SIM
set -u
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
    norvik=$1 nav=$2 cli=$3 sim=$4
    for tool in Xvfb xauth mcookie dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher \
        orca openbox xdotool speech-dispatcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || {
            echo "FAIL: $tool is missing: run scripts/setup test" >&2
            exit 1
        }
    done
    [ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || {
        echo "FAIL: speech-dispatcher-espeak-ng is missing: run scripts/setup test" >&2
        exit 1
    }

    scratch=$(mktemp -d)
    xvfb_pid= sim_pid=
    trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
          [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
          [ -n "${ORCA_TEST_KEEP:-}" ] || rm -rf "$scratch"' EXIT

    # The programs as installed in a folder of their own, so that their settings files (the
    # language, the port) are the test's: norvik keeps its beside the program, norvik-nav in
    # $XDG_CONFIG_HOME/Norvik.
    app=$scratch/app
    mkdir -p "$app/bin" "$app/share/norvik-nav"
    cp "$norvik" "$nav" "$app/bin/" || exit 1
    data=$(dirname "$norvik")
    cp "$data"/English.qm "$data"/Chinese.qm "$data"/TR4410_*.html "$app/bin/" || exit 1
    navdata=$(dirname "$nav")/../share/norvik-nav
    [ -d "$navdata" ] || navdata=$(dirname "$nav")/share/norvik-nav
    cp "$navdata"/* "$app/share/norvik-nav/" || exit 1

    # Channel 1 and 2 in use, as the steps read them.
    "$cli" new -o "$scratch/plan.nvk" >/dev/null || exit 1
    "$cli" dump "$scratch/plan.nvk" | awk -F'\t' 'BEGIN{OFS="\t"}
        $1=="1"{$2="446.00625";$3="446.00625";$4="67.0";$5="OFF";$6="Narrow";$7="Yes";$8="High";
                $9="None";$10="OFF";$11="Close";$12="Forward";$13="Off";$14="PMR1"}
        $1=="2"{$2="446.01875";$3="446.01875";$4="OFF";$5="D023N";$6="Wide";$7="No";$8="Low";
                $9="DTMF";$10="ON";$11="Carrier";$12="Reverse";$13="3";$14="PMR2"} {print}' \
        >"$scratch/plan.txt"
    "$cli" apply "$scratch/plan.txt" --into "$scratch/plan.nvk" >/dev/null || exit 1
    "$cli" --model nav new -o "$scratch/plan.nvn" >/dev/null || exit 1

    # A radio that never answers, for a read that fails.
    "$sim" --fault silent >"$scratch/sim.out" 2>&1 &
    sim_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$scratch/sim.out" ] && break
        sleep 0.05
    done
    port=$(head -n 1 "$scratch/sim.out")
    [ -e "$port" ] || { echo "FAIL: norvik-sim gave no terminal: $(cat "$scratch/sim.out")" >&2; exit 1; }

    export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
    export XDG_RUNTIME_DIR="$scratch/run" XDG_CACHE_HOME="$scratch/cache"
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= NO_AT_BRIDGE=0
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" \
        "$scratch/orca"
    chmod 700 "$XDG_RUNTIME_DIR"
    # Speech goes nowhere: espeak-ng renders it, libao's null driver drops the sound.
    printf 'default_driver=null\n' >"$HOME/.libao"
    printf '%s\n' 'AudioOutputMethod "libao"' 'DefaultModule espeak-ng' \
        'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' \
        >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

    . "$here/../support/own-xvfb.sh"
    start_own_xvfb "$scratch" || { echo "FAIL: no X display for the test" >&2; exit 1; }
    dbus-run-session -- "$0" --inside "$scratch" "$port"
    exit $?
fi

# Inside Xvfb and the session bus.
scratch=$2 port=$3
. "$here/../support/a11y-session.sh"
if ! start_a11y_bus; then
    echo "************************************************************************" >&2
    echo "SKIPPED: the AT-SPI accessibility bus did not start; Orca was not run." >&2
    echo "************************************************************************" >&2
    exit 77
fi
start_window_manager

/usr/bin/python3 "$here/orca-speech.py" "$scratch" "$port"
status=$?
kill "$wm" "$launcher" 2>/dev/null
wait "$wm" "$launcher" 2>/dev/null
exit $status

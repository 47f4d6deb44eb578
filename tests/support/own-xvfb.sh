# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need an X display of their own (the accessibility bus test, the
# Windows stage under Wine). start_own_xvfb SCRATCH starts Xvfb and sets DISPLAY, XAUTHORITY
# and xvfb_pid (the caller kills it); it returns 1, with the server's log on stderr, when no
# server started.
#  - a cookie in SCRATCH/Xauthority: only the caller's programs connect;
#  - a display another server took meanwhile makes Xvfb stop at once (its lock file): the next
#    one is tried;
#  - ready when it writes its display number (-displayfd);
#  - no reset when its last client goes (-noreset): a program connecting while the server
#    resets is turned away.
start_own_xvfb() {
    local scratch=$1 display _
    export XAUTHORITY="$scratch/Xauthority"
    display=$((100 + RANDOM % 800))
    xvfb_pid=
    for _ in $(seq 1 20); do
        display=$((display + 1))
        rm -f "$XAUTHORITY" "$scratch/display"
        xauth -q -f "$XAUTHORITY" add ":$display" . "$(mcookie)" 2>/dev/null
        Xvfb ":$display" -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset \
            -screen 0 1280x1024x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 1 200); do
            [ -s "$scratch/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -s "$scratch/display" ]; then
            export DISPLAY=":$display"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    done
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    return 1
}

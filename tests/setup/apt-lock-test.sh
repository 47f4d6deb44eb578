#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup while another install holds the package manager's lock: it waits and goes on
# when the lock is free, gives up with a message when it stays held, and stops at once on any
# other failure. apt-get, dpkg-query and sudo are stand-ins on PATH that record their calls.
# Usage: apt-lock-test.sh SCRIPTS/setup
set -euo pipefail
setup=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/bin/sh
exec "$@"
FAKE
# Fails with apt's lock message the first $LOCKED calls (or always with "always"), with another
# error when $OTHER is set.
cat >"$fake/apt-get" <<'FAKE'
#!/bin/bash
echo "$*" >>"$FAKE_DIR/calls"
n=$(wc -l <"$FAKE_DIR/calls")
if [ -n "${OTHER:-}" ]; then
    echo "E: Unable to locate package nothing-like-it" >&2
    exit 100
fi
if [ "$LOCKED" = always ] || [ "$n" -le "$LOCKED" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
exit 0
FAKE
chmod +x "$fake"/*

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
run() { # LOCKED OTHER WAIT: runs setup, output in $fake/out, status in $rc
    rm -f "$fake/calls"
    rc=0
    env PATH="$fake:$PATH" FAKE_DIR="$fake" LOCKED="$1" OTHER="$2" NORVIK_APT_LOCK_PAUSE=0.1 \
        NORVIK_APT_LOCK_WAIT="$3" bash "$setup" run >"$fake/out" 2>&1 || rc=$?
}

# Held for two tries, then free: setup waits and installs.
run 2 "" 60
[ "$rc" -eq 0 ] || { cat "$fake/out"; fail "setup did not go on once the lock was free"; }
grep -q "Waiting for another install" "$fake/out" || fail "no word about the wait"
[ "$(grep -c '^-o DPkg::Lock::Timeout=60 update' "$fake/calls")" -eq 3 ] ||
    fail "update not tried again with dpkg's lock time-out: $(cat "$fake/calls")"
grep -q '^-o DPkg::Lock::Timeout=60 install -y -q --no-install-recommends g++' "$fake/calls" ||
    fail "no install after the wait: $(cat "$fake/calls")"

# Held for good: setup gives up after NORVIK_APT_LOCK_WAIT with a message, not at once.
run always "" 2
[ "$rc" -ne 0 ] || fail "setup passed while the lock stayed held"
grep -q "still busy" "$fake/out" || { cat "$fake/out"; fail "no message when giving up"; }
[ "$(wc -l <"$fake/calls")" -ge 3 ] || fail "gave up without waiting"

# Any other failure: at once, no waiting.
run 0 yes 60
[ "$rc" -ne 0 ] || fail "setup passed over a failed apt-get"
[ "$(wc -l <"$fake/calls")" -eq 1 ] || fail "another failure was tried again"
! grep -q "Waiting" "$fake/out" || fail "waited on a failure that is no lock"
echo "ok: scripts/setup waits for the package manager's lock"

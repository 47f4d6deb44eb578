#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads norvik from outside through the desktop's accessibility bus, as a screen reader does:
# the main window, the channel grid as a named table of 128 rows, channel 1's Rx Frequency and
# the names of the Program menu's items. Runs inside a session bus with the AT-SPI bus up
# (atspi-test.sh). Usage: atspi-read.py NORVIK FILE RX_FREQUENCY
import os
import subprocess
import sys
import time

import pyatspi

norvik, path, rx_expected = sys.argv[1:4]
failures = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(what, probe, seconds=60):
    """probe() until it returns something, or fail with what."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes while the program starts
            found = None
        if found:
            return found
        time.sleep(0.2)
    print("FAIL: no " + what + " on the accessibility bus", flush=True)
    sys.exit(1)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find(node, role, name=None, depth=12):
    """The first descendant of role (and name), not walking into tables (128 x 13 cells)."""
    if depth < 0 or node is None:
        return None
    for child in children(node):
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        if child.getRole() != pyatspi.ROLE_TABLE:
            found = find(child, role, name, depth - 1)
            if found:
                return found
    return None


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
program = subprocess.Popen([norvik, path], env=env)
try:
    def application():
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app is not None and app.get_process_id() == program.pid:
                return app
        return None

    app = wait_for("norvik application", application)
    frame = wait_for("main window", lambda: find(app, pyatspi.ROLE_FRAME, depth=1))
    check(frame.name.startswith("Norvik"), "main window named %r" % frame.name)

    table = wait_for("channel table", lambda: find(frame, pyatspi.ROLE_TABLE))
    check(table.name == "Channels", "grid is a table named %r" % table.name)
    grid = table.queryTable()
    check(grid.nRows == 128, "the table has %d rows" % grid.nRows)
    headers = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
    check("Rx Frequency" in headers, "column headers %r" % headers)
    if "Rx Frequency" in headers:
        cell = grid.getAccessibleAt(0, headers.index("Rx Frequency"))
        check(cell.name == rx_expected, "channel 1's Rx Frequency reads %r" % cell.name)

    bar = wait_for("menu bar", lambda: find(frame, pyatspi.ROLE_MENU_BAR))
    menu = next((m for m in children(bar) if m.name == "Program"), None)
    check(menu is not None, "the menu bar has Program: %r" % [m.name for m in children(bar)])
    if menu is not None:
        popup = children(menu)
        # The menu bar's item holds the menu itself, which holds the items.
        if len(popup) == 1 and popup[0].childCount > 0:
            popup = children(popup[0])
        print("      Program menu: %r" % [(i.name, i.getRoleName()) for i in popup], flush=True)
        items = [i.name for i in popup if i.getRole() != pyatspi.ROLE_SEPARATOR]
        check(items[:2] == ["Read From Radio", "Write To Radio"],
              "Program menu items %r" % items)
        check(all(i and "\t" not in i for i in items), "no key text in the item names")
finally:
    program.terminate()
    program.wait(10)

sys.exit(1 if failures else 0)

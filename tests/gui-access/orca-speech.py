#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Uses norvik and norvik-nav by keyboard while Orca reads them, and checks what Orca says at each
# step: every phrase Orca speaks is a line "SPEECH OUTPUT: '...'" of its debug file. A step
# sends its keys (xdotool), waits until Orca has said every phrase the step expects (or its time
# is up), lets Orca finish speaking, and fails when a phrase it must not say was said. Runs
# inside a session bus with the AT-SPI bus and a window manager up (orca-test.sh).
# Usage: orca-speech.py SCRATCH PORT (PORT: a radio that never answers)
import os
import pty
import re
import shutil
import subprocess
import sys
import threading
import time
import tty

scratch, port = sys.argv[1:3]
app_bin = os.path.join(scratch, "app", "bin")
log_path = os.path.join(scratch, "orca.log")
# Orca's own launcher, run with its check for other Orcas of the user limited to none: each
# run of the test has a session bus, an accessibility bus and an X server of its own.
ORCA_LAUNCHER = """
import sys
launcher = sys.argv[1]
sys.argv = ["orca"] + sys.argv[2:]
scope = {"__name__": "orca_launcher", "__file__": launcher}
exec(compile(open(launcher, encoding="utf-8").read(), launcher, "exec"), scope)
scope["otherOrcas"] = lambda: []
sys.exit(scope["main"]())
"""
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'[ \t]*(?:voice=\S+)?[ \t]*[\[{]", re.S)


class Orca:
    """Orca, and the phrases it has spoken so far. Its debug file is the far end of a pseudo-
    terminal: Python buffers a file's lines until a block is full, a terminal's line by line, so
    each phrase is read as soon as it is spoken. What Orca writes is kept in orca.log too."""

    def __init__(self):
        self.phrases = []
        self._pending = ""
        self._lock = threading.Lock()
        self._master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self._log = open(log_path, "wb")
        threading.Thread(target=self._read, daemon=True).start()
        # Orca refuses to start while any Orca runs for the same user, in any session (another
        # run of this test on the machine): its launcher is run with that check counting only
        # this session, which is the test's own.
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", ORCA_LAUNCHER, shutil.which("orca"),
             "-u", os.path.join(scratch, "orca"), "--debug-file=" + os.ttyname(self._slave)],
            stdout=open(os.path.join(scratch, "orca.out"), "w"), stderr=subprocess.STDOUT)

    def _read(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self._log.write(chunk)
            self._log.flush()
            with self._lock:
                self._pending += chunk.decode("utf-8", "replace")
                self._parse()

    def _parse(self):
        # A phrase may hold line breaks: it ends where its voice settings begin.
        while True:
            start = self._pending.find("SPEECH OUTPUT: '")
            if start < 0:
                self._pending = self._pending[-64:]
                return
            found = SPOKEN.search(self._pending, start)
            if not found or found.start() != start:
                self._pending = self._pending[start:]
                return
            text = " ".join(found.group(1).split())
            self.phrases.append((time.monotonic(), text))
            self._pending = self._pending[found.end():]

    def mark(self):
        with self._lock:
            return len(self.phrases)

    def said(self, mark):
        with self._lock:
            return [text for _, text in self.phrases[mark:]]

    def wait_quiet(self, quiet=0.6, cap=5.0):
        """Until Orca has said nothing new for quiet seconds."""
        deadline = time.monotonic() + cap
        while time.monotonic() < deadline:
            with self._lock:
                last = self.phrases[-1][0] if self.phrases else 0
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.1)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def press(keys):
    """xdotool keys: "Tab", "chord:ctrl+r" (the modifier held while the key is typed)."""
    for key in keys:
        if key.startswith("chord:"):
            modifier, letter = key[6:].split("+")
            subprocess.run(["xdotool", "keydown", modifier])
            time.sleep(0.25)
            subprocess.run(["xdotool", "key", letter])
            time.sleep(0.5)
            subprocess.run(["xdotool", "keyup", modifier])
        else:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key])
        time.sleep(0.2)


failures = []


def step(orca, title, keys, expect, forbid=(), seconds=15):
    """keys sent; every pattern of expect must match a phrase said after them, none of forbid."""
    mark = orca.mark()
    press(keys)
    patterns = [re.compile(p) for p in expect]
    deadline = time.monotonic() + seconds
    while True:
        said = orca.said(mark)
        missing = [p.pattern for p in patterns if not any(p.search(s) for s in said)]
        if not missing or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    orca.wait_quiet()
    said = orca.said(mark)
    wrong = [p for p in forbid if any(re.search(p, s) for s in said)]
    ok = not missing and not wrong
    print(("ok:   " if ok else "FAIL: ") + title, flush=True)
    print("      Orca said: %r" % said, flush=True)
    if missing:
        print("      not said: %r" % missing, flush=True)
    if wrong:
        print("      said what it must not: %r" % wrong, flush=True)
    if not ok:
        failures.append(title)


def write_settings(path, language, extra=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as ini:
        ini.write("[MAIN]\nLANGUAGE_FORCE=1\nLANGUAGE=%s\n%s" % (language, extra))


starts = 0


def start(program, document):
    # A data folder of its own each time: a program stopped with unsaved edits leaves them to be
    # restored, and the next start would ask about them first.
    global starts
    starts += 1
    data = os.path.join(scratch, "data-%d" % starts)
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               XDG_DATA_HOME=data)
    return subprocess.Popen([os.path.join(app_bin, program), os.path.join(scratch, document)],
                            env=env, stdout=open(os.path.join(scratch, program + ".out"), "a"),
                            stderr=subprocess.STDOUT)


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


# What each language says; the Orca words around them ("combo box", "selected") are Orca's own,
# in its language (English here).
TEXTS = {
    "English": dict(
        channel="channel 1", width="W/N", wnList="W/N, channel 1", narrow="Narrow", wide="Wide",
        read="Read From Radio", port="COM1", features="Optional Features", voxSwitch="Vox Switch",
        off="Off", on="On", syncError="Synchronization Error", confirm="Confirm change language",
        other="信道 1", noButton="No", manual="Manul Setting", yes="YES", no="NO",
        bandLow="Field lower limit, MHz", field="Field", entry2="Entry 2", entries="Direct entries",
        expandedNotice="notification Direct entries expanded",
        rxFrequency="Rx Frequency", tree="Settings pages", general="General", squelch="Squelch Level",
        settings="Settings"),
    "Chinese": dict(
        channel="信道 1", width="宽/窄",
        wnList="宽/窄，信道 1", narrow="窄", wide="宽", read="从对讲机读取", port="COM1",
        features="可选功能", voxSwitch="声控开关", off="关", on="开", syncError="同步过程出错",
        confirm="请确认是否修改语言", other="channel 1", noButton="否", manual="手动设置",
        yes="是", no="否", bandLow="频段下限（兆赫）", field="频段", entry2="直选2", entries="直选",
        expandedNotice="notification 直选 已展开",
        rxFrequency="接收频率", tree="设置页面",
        general="常规", squelch="静噪等级", settings="设置"),
}


def whole(text):
    return "^" + re.escape(text) + r"\.?$"


def norvik_steps(orca, language):
    t = TEXTS[language]
    write_settings(os.path.join(app_bin, "norvik.ini"), language, "PORT=%s\n" % port)
    program = start("norvik", "plan.nvk")
    try:
        step(orca, "%s: the main window is read" % language, [], [r"frame\.?$"])
        step(orca, "%s: a row of the grid is read with its channel" % language, ["Tab"],
             [whole(t["channel"]), whole("446.00625")])
        step(orca, "%s: the type bar's list is read by its label, then its value" % language,
             ["Tab"], ["^%s combo box" % re.escape(t["manual"]), whole(t["yes"])])
        step(orca, "%s: a change of that list with the arrow keys is read" % language, ["Down"],
             [whole(t["no"])])
        step(orca, "%s: the lower band box is read by its name, its text whole" % language,
             ["Tab"], ["^%s text" % re.escape(t["bandLow"]), r"^400( selected)?\.?$"],
             forbid=["^%s text" % re.escape(t["field"]), r"^40( selected)?\.?$"])
        step(orca, "%s: back in the grid, its row and channel" % language,
             ["shift+Tab", "shift+Tab"], [whole(t["channel"])])
        step(orca, "%s: a frequency editor reads the whole frequency" % language, ["F2"],
             [r"^446\.00625( selected)?\.?$"],
             forbid=[r"^446\.0062( selected)?\.?$"])
        step(orca, "%s: Escape gives the current cell" % language, ["Escape"],
             [whole("446.00625")], forbid=["table with 128 rows"])
        step(orca, "%s: moving right reads the column and the cell" % language,
             ["Right", "Right", "Right", "Right"],
             [r"%s\s+column header %s" % (re.escape(t["width"]), re.escape(t["narrow"]))])
        step(orca, "%s: a list editor is read by its cell, then its value" % language, ["F2"],
             ["^%s combo box" % re.escape(t["wnList"]), whole(t["narrow"])])
        step(orca, "%s: a change of the list with the arrow keys is read" % language, ["Up"],
             [whole(t["wide"])])
        step(orca, "%s: Escape gives the current cell again" % language, ["Escape"],
             [whole(t["narrow"])], forbid=["table with 128 rows"])
        step(orca, "%s: a menu item is read with its shortcut, without its mnemonic" % language,
             ["chord:alt+p"], ["^%s Ctrl\\+R" % re.escape(t["read"])], forbid=[r"\(R\)"])
        step(orca, "%s: the ports are read without their mnemonics" % language, ["Right"],
             [whole(t["port"])], forbid=[r"\(P\)"])
        step(orca, "%s: after the menu, the grid's row and its channel" % language,
             ["Escape", "Escape"], [whole(t["channel"])])
        if language == "English":
            # A dialog's lists are the same kind in both languages (the Chinese pass is shorter).
            step(orca, "%s: Optional Features opens" % language, ["chord:alt+p", "o"],
                 ["%s dialog" % re.escape(t["features"])])
            step(orca, "%s: a list of Optional Features is read with its value" % language,
                 ["Tab", "Tab", "Tab"],
                 ["^%s combo box" % re.escape(t["voxSwitch"]), whole(t["off"])])
            step(orca, "%s: a change of that list is read" % language, ["Up"], [whole(t["on"])])
            step(orca, "%s: Cancel gives the grid back with the current row" % language,
                 ["Escape"], [whole(t["channel"])])
        step(orca, "%s: Read From Radio opens its progress dialog" % language, ["chord:ctrl+r"],
             ["^Reading Data Progress dialog"])
        step(orca, "%s: a read from a radio that does not answer fails with a box" % language,
             ["Return"], [re.escape(t["syncError"])], seconds=45)
        step(orca, "%s: after the box the keys are back in the progress dialog" % language,
             ["Return"], ["^Reading Data Progress dialog"],
             forbid=[whole(t["channel"]), "table with 128"])
        step(orca, "%s: closing the progress dialog gives the grid back" % language, ["Escape"],
             [whole(t["channel"])])
        # The language switch: its question's buttons without mnemonics, then the other language.
        step(orca, "%s: the language switch asks" % language, ["chord:alt+v", "Up", "Return"],
             [re.escape(t["confirm"])])
        step(orca, "%s: the question's buttons are read without mnemonics" % language, ["Tab"],
             ["^%s push button" % re.escape(t["noButton"])], forbid=[r"\((Y|N)\)"])
        step(orca, "%s: Yes switches the language" % language, ["Tab", "Return"],
             [whole(t["other"])])
    finally:
        stop(program)


def nav_steps(orca, language):
    t = TEXTS[language]
    write_settings(os.path.join(scratch, "config", "Norvik", "norvik-nav.ini"), language)
    program = start("norvik-nav", "plan.nvn")
    try:
        step(orca, "%s: norvik-nav's grid is read with its channel" % language, [],
             [whole(t["channel"])])
        step(orca, "%s: the settings tree is read with the page the user is on" % language,
             ["chord:ctrl+t"],
             ["%s dialog" % re.escape(t["settings"]), re.escape(t["tree"]), whole(t["general"])])
        step(orca, "%s: a list of the settings page is read with its value" % language, ["Tab"],
             ["^%s combo box" % re.escape(t["squelch"]), whole("3")])
        step(orca, "%s: a change of it is read" % language, ["Down"], [whole("4")])
        step(orca, "%s: back in the tree, on a node that is collapsed" % language,
             ["shift+Tab", "End"], [whole(t["entries"] + " collapsed")])
        step(orca, "%s: expanding it is said" % language, ["Right"],
             [whole(t["expandedNotice"])])
        step(orca, "%s: the tree goes to a direct entry's page" % language, ["Down", "Down"],
             [whole(t["entry2"])])
        step(orca, "%s: its frequency box is read by its name" % language,
             ["Tab"], ["^%s text" % re.escape(t["rxFrequency"])])
        step(orca, "%s: a frequency typed there is read whole when the box is met again"
             % language, ["4", "4", "6", "period", "0", "0", "6", "2", "5", "Tab", "shift+Tab"],
             [r"^446\.00625( selected)?\.?$"], forbid=[r"^446\.0062( selected)?\.?$"])
        step(orca, "%s: closing the settings gives the grid back" % language, ["Escape"],
             [whole(t["channel"])])
    finally:
        stop(program)


orca = Orca()
started = time.monotonic()
while not any("Screen reader on" in text for text in orca.said(0)):
    if orca.process.poll() is not None or time.monotonic() - started > 60:
        with open(os.path.join(scratch, "orca.out"), errors="replace") as out:
            why = out.read().strip()
        print("************************************************************************")
        print("SKIPPED: Orca did not start; nothing was read. Orca said: %s" % (why or "nothing"))
        print("************************************************************************")
        sys.exit(77)
    time.sleep(0.2)
print("Orca is up after %.1f s" % (time.monotonic() - started), flush=True)
try:
    for language in ("English", "Chinese"):
        norvik_steps(orca, language)
        nav_steps(orca, language)
finally:
    orca.stop()
# The grid's accessible tree is whole: no cell or editor that the table cannot place.
for program in ("norvik", "norvik-nav"):
    with open(os.path.join(scratch, program + ".out"), encoding="utf-8", errors="replace") as out:
        complaints = [line for line in out if "Fix my children" in line]
    ok = not complaints
    print(("ok:   " if ok else "FAIL: ") + "%s printed no warning about its accessible tree" % program)
    if not ok:
        print("      %d warnings, the first: %s" % (len(complaints), complaints[0].strip()))
        failures.append(program + " warned about its accessible tree")
if failures:
    print("FAILED: %d steps: %s" % (len(failures), "; ".join(failures)))
    sys.exit(1)
print("All steps read as expected.")

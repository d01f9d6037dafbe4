#!/usr/bin/env python3
"""Runs echogrid in a real terminal and checks what a person sees there.

Each scenario starts the program in a tmux pane of 80 by 25 through a small bash wrapper
that records the terminal mode before and after the run, the start and end times and the
exit status, and then prints a marker in the terminal's colours of that moment. The pane is
read with capture-pane -e, so that every cell's character and colours can be checked.

usage: terminal_test.py SCENARIO ECHOGRID MAKE_SAMPLE_BBS
scenarios: walk, skipped, key, ctrl_c, error_colour, error_mono, mono_steps, resize, suspend, dumb

Exits 0 when every check holds, 1 when one fails and 77 (skipped) when tmux is missing.
However the test ends (passed, failed, an unexpected exception, Ctrl-C, SIGTERM or SIGHUP),
its tmux server is stopped and its scratch folder under /tmp removed; with
TERMINAL_TEST_KEEP=1 in the environment a failed scenario keeps its folder for a look.
"""

import collections
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
COLUMNS = 80
ROWS = 25
MARKER = "[after the run]"
BEFORE = "[before the run]"
INTERRUPTED = "echogrid: interrupted"

# ANSI colour indices (0-7 normal, 8-15 bright) as the terminal holds them.
BLUE = 4
BRIGHT_YELLOW = 11
BRIGHT_CYAN = 14

TITLE_LINE_1 = " ECHOGRID version 1.20, for Wildcat 3.x BBS data files "
BBS_NAME = "THE HARBOR LIGHTS BBS"
TWO_ENTRY_CONTROL_FILE = "TNET=HUB2.CFG\r\nWILDMAIL=WMAIL.DAT\r\n"
WRITING_REPORT = "Writing output file:  ECHOGRID.RPT"
# The failure line of a run without MAKEWILD.DAT, before and after the BBS's folder.
NOT_FOUND = 'echogrid: "MAKEWILD.DAT" was not found in the current folder ('
NOT_FOUND_REST = (") nor along PATH; run echogrid in the BBS's folder, or put that folder on "
                  "PATH")
ERROR_ROWS = {
    20: "Unable to locate MAKEWILD.DAT",
    22: ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<",
    23: " Program will terminate in 5 seconds - or strike any key ",
}

Cell = collections.namedtuple("Cell", "char fg bg bold blink reverse")


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def entry_line(name):
    return "    Processing file: " + name + "    "


# ----------------------------------------------------------------------------------------
# Reading the pane: capture-pane -e gives the text with SGR sequences; the colour state runs
# on across lines, as it would on a terminal that replays the capture.

class Attributes:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None  # None: the terminal's default colour
        self.bg = None
        self.bold = False
        self.blink = False
        self.reverse = False

    def apply(self, parameters):
        codes = [int(p) if p.isdigit() else 0 for p in parameters.replace(":", ";").split(";")]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.reset()
            elif code == 1:
                self.bold = True
            elif code == 22:
                self.bold = False
            elif code in (5, 6):
                self.blink = True
            elif code == 25:
                self.blink = False
            elif code == 7:
                self.reverse = True
            elif code == 27:
                self.reverse = False
            elif 30 <= code <= 37:
                self.fg = code - 30
            elif 90 <= code <= 97:
                self.fg = code - 90 + 8
            elif code == 39:
                self.fg = None
            elif 40 <= code <= 47:
                self.bg = code - 40
            elif 100 <= code <= 107:
                self.bg = code - 100 + 8
            elif code == 49:
                self.bg = None
            elif code in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = codes[i + 2]
                    i += 2
                else:
                    value = ("rgb",) + tuple(codes[i + 2:i + 5])
                    i += 4
                if code == 38:
                    self.fg = value
                else:
                    self.bg = value
            i += 1

    def cell(self, char):
        return Cell(char, self.fg, self.bg, self.bold, self.blink, self.reverse)


def parse_capture(text):
    """The captured lines as lists of cells."""
    attributes = Attributes()
    lines = []
    for line in text.split("\n"):
        cells = []
        i = 0
        while i < len(line):
            char = line[i]
            if char == "\x1b" and i + 1 < len(line) and line[i + 1] == "[":
                end = i + 2
                while end < len(line) and not "\x40" <= line[end] <= "\x7e":
                    end += 1
                if end < len(line) and line[end] == "m":
                    attributes.apply(line[i + 2:end])
                i = end + 1
                continue
            if char == "\x1b":
                i += 2
                continue
            cells.append(attributes.cell(char))
            i += 1
        lines.append(cells)
    if lines and not lines[-1]:
        lines.pop()
    return lines


def text_of(cells):
    return "".join(cell.char for cell in cells).ljust(COLUMNS)


class Pane:
    """One tmux server of the test's own, with one session of 80 by 25."""

    def __init__(self, folder, command, environment):
        self.socket = os.path.join(folder, "tmux.sock")
        self.environment = environment
        self.tmux("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS), "-s", "echogrid",
                  command)
        size = self.display("#{pane_width}x#{pane_height}")
        check(size == f"{COLUMNS}x{ROWS}", f"the pane is {size}, not {COLUMNS}x{ROWS}")

    def tmux(self, *arguments):
        result = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *arguments],
                                env=self.environment, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise CheckFailed(f"tmux {arguments[0]} failed: {result.stderr.decode().strip()}")
        return result.stdout.decode("utf-8", errors="replace")

    def display(self, format_text):
        return self.tmux("display-message", "-p", "-t", "echogrid", format_text).strip()

    def lines(self, with_history=False, joined=False):
        """The pane's lines; joined: a line that the terminal wrapped is one line again."""
        history = ["-S", "-"] if with_history else []
        join = ["-J"] if joined else []
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-N", *history, *join,
                                       "-t", "echogrid"))

    def screen(self):
        """The visible 25 rows, each of 80 cells (blank cells added where tmux left them off)."""
        lines = self.lines()
        check(len(lines) >= ROWS, f"the capture has {len(lines)} lines, not {ROWS}")
        return [pad(line) for line in lines[:ROWS]]

    def screen_after_end(self):
        """The program's screen once it ended: the end's line feed scrolled the top border
        into the history, so the screen is the 25 lines from the top border on; then the
        lines below it (each line that the terminal wrapped joined again), and those above."""
        lines = self.lines(with_history=True, joined=True)
        tops = [n for n, line in enumerate(lines) if text_of(line).startswith("╔═")]
        check(tops, "no top border of the frame anywhere in the pane or its history:\n" +
              "\n".join(text_of(line).rstrip() for line in lines))
        top = tops[-1]
        check(len(lines) > top + ROWS, "the pane ends before the frame's last row and the line "
              "below it")
        return ([pad(line) for line in lines[top:top + ROWS]], lines[top + ROWS:], lines[:top])

    def send(self, *keys):
        self.tmux("send-keys", "-t", "echogrid", *keys)

    def cursor_visible(self):
        return self.display("#{cursor_flag}") == "1"

    def rang_bell(self):
        return self.display("#{window_bell_flag}") == "1"


def pad(cells):
    blank = Cell(" ", None, None, False, False, False)
    return (cells + [blank] * COLUMNS)[:COLUMNS]


def show(screen):
    return "\n".join(text_of(row).rstrip() for row in screen)


# ----------------------------------------------------------------------------------------
# What the screen must show.

def is_colour(cell, fg, bg):
    bright_as_bold = fg is not None and fg >= 8 and cell.fg == fg - 8 and cell.bold
    return (cell.fg == fg or bright_as_bold) and cell.bg == bg and not cell.reverse \
        and not cell.blink


def is_plain(cell, bold=False):
    return cell.fg is None and cell.bg is None and cell.bold == bold and not cell.reverse \
        and not cell.blink


def describe(cell):
    return (f"'{cell.char}' fg={cell.fg} bg={cell.bg} bold={cell.bold} blink={cell.blink} "
            f"reverse={cell.reverse}")


def centred_row(text):
    """The 79 columns of a framed row that shows text centred, as the program places it."""
    text = text[:76]
    column = 40 - len(text) // 2
    inside = " " * (column - 2) + text
    return "║" + inside.ljust(77) + "║"


def check_frame(screen, colour):
    """The double-line frame in columns 1 to 79 with the separator on row 5, and in colour
    every cell of the framed area on blue, the frame itself bright cyan."""
    def expected_row(row):
        if row == 1:
            return "╔" + "═" * 77 + "╗"
        if row == 5:
            return "╠" + "═" * 77 + "╣"
        if row == ROWS:
            return "╚" + "═" * 77 + "╝"
        return None

    for row in range(1, ROWS + 1):
        cells = screen[row - 1]
        text = text_of(cells)
        wanted = expected_row(row)
        if wanted is not None:
            check(text[:79] == wanted, f"row {row} is not the frame's border:\n{text[:79]}\n"
                  f"{show(screen)}")
        else:
            check(text[0] == "║" and text[78] == "║",
                  f"row {row} lacks the frame's sides:\n{show(screen)}")
        for column in range(1, 80):
            cell = cells[column - 1]
            if colour:
                check(cell.bg == BLUE, f"row {row} column {column} is not on blue: "
                      f"{describe(cell)}")
                if cell.char in "╔╗╚╝║═╠╣":
                    check(is_colour(cell, BRIGHT_CYAN, BLUE),
                          f"the frame at row {row} column {column} is not bright cyan on blue: "
                          f"{describe(cell)}")
            else:
                if cell.char in "╔╗╚╝║═╠╣":
                    check(is_plain(cell), f"the frame at row {row} column {column} is not "
                          f"plain: {describe(cell)}")


def check_row(screen, row, text, fg=None, bg=None, bold=False):
    """Row row shows text centred; its visible characters are fg on bg (plain when fg is
    None, bold as asked)."""
    cells = screen[row - 1]
    actual = text_of(cells)[:79]
    check(actual == centred_row(text), f"row {row} reads\n{actual}\ninstead of\n"
          f"{centred_row(text)}\n{show(screen)}")
    for column in range(2, 79):
        cell = cells[column - 1]
        if cell.char == " ":
            continue
        wanted = is_colour(cell, fg, bg) if fg is not None else is_plain(cell, bold)
        check(wanted, f"row {row} column {column} has the wrong colours: {describe(cell)} "
              f"(wanted fg={fg} bg={bg} bold={bold})")


def check_title_block(screen, colour):
    fg, bg = (BRIGHT_CYAN, BLUE) if colour else (None, None)
    check_row(screen, 2, TITLE_LINE_1, fg, bg)
    for row in (3, 4):
        inside = text_of(screen[row - 1])[1:78]
        check(inside.strip(), f"title row {row} is empty:\n{show(screen)}")
        left = len(inside) - len(inside.lstrip())
        right = len(inside) - len(inside.rstrip())
        check(abs(left - right) <= 1, f"title row {row} is not centred:\n{show(screen)}")


def check_blank_rows(screen, rows):
    for row in rows:
        check(text_of(screen[row - 1])[1:78].strip() == "",
              f"row {row} should be empty:\n{show(screen)}")


def check_walk_screen(screen, last_entry, last_colour):
    """The screen of the sample walk: frame, title, BBS name in yellow, the steps done in
    bright cyan and row 16 with the entry last shown in last_colour."""
    check_frame(screen, colour=True)
    check_title_block(screen, colour=True)
    check_row(screen, 6, BBS_NAME, BRIGHT_YELLOW, BLUE)
    for row, text in ((8, "Reading MAKEWILD.DAT info"), (10, "Reading CONFDESC.DAT info"),
                      (12, "Reading ECHOGRID.CFG info"), (14, "Reading data from TOMCAT.CFG")):
        check_row(screen, row, text, BRIGHT_CYAN, BLUE)
    check_row(screen, 16, entry_line(last_entry), last_colour, BLUE)
    check_blank_rows(screen, (7, 9, 11, 13, 15, 17, 19, 20, 21, 22, 23, 24))


def check_error_screen(screen, colour):
    check_frame(screen, colour)
    check_title_block(screen, colour)
    fg, bg = (BRIGHT_CYAN, BLUE) if colour else (None, None)
    for row, text in ERROR_ROWS.items():
        check_row(screen, row, text, fg, bg)
    check_blank_rows(screen, [row for row in range(6, 25) if row not in ERROR_ROWS])
    if not colour:
        for row, cells in enumerate(screen, start=1):
            for column, cell in enumerate(cells[:79], start=1):
                check(is_plain(cell), f"with NO_COLOR, row {row} column {column} has "
                      f"attributes: {describe(cell)}")


def row16_state(screen):
    """The entry on row 16 and whether it shows as running or done; None when empty."""
    cells = screen[15]
    text = text_of(cells)[1:78].strip()
    if not text.startswith("Processing file:"):
        return None
    letters = [cell for cell in cells[1:78] if cell.char != " "]
    if all(is_colour(cell, BRIGHT_YELLOW, BLUE) for cell in letters):
        return (text.split(": ")[1], "running")
    if all(is_colour(cell, BRIGHT_CYAN, BLUE) for cell in letters):
        return (text.split(": ")[1], "done")
    return None


# ----------------------------------------------------------------------------------------
# A run in the pane.

WRAPPER = r"""
trap : INT
export PATH=/usr/bin:/bin
{colour}
cd "$1" || exit 1
stty -a > "$2/stty.before"
printf '%s\n' '{before}'
date +%s.%N > "$2/time.start"
{job_control}
"$3" {stderr}
status=$?
if [ "$status" = 148 ]; then
  stty -a > "$2/stty.stopped"
  : > "$2/stopped"
  read -r answer
  fg %1 > /dev/null
  status=$?
fi
date +%s.%N > "$2/time.end"
stty -a > "$2/stty.after"
printf '%s' '{marker}'
echo "$status" > "$2/status"
exec sleep 300
"""


class Run:
    def __init__(self, work, bbs_folder, echogrid, colour, job_control=False,
                 stderr_to_file=False):
        self.results = os.path.join(work, "results")
        os.makedirs(self.results)
        wrapper = os.path.join(work, "wrapper.sh")
        with open(wrapper, "w") as file:
            file.write(WRAPPER.format(marker=MARKER, before=BEFORE,
                                      colour="unset NO_COLOR" if colour else "export NO_COLOR=1",
                                      job_control="set -m" if job_control else "",
                                      stderr='2> "$2/stderr.txt"' if stderr_to_file else ""))
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("TMUX") and key != "NO_COLOR"}
        command = " ".join(shell_quote(part) for part in
                           ("bash", "--noprofile", "--norc", wrapper, bbs_folder, self.results,
                            echogrid))
        self.pane = Pane(work, command, environment)

    def result(self, name):
        path = os.path.join(self.results, name)
        return open(path).read().strip() if os.path.exists(path) else None

    def ended(self):
        return self.result("status") is not None

    def wait_for_end(self, seconds):
        deadline = time.time() + seconds
        while not self.ended():
            check(time.time() < deadline, f"the program did not end within {seconds} s:\n"
                  f"{show(self.pane.screen())}")
            time.sleep(0.02)
        return int(self.result("status"))

    def wait_for(self, predicate, seconds, what):
        """Captures the screen until predicate holds for it; gives the screen and the time."""
        deadline = time.time() + seconds
        while True:
            screen = self.pane.screen()
            now = time.time()
            if predicate(screen):
                return screen, now
            check(not self.ended(), f"the program ended before {what}:\n{show(screen)}")
            check(now < deadline, f"no {what} within {seconds} s:\n{show(screen)}")
            time.sleep(0.02)

    def elapsed(self):
        return float(self.result("time.end")) - float(self.result("time.start"))

    def end_time(self):
        return float(self.result("time.end"))

    def check_terminal_restored(self, interrupted=False, said=()):
        """Echo and canonical input as before the run, the cursor shown, and the wrapper's
        marker printed after the run in the terminal's default colours. Between the screen
        and the marker stand the lines said, the diagnostics that the run kept for after the
        end, and after a signal the line "echogrid: interrupted"; nothing else. The line the
        wrapper printed before the run is in the scrollback above the frame."""
        for name in ("stty.before", "stty.after"):
            modes = self.result(name).split()
            when = "before" if name.endswith("before") else "after"
            for mode in ("echo", "icanon"):
                check(mode in modes and "-" + mode not in modes,
                      f"{mode} is off {when} the run (stty -a shows "
                      f"{' '.join(m for m in modes if m.lstrip('-') == mode)})")
        check(self.pane.cursor_visible(), "the cursor is hidden after the run")
        screen, below, above = self.pane.screen_after_end()
        check(any(text_of(line).strip() == BEFORE for line in above),
              f"the line printed before the run is not in the scrollback above the frame")
        wanted = list(said) + ([INTERRUPTED] if interrupted else []) + [MARKER]
        actual = [text_of(line).strip() for line in below[:len(wanted)]]
        check(actual == wanted, f"below the screen stand {actual!r}, not {wanted!r}")
        for line in below[:len(wanted)]:
            for cell in line:
                check(cell.char == " " or is_plain(cell),
                      f"text printed after the run is not in the default colours: "
                      f"{describe(cell)}")
        return screen


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def make_bbs(work, make_sample_bbs, control_file=None, empty=False):
    folder = os.path.join(work, "bbs")
    if empty:
        os.makedirs(folder)
        return folder
    subprocess.run([make_sample_bbs, folder], check=True)
    if control_file is not None:
        with open(os.path.join(folder, "ECHOGRID.CFG"), "w", newline="") as file:
            file.write(control_file)
    return folder


def walk_events(run, on_first=None):
    """Watches row 16 until the program ends: each change of its entry or of its colour,
    with the time it was first seen, and the screen of the first capture that shows it."""
    events = []
    first_screen = None
    screen = None
    while not run.ended():
        screen = run.pane.screen()
        now = time.time()
        state = row16_state(screen)
        if state is not None and (not events or events[-1][0] != state):
            events.append((state, now))
            if first_screen is None:
                first_screen = screen
                if on_first is not None:
                    on_first(screen)
        time.sleep(0.02)
    check(first_screen is not None, "row 16 never showed an entry in the colours of a "
          "running or a finished step; its first letter: " +
          (describe(next((c for c in screen[15][1:78] if c.char != " "), screen[15][1]))
           if screen else "no capture") + "\n" + (show(screen) if screen else ""))
    return events, first_screen


def check_gaps(events, end_time, lowest, highest, what):
    times = [moment for _, moment in events] + [end_time]
    for (state, start), finish in zip(events, times[1:]):
        gap = finish - start
        check(lowest <= gap <= highest, f"{what}: {state} lasted {gap:.2f} s, not "
              f"{lowest} to {highest} s; events {events}")


# ----------------------------------------------------------------------------------------
# The scenarios.

def scenario_walk(work, echogrid, make_sample_bbs):
    """Two entries: each shown running, then done, a second each; about four seconds. A
    run with nothing to say prints nothing below the screen."""
    run = Run(work, make_bbs(work, make_sample_bbs, TWO_ENTRY_CONTROL_FILE), echogrid, True)
    cursor_during = []
    events, first = walk_events(run, lambda screen: cursor_during.append(
        run.pane.cursor_visible()))
    status = int(run.result("status"))
    check(status == 0, f"exit status {status}, not 0")
    check_walk_screen(first, "HUB2.CFG", BRIGHT_YELLOW)
    check_blank_rows(first, (18,))
    check(cursor_during == [False], "the cursor is visible during the run")
    check([state for state, _ in events] ==
          [("HUB2.CFG", "running"), ("HUB2.CFG", "done"),
           ("WMAIL.DAT", "running"), ("WMAIL.DAT", "done")],
          f"row 16 went through {events}")
    check_gaps(events, run.end_time(), 0.7, 1.6, "a one-second wait")
    check(3.4 <= run.elapsed() <= 6.0, f"two entries took {run.elapsed():.2f} s, not about 4")
    screen = run.check_terminal_restored()
    check_walk_screen(screen, "WMAIL.DAT", BRIGHT_CYAN)
    check_row(screen, 18, WRITING_REPORT, BRIGHT_CYAN, BLUE)
    check(not run.pane.rang_bell(), "a normal run rang the bell")
    report = open(os.path.join(run.results, "..", "bbs", "ECHOGRID.RPT"), "rb").read()
    check(report.startswith(b" " * 29 + BBS_NAME.encode() + b"\r\n"),
          "the report does not begin with the BBS name")


def scenario_skipped(work, echogrid, make_sample_bbs):
    """Two entries whose files are missing: the screen shows them as skipped while they
    are walked, and once the run has ended their two lines stand below the screen, in the
    order of the control file; the run is still a normal one."""
    control_file = "TNET=HUB2.CFG\r\nTNET=NoHub.cfg  gone\r\nGOMAIL=GONE.CFG\r\n"
    bbs = make_bbs(work, make_sample_bbs, control_file)
    run = Run(work, bbs, echogrid, True)
    status = run.wait_for_end(30)
    check(status == 0, f"exit status {status}, not 0")
    not_on_path = ("; entries are taken from the current folder or a drive's ECHOGRID_DRIVE_X "
                   "folder, not along PATH: run echogrid in the BBS's folder, or correct the "
                   "entry")
    said = (f'echogrid: ECHOGRID.CFG line 2: skipped the entry "TNET=NoHub.cfg  gone": no file '
            f'"NOHUB.CFG" in {bbs}{not_on_path}',
            f'echogrid: ECHOGRID.CFG line 3: skipped the entry "GOMAIL=GONE.CFG": no file '
            f'"GONE.CFG" in {bbs}{not_on_path}')
    screen = run.check_terminal_restored(said=said)
    check_frame(screen, colour=True)
    check_row(screen, 16, "     Skipping  file: GONE.CFG    ", BRIGHT_CYAN, BLUE)
    check_row(screen, 18, WRITING_REPORT, BRIGHT_CYAN, BLUE)


def scenario_key(work, echogrid, make_sample_bbs):
    """A key (an arrow key, one escape sequence) cuts the running wait short; the waits
    after it last their full second."""
    run = Run(work, make_bbs(work, make_sample_bbs, TWO_ENTRY_CONTROL_FILE), echogrid, True)
    events, _ = walk_events(run, lambda screen: run.pane.send("Up"))
    status = int(run.result("status"))
    check(status == 0, f"exit status {status}, not 0")
    check(len(events) == 4, f"row 16 went through {events}")
    cut = events[1][1] - events[0][1]
    check(cut < 0.6, f"the wait with a key pressed lasted {cut:.2f} s")
    check_gaps(events[1:], run.end_time(), 0.7, 1.6, "a wait after the key")
    check(2.5 <= run.elapsed() <= 3.7, f"the run took {run.elapsed():.2f} s, not about 3")
    run.check_terminal_restored()


def scenario_ctrl_c(work, echogrid, make_sample_bbs):
    """Ctrl-C in the middle of the walk: status 130 at once, the terminal restored, the
    screen still there and no report."""
    bbs = make_bbs(work, make_sample_bbs)
    run = Run(work, bbs, echogrid, True)
    run.wait_for(lambda screen: row16_state(screen) is not None, 10, "entry on row 16")
    time.sleep(0.3)
    pressed = time.time()
    run.pane.send("C-c")
    status = run.wait_for_end(5)
    check(status == 130, f"exit status {status} after Ctrl-C, not 130")
    check(run.end_time() - pressed < 1.0,
          f"the program ended {run.end_time() - pressed:.2f} s after Ctrl-C")
    screen = run.check_terminal_restored(interrupted=True)
    check_frame(screen, colour=True)
    check_title_block(screen, colour=True)
    check(row16_state(screen) is not None, f"row 16 lost its entry:\n{show(screen)}")
    check(not os.path.exists(os.path.join(bbs, "ECHOGRID.RPT")),
          "a report was written although the run was stopped")


def check_error_log(bbs):
    log = open(os.path.join(bbs, "ECHOGRID.ERR"), "rb").read().decode("latin-1")
    check("Unable to locate MAKEWILD.DAT\r\n" in log and "-" * 23 + "\r\n" in log,
          f"the error log lacks the notice: {log!r}")


def scenario_error(work, echogrid, make_sample_bbs, colour):
    """The error screen; in colour with standard error going to a file, which gets the
    diagnostic and the terminal nothing after the end; in monochrome with standard error on
    the screen's terminal, which gets the diagnostic below the screen once the run ended."""
    bbs = make_bbs(work, make_sample_bbs, empty=True)
    run = Run(work, bbs, echogrid, colour, stderr_to_file=colour)
    screen, shown = run.wait_for(lambda s: "terminate in 5 seconds" in text_of(s[22]), 10,
                                 "error screen")
    check_error_screen(screen, colour)
    check(not run.pane.cursor_visible(), "the cursor is visible during the wait")
    check(run.pane.rang_bell(), "the error screen did not ring the bell")
    if colour:
        pressed = time.time()
        run.pane.send("q")
        status = run.wait_for_end(5)
        check(run.end_time() - pressed < 0.6,
              f"a key ended the 5-second wait only after {run.end_time() - pressed:.2f} s")
    else:
        status = run.wait_for_end(10)
        waited = run.end_time() - shown
        check(4.3 <= waited <= 6.5, f"the error screen stood {waited:.2f} s, not about 5")
    check(status == 1, f"exit status {status}, not 1")
    check_error_log(bbs)
    check_error_screen(run.check_terminal_restored(said=() if colour else (NOT_FOUND + bbs +
                                                                            NOT_FOUND_REST,)),
                       colour)
    if colour:
        errors = run.result("stderr.txt")
        check(errors == NOT_FOUND + bbs + NOT_FOUND_REST,
              f"standard error, sent to a file, holds {errors!r}")


def mono_row16_state(screen):
    """With NO_COLOR: the entry on row 16 and whether it shows as running (reverse video) or
    done (bold); None when empty or in any other attributes."""
    cells = screen[15]
    text = text_of(cells)[1:78].strip()
    if not text.startswith("Processing file:"):
        return None
    letters = [cell for cell in cells[1:78] if cell.char != " "]
    if all(cell.reverse and not cell.bold and cell.fg is None and cell.bg is None
           for cell in letters):
        return (text.split(": ")[1], "running")
    if all(is_plain(cell, bold=True) for cell in letters):
        return (text.split(": ")[1], "done")
    return None


def scenario_mono_steps(work, echogrid, make_sample_bbs):
    """NO_COLOR: a running step in reverse video, a finished one in bold, the frame and the
    title block plain, so that the three look different."""
    run = Run(work, make_bbs(work, make_sample_bbs, TWO_ENTRY_CONTROL_FILE), echogrid, False)
    states = []
    while not run.ended():
        state = mono_row16_state(run.pane.screen())
        if state is not None and (not states or states[-1] != state):
            states.append(state)
        time.sleep(0.02)
    check(states == [("HUB2.CFG", "running"), ("HUB2.CFG", "done"),
                     ("WMAIL.DAT", "running"), ("WMAIL.DAT", "done")],
          f"row 16 went through {states}")
    screen = run.check_terminal_restored()
    check_frame(screen, colour=False)
    check_row(screen, 2, TITLE_LINE_1)
    check_row(screen, 8, "Reading MAKEWILD.DAT info", bold=True)
    check_row(screen, 18, WRITING_REPORT, bold=True)
    name = [cell for cell in screen[5][1:78] if cell.char != " "]
    check(name and all(cell.reverse for cell in name),
          f"the BBS name, shown as a step under way, is not in reverse video: "
          f"{describe(name[0]) if name else 'empty'}")


def visible_lines(run):
    return [text_of(line) for line in run.pane.lines()]


def check_whole_walk_screen(run, what):
    """The frame, the title block and the BBS name whole, and nothing but them and the
    progress lines inside the frame, a moment after what happened."""
    time.sleep(0.4)
    screen = run.pane.screen()
    check_frame(screen, colour=True)
    check_title_block(screen, colour=True)
    check_row(screen, 6, BBS_NAME, BRIGHT_YELLOW, BLUE)
    check_blank_rows(screen, (7, 9, 11, 13, 15, 17, 19, 20, 21, 22, 23, 24))
    for row in (8, 10, 12, 14, 16, 18):
        inside = text_of(screen[row - 1])[1:78].strip()
        check(inside == "" or inside.startswith(("Reading", "Processing", "Writing")),
              f"after {what}, row {row} reads {inside!r}:\n{show(screen)}")
    check(not run.pane.cursor_visible(), f"the cursor is visible after {what}")


def scenario_resize(work, echogrid, make_sample_bbs):
    """A resize during the walk, smaller and back: clipped, then whole again."""
    run = Run(work, make_bbs(work, make_sample_bbs), echogrid, True)
    run.wait_for(lambda screen: row16_state(screen) is not None, 10, "entry on row 16")
    run.pane.tmux("resize-window", "-t", "echogrid", "-x", "60", "-y", "18")
    time.sleep(0.4)
    lines = visible_lines(run)
    check(len(lines) >= 18, f"the small pane shows {len(lines)} lines")
    wanted = {1: "╔" + "═" * 77, 2: centred_row(TITLE_LINE_1), 5: "╠" + "═" * 77,
              6: centred_row(BBS_NAME)}
    for row in range(1, 19):
        text = lines[row - 1][:60]
        if row in wanted:
            check(text == wanted[row][:60], f"the clipped row {row} reads {text!r}")
        else:
            check(text.startswith("║"), f"the clipped row {row} lacks the side: {text!r}")
        if row in (7, 9, 11, 13, 15, 17):
            check(text[1:].strip() == "", f"the clipped row {row} is not empty: {text!r}")
    run.pane.tmux("resize-window", "-t", "echogrid", "-x", str(COLUMNS), "-y", str(ROWS))
    check_whole_walk_screen(run, "the resize back to 80 by 25")
    status = run.wait_for_end(30)
    check(status == 0, f"exit status {status}, not 0")
    check_walk_screen(run.check_terminal_restored(), "OLDLINK.DAT", BRIGHT_CYAN)


def scenario_suspend(work, echogrid, make_sample_bbs):
    """Ctrl-Z in the walk gives the terminal back (modes, cursor) and stops; after fg the
    screen is drawn anew, whole, and the run ends normally."""
    run = Run(work, make_bbs(work, make_sample_bbs), echogrid, True, job_control=True)
    run.wait_for(lambda screen: row16_state(screen) is not None, 10, "entry on row 16")
    run.pane.send("C-z")
    deadline = time.time() + 5
    while run.result("stty.stopped") is None or not os.path.exists(
            os.path.join(run.results, "stopped")):
        check(time.time() < deadline, "the program did not stop on Ctrl-Z:\n" +
              show(run.pane.screen()))
        time.sleep(0.02)
    modes = run.result("stty.stopped").split()
    for mode in ("echo", "icanon"):
        check(mode in modes, f"{mode} is off while the program is stopped")
    check(run.pane.cursor_visible(), "the cursor is hidden while the program is stopped")
    run.pane.send("Enter")
    check_whole_walk_screen(run, "fg")
    status = run.wait_for_end(30)
    check(status == 0, f"exit status {status}, not 0")
    check_walk_screen(run.check_terminal_restored(), "OLDLINK.DAT", BRIGHT_CYAN)


def scenario_dumb(work, echogrid, make_sample_bbs):
    """TERM=dumb, and no TERM at all, in a pseudo-terminal: headless, not one ESC byte."""
    bbs = make_bbs(work, make_sample_bbs, TWO_ENTRY_CONTROL_FILE)
    for term in ("dumb", None):
        environment = {key: value for key, value in os.environ.items() if key != "TERM"}
        if term is not None:
            environment["TERM"] = term
        started = time.time()
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(bbs)
            os.execve(echogrid, [echogrid], environment)
        output = b""
        while time.time() - started < 30:
            ready, _, _ = select.select([fd], [], [], 0.5)
            if not ready:
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            output += chunk
        os.close(fd)
        _, wait_status = os.waitpid(pid, 0)
        elapsed = time.time() - started
        status = os.waitstatus_to_exitcode(wait_status)
        check(status == 0, f"TERM={term}: exit status {status}")
        check(b"\x1b" not in output, f"TERM={term}: an escape sequence in the output: "
              f"{output[:200]!r}")
        check(BBS_NAME.encode() in output and output.count(b"\n") == ROWS,
              f"TERM={term}: the output is not the final screen: {output[:300]!r}")
        check(elapsed < 3, f"TERM={term}: the run took {elapsed:.2f} s, so it waited")


SCENARIOS = {
    "walk": scenario_walk,
    "key": scenario_key,
    "skipped": scenario_skipped,
    "ctrl_c": scenario_ctrl_c,
    "error_colour": lambda *a: scenario_error(*a, colour=True),
    "error_mono": lambda *a: scenario_error(*a, colour=False),
    "mono_steps": scenario_mono_steps,
    "resize": scenario_resize,
    "suspend": scenario_suspend,
    "dumb": scenario_dumb,
}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("tmux") is None:
        print("SKIPPED: tmux is not installed, and the real-terminal test needs it "
              "(apt-get install tmux)")
        return SKIPPED
    scenario = sys.argv[1]
    echogrid, make_sample_bbs = (os.path.abspath(path) for path in sys.argv[2:4])
    end_on_signals()
    work = None
    keep = False
    try:
        work = tempfile.mkdtemp(prefix=f"echogrid-{scenario}.",
                                dir="/tmp" if os.path.isdir("/tmp") else None)
        SCENARIOS[scenario](work, echogrid, make_sample_bbs)
    except CheckFailed as failure:
        print(f"FAILED {scenario}: {failure}")
        keep = os.environ.get("TERMINAL_TEST_KEEP") == "1"
        if keep:
            print(f"(files kept in {work})")
        return 1
    finally:
        if work is not None:
            clean_up(work, keep)
    print(f"passed: {scenario}")
    return 0


def end_on_signals():
    """SIGTERM and SIGHUP end the test as Ctrl-C does: through the clean-up of main."""
    def end(number, _frame):
        raise SystemExit(128 + number)
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, end)


def clean_up(work, keep):
    """Stops the test's tmux server and removes its folder, unless it is kept; a second
    signal does not cut the clean-up short."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.SIG_IGN)
    try:
        close_panes(work)
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


def close_panes(work):
    socket = os.path.join(work, "tmux.sock")
    if os.path.exists(socket):
        subprocess.run(["tmux", "-S", socket, "kill-server"], capture_output=True, timeout=20)


if __name__ == "__main__":
    sys.exit(main())

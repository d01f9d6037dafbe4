#!/usr/bin/env python3
"""Runs the built echogrid as a script would and checks its streams, status and folder.

usage: command_line_test.py {arguments|streams|claims} ECHOGRID MAKE_SAMPLE_BBS

arguments: each command line runs in the sample BBS and in an empty folder: the exit
status, the text on standard output and on standard error, and that no file of the folder
was created, changed or removed (also for two outputs to one file, refused with status 2).
streams: headless runs of the sample with standard error to a pipe, to a file and to
/dev/null give the same screen dump and the same report; with its drive variable forgotten
or run from another folder, the diagnostics name what was skipped or not found.
claims: headless runs of the sample with --claims to a file, to standard output ("-") and
to a folder: the same status, dump, report and standard error as without it, a table in
CSV and UTF-8 that is the same on standard output as in the file; a folder as FILE gives
one line on standard error and status 1, with the report written.

--version is to print the version in the environment's EXPECTED_VERSION (CMake's project
version, which the test command passes).

Exits 0 when every check holds, 1 otherwise.
"""

import csv
import io
import os
import subprocess
import sys
import tempfile


def snapshot(folder):
    """Every file of the folder with its bytes and modification time."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            files[name] = (f.read(), os.stat(path).st_mtime_ns)
    return files


# arguments, status, what standard output begins with, standard error exactly.
CASES = [
    (["--help"], 0, "Usage: echogrid", ""),
    (["-h"], 0, "Usage: echogrid", ""),
    (["--version"], 0, f"echogrid {os.environ.get('EXPECTED_VERSION', '?')}\n", ""),
    (["--verbose"], 2, "", "echogrid: unknown option '--verbose'; try 'echogrid --help'\n"),
    (["/?"], 2, "", "echogrid: unexpected argument '/?'; try 'echogrid --help'\n"),
    (["sample"], 2, "", "echogrid: unexpected argument 'sample'; try 'echogrid --help'\n"),
    (["--help", "extra"], 2, "", "echogrid: unexpected argument 'extra'; try 'echogrid --help'\n"),
    (["--claims"], 2, "", "echogrid: option '--claims' needs a FILE; try 'echogrid --help'\n"),
    (["--claims="], 2, "", "echogrid: option '--claims' needs a FILE; try 'echogrid --help'\n"),
    (["--claims", "t.csv", "x"], 2, "",
     "echogrid: unexpected argument 'x'; try 'echogrid --help'\n"),
    (["--claims", "ECHOGRID.RPT"], 2, "",
     "echogrid: '--claims ECHOGRID.RPT' names the file of the report; give the claims table a "
     "file of its own\n"),
    (["--claims=./echogrid.err"], 2, "",
     "echogrid: '--claims ./echogrid.err' names the file of the error log; give the claims "
     "table a file of its own\n"),
]


def run_case(echogrid, folder, case):
    arguments, status, out_start, err = case
    before = snapshot(folder)
    done = subprocess.run([echogrid] + arguments, cwd=folder, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=30)
    failures = []
    if done.returncode != status:
        failures.append(f"status {done.returncode}, wanted {status}")
    out = done.stdout.decode("utf-8", "replace")
    if not out.startswith(out_start) or (out_start == "" and out != ""):
        failures.append(f"standard output {out[:60]!r}, wanted it to begin {out_start!r}")
    if done.stderr.decode("utf-8", "replace") != err:
        failures.append(f"standard error {done.stderr!r}, wanted {err!r}")
    if snapshot(folder) != before:
        failures.append("the folder changed")
    return [f"{' '.join(arguments)} in {os.path.basename(folder)}: {f}" for f in failures]


def check_arguments(echogrid, work, sample):
    empty = os.path.join(work, "empty")
    os.mkdir(empty)
    failures = []
    for folder in (sample, empty):
        for case in CASES:
            failures += run_case(echogrid, folder, case)
    return failures


def headless(echogrid, folder, stderr, env=None, arguments=()):
    """The screen dump, the report and standard error's text of one headless run."""
    done = subprocess.run([echogrid, *arguments], cwd=folder, stdout=subprocess.PIPE,
                          stderr=stderr, stdin=subprocess.DEVNULL, timeout=60, env=env)
    with open(os.path.join(folder, "ECHOGRID.RPT"), "rb") as f:
        report = f.read()
    err = done.stderr.decode("utf-8", "replace") if done.stderr is not None else None
    return done.returncode, done.stdout, report, err


def check_streams(echogrid, work, sample):
    failures = []
    pipe = headless(echogrid, sample, subprocess.PIPE)
    if pipe[3] != "":
        failures.append(f"the sample's run wrote to standard error: {pipe[3]!r}")
    err_path = os.path.join(work, "errors.txt")
    with open(err_path, "wb") as err_file:
        to_file = headless(echogrid, sample, err_file)
    quiet = headless(echogrid, sample, subprocess.DEVNULL)
    for name, other in (("2>file", to_file), ("2>/dev/null", quiet)):
        if other[:3] != pipe[:3]:
            failures.append(f"status, dump or report differ between 2>pipe and {name}")

    # The control file names C:\ files: without ECHOGRID_DRIVE_C each is skipped, and says so.
    with open(os.path.join(sample, "ECHOGRID.CFG"), "ab") as cfg:
        cfg.write(b"TNET=C:\\TNET\\HUB1.CFG\r\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith("ECHOGRID_DRIVE_")}
    with open(err_path, "wb") as err_file:
        status, dump, _, _ = headless(echogrid, sample, err_file, env)
    with open(err_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    wanted = ('echogrid: ECHOGRID.CFG line 8: skipped the entry "TNET=C:\\TNET\\HUB1.CFG": drive C: '
              'stands for no folder; set ECHOGRID_DRIVE_C to the folder that drive C: is')
    if status != 0 or lines != [wanted]:
        failures.append(f"forgotten drive variable: status {status}, standard error {lines!r}")

    # Run from another folder: the BBS's files are not found, and standard error says where
    # they were looked for.
    elsewhere = os.path.join(work, "elsewhere")
    os.mkdir(elsewhere)
    done = subprocess.run([echogrid], cwd=elsewhere, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=60, env=dict(env, PATH="/usr/bin"))
    err = done.stderr.decode("utf-8", "replace").splitlines()
    wanted = [f'echogrid: "MAKEWILD.DAT" was not found in the current folder ({elsewhere}) nor '
              "along PATH; run echogrid in the BBS's folder, or put that folder on PATH"]
    if done.returncode != 1 or err != wanted:
        failures.append(f"from another folder: status {done.returncode}, standard error {err!r}")
    return failures


def table_rows(table):
    """The rows of a claims table, read strictly as CSV in UTF-8; None when it is not."""
    if not table.endswith(b"\r\n") or b"\r\n".join(table.split(b"\r\n")) != table:
        return None
    try:
        text = table.decode("utf-8")
    except UnicodeDecodeError:
        return None
    return list(csv.reader(io.StringIO(text, newline=""), strict=True))


def check_claims(echogrid, work, sample):
    failures = []
    plain = headless(echogrid, sample, subprocess.PIPE)
    to_file = headless(echogrid, sample, subprocess.PIPE, arguments=("--claims", "claims.csv"))
    if to_file != plain:
        failures.append("status, dump, report or standard error differ with --claims FILE")
    with open(os.path.join(sample, "claims.csv"), "rb") as f:
        table = f.read()
    rows = table_rows(table)
    header = "conference,description,short_name,entry,kind,file,column,hub,role,claims,entries"
    if rows is None or rows[0] != header.split(",") or len(rows) < 10:
        failures.append(f"the table is no CSV claims table: {table[:200]!r}")
    elif any(len(row) != 11 for row in rows):
        failures.append("a row of the table has not eleven fields")
    status, out, report, err = headless(echogrid, sample, subprocess.PIPE,
                                        arguments=("--claims", "-"))
    if (status, report, err) != (plain[0], plain[2], plain[3]) or out != table:
        failures.append(f"--claims -: status {status}, standard error {err!r}, standard output "
                        f"{'the table' if out == table else repr(out[:80])}")

    os.mkdir(os.path.join(sample, "tables"))
    os.remove(os.path.join(sample, "ECHOGRID.RPT"))
    status, dump, report, err = headless(echogrid, sample, subprocess.PIPE,
                                         arguments=("--claims", "tables"))
    wanted = 'echogrid: cannot write the claims table to "tables": '
    if status != 1 or dump != plain[1] or report != plain[2] or not err.startswith(wanted) \
            or err.count("\n") != 1:
        failures.append(f"a folder as FILE: status {status}, standard error {err!r}")
    if os.listdir(os.path.join(sample, "tables")) or any(
            name.startswith(".") for name in os.listdir(sample)):
        failures.append("a folder as FILE left a file behind")
    return failures


CHECKS = {"arguments": check_arguments, "streams": check_streams, "claims": check_claims}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    echogrid, make_sample_bbs = (os.path.abspath(path) for path in sys.argv[2:4])
    with tempfile.TemporaryDirectory() as work:
        sample = os.path.join(work, "sample")
        subprocess.run([make_sample_bbs, sample], check=True, capture_output=True)
        failures = CHECKS[sys.argv[1]](echogrid, work, sample)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(sys.argv[1] + ": all as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the built echogrid as a script would and checks its streams, status and folder.

usage: command_line_test.py ECHOGRID MAKE_SAMPLE_BBS

Each command line runs in the sample BBS and in an empty folder: the exit status, the
text on standard output and on standard error, and that no file of the folder was created,
changed or removed. Exits 0 when every check holds, 1 otherwise.
"""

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
    (["--version"], 0, "echogrid 1.20\n", ""),
    (["--verbose"], 2, "", "echogrid: unknown option '--verbose'; try 'echogrid --help'\n"),
    (["/?"], 2, "", "echogrid: unexpected argument '/?'; try 'echogrid --help'\n"),
    (["sample"], 2, "", "echogrid: unexpected argument 'sample'; try 'echogrid --help'\n"),
    (["--help", "extra"], 2, "", "echogrid: unexpected argument 'extra'; try 'echogrid --help'\n"),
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


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    echogrid, make_sample_bbs = (os.path.abspath(path) for path in sys.argv[1:3])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        sample = os.path.join(work, "sample")
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        subprocess.run([make_sample_bbs, sample], check=True, capture_output=True)
        for folder in (sample, empty):
            for case in CASES:
                failures += run_case(echogrid, folder, case)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"{len(CASES)} command lines, each in two folders: all as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

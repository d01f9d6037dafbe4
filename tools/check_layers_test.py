#!/usr/bin/env python3
"""Tests of check_layers.py over small trees: each case is a tree, the check's exit status
and a text its output must hold."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
FLOORS = ["host", "base", "run"]

CASES = [
    ("downward includes pass",
     {"base/run.h": '#include "host/host.h"\n', "host/host.h": "",
      "run/step.cpp": '#include "base/run.h"\n#include "host/host.h"\n'},
     0, "no include runs up"),
    ("an include that runs up fails, naming it",
     {"base/run.h": '#include "run/step.h"\n', "run/step.h": ""},
     1, "src/base/run.h:1: includes run/step.h: run/ stands above base/"),
    ("program code never includes the test support",
     {"run/step.cpp": '#include "testing/fake.h"\n', "testing/fake.h": ""},
     1, "only tests include the test support"),
    ("a test may include the test support",
     {"base/run_test.cpp": '#include "testing/fake.h"\n', "testing/fake.h": ""},
     0, "no include runs up"),
    ("a folder that is no layer fails",
     {"extra/thing.cpp": '#include "host/host.h"\n', "host/host.h": ""},
     1, "extra/ is no layer"),
    ("files of one folder that include each other round fail",
     {"host/a.h": '#include "host/b.h"\n', "host/b.cpp": '#include "host/a.h"\n',
      "host/b.h": ""},
     1, "circle: src/host/a -> src/host/b -> src/host/a"),
]


def run_case(files):
    with tempfile.TemporaryDirectory() as src:
        for path, text in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as file:
                file.write(text)
        done = subprocess.run([sys.executable, CHECK, src] + FLOORS, capture_output=True,
                              text=True)
        return done.returncode, done.stdout.replace(src, "src")


def main():
    failed = 0
    for name, files, status, text in CASES:
        got_status, output = run_case(files)
        if got_status != status or text not in output:
            failed += 1
            print(f"FAILED: {name}: status {got_status}, output:\n{output}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the README's examples on a scratch copy of the sample BBS and checks what they show.

usage: readme_test.py SOURCE ECHOGRID MAKE_SAMPLE_BBS

Every example block of SOURCE/README.md is one of these:
- a command line: run by sh in a scratch folder, with these substitutions: `echogrid` is
  the built program (first on PATH), the folders /srv/bbs and /path/to/your/bbs are the
  scratch copy of the sample, `~` is the scratch folder (HOME), `build/` the build folder;
  of the cron line its command is run. What each gives is checked.
- a line the test leaves out, with the reason (builds and installs, which the test command
  and the install tests do, and `sudo`, which a test does not run);
- a picture of what the program shows (the final screen, the report's first lines, rows of
  the claims table, lines on standard error): checked against what the sample gives;
- the example control file, which is a picture of its format.
A command line that is in none of these fails the test, so that every new example is run.
The cron line and the claims recipes are also to be those of the manual page.

Exits 0 when every check holds, 1 otherwise.
"""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The sample's folders as the README writes them.
BBS_FOLDERS = ("/srv/bbs", "/path/to/your/bbs")

# Command lines the test does not run, each with the reason.
LEFT_OUT = {
    "cmake -S . -B build && cmake --build build -j4 && ctest --test-dir build "
    "--output-on-failure -j4": "the test command itself",
    "cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DECHOGRID_TESTS=OFF":
        "a release build: install_destdir and install_deb install and package the build",
    "cmake --build build-release -j4": "a release build (install_deb)",
    "(cd build-release && cpack -G DEB)": "the package: install_deb and install_lintian",
    "sudo apt install ./build-release/echogrid_1.20_amd64.deb": "sudo",
    "cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake "
    "-DECHOGRID_TESTS=OFF": "the Windows build: tools/windows_check.sh",
    "cmake --build build-win -j4 --target echogrid": "the Windows build: tools/windows_check.sh",
}


def example_blocks(readme):
    """The README's example blocks, each a list of lines: its indented blocks (four blanks)
    and its fenced blocks, in order."""
    blocks, block, fenced, previous = [], None, False, ""
    for line in readme.split("\n"):
        if line.startswith("```"):
            if fenced:
                blocks.append(block)
            block, fenced = None if fenced else [], not fenced
        elif fenced:
            block.append(line)
        elif line.startswith("    ") and (block is not None or previous == ""):
            if block is None:
                block = []
                blocks.append(block)
            block.append(line[4:])
        else:
            block = None
        previous = line.strip()
    return blocks


def man_examples(source):
    """The manual page's example lines, with the roff escapes undone."""
    with open(os.path.join(source, "man", "echogrid.1"), encoding="utf-8") as f:
        page = f.read()
    lines = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE\n", page, re.M | re.S):
        for line in block.splitlines():
            lines.append(line.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\"))
    return lines


class Scratch:
    """A scratch folder with the sample BBS in bbs/, the program first on PATH and the
    build folder as build/."""

    def __init__(self, work, echogrid, make_sample_bbs):
        self.work = work
        self.echogrid = echogrid
        self.make_sample_bbs = make_sample_bbs
        self.bin = os.path.join(work, "bin")
        os.mkdir(self.bin)
        os.symlink(echogrid, os.path.join(self.bin, "echogrid"))
        os.symlink(os.path.dirname(echogrid), os.path.join(work, "build"))
        self.bbs = self.sample("bbs")
        self.env = {"PATH": self.bin + ":/usr/bin:/bin", "HOME": work, "LC_ALL": "C"}

    def sample(self, name):
        folder = os.path.join(self.work, name)
        subprocess.run([self.make_sample_bbs, folder], check=True, capture_output=True)
        return folder

    def fresh(self):
        shutil.rmtree(self.bbs)
        self.bbs = self.sample("bbs")

    def sh(self, command, cwd=None):
        """Runs the command with the substitutions; gives status, output and error text."""
        for folder in BBS_FOLDERS:
            command = command.replace(folder, self.bbs)
        done = subprocess.run(["sh", "-c", command], cwd=cwd or self.work, env=self.env,
                              capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def headless(self, folder=None, arguments=()):
        done = subprocess.run([self.echogrid, *arguments], cwd=folder or self.bbs,
                              env=self.env, capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=60)
        return (done.returncode, done.stdout.decode("utf-8"),
                done.stderr.decode("utf-8", "replace"))

    def remove_report(self):
        report = os.path.join(self.bbs, "ECHOGRID.RPT")
        if os.path.exists(report):
            os.remove(report)

    def read(self, *path, mode="r"):
        with open(os.path.join(*path), mode) as f:
            return f.read()

    def append_entry(self, line):
        with open(os.path.join(self.bbs, "ECHOGRID.CFG"), "ab") as cfg:
            cfg.write(line.encode() + b"\r\n")


def set_description(folder, conference, name):
    """Gives the conference of CONFDESC.DAT (records of 600 bytes, a length byte and up to 25
    characters of name first) another name."""
    path = os.path.join(folder, "CONFDESC.DAT")
    with open(path, "r+b") as f:
        f.seek(conference * 600)
        f.write(bytes([len(name)]) + name.encode("ascii").ljust(25, b" "))


def table_rows(table):
    """The records of a claims table and its lines, header first."""
    lines = table.split("\r\n")[:-1]
    return list(csv.reader(io.StringIO(table, newline=""), strict=True)), lines


def fed_by_more_than_one(records):
    entries = {}
    for record in records[1:]:
        entries.setdefault(int(record[0]), set()).add(record[3])
    return sorted(c for c, e in entries.items() if len(e) > 1)


def marked_lines(records, lines):
    rows = [(int(r[0]), line) for r, line in zip(records[1:], lines[1:])
            if r[8] in ("cross-echo", "replaced")]
    return [line for _, line in sorted(rows, key=lambda row: row[0])]


def check_first_command(s, line, pictures):
    # The build is the test command's; the sample and the run are the example's.
    command = " && ".join(p for p in line.split(" && ") if not p.startswith("cmake "))
    status, out, err = s.sh(command)
    failures = []
    if status != 0 or err != "" or out.split("\n")[:25] != pictures["screen"]:
        failures.append(f"status {status}, standard error {err!r}, screen as pictured: "
                        f"{out.split(chr(10))[:25] == pictures['screen']}")
    report = s.read(s.work, "sample", "ECHOGRID.RPT", mode="rb").decode("cp437").split("\r\n")
    if [line.rstrip() for line in report[:len(pictures["report"])]] != pictures["report"]:
        failures.append("the report does not begin as pictured")
    return failures


def check_in_bbs_folder(s, line, pictures):
    s.remove_report()
    status, out, err = s.sh(line)
    if status != 0 or err or not os.path.exists(os.path.join(s.bbs, "ECHOGRID.RPT")):
        return [f"status {status}, standard error {err!r}, or no report in the BBS's folder"]
    return []


def check_from_another_folder(s, line, pictures):
    elsewhere = os.path.join(s.work, "elsewhere")
    os.mkdir(elsewhere)
    s.remove_report()
    status, out, err = s.sh(line, cwd=elsewhere)
    failures = []
    if status != 0 or out or err or os.listdir(elsewhere) != ["echogrid.screen"]:
        failures.append(f"status {status}, output {out!r}, {err!r}, left {os.listdir(elsewhere)}")
    elif s.read(elsewhere, "echogrid.screen").split("\n")[:25] != pictures["screen"]:
        failures.append("echogrid.screen is not the pictured screen")
    if not os.path.exists(os.path.join(s.bbs, "ECHOGRID.RPT")):
        failures.append("no report in the BBS's folder")
    failures += check_path_from_another_folder(s, elsewhere)
    shutil.rmtree(elsewhere)
    return failures


def check_path_from_another_folder(s, elsewhere):
    """What the README says of the BBS's folder on PATH: its four files are found, every entry
    with a relative name is skipped, and with absolute names the run is the sample's."""
    on_path = 'PATH="$PATH:/srv/bbs" echogrid'
    failures = []
    status, out, err = s.sh(on_path, cwd=elsewhere)
    skipped = [line for line in err.splitlines() if ": skipped the entry " in line]
    if status != 0 or len(skipped) != 6:
        failures.append(f"{on_path}: status {status}, standard error {err!r}")
    s.sh("echogrid > /dev/null", cwd=s.bbs)
    wanted = s.read(s.bbs, "ECHOGRID.RPT", mode="rb")
    cfg = s.read(s.bbs, "ECHOGRID.CFG", mode="rb")
    absolute = (s.bbs.replace("/", "\\") + "\\").encode()
    cfg = re.sub(rb"(?m)^(TNET|WILDMAIL|GOMAIL|POSTLINK)=", lambda m: m.group(0) + absolute, cfg)
    with open(os.path.join(s.bbs, "ECHOGRID.CFG"), "wb") as f:
        f.write(cfg)
    status, out, err = s.sh(on_path, cwd=elsewhere)
    if status != 0 or err or s.read(elsewhere, "ECHOGRID.RPT", mode="rb") != wanted:
        failures.append(f"{on_path} with absolute names: status {status}, standard error "
                        f"{err!r}, or not the sample's report")
    s.fresh()
    return failures


def check_cron(s, line, pictures):
    command = line.split(None, 5)[5]
    failures = []
    status, out, err = s.sh(command)
    if (status, out, err) != (0, "", ""):
        failures.append(f"a good night: status {status}, mail {out + err!r}")
    # A skipped entry: the mail is the diagnostics alone.
    s.append_entry("TNET=NOHUB.CFG")
    wanted = s.headless()[2]
    status, out, err = s.sh(command)
    if status != 0 or out != "" or err != wanted or "NOHUB.CFG" not in err:
        failures.append(f"a skipped entry: status {status}, mail {out + err!r}")
    # A failed run: the mail holds the diagnostics and the screen.
    os.remove(os.path.join(s.bbs, "MAKEWILD.DAT"))
    status, out, err = s.sh(command)
    if "Unable to locate MAKEWILD.DAT" not in out or '"MAKEWILD.DAT" was not found' not in err:
        failures.append(f"a failed run: status {status}, mail {out + err!r}")
    s.fresh()
    return failures


def check_dos_emulator(s, line, pictures):
    # Drive C: is ~/dos/c, the BBS is in C:\WILDCAT, and its entries name their files there.
    plain = s.headless()
    plain_report = s.read(s.bbs, "ECHOGRID.RPT", mode="rb")
    wildcat = os.path.join(s.work, "dos", "c", "wildcat")
    os.makedirs(os.path.dirname(wildcat))
    shutil.copytree(s.bbs, wildcat)
    cfg = s.read(wildcat, "ECHOGRID.CFG", mode="rb")
    cfg = re.sub(rb"(?m)^(TNET|WILDMAIL|GOMAIL|POSTLINK)=", rb"\1=C:\\WILDCAT\\", cfg)
    with open(os.path.join(wildcat, "ECHOGRID.CFG"), "wb") as f:
        f.write(cfg)
    os.remove(os.path.join(wildcat, "ECHOGRID.RPT"))
    status, out, err = s.sh(line)
    failures = []
    if (status, out, err) != plain:
        failures.append(f"status {status}, standard error {err!r}, or another screen")
    elif s.read(wildcat, "ECHOGRID.RPT", mode="rb") != plain_report:
        failures.append("the report differs from the sample's")
    return failures


def check_claims_recipes(s, example, pictures):
    """The two recipes, on the sample with descriptions that hold commas and quotes, and with
    a TNET entry whose dots replace a tag and whose file names a conference twice."""
    set_description(s.bbs, 2, 'General Chat, "GC"')
    set_description(s.bbs, 19, 'DOS Help, "Desk", too')
    with open(os.path.join(s.bbs, "HUB3.CFG"), "wb") as f:
        f.write(b"CONF 27 = 27\r\nHUBNUM = 77\r\nCONF 7 = 7\r\nHUBNUM = 77\r\n"
                b"CONF 7 = 7\r\nHUBNUM = 78\r\n")
    s.append_entry("TNET=HUB3.CFG /D")
    lines = RECIPES
    failures = []
    status, out, err = s.sh(lines[0], cwd=s.bbs)
    table = s.read(s.bbs, "claims.csv", mode="rb").decode("utf-8")
    records, table_lines = table_rows(table)
    if status != 0 or '"General Chat, ""GC"""' not in table:
        failures.append(f"{lines[0]}: status {status}, or the descriptions are not quoted")
    multi = fed_by_more_than_one(records)
    if not {2, 3, 13, 19, 27} <= set(multi) or 7 in multi:
        failures.append(f"the claims themselves: fed by more than one entry {multi}")
    status, out, err = s.sh(lines[1], cwd=s.bbs)
    if status != 0 or out.split() != [str(c) for c in multi]:
        failures.append(f"{lines[1]}: gave {out.split()}, the claims {multi}")
    status, out, err = s.sh(lines[2], cwd=s.bbs)
    marked = marked_lines(records, table_lines)
    given = [line.rstrip("\r") for line in out.split("\n")[:-1]]
    if status != 0 or given != marked or not any(line.startswith("7,") for line in given):
        failures.append(f"{lines[2]}: gave {given}, the claims {marked}")
    s.fresh()
    return failures


def check_grid_page(s, line, pictures):
    """The page is written beside the report, which is the same as without it."""
    s.fresh()
    s.headless()
    plain = s.read(s.bbs, "ECHOGRID.RPT", mode="rb")
    status, out, err = s.sh(line)
    page = os.path.join(s.bbs, "grid.html")
    if status != 0 or err or out or not os.path.exists(page):
        return [f"status {status}, standard output {out!r}, standard error {err!r}, or no page"]
    failures = []
    if s.read(s.bbs, "ECHOGRID.RPT", mode="rb") != plain:
        failures.append("the report differs from the one without --html")
    html = s.read(page, mode="rb").decode("utf-8")
    lines = [l for l in plain.decode("cp437").split("\r\n") if re.match(r"^[ \d]{2}\d:", l)]
    if not html.startswith("<!DOCTYPE html>") or html.count("<tr id=c") != len(lines):
        failures.append(f"the page has {html.count('<tr id=c')} rows, the report {len(lines)}")
    return failures


# Command lines run, each with its check.
COMMANDS = {
    "cmake -S . -B build && cmake --build build -j4 --target echogrid make_sample_bbs && "
    "build/make_sample_bbs sample && (cd sample && ../build/echogrid)": check_first_command,
    "cd /path/to/your/bbs && echogrid": check_in_bbs_folder,
    "(cd /srv/bbs && echogrid) > echogrid.screen": check_from_another_folder,
    "30 3 * * * cd /srv/bbs && echogrid > echogrid.screen || cat echogrid.screen": check_cron,
    "cd ~/dos/c/wildcat && ECHOGRID_DRIVE_C=~/dos/c echogrid": check_dos_emulator,
    "cd /srv/bbs && echogrid --html grid.html > /dev/null": check_grid_page,
}
# The claims recipes run as one block, on one table.
RECIPES = ("echogrid --claims claims.csv > /dev/null",
           "awk -F, '$NF+0 > 1 { print $1 }' claims.csv | sort -nu",
           "awk -F, '$(NF-2) == \"cross-echo\" || $(NF-2) == \"replaced\"' claims.csv | "
           "sort -t, -k1,1n -s")


def check_pictured_lines(s, blocks):
    """The claims table's rows and the lines on standard error that the README pictures."""
    failures = []
    s.headless(arguments=("--claims", "claims.csv"))
    table = s.read(s.bbs, "claims.csv", mode="rb").decode("utf-8").split("\r\n")
    for line in [line for block in blocks if block[0].startswith("conference,") for line in block]:
        if line not in table:
            failures.append(f"the sample's claims table has no row {line!r}")
    s.append_entry("TNET=C:\\TNET\\HUB1.CFG")
    said = s.headless()[2].splitlines()
    os.remove(os.path.join(s.bbs, "ECHOGRID.RPT"))
    s.append_entry("POSTLINK=ECHOGRID.RPT")
    said += s.headless()[2].splitlines()
    empty = os.path.join(s.work, "srv")
    os.mkdir(empty)
    said += [line.replace(empty, "/srv") for line in s.headless(folder=empty)[2].splitlines()]
    known = ('echogrid: cannot write "ECHOGRID.RPT"', "echogrid: ECHOGRID.CFG line ",
             'echogrid: "MAKEWILD.DAT" was not found')
    for line in [line for block in blocks for line in block if line.startswith(known)]:
        if line not in said:
            failures.append(f"no run says {line!r}: {said}")
    s.fresh()
    return failures


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, echogrid, make_sample_bbs = (os.path.abspath(path) for path in sys.argv[1:4])
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        blocks = example_blocks(f.read())
    pictures = {"screen": next(b for b in blocks if b[0].startswith("╔")),
                "report": next(b for b in blocks if b[0].strip() == "THE HARBOR LIGHTS BBS")}
    failures, commands, recipes = [], [], set()
    for block in blocks:
        if block in pictures.values() or block[0].startswith((";", "conference,", "echogrid: ")):
            continue
        for line in block:
            if line in COMMANDS:
                commands.append((line, COMMANDS[line]))
            elif line in RECIPES:
                recipes.add(line)
            elif line not in LEFT_OUT:
                failures.append(f"the README's example {line!r} is neither run nor left out")
    if recipes:
        commands.append((" / ".join(RECIPES), check_claims_recipes))
    man = man_examples(source)
    for line in [next(k for k in COMMANDS if k.startswith("30 3 ")), *RECIPES]:
        if line not in man:
            failures.append(f"the manual page lacks the README's example {line!r}")
    with tempfile.TemporaryDirectory() as work:
        s = Scratch(work, echogrid, make_sample_bbs)
        for example, check in commands:
            failures += [f"{example}: {failure}" for failure in check(s, example, pictures)]
        failures += check_pictured_lines(s, blocks)
    ran = {check for _, check in commands}
    for check in [*COMMANDS.values(), check_claims_recipes]:
        if check not in ran:
            failures.append(f"the README has no example for {check.__name__}")
    if recipes and recipes != set(RECIPES):
        failures.append(f"the README lacks the claims recipes {set(RECIPES) - recipes}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"readme: {len(commands)} examples run as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

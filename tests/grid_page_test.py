#!/usr/bin/env python3
"""The echo grid page in headless Chromium, checked against the report and the claims table.

Each check writes a BBS folder (the sample, or a BBS of hostile texts), runs echogrid on it
with --html and --claims, opens the page as a file:// url and compares what the browser
shows with what the report and the claims table say. Every check also asserts that the page
made no request but for itself and logged no error (a refusal of its content security policy
is one).

usage: grid_page_test.py CHECK ECHOGRID MAKE_SAMPLE_BBS
checks: content, filters, fragment, keyboard, contrast, print, hostile, noscript, html

Exits 0 when every check holds, 1 when one fails and 77 (skipped) when chromium (or, for
print, pdftotext; for html, java and the Nu checker) is missing, except where CI is set in
the environment: there a missing tool is a failure.
"""

import base64
import csv
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tools"))
import headless_browser  # noqa: E402

SKIPPED = 77
# A mark's class (of the cell, or of a value's <b> in a cell of mixed marks) and symbol.
SYMBOLS = {"s": "●", "e": "✕", "r": "○"}
ROLES = {"wrote": "s", "cross-echo": "e", "replaced": "r"}
COLUMNS = {"hub number": "number", "hub description": "description"}
FILTERS = ("all", "multi", "star", "none")
REPORT_LINE = re.compile(r"^([ \d]{2}\d):([* ])(.*)$")
DOTS = "............"
VNU = os.path.join(REPOSITORY, "tools", "html_checker", "node_modules", "vnu-jar", "build",
                   "dist", "vnu.jar")


class Missing(Exception):
    """A tool the check needs is not installed."""


# ----------------------------------------------------------------------------------------
# What the page must show, from the report, the claims table and the control file.

class Expected:
    def __init__(self, folder):
        self.rows = read_report(folder)
        self.claims = read_claims(folder)
        self.dots_entries = tnet_entries_with_dots(folder)
        self.entries = {c["conference"]: int(c["entries"]) for c in self.claims}
        self.cells = self._cells()

    def _cells(self):
        """(conference, entry) -> its values as (class, column, text), numbers first."""
        cells = {}
        for column in ("hub number", "hub description"):
            for claim in self.claims:
                if claim["column"] == column:
                    cells.setdefault((claim["conference"], claim["entry"]), []).append(
                        (ROLES[claim["role"]], COLUMNS[column], claim["hub"]))
        for row in self.rows:
            if row["hub_description"] != DOTS:
                continue
            for claim in self.claims:
                if (claim["conference"] == row["conf"] and claim["role"] == "wrote" and
                        claim["column"] == "hub number" and claim["entry"] in self.dots_entries):
                    cells.setdefault((row["conf"], claim["entry"]), []).append(
                        ("s", "description", DOTS))
        return cells

    def conferences(self, kind):
        """The listed conferences that a filter shows, in the report's order."""
        listed = [row["conf"] for row in self.rows]
        if kind == "all":
            return listed
        if kind == "multi":
            return [c for c in listed if self.entries.get(c, 0) >= 2]
        if kind == "star":
            return [row["conf"] for row in self.rows if row["star"]]
        if kind == "fed":
            return [c for c in listed if c in self.entries]
        return [c for c in listed if c not in self.entries]

    def found_by(self, query):
        """The conferences whose number, description, short name or a hub value hold the
        query, case-insensitively."""
        query = query.lower()
        found = []
        for row in self.rows:
            texts = [row["conf"], row["desc"], row["short"]]
            texts += [value for (conf, _), values in self.cells.items() if conf == row["conf"]
                      for _, _, value in values]
            if any(query in text.lower() for text in texts):
                found.append(row["conf"])
        return found

    def fed_by(self, entry):
        return [row["conf"] for row in self.rows if (row["conf"], entry) in self.cells]


def read_report(folder):
    with open(os.path.join(folder, "ECHOGRID.RPT"), "rb") as file:
        text = file.read().decode("cp437")
    rows = []
    for line in text.split("\r\n"):
        match = REPORT_LINE.match(line)
        if match:
            rest = match.group(3)
            rows.append({"conf": match.group(1).strip(), "star": match.group(2) == "*",
                         "desc": rest[0:25].strip(), "short": rest[33:43].strip(),
                         "hub_description": rest[57:71].strip()})
    return rows


def read_claims(folder):
    with open(os.path.join(folder, "claims.csv"), encoding="utf-8", newline="") as file:
        return list(csv.DictReader(file))


def tnet_entries_with_dots(folder):
    """The positions (as text) of the control file's TNET entries with the /D switch."""
    with open(os.path.join(folder, "ECHOGRID.CFG"), "rb") as file:
        lines = file.read().decode("cp437").upper().splitlines()
    entries = [line.strip() for line in lines
               if line.strip().startswith(("TNET=", "WILDMAIL=", "GOMAIL=", "POSTLINK="))]
    return {str(k) for k, line in enumerate(entries, 1)
            if line.startswith("TNET=") and "/D" in line.split("=", 1)[1][1:]}


# ----------------------------------------------------------------------------------------
# Folders, the page and the browser.

def run_echogrid(echogrid, folder):
    """The page of one headless run with --html and --claims, as a file:// url."""
    env = dict(os.environ, SOURCE_DATE_EPOCH="1798239443")
    done = subprocess.run([echogrid, "--html", "page.html", "--claims", "claims.csv"],
                          cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=60, env=env)
    if done.returncode != 0:
        raise AssertionError(f"echogrid --html ended with {done.returncode}: {done.stderr!r}")
    return "file://" + os.path.join(folder, "page.html")


def sample_folder(make_sample_bbs, work):
    folder = os.path.join(work, "sample")
    subprocess.run([make_sample_bbs, folder], check=True, stdout=subprocess.DEVNULL)
    return folder


def browser():
    try:
        return headless_browser.Browser()
    except headless_browser.BrowserMissing as missing:
        raise Missing(str(missing))


def quiet_page(page, url):
    """Failures for requests other than the page itself and for errors it logged."""
    failures = [f"a request other than the page: {r}" for r in page.requests() if r != url]
    return failures + [f"an error in the page: {e}" for e in page.errors()]


def shown(page):
    return page.evaluate("Array.from(document.querySelectorAll('#grid tbody tr'))"
                         ".filter(r => !r.hidden).map(r => r.dataset.conf)")


def click(page, selector):
    page.evaluate(f"document.querySelector({selector!r}).click()")


def compare(failures, what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: got {got!r}, wanted {wanted!r}")


# ----------------------------------------------------------------------------------------
# The checks.

# The values of an entry's cell as [mark, column, text]: its text nodes (marked by the
# cell's class) and its <b> elements (by their own), a <br> between two; the hub numbers
# before an <hr>, the descriptions after it or alone. Any other element is an "element".
CELL_VALUES = """(c => { const out = [];
  let column = c.querySelector(':scope > hr') ? 'number' : 'description';
  for (const n of c.childNodes) {
    if (n.nodeName === 'HR') { column = 'description'; continue; }
    if (n.nodeName === 'BR') continue;
    const mark = n.nodeType === 3 ? c.className : n.nodeName === 'B' && !c.className &&
        !n.children.length ? n.className : 'element ' + n.nodeName;
    out.push([mark, column, n.textContent]);
  }
  return out; })"""

# The entries' cells of a row, by the header's entry at their position.
ENTRY_CELLS = """(r => { const heads = Array.from(document.querySelectorAll('#grid thead th'));
  return Array.from(r.cells).map((c, i) => [heads[i] && heads[i].dataset.entry, c])
      .filter(([entry]) => entry !== undefined); })"""



def with_cell_values(script):
    """The script with {ENTRY_CELLS} and {CELL_VALUES} filled in."""
    return script.replace("{ENTRY_CELLS}", ENTRY_CELLS).replace("{CELL_VALUES}", CELL_VALUES)


GRID_ROWS = f"""Array.from(document.querySelectorAll('#grid tbody tr')).map(r => ({{
  conf: r.dataset.conf, entries: r.dataset.entries, id: r.id,
  classes: Array.from(r.classList).sort(),
  text: Object.fromEntries(['mark', 'num', 'star', 'desc', 'short'].map(
      c => [c, r.querySelector('td.' + c).textContent.trim()])),
  width: r.cells.length,
  cells: {ENTRY_CELLS}(r).map(([entry, c]) => [entry, {CELL_VALUES}(c)])}}))"""


def check_content(echogrid, work, make_sample_bbs):
    """Rows, cells and the summary against the report and the claims table."""
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    expected = Expected(folder)
    failures = []
    with browser() as page:
        page.open(url)
        rows = page.evaluate(GRID_ROWS)
        heads = page.evaluate("Array.from(document.querySelectorAll('#grid thead th.entry'))"
                              ".map(h => h.dataset.entry)")
        summary = page.evaluate("Object.fromEntries(Array.from(document.querySelectorAll("
                                "'#summary a')).map(a => [a.id, a.textContent.trim()]))")
        failures += quiet_page(page, url)
    compare(failures, "the grid's rows", [r["conf"] for r in rows], expected.conferences("all"))
    for row, line in zip(rows, expected.rows):
        wanted = {"num": line["conf"], "star": "*" if line["star"] else "",
                  "desc": line["desc"], "short": line["short"]}
        got = {name: row["text"][name] for name in wanted}
        compare(failures, f"conference {line['conf']}'s text", got, wanted)
        failures += check_row_marks(row, expected, line)
        compare(failures, f"conference {line['conf']}'s columns",
                [row["width"], [c[0] for c in row["cells"]]], [5 + len(heads), heads])
        for entry, values in row["cells"]:
            wanted = [[mark, column, SYMBOLS[mark] + " " + text] for mark, column, text in
                      expected.cells.get((line["conf"], entry), [])]
            got = [[mark, column, text.strip()] for mark, column, text in values]
            compare(failures, f"conference {line['conf']}, entry {entry}", got, wanted)
    claimed = {(c, e) for c, e in expected.cells}
    unseen = claimed - {(r["conf"], e) for r in rows for e, _ in r["cells"]}
    compare(failures, "claims with no cell in the grid", sorted(unseen), [])
    counts = {f"count-{kind}": str(len(expected.conferences(name))) for kind, name in
              (("listed", "all"), ("fed", "fed"), ("multi", "multi"), ("star", "star"),
               ("none", "none"))}
    compare(failures, "the summary", summary, counts)
    if "19" not in expected.conferences("multi"):
        failures.append("conference 19 (two entries, in different columns) is not multi")
    return failures


def check_row_marks(row, expected, line):
    entries = expected.entries.get(line["conf"], 0)
    classes = sorted(name for name, on in (("multi", entries >= 2), ("star", line["star"]),
                                            ("none", entries == 0)) if on)
    mark = ("◆" if entries >= 2 else "") + ("✱" if line["star"] else "")
    failures = []
    compare(failures, f"conference {line['conf']}'s row",
            [row["classes"], row["entries"], row["text"]["mark"], row["id"]],
            [classes, str(entries), mark, "c" + line["conf"]])
    return failures


def check_filters(echogrid, work, make_sample_bbs):
    """Each filter, the search, a header click, and the three combined."""
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    expected = Expected(folder)
    failures = []
    with browser() as page:
        page.open(url)
        for kind in ("multi", "star", "none", "all"):
            click(page, f'#controls button[data-filter="{kind}"]')
            compare(failures, f"filter {kind}", shown(page), expected.conferences(kind))
            pressed = page.evaluate("Array.from(document.querySelectorAll('#controls button"
                                    "[aria-pressed=\"true\"]')).map(b => b.dataset.filter)")
            compare(failures, f"buttons pressed under {kind}", pressed, [kind])
        type_search(page, "chess")
        compare(failures, "search chess", shown(page), ["26"])
        type_search(page, "✕ 240")
        compare(failures, "a search for a value's mark", shown(page), [])
        type_search(page, "")
        heads = page.evaluate("Array.from(document.querySelectorAll('#grid thead th.entry'))"
                              ".map(h => h.dataset.entry)")
        for entry in heads:
            button = f'#grid th.entry[data-entry="{entry}"] button'
            click(page, button)
            compare(failures, f"entry {entry}", shown(page), expected.fed_by(entry))
            compare(failures, f"entry {entry} pressed",
                    page.evaluate(f"document.querySelector({button!r}).ariaPressed"), "true")
            click(page, button)
            compare(failures, f"entry {entry} clicked again", shown(page),
                    expected.conferences("all"))
        click(page, '#controls button[data-filter="multi"]')
        type_search(page, "chat")
        both = [c for c in expected.conferences("multi") if c in expected.found_by("chat")]
        compare(failures, "filter multi with search chat", shown(page), both)
        click(page, f'#grid th.entry[data-entry="{heads[0]}"] button')
        all_three = [c for c in both if c in expected.fed_by(heads[0])]
        compare(failures, f"... and entry {heads[0]}", shown(page), all_three)
        if not both or len(both) >= len(expected.found_by("chat")):
            failures.append(f"the combined case shows nothing of interest: {both}")
        click(page, '#summary a[data-filter="star"]')
        compare(failures, "the summary's asterisk link",
                [page.evaluate("location.hash"), shown(page)],
                [f"#f=star&q=chat&e={heads[0]}",
                 [c for c in all_three if c in expected.conferences("star")]])
        failures += quiet_page(page, url)
    return failures


def type_search(page, text):
    """Replaces the search box's text as typing would, with input events."""
    page.evaluate("(() => { const s = document.getElementById('search'); s.focus(); "
                  "s.select(); })()")
    if text:
        page.send("Input.insertText", {"text": text})
    else:
        page.key("Backspace", "Backspace", 8)


def check_fragment(echogrid, work, make_sample_bbs):
    """The view in the fragment: written as it changes, restored by a reload."""
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    expected = Expected(folder)
    failures = []
    with browser() as page:
        page.open(url)
        compare(failures, "the default view's fragment", page.evaluate("location.href"), url)
        click(page, '#controls button[data-filter="star"]')
        type_search(page, "Programming: C")
        click(page, '#grid th.entry[data-entry="2"] button')
        wanted_hash = "#f=star&q=Programming%3A+C&e=2"
        compare(failures, "the fragment", page.evaluate("location.hash"), wanted_hash)
        view = shown(page)
        compare(failures, "the view", view, ["3"])
        page.reload()
        compare(failures, "the view after a reload", shown(page), view)
        compare(failures, "the controls after a reload", page.evaluate(
            "[document.getElementById('search').value, document.querySelector("
            "'#controls [aria-pressed=\"true\"]').dataset.filter, document.querySelector("
            "'#grid th.entry[data-entry=\"2\"] button').ariaPressed]"),
            ["Programming: C", "star", "true"])
        click(page, '#grid th.entry[data-entry="2"] button')
        type_search(page, "")
        click(page, '#controls button[data-filter="all"]')
        compare(failures, "the fragment back at the default", page.evaluate("location.href"),
                url)
        page.evaluate("location.hash = 'c19'")
        page.reload()
        compare(failures, "a plain anchor", [page.evaluate("location.hash"), shown(page)],
                ["#c19", expected.conferences("all")])
        page.evaluate("location.hash = 'f=none'")
        page.wait_until("document.querySelector('#controls [aria-pressed=\"true\"]')"
                        ".dataset.filter === 'none'")
        compare(failures, "a view typed into the address", shown(page),
                expected.conferences("none"))
        failures += quiet_page(page, url)
    return failures


def check_keyboard(echogrid, work, make_sample_bbs):
    """Tab reaches every control in the page's order; Enter and Space work them."""
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    expected = Expected(folder)
    failures = []
    describe = ("(e => e.id || (e.dataset.filter ? 'filter ' + e.dataset.filter : '') || "
                "(e.closest('th.entry') ? 'entry ' + e.closest('th.entry').dataset.entry : '')"
                " || e.tagName)")
    with browser() as page:
        page.open(url)
        controls = page.evaluate(
            f"Array.from(document.querySelectorAll('button, input, a[href]')).map({describe})")
        reached = []
        for _ in range(len(controls) + 1):
            page.key("Tab", "Tab", 9)
            reached.append(page.evaluate(f"{describe}(document.activeElement)"))
        compare(failures, "the controls Tab reaches, in order", reached[:len(controls)],
                controls)
        page.evaluate("document.querySelector('#controls button[data-filter=\"none\"]')"
                      ".focus()")
        page.key("Enter", "Enter", 13, "\r")
        compare(failures, "Enter on a filter button", shown(page), expected.conferences("none"))
        page.evaluate("document.querySelector('#controls button[data-filter=\"all\"]')"
                      ".focus()")
        page.key(" ", "Space", 32, " ")
        compare(failures, "Space on a filter button", shown(page), expected.conferences("all"))
        page.evaluate("document.querySelector('#grid th.entry[data-entry=\"3\"] button')"
                      ".focus()")
        page.key(" ", "Space", 32, " ")
        compare(failures, "Space on an entry header", shown(page), expected.fed_by("3"))
        page.key("Enter", "Enter", 13, "\r")
        compare(failures, "Enter on it again", shown(page), expected.conferences("all"))
        page.evaluate("document.getElementById('search').focus()")
        for letter in "chess":
            page.key(letter, "Key" + letter.upper(), ord(letter.upper()), letter)
        compare(failures, "typing chess", shown(page), ["26"])
        failures += quiet_page(page, url)
    return failures


CONTRAST = """(() => {
  const rgba = s => { const m = s.match(/[\\d.]+/g).map(Number); return m.length === 3 ?
      m.concat([1]) : m; };
  const lum = c => { const f = v => { v /= 255; return v <= 0.03928 ? v / 12.92 :
      Math.pow((v + 0.055) / 1.055, 2.4); }; return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) +
      0.0722 * f(c[2]); };
  const back = e => { for (; e; e = e.parentElement) { const c =
      rgba(getComputedStyle(e).backgroundColor); if (c[3] > 0) return c; } return null; };
  const found = [];
  for (const e of [document.body, ...document.body.querySelectorAll('*')]) {
    const own = Array.from(e.childNodes).some(n => n.nodeType === 3 && n.data.trim());
    if (!own || !e.getClientRects().length) continue;
    const fg = rgba(getComputedStyle(e).color), bg = back(e);
    if (!bg || fg[3] < 1 || bg[3] < 1) { found.push([e.tagName, e.className, 0]); continue; }
    const a = lum(fg), b = lum(bg);
    found.push([e.tagName + (e.className ? '.' + e.className.split(' ').join('.') : ''),
                e.textContent.trim().slice(0, 20), (Math.max(a, b) + 0.05) /
                (Math.min(a, b) + 0.05), lum(bg)]);
  }
  return found;
})()"""

# One value of each mark put into a plain, a fed-by-two and an asterisk row, so that every
# mark is measured on every kind of row, whether or not the sample has it there.
ADD_MARKS = """(() => {
  for (const kind of [':not(.multi):not(.star)', '.multi:not(.star)', '.star']) {
    const cell = document.querySelector('#grid tbody tr' + kind).cells[5];
    cell.className = '';
    for (const [mark, symbol] of [['s', '●'], ['e', '✕'], ['r', '○']]) {
      const value = document.createElement('b');
      value.className = mark;
      value.textContent = symbol + ' MEASURED';
      cell.appendChild(value);
    }
  }
})()"""


def check_contrast(echogrid, work, make_sample_bbs):
    """Every text and mark at 4.5:1 or more against its background, in light and dark."""
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    failures = []
    with browser() as page:
        page.open(url)
        page.evaluate(ADD_MARKS)
        page.evaluate("document.querySelector('#grid th.entry button').click()")
        page.evaluate("document.querySelector('#grid th.entry button').click()")
        backgrounds = {}
        for scheme in ("light", "dark"):
            page.send("Emulation.setEmulatedMedia", {"features": [
                {"name": "prefers-color-scheme", "value": scheme}]})
            measured = page.evaluate(CONTRAST)
            backgrounds[scheme] = page.evaluate(
                "getComputedStyle(document.body).backgroundColor")
            for what, text, ratio, *_ in measured:
                if ratio < 4.5:
                    failures.append(f"{scheme}: {what} {text!r} at {ratio:.2f}:1")
            seen = {what for what, *_ in measured}
            for mark in ("B.s", "B.e", "B.r", "TD.mark",
                         "TD.star", "BUTTON"):
                if mark not in seen:
                    failures.append(f"{scheme}: no {mark} was measured")
        if backgrounds["light"] == backgrounds["dark"]:
            failures.append(f"the dark scheme has the light one's background {backgrounds}")
        failures += quiet_page(page, url)
    return failures


def check_print(echogrid, work, make_sample_bbs):
    """Printed: landscape pages, the header row on every page of the grid, no controls."""
    if not shutil.which("pdftotext"):
        raise Missing("pdftotext (poppler-utils) is not installed")
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    expected = Expected(folder)
    failures = []
    with browser() as page:
        page.open(url)
        pdf = page.print_pdf()
        failures += quiet_page(page, url)
    boxes = re.findall(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]", pdf)
    if not boxes or any(float(w) <= float(h) for w, h in boxes):
        failures.append(f"pages not landscape: {boxes}")
    path = os.path.join(work, "page.pdf")
    with open(path, "wb") as file:
        file.write(pdf)
    text = subprocess.run(["pdftotext", path, "-"], capture_output=True, check=True,
                          text=True).stdout
    pages = text.split("\f")
    descriptions = [row["desc"] for row in expected.rows if row["desc"]]
    grid_pages = [p for p in pages if any(d in p for d in descriptions)]
    if len(grid_pages) < 2:
        failures.append(f"the grid is on {len(grid_pages)} page(s): nothing shows a repeat")
    for number, grid_page in enumerate(grid_pages, 1):
        if not all(word in grid_page.split() for word in ("Mark", "No.", "Description",
                                                          "Short", "HUB1.CFG")):
            failures.append(f"grid page {number} lacks the header row")
    # The controls' own words: the search box's label and the count of the rows shown.
    if "Search" in text or "conferences shown" in text:
        failures.append("the controls are printed")
    return failures


# The BBS of hostile texts: markup, an entity, control bytes and code page 437 letters in
# descriptions, short names and hub tags, with a hub description line of any length.
HOSTILE_DESCRIPTIONS = [
    b"<script>z=1</script>",
    b'"><img src=x onerror=z=1>',
    b"Fish &amp; Chips",
    b"Bell\x07and\x1bescape\x7f",
    b"Caf\x82 \x9b\xe1 \xb0\xdb",
    b"Quote's \"here\"",
]
HOSTILE_HUB_DESCRIPTION = b'"><img src=x onerror=window.z=1> & <b>hub</b> \xe4'


def record(size, fields):
    """A record of blanks with (offset, bytes) fields written into it."""
    data = bytearray(b" " * size)
    for offset, value in fields:
        data[offset:offset + len(value)] = value
    return bytes(data)


def hostile_folder(work):
    folder = os.path.join(work, "hostile")
    os.mkdir(folder)
    name = b"<i>Bad&amp;Co</i>\x01\x84"
    files = {
        "MAKEWILD.DAT": record(812, [(64, bytes([len(name)]) + name),
                                     (803, (len(HOSTILE_DESCRIPTIONS)).to_bytes(2, "little"))]),
        "CONFDESC.DAT": b"".join(record(600, [(0, bytes([len(d)]) + d)])
                                 for d in HOSTILE_DESCRIPTIONS),
        "TOMCAT.CFG": b"SHORTNAME=1,<b>x</b>\r\nSHORTNAME=2,&lt;\x02\x8e\r\n",
        "HUB.CFG": b"CONF 0 = 0\r\nHUBNUM = 5\r\nCONF 1 = 1\r\nHUBNUM = 9\r\n",
        "HUB.DAT": b"\r\n" * 11 + b"5\r\n" + HOSTILE_HUB_DESCRIPTION + b"\r\n",
        "GOMAIL.CFG": b"\0" * 956 * 2 + record(956, [(0, b"\0\0\0\0"), (4, b"\x06"),
                                                  (5, b"a\t<i>&"), (22, b"\x03\0")]),
        "ECHOGRID.CFG": b"TNET=HUB.CFG /D\r\nGOMAIL=GOMAIL.CFG\r\n",
    }
    for file_name, data in files.items():
        with open(os.path.join(folder, file_name), "wb") as file:
            file.write(data)
    return folder


def page_text(raw):
    """A data file's bytes as the page shows them."""
    text = "".join("→" if b == 9 else "?" if b < 32 or b == 127 else bytes([b]).decode("cp437")
                   for b in raw)
    return text


def check_hostile(echogrid, work, make_sample_bbs):
    """Markup in the data shown as text; a script it holds never runs."""
    folder = hostile_folder(work)
    url = run_echogrid(echogrid, folder)
    failures = []
    with browser() as page:
        page.open(url)
        got = page.evaluate(with_cell_values("""({
          descriptions: Array.from(document.querySelectorAll('#grid td.desc'))
              .map(d => d.textContent.trim()),
          values: Array.from(document.querySelectorAll('#grid tbody tr')).flatMap(
              r => {ENTRY_CELLS}(r).flatMap(([, c]) => {CELL_VALUES}(c).map(v => v[2]))),
          short: document.querySelector('#c1 td.short').textContent.trim(),
          name: document.getElementById('bbs').textContent, title: document.title,
          images: document.images.length, scripts: document.scripts.length,
          bold: document.querySelectorAll('#grid b:not([class]), #grid i, #bbs i').length,
          flag: typeof window.z})"""))
        failures += quiet_page(page, url)
    wanted_name = page_text(b"<i>Bad&amp;Co</i>\x01\x84")
    compare(failures, "the BBS name", [got["name"], got["title"]],
            [wanted_name, "ECHOGRID: " + wanted_name])
    compare(failures, "the descriptions", got["descriptions"],
            [page_text(d).strip() for d in HOSTILE_DESCRIPTIONS])
    compare(failures, "a short name", got["short"], "<b>x</b>")
    for value in ("● " + page_text(HOSTILE_HUB_DESCRIPTION), "● →<I>&"):
        if value not in [v.strip() for v in got["values"]]:
            failures.append(f"no value {value!r} among {got['values']!r}")
    compare(failures, "elements and flags made from the data",
            [got["images"], got["scripts"], got["bold"], got["flag"]], [0, 1, 0, "undefined"])
    return failures


def check_noscript(echogrid, work, make_sample_bbs):
    """With script turned off, the whole grid is in the page and shown."""
    folder = sample_folder(make_sample_bbs, work)
    url = run_echogrid(echogrid, folder)
    expected = Expected(folder)
    failures = []
    with browser() as page:
        page.send("Emulation.setScriptExecutionDisabled", {"value": True})
        page.open(url, ready=False)
        got = page.evaluate(with_cell_values("""({
          rows: Array.from(document.querySelectorAll('#grid tbody tr'))
              .filter(r => r.getClientRects().length).map(r => r.dataset.conf),
          values: Array.from(document.querySelectorAll('#grid tbody tr')).flatMap(
              r => {ENTRY_CELLS}(r).flatMap(([, c]) => {CELL_VALUES}(c))).length,
          ready: document.documentElement.dataset.ready || '',
          controls: document.getElementById('controls').hidden,
          lists: document.querySelectorAll('#lists a[href^="#c"]').length})"""))
        failures += quiet_page(page, url)
    values = sum(len(v) for v in expected.cells.values())
    lists = sum(len(expected.conferences(k)) for k in ("all", "fed", "multi", "star", "none"))
    compare(failures, "the page without script",
            [got["rows"], got["values"], got["ready"], got["controls"], got["lists"]],
            [expected.conferences("all"), values, "", True, lists])
    return failures


def check_html(echogrid, work, make_sample_bbs):
    """The page is valid HTML5 to the Nu checker; its policy allows exactly its style and
    script, which are the program's own two files."""
    failures = []
    for folder in (sample_folder(make_sample_bbs, work), hostile_folder(work)):
        path = run_echogrid(echogrid, folder)[len("file://"):]
        with open(path, encoding="utf-8") as file:
            html = file.read()
        failures += check_embedded(html, os.path.basename(folder))
        if not (shutil.which("java") and os.path.exists(VNU)):
            raise Missing("java or the Nu checker (npm ci in tools/html_checker) is missing")
        done = subprocess.run(["java", "-jar", VNU, "--errors-only", path],
                              capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            failures.append(f"the Nu checker on the {os.path.basename(folder)} page:\n"
                            f"{done.stdout}{done.stderr}")
    return failures


def check_embedded(html, name):
    failures = []
    for tag, source, directive in (("style", "grid_page.css", "style-src"),
                                   ("script", "grid_page.js", "script-src")):
        blocks = re.findall(f"<{tag}>(.*?)</{tag}>", html, re.S)
        with open(os.path.join(REPOSITORY, "src", "run", source), encoding="utf-8") as file:
            wanted = file.read()
        compare(failures, f"the {name} page's {tag}", [len(blocks), blocks[:1] == [wanted]],
                [1, True])
        digest = base64.b64encode(hashlib.sha256(wanted.encode()).digest()).decode()
        if f"{directive} 'sha256-{digest}'" not in html:
            failures.append(f"the {name} page's policy lacks {directive} 'sha256-{digest}'")
    return failures


CHECKS = {"content": check_content, "filters": check_filters, "fragment": check_fragment,
          "keyboard": check_keyboard, "contrast": check_contrast, "print": check_print,
          "hostile": check_hostile, "noscript": check_noscript, "html": check_html}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CHECKS:
        sys.exit(f"usage: grid_page_test.py {{{','.join(CHECKS)}}} ECHOGRID MAKE_SAMPLE_BBS")
    echogrid, make_sample_bbs = (os.path.abspath(path) for path in sys.argv[2:4])
    work = tempfile.mkdtemp(prefix="echogrid-page-")
    try:
        failures = CHECKS[sys.argv[1]](echogrid, work, make_sample_bbs)
    except Missing as missing:
        if os.environ.get("CI"):
            print(f"{sys.argv[1]}: failed: {missing} (CI must run every check)")
            return 1
        print(f"skipped: {missing}")
        return SKIPPED
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    if not failures:
        print(sys.argv[1] + ": all as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

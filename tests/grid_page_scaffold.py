"""A stand-in for the program's own page writer while it is being written: the grid page of a
BBS folder laid out from its report, its claims table and its control file, for the style,
the script and the browser tests to work on. It goes once echogrid writes --html itself.
"""

import base64
import hashlib
import html
import os


def text(value):
    return html.escape(value, quote=True).replace("&#x27;", "&#39;")


def digest(source):
    return base64.b64encode(hashlib.sha256(source.encode()).digest()).decode()


def write_page(folder, expected, bbs_name, repository):
    with open(os.path.join(repository, "src", "run", "grid_page.css"), encoding="utf-8") as f:
        css = f.read()
    with open(os.path.join(repository, "src", "run", "grid_page.js"), encoding="utf-8") as f:
        js = f.read()
    claims = expected.claims
    entries = {}
    for claim in claims:
        entries.setdefault(claim["entry"], (claim["kind"], claim["file"]))
    heads = sorted(entries, key=int)
    kinds = {"all": "listed", "fed": "fed", "multi": "multi", "star": "star", "none": "none"}
    filters = {"all": "all", "multi": "multi", "star": "star", "none": "none"}
    out = ["<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
           '<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; '
           f"style-src 'sha256-{digest(css)}'; script-src 'sha256-{digest(js)}'; img-src "
           "'none'; base-uri 'none'; form-action 'none'\">",
           '<meta name="viewport" content="width=device-width, initial-scale=1">',
           '<meta name="color-scheme" content="light dark">',
           f"<title>ECHOGRID: {text(bbs_name)}</title>", f"<style>{css}</style>", "</head>",
           "<body>", "<header>", f'<h1 id="bbs">{text(bbs_name)}</h1>',
           '<p>Run of <time id="run-time" datetime="2026-12-25T22:57:23+00:00">2026-12-25 '
           '22:57:23 +00:00</time>, ECHOGRID <span id="version">1.20</span></p>', "</header>",
           '<nav id="summary"><ul>']
    for kind, name in kinds.items():
        attribute = f' data-filter="{filters[kind]}"' if kind in filters else ""
        out.append(f'<li><a id="count-{name}" href="#list-{name}"{attribute}>'
                   f"{len(expected.conferences(kind))}</a> {name}</li>")
    out += ["</ul></nav>", '<section id="entries"><h2>Entries</h2><table id="entry-table">'
            "<thead><tr><th>Line</th><th>Kind</th><th>Name as written</th><th>File read</th>"
            "<th>State</th><th>Warnings</th><th>Conferences claimed</th></tr></thead><tbody>"]
    for k in heads:
        kind, file = entries[k]
        count = len({c["conference"] for c in claims if c["entry"] == k})
        out.append(f'<tr id="e{k}" data-entry="{k}" data-state="processed"><td>{k}</td>'
                   f"<td>{kind}</td><td>{text(file)}</td><td>{text(file)}</td><td>processed"
                   f"</td><td></td><td>{count}</td></tr>")
    out += ["</tbody></table></section>", '<section id="grid-section"><h2>Grid</h2>',
            '<div id="legend"><ul><li><span class="v shown">●</span> the value the report '
            'shows</li><li><span class="v echo">✕</span> a cross-echo</li><li><span '
            'class="v replaced">○</span> a tag the dots replaced</li><li>◆ fed by two or '
            "more, ✱ asterisk</li></ul></div>", '<div id="controls" hidden>',
            '<button type="button" data-filter="all" aria-pressed="true">All</button>',
            '<button type="button" data-filter="multi" aria-pressed="false">Fed by two or '
            "more</button>",
            '<button type="button" data-filter="star" aria-pressed="false">Asterisk</button>',
            '<button type="button" data-filter="none" aria-pressed="false">Fed by none'
            "</button>", '<label for="search">Search</label> <input type="search" '
            'id="search">', "</div>", '<div class="scroll"><table id="grid"><thead><tr>'
            '<th class="mark">Mark</th><th class="num">No.</th><th class="star">*</th>'
            '<th class="desc">Description</th><th class="short">Short name</th>']
    for k in heads:
        kind, file = entries[k]
        out.append(f'<th class="entry" data-entry="{k}"><button type="button" '
                   f'aria-pressed="false">{k} {kind} {text(file)}</button></th>')
    out.append("</tr></thead><tbody>")
    for row in expected.rows:
        conf = row["conf"]
        n = expected.entries.get(conf, 0)
        classes = " ".join(c for c, on in (("multi", n >= 2), ("star", row["star"]),
                                           ("none", n == 0)) if on)
        mark = ("◆" if n >= 2 else "") + ("✱" if row["star"] else "")
        cells = "".join(
            f'<td data-entry="{k}">' + "".join(
                f'<span class="v {m}" data-column="{col}">{symbol(m)} {text(tab_mark(v))}</span>'
                for m, col, v in expected.cells.get((conf, k), [])) + "</td>" for k in heads)
        out.append(f'<tr id="c{conf}" data-conf="{conf}" data-entries="{n}" class="{classes}">'
                   f'<td class="mark">{mark}</td><td class="num">{conf}</td><td class="star">'
                   f'{"*" if row["star"] else ""}</td><td class="desc">{text(row["desc"])}</td>'
                   f'<td class="short">{text(row["short"])}</td>{cells}</tr>')
    out += ["</tbody></table></div></section>", '<section id="lists">']
    for kind, name in kinds.items():
        links = ", ".join(f'<a href="#c{c}">{c}</a>' for c in expected.conferences(kind))
        out.append(f'<section id="list-{name}"><h2>{name}</h2><p>{links}</p></section>')
    out += ["</section>", f"<script>{js}</script>", "</body></html>"]
    with open(os.path.join(folder, "page.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def symbol(mark):
    return {"shown": "●", "echo": "✕", "replaced": "○"}[mark]


def tab_mark(value):
    """The claims table shows a tab as code page 437's glyph for byte 9; the page as an arrow."""
    return value.replace("○", "→")

#!/usr/bin/env python3
"""The grid page's times in headless Chromium: how soon it is ready, and how long a filter,
a search and an entry's column take to show.

    tools/page_benchmark.py PAGE [RUNS]          (default 7 runs)

PAGE is a page that echogrid --html wrote (tools/benchmark.sh writes the largest BBS's).
Each run opens the page afresh and takes, from the start of the navigation:
  - ready: when the script has marked the page ready (html[data-ready]),
  - frame: the first frame after that, when the grid is laid out and painted;
then, for each step, from the event to the next frame (its handler, the style, the layout and
the paint of what changed), in the order a sysop might: the three filters and back to all,
a first and a second search, a header click and a click that undoes it. Each figure is the
median of the runs, in milliseconds.
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless_browser  # noqa: E402

# Installed before the page's own script: notes when the page is marked ready, and when the
# frame after that is done.
WATCH_READY = """
new MutationObserver((changes, observer) => {
  if (document.documentElement.dataset.ready !== '1') return;
  observer.disconnect();
  window.benchmarkReady = performance.now();
  requestAnimationFrame(() => setTimeout(() => { window.benchmarkFrame = performance.now(); }));
}).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-ready']});
"""

# One step: the event, then the wait for the next frame; the time between, in ms.
STEP = """new Promise(done => {
  const start = performance.now();
  %s;
  requestAnimationFrame(() => setTimeout(() => done(performance.now() - start)));
})"""


def search(text):
    return ("const s = document.getElementById('search'); s.value = %r; "
            "s.dispatchEvent(new Event('input'))" % text)


def click(selector):
    return f"document.querySelector({selector!r}).click()"


STEPS = [
    ("filter: fed by two or more", click('#controls button[data-filter="multi"]')),
    ("filter: asterisk", click('#controls button[data-filter="star"]')),
    ("filter: fed by none", click('#controls button[data-filter="none"]')),
    ("filter: all", click('#controls button[data-filter="all"]')),
    ("search (first): 12", search("12")),
    ("search: chess", search("chess")),
    ("search cleared", search("")),
    ("entry header: on", click("#grid th.entry:last-child button")),
    ("entry header: off", click("#grid th.entry:last-child button")),
]


def one_run(page, url):
    page.open("about:blank", ready=False)
    page.open(url)
    page.wait_until("window.benchmarkFrame !== undefined")
    figures = {"ready": page.evaluate("window.benchmarkReady"),
               "frame after ready": page.evaluate("window.benchmarkFrame")}
    for name, action in STEPS:
        figures[name] = page.evaluate(STEP % action, await_promise=True)
    return figures


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: tools/page_benchmark.py PAGE [RUNS]")
    path = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 7
    url = "file://" + path
    with headless_browser.Browser(timeout=120) as page:
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_READY})
        one_run(page, url)  # the file in the page cache, the browser warmed up
        results = [one_run(page, url) for _ in range(runs)]
        rows = page.evaluate("document.querySelectorAll('#grid tbody tr').length")
        columns = page.evaluate("document.querySelectorAll('#grid thead th.entry').length")
    print(f"page: {path}, {os.path.getsize(path) / 2**20:.1f} MiB, {rows} rows, "
          f"{columns} entry columns; {runs} runs, medians; cores: {os.cpu_count()}, load: "
          f"{os.getloadavg()[0]:.2f}")
    for name in results[0]:
        print(f"  {name:<28} {statistics.median(r[name] for r in results):8.1f} ms")


if __name__ == "__main__":
    main()

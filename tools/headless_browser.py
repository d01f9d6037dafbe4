"""Headless Chromium driven over the DevTools protocol, with python3's standard library alone.

The browser is started with --remote-debugging-pipe: it reads commands on its fd 3 and writes
answers and events on its fd 4, each message a JSON text ended by a NUL byte. One page is
opened and attached in flat mode, so that every page command carries its session id. The
page's requests, console messages, exceptions and log entries are collected as they come.

    with Browser() as browser:            # raises BrowserMissing where chromium is not found
        browser.open("file:///tmp/page.html")
        browser.evaluate("document.title")
"""

import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--remote-debugging-pipe"]


class BrowserMissing(Exception):
    pass


class BrowserError(Exception):
    pass


def find_chromium():
    """The browser named by ECHOGRID_CHROMIUM, else chromium (or chromium-browser) on PATH."""
    named = os.environ.get("ECHOGRID_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise BrowserMissing("chromium is not installed")


def _high(fd):
    """The descriptor moved above 9, so that it cannot be one of the child's 3 and 4."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class Browser:
    def __init__(self, width=1280, height=900, timeout=30):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="echogrid-chromium-")
        flags = FLAGS + [f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        command_read, self._command_write = (_high(fd) for fd in os.pipe())
        self._answer_read, answer_write = (_high(fd) for fd in os.pipe())

        def wire():
            os.dup2(command_read, 3)
            os.dup2(answer_write, 4)

        self.process = subprocess.Popen([find_chromium()] + flags + ["about:blank"],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=wire,
                                        close_fds=False)
        os.close(command_read)
        os.close(answer_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        self.session = self._attach()

    # --- the protocol ---------------------------------------------------------------------

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("no answer from the browser in time")
            ready, _, _ = select.select([self._answer_read], [], [], left)
            if ready:
                chunk = os.read(self._answer_read, 1 << 20)
                if not chunk:
                    raise BrowserError("the browser closed its pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, page=True):
        """Sends one command (to the page, or with page=False to the browser) and returns its
        result; events that come before the answer are kept in self.events."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if page and self.session:
            message["sessionId"] = self.session
        os.write(self._command_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def wait_for_event(self, method, timeout=None):
        """The first kept or coming event of that name, which is taken from self.events."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            for event in self.events:
                if event["method"] == method:
                    self.events.remove(event)
                    return event
            answer = self._read_message(deadline)
            if "method" in answer:
                self.events.append(answer)

    def _attach(self):
        targets = self.send("Target.getTargets", page=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        session = self.send("Target.attachToTarget", {"targetId": page["targetId"],
                                                      "flatten": True}, page=False)["sessionId"]
        self.session = session
        for domain in ("Page", "Network", "Runtime", "Log"):
            self.send(domain + ".enable")
        return session

    # --- the page -------------------------------------------------------------------------

    def open(self, url, ready=True):
        """Loads the url and waits for its load event; with ready, also until the page's
        script has marked it ready (html[data-ready])."""
        self.events = [e for e in self.events if e["method"] != "Page.loadEventFired"]
        self.send("Page.navigate", {"url": url})
        self.wait_for_event("Page.loadEventFired")
        if ready:
            self.wait_until("document.documentElement.dataset.ready === '1'")

    def reload(self):
        """Loads the page's address again, fragment and all, and waits until it is ready."""
        self.events = [e for e in self.events if e["method"] != "Page.loadEventFired"]
        self.send("Page.reload")
        self.wait_for_event("Page.loadEventFired")
        self.wait_until("document.documentElement.dataset.ready === '1'")

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page (JSON-serialisable values)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression!r}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_until(self, expression, timeout=None):
        deadline = time.monotonic() + (timeout or self.timeout)
        while not self.evaluate(f"Boolean({expression})"):
            if time.monotonic() > deadline:
                raise BrowserError(f"never true: {expression}")
            time.sleep(0.02)

    def key(self, key, code, key_code, text=""):
        """One key pressed and released, as the keyboard gives it."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code})

    def print_pdf(self):
        """The page printed as the browser prints it, with the page's own @page size."""
        result = self.send("Page.printToPDF", {"preferCSSPageSize": True})
        return base64.b64decode(result["data"])

    def requests(self):
        """The urls of every request the page made so far."""
        return [e["params"]["request"]["url"] for e in self.events
                if e["method"] == "Network.requestWillBeSent"]

    def errors(self):
        """Console errors, uncaught exceptions and error log entries (such as a refusal of
        the page's content security policy) so far, as text."""
        found = []
        for event in self.events:
            params = event.get("params", {})
            if event["method"] == "Runtime.exceptionThrown":
                found.append(json.dumps(params["exceptionDetails"]))
            elif event["method"] == "Runtime.consoleAPICalled" and params["type"] == "error":
                found.append(json.dumps(params["args"]))
            elif event["method"] == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append(params["entry"]["text"])
        return found

    # --- the end --------------------------------------------------------------------------

    def close(self):
        try:
            self.send("Browser.close", page=False)
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._command_write)
        os.close(self._answer_read)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

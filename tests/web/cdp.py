"""A headless Chromium driven over --remote-debugging-pipe: one page, real
keyboard events, evaluation, screenshots and downloads. Standard library only."""

import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

# The browser on PATH unless named; nothing is downloaded.
CHROMIUM = os.environ.get("DOCREADER_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")


class BrowserError(Exception):
    pass


class Browser:
    """One Chromium process; pages are opened with open_page."""

    def __init__(self, width=1280, height=800):
        if not CHROMIUM:
            raise BrowserError("no chromium on PATH (install chromium, or name it in DOCREADER_CHROMIUM)")
        self.profile = tempfile.mkdtemp(prefix="docreader-chromium-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.mkdir(self.downloads)
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        # The browser reads commands on fd 3 and answers on fd 4. Python's
        # own descriptors are not inherited, so nothing else leaks.
        def child_fds():
            read_end = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            write_end = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        # The sandbox cannot run as root; anyone else keeps it.
        sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
        args = [CHROMIUM, "--headless=new", *sandbox, "--remote-debugging-pipe",
                f"--user-data-dir={self.profile}", "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--mute-audio", "--hide-scrollbars", f"--window-size={width},{height}",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--disable-extensions",
                "--disable-component-update", "--disable-sync", "about:blank"]
        self.process = subprocess.Popen(args, preexec_fn=child_fds, close_fds=False,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._buffer = b""
        self.events = []
        self.width, self.height = width, height

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("no answer from the browser in time")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 16)
                if not chunk:
                    raise BrowserError("the browser went away")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        request = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        os.write(self._to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self.events.append(message)

    def open_page(self, url, phone=None):
        """phone: (width, height) of a touch screen to emulate, in CSS px; else the desktop window."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target)
        page.call("Page.enable")
        page.call("Runtime.enable")
        if phone:
            page.call("Emulation.setDeviceMetricsOverride",
                      {"width": phone[0], "height": phone[1], "deviceScaleFactor": 2, "mobile": True})
            page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        else:
            page.call("Emulation.setDeviceMetricsOverride",
                      {"width": self.width, "height": self.height, "deviceScaleFactor": 1, "mobile": False})
        self.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})
        page.call("Page.navigate", {"url": url})
        return page


# The keyboard events of a key: key, code, Windows key code, text.
NAMED_KEYS = {
    "Esc": ("Escape", "Escape", 27, ""), "Enter": ("Enter", "Enter", 13, "\r"),
    "Backspace": ("Backspace", "Backspace", 8, ""), "Tab": ("Tab", "Tab", 9, ""),
    "Space": (" ", "Space", 32, " "), "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""), "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""), "PgUp": ("PageUp", "PageUp", 33, ""),
    "PgDn": ("PageDown", "PageDown", 34, ""), "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""), "Ins": ("Insert", "Insert", 45, ""),
    "Del": ("Delete", "Delete", 46, ""), "Break": ("Cancel", "Pause", 3, ""),
}
MODIFIERS = {"Alt": 1, "Ctrl": 2, "Shift": 8}


def char_key(c):
    if c.isascii() and c.isalpha():
        return (c, "Key" + c.upper(), ord(c.upper()), c)
    if c.isascii() and c.isdigit():
        return (c, "Digit" + c, ord(c), c)
    if c == " ":
        return NAMED_KEYS["Space"]
    return (c, "", 0, c)


def parse_keys(script):
    """docsim's key tokens (without type-ahead) as (modifiers, key tuple) pairs."""
    keys, i = [], 0
    while i < len(script):
        if script[i] == " ":
            i += 1
            continue
        if script[i] == '"' and '"' in script[i + 1:]:
            end = script.index('"', i + 1)
            keys += [(0, char_key(c)) for c in script[i + 1:end]]
            i = end + 1
            continue
        end = script.find(" ", i)
        end = len(script) if end < 0 else end
        token, i = script[i:end], end
        modifiers = 0
        while "-" in token[:-1] and token.split("-", 1)[0] in MODIFIERS:
            name, token = token.split("-", 1)
            modifiers |= MODIFIERS[name]
        if token in NAMED_KEYS:
            keys.append((modifiers, NAMED_KEYS[token]))
        elif token.startswith("F") and token[1:].isdigit():
            n = int(token[1:])
            keys.append((modifiers, (token, token, 111 + n, "")))
        elif len(token) == 1:
            key = char_key(token)
            keys.append((modifiers, key if not modifiers else (key[0], key[1], key[2], "")))
        else:
            raise ValueError(f"unknown key token {token}")
    return keys


class Page:
    def __init__(self, browser, session, target):
        self.browser, self.session, self.target = browser, session, target

    def call(self, method, params=None, timeout=30):
        return self.browser.call(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')} "
                               f"{result['exceptionDetails'].get('exception', {}).get('description', '')}")
        return result["result"].get("value")

    def settle(self, limit_ms=15000):
        """Waits, within a limit, until the reader waits for a key or has ended."""
        expression = ("new Promise((resolve) => { const poll = () => window.docreader ? "
                      "window.docreader.settled().then(() => resolve(true)) : setTimeout(poll, 10); poll(); "
                      f"setTimeout(() => resolve(false), {limit_ms}); }})")
        if not self.evaluate(expression, timeout=limit_ms / 1000 + 10):
            raise BrowserError(f"the reader did not settle within {limit_ms} ms")

    def press(self, modifiers, key):
        name, code, vk, text = key
        down = {"type": "keyDown" if text else "rawKeyDown", "modifiers": modifiers, "key": name,
                "code": code, "windowsVirtualKeyCode": vk}
        if text:
            down["text"] = down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "modifiers": modifiers, "key": name,
                                             "code": code, "windowsVirtualKeyCode": vk})

    def type_keys(self, script):
        for modifiers, key in parse_keys(script):
            self.settle()
            self.press(modifiers, key)
        self.settle()

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def touch(self, points, step_ms=16):
        """One finger along points [(x, y), ...]: down at the first, up after the last; the events are
        stamped step_ms apart, so the page sees that pace however busy the machine is."""
        at = time.time()
        kinds = ["touchStart"] + ["touchMove"] * (len(points) - 1) + ["touchEnd"]
        for i, kind in enumerate(kinds):
            touching = [{"x": points[i][0], "y": points[i][1]}] if kind != "touchEnd" else []
            self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": touching, "timestamp": at + i * step_ms / 1000})
            time.sleep(step_ms / 1000)

    def tap(self, x, y):
        self.touch([(x, y)])

    def metrics(self):
        """Chromium's performance counters of the page (Performance.enable first)."""
        return {m["name"]: m["value"] for m in self.call("Performance.getMetrics")["metrics"]}

    def screenshot(self):
        import base64
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

"""Clicks and touch in the web reader, in headless Chromium: mouse clicks and
taps on the screen give docsim's screens for the same --click; on a phone's
touch screen (375x667, upright and on its side) the screen keeps rows of 12
CSS px or more without the page scrolling, swipes move it a line a row's
height, with momentum that ends on a line, flicks a page, the key bar types
its keys and a prompt's field takes the on-screen keyboard's text; the guide
is read to its end, opened at a section, searched and exported by touch
alone. The canvas stays the screen pixel for pixel through line steps."""

import base64
import json
import os
import re
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402
import web_test as web  # noqa: E402

PHONE = (375, 667)
PHONE_ON_ITS_SIDE = (667, 375)
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]

# (document, keys first, clicks): docsim's tokens; each click is made with
# the mouse where the page shows that cell, and ends on docsim's screen.
CLICKS = [
    ("guide", "", "--click 30,9"),                  # a menu entry's text
    ("guide", "", "--click 6,16"),                  # a label
    ("guide", "", "--click 79,9"),                  # past the entry's end: nothing
    ("guide", "", "--click 20,25"),                 # <F>ind opens the prompt
    ("guide", "", "--click 40,25 --click 30,12"),   # F1: Help, then a click closes it
    ("guide", "PgDn PgDn", "--click 51,25"),        # PgUp
    ("guide", "", "--click 62,25"),                 # End
    ("guide", "", "--click 70,25"),                 # Esc: quit
    ("sample", "", "--click 8,5 --click 5,5"),      # a link's label, then its text on the page it opened
]

# The key bar's buttons: (its key, keys typed first, the key it is).
KEY_BAR = [("PageDown", "", "PgDn"), ("End", "", "End"), ("PageUp", "End", "PgUp"), ("Home", "PgDn", "Home"),
           ("f", "", "F"), ("r", "", "R"), ("p", "", "P"), ("F1", "", "F1"), ("Escape", "", "Esc")]


def button(page, key, bar="keys"):
    """The middle of the button for key on the key bar (or the prompt's)."""
    selector = json.dumps(f'#docreader-{bar} button[data-key="{key}"]')
    return page.evaluate(f"(() => {{ const r = document.querySelector({selector}).getBoundingClientRect(); "
                         "return [r.x + r.width / 2, r.y + r.height / 2]; })()")


class TouchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="docreader-touch-")
        cls.pages, cls.blocks = {}, {}
        for name in ("guide", "sample"):
            source, options = web.DOCUMENTS[name]
            cls.pages[name] = os.path.join(cls.work, name + ".html")
            cls.blocks[name] = os.path.join(cls.work, name + ".block")
            web.run([web.DOCPACK, "html", source, "-o", cls.pages[name]] + options)
            web.run([web.DOCPACK, "build", source, "-o", cls.blocks[name]] + options)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        web.subprocess.run(["rm", "-rf", cls.work])

    def open(self, name, keys="", phone=None):
        page = self.browser.open_page("file://" + self.pages[name], phone=phone)
        self.addCleanup(lambda: self.browser.call("Target.closeTarget", {"targetId": page.target}))
        page.type_keys(keys)
        return page

    def expect_docsims_screen(self, page, name, keys, what=""):
        workdir = tempfile.mkdtemp(dir=self.work)
        rows, attrs, status = web.docsim_screen(self.blocks[name], "", keys, workdir)
        self.assertEqual(page.evaluate("docreader.rows()"), rows, f"{what} (docsim keys: {keys})")
        self.assertEqual(page.evaluate("docreader.attrs()"), attrs, f"{what} (docsim keys: {keys})")
        ended = page.evaluate("docreader.ended")
        self.assertEqual(status, "waiting" if ended is None else f"exit {ended}", what)
        return workdir

    def click_cells(self, page, clicks, tap=False):
        for column, row in re.findall(r"--click (\d+),(\d+)", clicks):
            point = page.evaluate(f"docreader.cellPoint({column}, {row})")
            (page.tap if tap else page.click)(point["x"], point["y"])
            page.settle()

    def swipe(self, page, rows, step_ms=40, hold_ms=150):
        """A finger on the screen's middle moving up by rows (down when negative), 4 px a move."""
        line = page.evaluate("document.getElementById('docreader-frame').getBoundingClientRect().height / 25")
        x, y = 120, 300
        moves = int(abs(rows) * line / 4)
        points = [(x, y - (4 if rows > 0 else -4) * k) for k in range(moves + 1)]
        points += [points[-1]] * max(1, hold_ms // step_ms)  # held still: no momentum
        page.touch(points, step_ms)
        page.settle()

    def test_clicks_give_docsims_screens(self):
        for name, keys, clicks in CLICKS:
            with self.subTest(document=name, keys=keys, clicks=clicks):
                page = self.open(name, keys)
                self.click_cells(page, clicks)
                self.expect_docsims_screen(page, name, f"{keys} {clicks}")

    def test_a_drag_over_the_text_selects_and_does_nothing_else(self):
        page = self.open("guide")
        start, end = page.evaluate("docreader.cellPoint(8, 9)"), page.evaluate("docreader.cellPoint(30, 9)")
        page.call("Input.dispatchMouseEvent", {"type": "mousePressed", "x": start["x"], "y": start["y"],
                                               "button": "left", "clickCount": 1})
        for k in range(1, 6):
            x = start["x"] + (end["x"] - start["x"]) * k / 5
            page.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": end["y"], "button": "left"})
        page.call("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": end["x"], "y": end["y"],
                                               "button": "left", "clickCount": 1})
        page.settle()
        self.assertIn("Keys and moving", page.evaluate("document.getSelection().toString()"))
        self.expect_docsims_screen(page, "guide", "")

    def test_phone_layout_upright_and_on_its_side(self):
        for size, sideways in ((PHONE, True), (PHONE_ON_ITS_SIDE, False)):
            with self.subTest(size=size):
                page = self.open("guide", phone=size)
                shape = page.evaluate(
                    "(() => { const v = document.getElementById('docreader-view'), d = document.documentElement, "
                    "f = document.getElementById('docreader-frame').getBoundingClientRect(), "
                    "k = document.getElementById('docreader-keys').getBoundingClientRect(); "
                    "return {row: f.height / 25, fits: d.scrollWidth <= innerWidth && d.scrollHeight <= innerHeight, "
                    "sideways: v.scrollWidth > v.clientWidth, keysBelow: k.top >= f.bottom && k.bottom <= innerHeight, "
                    "font: parseFloat(getComputedStyle(document.getElementById('docreader-text')).fontSize), "
                    "touchAction: getComputedStyle(v).touchAction}; })()")
                self.assertGreaterEqual(shape["row"], 12, shape)
                self.assertGreaterEqual(shape["font"], 10, shape)
                self.assertTrue(shape["fits"], shape)
                self.assertEqual(shape["sideways"], sideways, shape)
                self.assertTrue(shape["keysBelow"], shape)
                self.assertIn("pinch-zoom", shape["touchAction"])
        # The viewport is the device's, and zoom is the reader's to keep.
        viewport = page.evaluate("document.querySelector('meta[name=viewport]').content")
        self.assertIn("width=device-width", viewport)
        self.assertNotIn("user-scalable", viewport)
        self.assertNotIn("maximum-scale", viewport)
        # Without a touch screen there is no key bar.
        self.assertTrue(self.open("guide").evaluate("document.getElementById('docreader-keys').hidden"))

    def test_a_pinch_zooms_and_types_nothing(self):
        page = self.open("guide", phone=PHONE)
        points = lambda k: [{"x": 150 - 8 * k, "y": 300, "id": 0}, {"x": 200 + 8 * k, "y": 300, "id": 1}]
        page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points(0)})
        for k in range(1, 11):
            time.sleep(0.02)
            page.call("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": points(k)})
        page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        page.settle()
        self.assertGreater(page.evaluate("visualViewport.scale"), 1)
        self.expect_docsims_screen(page, "guide", "")

    def test_taps_and_the_key_bar(self):
        for name, keys, clicks in CLICKS[:5]:
            with self.subTest(clicks=clicks):
                page = self.open(name, keys, phone=PHONE)
                self.click_cells(page, clicks, tap=True)
                self.expect_docsims_screen(page, name, f"{keys} {clicks}")
        for key, first, docsim_key in KEY_BAR:
            with self.subTest(button=key):
                page = self.open("guide", first, phone=PHONE)
                page.tap(*button(page, key))
                page.settle()
                self.expect_docsims_screen(page, "guide", f"{first} {docsim_key}", key)

    def test_swipes_step_lines_flicks_page(self):
        page = self.open("guide", phone=PHONE)
        self.swipe(page, 5)
        self.expect_docsims_screen(page, "guide", "Down " * 5, "5 rows up")
        self.swipe(page, -2)
        self.expect_docsims_screen(page, "guide", "Down " * 3, "2 rows down")
        # A fast flick: the rows it travelled, then a page.
        page.touch([(120, 500 - 60 * k) for k in range(5)], 16)
        page.settle()
        self.expect_docsims_screen(page, "guide", "Down " * 18 + "PgDn", "a flick")
        # Let go while moving: the page goes on, more lines than the finger
        # moved, and rests on a line.
        page = self.open("guide", phone=PHONE)
        page.touch([(120, 300 - 12 * k) for k in range(9)], 30)  # 6 rows at 0.4 px a ms
        page.settle()
        moved = int(page.evaluate("docreader.rows()")[24][-5:]) - 23
        self.assertGreater(moved, 6)
        self.assertLess(moved, 40)
        self.expect_docsims_screen(page, "guide", "Down " * moved, "momentum")

    def test_prompt_field_takes_the_on_screen_keyboard(self):
        page = self.open("sample", phone=PHONE)
        page.tap(*button(page, "f"))
        page.settle()
        self.assertEqual(page.evaluate("document.activeElement.id"), "docreader-input")
        self.assertTrue(page.evaluate("document.getElementById('docreader-keys').hidden"))
        page.call("Input.insertText", {"text": "lazy cat"})
        page.settle()
        for _ in range(3):
            page.press(0, cdp.NAMED_KEYS["Backspace"])
        page.call("Input.insertText", {"text": "dog"})
        page.settle()
        self.expect_docsims_screen(page, "sample", 'F "lazy dog"', "typed, three taken back, typed")
        page.press(0, cdp.NAMED_KEYS["Enter"])
        page.settle()
        self.expect_docsims_screen(page, "sample", 'F "lazy dog" Enter', "Enter")
        self.assertNotEqual(page.evaluate("document.activeElement.id"), "docreader-input")
        self.assertFalse(page.evaluate("document.getElementById('docreader-keys').hidden"))
        # The field's own Esc; a question answered in the field.
        page.tap(*button(page, "p"))
        page.settle()
        page.call("Input.insertText", {"text": "f"})
        page.settle()
        page.tap(*button(page, "Escape", "prompt"))
        page.settle()
        self.expect_docsims_screen(page, "sample", 'F "lazy dog" Enter P F Esc', "Esc at a question")

    def test_the_guide_by_touch_alone(self):
        page = self.open("guide", phone=PHONE)
        # Read to the end: swipes and flicks until the last line shows.
        for _ in range(40):
            if page.evaluate("docreader.rows()")[24].startswith(" End"):
                break
            page.touch([(120, 500 - 60 * k) for k in range(5)], 16)
            page.settle()
        self.expect_docsims_screen(page, "guide", "End", "read to its end")
        # Back to the menu, and a section from it.
        page.tap(*button(page, "Home"))
        page.settle()
        point = page.evaluate("docreader.cellPoint(24, 13)")
        page.tap(point["x"], point["y"])
        page.settle()
        self.expect_docsims_screen(page, "guide", "5", "a section from the menu")
        # A word found with the on-screen keyboard.
        page.tap(*button(page, "f"))
        page.settle()
        self.assertEqual(page.evaluate("document.activeElement.id"), "docreader-input")
        page.call("Input.insertText", {"text": "anchor"})
        page.press(0, cdp.NAMED_KEYS["Enter"])
        page.settle()
        self.expect_docsims_screen(page, "guide", '5 F "anchor" Enter', "found")
        # The page exported: Print, to a file, the whole of it, no style codes.
        page.tap(*button(page, "p"))
        page.settle()
        for answer in "fwn":
            page.call("Input.insertText", {"text": answer})
            page.settle()
        page.tap(*button(page, "Enter", "prompt"))
        page.settle()
        workdir = self.expect_docsims_screen(page, "guide", '5 F "anchor" Enter P F W N Enter', "exported")
        downloads = page.evaluate("docreader.downloads")
        self.assertEqual(downloads[-1]["name"], "OUTFILE")
        self.assertEqual(base64.b64decode(downloads[-1]["base64"]), web.read(os.path.join(workdir, "OUTFILE")))

    def test_the_canvas_is_the_screen_through_line_steps(self):
        font = page_font(self.pages["guide"])
        for keys in ("Down Down Down Up PgDn Down Up Up", "End Up Up Up Up Down", "F1 x Down"):
            with self.subTest(keys=keys):
                page = self.open("guide", keys)
                shown = base64.b64decode(page.evaluate(
                    "(() => { const c = document.getElementById('docreader-screen'); const d = c.getContext('2d')"
                    ".getImageData(0, 0, c.width, c.height).data; let s = ''; for (let i = 0; i < d.length; i += 4) "
                    "s += String.fromCharCode(d[i], d[i + 1], d[i + 2]); return btoa(s); })()"))
                raw = os.path.join(self.work, "screen.raw")
                web.run([web.DOCSIM, "--raw", raw, "--keys", keys, self.blocks["guide"]])
                self.assertEqual(shown, render(web.read(raw), font), keys)
                text = page.evaluate("Array.from(document.querySelectorAll('#docreader-text div'), (d) => d.textContent)")
                self.assertEqual(text, page.evaluate("docreader.rows()"), keys)


def page_font(path):
    """The 8x16 font a built page carries, 16 bytes a glyph."""
    html = web.read(path).decode()
    packed = re.search(r'<script id="docreader-font"[^>]*>(.*?)</script>', html, re.S).group(1)
    return zlib.decompress(base64.b64decode("".join(packed.split())))


def render(page, font):
    """The RGB pixels of a 4,000-byte text page with blinking off and no cursor."""
    out = bytearray()
    for row in range(25):
        for line in range(16):
            for column in range(80):
                ch, attr = page[(row * 80 + column) * 2], page[(row * 80 + column) * 2 + 1]
                fg, bg = PALETTE[attr & 15].to_bytes(3, "big"), PALETTE[attr >> 4].to_bytes(3, "big")
                bits = font[ch * 16 + line]
                for m in (0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1):
                    out += fg if bits & m else bg
    return bytes(out)


if __name__ == "__main__":
    unittest.main(verbosity=2)

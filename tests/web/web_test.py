"""The web reader in headless Chromium: key scripts typed as real keyboard
events give docsim's screens cell for cell, exports download docsim's bytes,
print jobs reach the printer stream and the printed pages, and the page
restarts after the end. Prints the guide page's size and first-draw time."""

import base64
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402

BUILD = os.environ.get("DOCREADER_BUILD", "build")
SOURCE = os.path.dirname(os.path.abspath(__file__))
DOCPACK = os.path.join(BUILD, "docpack")
DOCSIM = os.path.join(BUILD, "docsim")
DOCUMENTS = {
    "guide": (os.path.join(SOURCE, "..", "..", "docs", "guide.txt"), []),
    "sample": (os.path.join(SOURCE, "sample.txt"), []),
    "notes": (os.path.join(SOURCE, "..", "..", "docs", "notes.txt"), ["--status", "9F"]),
    # A README of 61 KB: a page of the large block.
    "readme": (os.path.join(SOURCE, "..", "..", "bench", "docs", "large.md"), ["--print", "file"]),
}

# (document, page parameter, docsim keys): each ends on the same screen in
# the browser as in docsim.
SCREEN_SCRIPTS = [
    ("guide", "", ""),
    ("guide", "", "PgDn PgDn Down Down Space Up"),
    ("guide", "", "End PgUp Up Home Ctrl-PgDn"),
    ("guide", "", 'F "colour" Enter R R'),
    ("guide", "", "3"),
    ("guide", "", "Alt-5 PgDn Alt-0"),
    ("guide", "", "F1"),
    ("guide", "", "F1 x PgDn"),
    ("guide", "7", "PgDn"),
    ("guide", "18", ""),
    ("guide", "19", ""),
    ("guide", "abc", ""),
    ("guide", "", "Esc"),
    ("guide", "", "PgDn Ctrl-Break"),
    ("guide", "", "F Ctrl-Break"),
    ("notes", "", "End"),
    ("sample", "", "PgDn 1 2"),
    ("sample", "", 'F "NEEDLE" Enter R'),
    ("sample", "", 'F "nowhere" Enter'),
    ("sample", "", 'F "abcdef" Left Left Backspace Ins "XY" Home Del End "é" Enter'),
    ("sample", "", "F Esc P Esc"),
    ("sample", "", "P F S N Enter"),
    ("sample", "", 'P F S N ' + "Backspace " * 7 + '"no/such" Enter'),
    ("sample", "", "Alt-1 Down Alt-2"),
    ("readme", "", "End Up"),
    ("readme", "", 'F "tidewater" Enter'),
    ("readme", "", "End PgUp Alt-3 Alt-0"),
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def docsim_screen(block, param, keys, workdir):
    """The final screen's rows and attributes, and the exit line."""
    args = [DOCSIM, "--attrs", "--dir", workdir, "--lpt1", os.path.join(workdir, "lpt1"), "--keys", keys, block]
    if param:
        args.append(param)
    out = subprocess.run(args, capture_output=True, text=True).stdout.split("\n")
    end = len(out) - 1 - out[::-1].index("--- end")
    rows = out[end + 1:end + 26]
    attrs = [[int(v, 16) for v in line.split()] for line in out[end + 26:end + 51]]
    return rows, attrs, out[end + 51]


def png_pixels(png):
    """Width, height and the set of distinct pixels of an 8-bit RGB(A) PNG."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    at, data, width = 8, b"", 0
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        chunk = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            size = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            data += chunk
        at += 12 + length
    raw, stride = zlib.decompress(data), width * size
    previous, seen = bytearray(stride), set()
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - size] if x >= size else 0
            b, c = previous[x], previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        seen.update(bytes(line[x:x + 3]) for x in range(0, stride, size * 8))
        previous = line
    return width, height, seen


class WebReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="docreader-web-")
        cls.pages, cls.blocks = {}, {}
        for name, (source, options) in DOCUMENTS.items():
            cls.pages[name] = os.path.join(cls.work, name + ".html")
            cls.blocks[name] = os.path.join(cls.work, name + ".block")
            run([DOCPACK, "html", source, "-o", cls.pages[name]] + options)
            run([DOCPACK, "build", source, "-o", cls.blocks[name]] + options)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        subprocess.run(["rm", "-rf", cls.work])

    def open(self, name, param="", keys=""):
        page = self.browser.open_page("file://" + self.pages[name] + ("?" + param if param else ""))
        self.addCleanup(lambda: self.browser.call("Target.closeTarget", {"targetId": page.target}))
        page.type_keys(keys)
        return page

    def docsim(self, name, param, keys):
        workdir = tempfile.mkdtemp(dir=self.work)
        return docsim_screen(self.blocks[name], param, keys, workdir) + (workdir,)

    def test_key_scripts_give_docsims_screens(self):
        for name, param, keys in SCREEN_SCRIPTS:
            with self.subTest(document=name, param=param, keys=keys):
                rows, attrs, status, _ = self.docsim(name, param, keys)
                page = self.open(name, param, keys)
                self.assertEqual(page.evaluate("docreader.rows()"), rows)
                self.assertEqual(page.evaluate("docreader.attrs()"), attrs)
                ended = page.evaluate("docreader.ended")
                self.assertEqual(status, "waiting" if ended is None else f"exit {ended}")

    def test_the_colour_parameter_also_comes_after_a_hash(self):
        rows, attrs, _, _ = self.docsim("guide", "7", "")
        page = self.browser.open_page("file://" + self.pages["guide"] + "#7")
        self.addCleanup(lambda: self.browser.call("Target.closeTarget", {"targetId": page.target}))
        page.settle()
        self.assertEqual(page.evaluate("docreader.attrs()"), attrs)

    def test_export_downloads_docsims_file_under_the_typed_name(self):
        cases = [
            ("whole, style codes kept", "P F W Y Enter", "OUTFILE"),
            ("screen, named", 'PgDn P F S N Backspace Backspace Backspace Backspace Backspace Backspace Backspace '
                              '"part.TXT" Enter', "part.TXT"),
            ("a second export asks to overwrite", "P F S N Enter P F W N Enter Y", "OUTFILE"),
        ]
        for what, keys, name in cases:
            with self.subTest(what):
                _, _, _, workdir = self.docsim("sample", "", keys)
                expected = read(os.path.join(workdir, name))
                page = self.open("sample", "", keys)
                downloads = page.evaluate("docreader.downloads")
                self.assertEqual(downloads[-1]["name"], name)
                self.assertEqual(base64.b64decode(downloads[-1]["base64"]), expected)
                saved = os.path.join(self.browser.downloads, name)
                for _ in range(400):  # up to 10 s
                    if os.path.exists(saved) and os.path.getsize(saved) == len(expected):
                        break
                    page.evaluate("new Promise((r) => setTimeout(r, 25))")
                self.assertEqual(read(saved), expected)
                os.remove(saved)

    def test_print_job_sends_docsims_bytes_and_shows_the_pages(self):
        keys = 'P P W Backspace Backspace "20" Enter N Y'
        _, _, _, workdir = self.docsim("sample", "", keys)
        expected = read(os.path.join(workdir, "lpt1"))
        page = self.open("sample", "", keys)
        printed = page.evaluate("docreader.printed")
        self.assertEqual(len(printed), 1)
        self.assertEqual(base64.b64decode(printed[0]), expected)
        pages = page.evaluate("Array.from(document.querySelectorAll('#docreader-print pre'), (p) => p.textContent)")
        self.assertEqual(len(pages), expected.count(b"\x0c") + 1)
        self.assertIn("Line 9:", pages[1])
        self.assertTrue(pages[1].lstrip("\n").startswith(" " * 72 + "2."), pages[1][:80])
        bold = page.evaluate("Array.from(document.querySelectorAll('#docreader-print span'))"
                             ".filter((s) => s.style.fontWeight === 'bold').map((s) => s.textContent)")
        self.assertIn("Sample", bold)
        self.assertIn("bold 40", bold)
        # On paper only the pages show, each form feed a new sheet.
        page.call("Emulation.setEmulatedMedia", {"media": "print"})
        shown = page.evaluate("[getComputedStyle(document.getElementById('docreader-view')).display, "
                              "getComputedStyle(document.getElementById('docreader-print')).display]")
        self.assertEqual(shown, ["none", "block"])
        breaks = page.evaluate("Array.from(document.querySelectorAll('#docreader-print pre'), "
                               "(p) => getComputedStyle(p).breakAfter)")
        self.assertEqual(breaks, ["page"] * (len(pages) - 1) + ["auto"])

    def test_a_large_document_exports_and_prints_whole(self):
        for what, keys, name in (("export", "End P F W Y Enter", "OUTFILE"), ("print", "P P W Enter N Y", "lpt1")):
            with self.subTest(what):
                _, _, _, workdir = self.docsim("readme", "", keys)
                expected = read(os.path.join(workdir, name))
                self.assertGreater(len(expected), 60000)
                page = self.open("readme", "", keys)
                if name == "lpt1":
                    printed = page.evaluate("docreader.printed")
                    self.assertEqual([base64.b64decode(p) for p in printed], [expected])
                else:
                    downloads = page.evaluate("docreader.downloads")
                    self.assertEqual(base64.b64decode(downloads[-1]["base64"]), expected)

    def test_end_is_announced_and_start_again_runs_a_new_reader(self):
        page = self.open("guide", "", "PgDn Esc")
        self.assertEqual(page.evaluate("docreader.ended"), 0)
        self.assertFalse(page.evaluate("document.getElementById('docreader-ended').hidden"))
        self.assertIn("ended", page.evaluate("document.getElementById('docreader-ended-text').textContent"))
        page.evaluate("document.getElementById('docreader-restart').click()")
        page.type_keys("Down")
        rows, attrs, _, _ = self.docsim("guide", "", "Down")
        self.assertIsNone(page.evaluate("docreader.ended"))
        self.assertEqual(page.evaluate("docreader.rows()"), rows)

    def test_text_rows_and_title_in_the_page(self):
        page = self.open("guide", "", "PgDn")
        text = page.evaluate("Array.from(document.querySelectorAll('#docreader-text div'), (d) => d.textContent)")
        self.assertEqual(text, page.evaluate("docreader.rows()"))
        self.assertEqual(page.evaluate("document.title"), "docreader ─ the guide to this reader")

    def test_wheel_scrolls_as_the_arrow_keys_do(self):
        page = self.open("guide")
        for delta in (120, 120, -40):
            page.call("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": 300, "y": 300, "deltaX": 0,
                                                   "deltaY": delta})
            page.settle()
        rows, _, _, _ = self.docsim("guide", "", "Down Down Down Down Down Down Up")
        self.assertEqual(page.evaluate("docreader.rows()"), rows)

    def test_guide_first_page_screenshot_size_and_figures(self):
        page = self.open("guide")
        png = page.screenshot()
        width, height, colours = png_pixels(png)
        self.assertEqual((width, height), (1280, 800))
        self.assertGreaterEqual(len(colours), 3)
        # The window holds the 640x400 screen twice over: whole pixels, filling it.
        frame = page.evaluate("(() => { const r = document.getElementById('docreader-screen')"
                              ".getBoundingClientRect(); return [r.width, r.height]; })()")
        self.assertEqual(frame, [1280, 800])
        with open(os.path.join(BUILD, "web", "guide-first-page.png"), "wb") as out:
            out.write(png)
        size = os.path.getsize(os.path.join(BUILD, "web", "guide.html"))
        draw = page.evaluate("performance.getEntriesByName('docreader-first-draw')[0].toJSON()")
        print(f"\nguide.html: {size} bytes ({size / 1024:.1f} KiB); first draw {draw['duration']:.1f} ms after "
              f"the script started, {draw['startTime'] + draw['duration']:.1f} ms after navigation", file=sys.stderr)
        size = os.path.getsize(self.pages["readme"])
        print(f"the page of a 61 KB README: {size} bytes ({size / 1024:.1f} KiB)", file=sys.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)

#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs: the shipped documents and small
fixtures, as blocks, as sources and as reading runs with key scripts.
Usage: seeds.py DOCPACK [TARGET...] (a built docpack; the targets whose seeds
to write, all by default); run from the repository root.
Regression inputs (regress-*) are kept by hand and never rewritten here."""
import base64
import glob
import os
import subprocess
import sys
import tempfile
import zlib

CORPUS = 'tests/fuzz/corpus'
DOCPACK = sys.argv[1]
TARGETS = sys.argv[2:] or ['block', 'docpack', 'reading', 'decoder']


def block(text, text_end=None, colours=(0x90, 0x1F, 0x1B)):
    b = bytearray(b' ' * 10011)
    te = len(text) + 1 if text_end is None else text_end
    b[0], b[1], b[2], b[3:8] = te & 255, te >> 8, 5, b'ZZZZZ'
    b[8:8 + len(text)] = text
    b[10008:10011] = bytes(colours)
    return bytes(b)


def large_block(text, text_end=None, colours=(0x90, 0x1F, 0x1B)):
    b = bytearray(b' ' * 64016)
    te = len(text) + 1 if text_end is None else text_end
    b[0], b[1], b[2], b[3:10], b[10:13], b[13:16] = te & 255, te >> 8, 7, b'ZZZZZZZ', bytes(colours), bytes(3)
    b[16:16 + len(text)] = text
    return bytes(b)


def packed(source, *options):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'block')
        subprocess.run([DOCPACK, 'build', source, '-o', out, *options], check=True)
        return open(out, 'rb').read()


def write(target, name, data):
    if target not in TARGETS:
        return
    os.makedirs(os.path.join(CORPUS, target), exist_ok=True)
    open(os.path.join(CORPUS, target, name), 'wb').write(data)


guide_block = packed('docs/guide.txt')
readme_block = packed('bench/docs/large.md')
readme = readme_block[16:16 + (readme_block[0] | readme_block[1] << 8) - 1]
notes_block = packed('docs/notes.txt', '--status', '9F')
guide = guide_block[8:8 + (guide_block[0] | guide_block[1] << 8) - 1]
notes = notes_block[8:8 + (notes_block[0] | notes_block[1] << 8) - 1]
picks = b'pMenu\r' + b''.join(b'%d\x0f%d item\r' % (i % 10, i) for i in range(1, 13))

# Blocks: the shipped ones, each limit just inside and just past.
for name, data in {
    'guide': guide_block, 'notes': notes_block,
    'header-only': block(b'#Title\r'),
    'unterminated-last-line': block(b'fPrint me\rone\rtwo'),
    'empty-text': block(b''),
    'links-and-picks': block(picks + b'\x03u\x04\x06b\x05\x10i\x11\ttab\r'),
    'damaged-text-end-0': block(b'x\r', 0),
    'damaged-too-long': block(b'x\r', 10002),
    'damaged-open-header': block(b'#no line end'),
    'damaged-too-many-lines': block(b'\r' * 6999),
    'most-lines': block(b'\r' * 6998),
    'large-readme': readme_block,
    'large-damaged-too-long': large_block(b'x\r', 64002),
    'large-damaged-too-many-lines': large_block(b'\r' * 16001),
    'large-most-lines': large_block(b'\r' * 16000),
}.items():
    write('block', name, data)

# Sources: byte 0 bit 0 --raw, bit 1 colour options from bytes 1-3, bit 2 a
# block's text (bit 3: a file to extract from), bit 3 Markdown (bits 4-5 the
# header kind, 6-7 the menu, byte 1 the wrap width); byte 4 bit 0 a large
# block allowed, bit 1 --large, bit 2 --no-badges, bit 3 the first line the
# --title, bit 4 a file name.
LARGEST, LARGE, NO_BADGES, TITLE, NAMED = 1, 2, 4, 8, 16
def source(flags, text, colours=b'\x9f\x1f\x1b', more=0):
    return bytes([flags]) + colours + bytes([more]) + text

def markdown(flags, text, width=48, more=0):
    return source(8 | flags, text, bytes([width - 30]) + b'\x1f\x1b', more)

# A web page as docpack html makes one: its program packed, block and all.
def page(program):
    return (b'<!DOCTYPE html><title>T</title><script id="docreader-wasm" type="application/octet-stream">' +
            base64.b64encode(zlib.compress(program, 9)) + b'</script>')

guide_source = open('docs/guide.txt', 'rb').read()
html = ('<h1 align="center"><img src="logo.svg" alt="Logo"><br>Name</h1>\n\n'
        '<p align="center"><a href="https://ci.example.org"><img src="b.svg" alt="build"></a> '
        '<img src="v.svg" alt=""></p>\n\n<details><summary>More</summary>\n\n- <kbd>Ctrl</kbd>\n\n</details>\n\n'
        '<table><tr><th>a</th><td align="right">b</td></tr></table>\n\n<a name="x"></a>\n## Two\n\n'
        'Text with <b>bold</b>, <code>code</code>, <sup>1</sup>, <br> &amp; &#x1F680; <!-- gone -->\n\n'
        '<pre>\npre\ttab\n</pre>\n<dl><dt>term</dt><dd>it</dd></dl><ul><li>one<ol><li>two</li></ol></li></ul>\n')
features = ('# Title :tada:\n\n[![ci](https://img.example.org/ci.svg)](https://ci.example.org) '
            '[![v](v.svg)](https://pkg.example.org)\n\n> [!WARNING]\n> Mind the gap.\n\n'
            '## Scripts\n\nПривет, Ελληνικά, 日本語, 🚀 👍🏽 🇩🇪 1️⃣ 👨‍👩‍👧, “quotes” — and… ok\n\n'
            '## Notes\n\nA claim[^1] and ~~struck~~ text, - [x] done, <https://example.org/a/very/long/address>.\n\n'
            '- [ ] to do\n- [x] done\n\n[^1]: The note.\n\n[back](#title) [scripts](#scripts)\n')
for name, data in {
    'guide': source(0, guide_source),
    'notes-with-colours': source(2, open('docs/notes.txt', 'rb').read()),
    'raw-guide': source(1, guide_source),
    'markup': source(0, 'fA title\n{#top}Menu: 1{link #a} 2{link 3}\n{u}under{/u} {b}bold{/b} {i}it{/i} '
                        '{x8A} {{ }\n{#a}anchor ─┼─ é\tTab\n{status 9F}{normal 1E}{highlight 0x1B}'.encode()),
    'unterminated-end': source(0, b'#T\r\nline\r\nlast{end}ignored'),
    'errors': source(0, b'#T{b}x\n{link 0}{link 99}{bad}{x}{link #none}{#a}{#a}\xff\x80{\n\x0f\x01\xe2\x99\xaa'),
    'raw-links': source(1, b'pRaw\n\x0f2 to two\n\x0f1\x03x\x04\r\n\x0f\n'),
    'lint': source(0, '#T\n{b}open\n\n{u}{b}x{/u}{/b} “curly” — – … \u00a0 {status 1}{normal 11}{highlight 77}\n'.encode()),
    'no-text-utf16': source(0, '#T\nline\n'.encode('utf-16')),
    'no-text-elf': source(0, b'\x7fELF\x02\x01\x01' + bytes(40)),
    # More text than a classic block holds.
    'large-markup': source(0, b'#Long\n' + b'A line of plain text, long enough to fill.\n' * 250, more=LARGEST),
    'large-asked': source(0, b'#T\nshort\n', more=LARGEST | LARGE),
    'markdown-readme': source(8 | 0x10, open('README.md', 'rb').read(), b'\x30\x1f\x1b', LARGEST),
    'markdown-small': source(8 | 0x20 | 0x40, '# Title\n\nSome *text* and `code`, a [link](#two).\n\n'
                             '## One\n\n- item\n- item two\n\n> quote\n\n```\ncode\tblock\n```\n\n'
                             '## Two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n---\n\n1. first\n2. second\n'
                             .encode(), b'\x00\x1f\x1b'),
    'markdown-html': markdown(0x10, html.encode()),
    'markdown-features': markdown(0x40, features.encode(), 78, NAMED),
    'markdown-title-no-badges': markdown(0x20, b'--title \xf0\x9f\x9a\x80 \xd0\x9f\xd1\x80\xd0\xb8 {x}\n' +
                                         features.encode(), 30, TITLE | NO_BADGES | NAMED),
    # bit 2: a block's text, extracted and built again
    'extract-guide': source(4, guide, b'\x90\x1f\x1b'),
    'extract-odd-bytes': source(4, picks + b'{\x00\xff\x0f\x0f12\x0f0\x0f99999\x03\x0f\x043x\ttab}\r\x0a\x01',
                                b'\x07\x70\x0f'),
    'extract-large-text': source(4, b'#T\r' + b'\x0f1 one\r' * 1500, b'\x90\x1f\x1b', LARGE),
    # bits 2 and 3: a file extract reads, a block or a web page
    'extract-file-block': source(12, guide_block),
    'extract-file-page': source(12, page(b'\x00asm' + notes_block + b'\x01' * 64)),
    'extract-file-large-page': source(12, page(large_block(b'fLarge\rtext\r'))),
}.items():
    write('docpack', name, data)

# The fixture READMEs, each with other options.
for k, path in enumerate(sorted(glob.glob('tests/docpack/markdown/*.md'))):
    flags = [0, 0x10, 0x20 | 0x40, 0x80, 0x10 | 0x40, 0x20][k % 6]
    more = [LARGEST, 0, NO_BADGES, NAMED, LARGEST | LARGE, TITLE][k % 6]
    write('docpack', 'markdown-' + os.path.basename(path)[:-3], markdown(flags, open(path, 'rb').read(),
                                                                          [78, 60, 80, 40, 72, 30][k % 6], more))

# Reading runs: an 8-byte head (adapter, printer, colour parameter, old
# OUTFILE, disk room, colours, text length), the text, then key bytes.
# A text over 10,000 bytes makes a large block: its length n as 10,001 + n / 2
# (n even), or 10,001 + (n + 64,001) / 2 (n odd, up to 47,067).
def run(text, adapter=3, printer=0, colour=None, old=False, room=None, colours=(0x90, 0x1F, 0x1B)):
    b0 = adapter | printer << 2 | (0x20 if colour is not None else 0) | (0x40 if old else 0) | \
        (0x80 if room is not None else 0)
    n = len(text)
    if n > 10000:
        n = 10001 + (n // 2 if n % 2 == 0 else (n + 64001) // 2)
        assert n <= 0xFFFF, 'an odd length over 47,067 has no head'
    return bytes([b0, room or 0, colour or 0, *colours, n & 255, n >> 8]) + text

def keys(*parts):
    out = b''
    for part in parts:
        if isinstance(part, int):
            out += bytes([0xE0, part])      # an extended key's scan code
        elif part == 'ahead':
            out += b'\xf0'                  # the next key is typed ahead
        elif part == 'break':
            out += b'\xff'
        elif isinstance(part, tuple):
            out += bytes([0xFE, part[0] - 1, part[1] - 1])  # a click on column, row
        else:
            out += b''.join(bytes([0xC0, ord(c)]) for c in part)
    return out

PGDN, PGUP, UP, DOWN, HOME, END, F1, LEFT, DEL, INS, ALT1, ALT0 = 81, 73, 72, 80, 71, 79, 59, 75, 83, 82, 120, 129
for name, data in {
    'guide-browse-vga': run(guide) + keys(PGDN, PGDN, PGDN, DOWN, UP, END, UP, HOME, F1, 'x', 'Fthe\r', 'R', ALT1, '1', '\x1b'),
    'guide-find-cga': run(guide, adapter=1) + keys('f~1ZZ\r', 'F', LEFT, LEFT, DEL, INS, 'e', HOME, '\r', 'r', ALT0, '\x1b'),
    'guide-export-ega': run(guide, adapter=2, colour=5) + keys(PGDN, 'PFWy\r', 'PFSn\ry', '\x1b'),
    'guide-disk-full': run(guide, adapter=1, old=True, room=3) + keys('PFWy', END, '2\r', 'PFWn\ry'),
    'guide-cancel-typed-ahead': run(guide) + keys('PFWy\r', 'ahead', '\x1b', 'PFSn', DEL, DEL, 'A/B\r'),
    'notes-print-mda': run(notes, adapter=0) + keys('PPW12\r40\ryyynppsn'),
    'notes-printer-offline': run(notes, printer=2) + keys('PPW'),
    'guide-print-short-pages': run(guide, adapter=1) + keys(PGDN, 'PPW13\rnn', 'PPSy', '\x1b'),
    'short-doc-print-codes': run(b'fShort\r\x03u\x04 \x06b\x05 \x10i\x11\x0f1\x03x\r\tt\r' * 30) +
                             keys('PPW\rny', END, 'PPSn'),
    'short-doc-links': run(b'fShort\r1\x0f3 one\r2\x0f99 bad\r\x0f2\x03three\x04\t\ttab\r') +
                       keys('12', UP, UP, DOWN, DOWN, END, 'PFWy\r', '\x1b'),
    'guide-clicks': run(guide) + keys((30, 9), (20, 25), 'e\r', (40, 25), (30, 12), (62, 25), (51, 25), (70, 25)),
    'short-doc-clicks': run(b'fShort\r1\x0f3 one\r2\x0f99 bad\r\x0f2\x03three\x04\t\ttab\r') +
                        keys((1, 2), (3, 3), (2, 4), (12, 4), (80, 4), (1, 25), (9, 25), '\x1b'),
    'unterminated-ctrl-break': run(b'pT\rA\rB', adapter=0) + keys(PGDN, 'break'),
    'bad-colour-parameter': run(b'x\r', colour=250),
    'empty-body-print': run(b'fOnly a title\r') + keys('PFSn\r', 'PFWn\ry', '\x1b'),
    # The README's text, printable, with blank lines to an even length.
    'large-readme-end-find-export': run(b'f' + readme[1:] + b'\r' * (2 - len(readme) % 2)) + keys(END, UP, 'Ftidewater\r', 'PFWy\r', HOME, PGDN, '\x1b'),
}.items():
    write('reading', name, data)

# Terminal input: token bytes (op % 8: 0-1 a known key, 2 one with a pause
# inside, 3 a sequence or string no key maps to, 4 Esc, 5 a typed character,
# 6-7 raw characters), each followed by its choices; a gap byte below 128 is
# no pause.
known = b''.join(bytes([v << 3, i, 0, 0, 0, 0, 0, 0]) for i in range(80) for v in (0, 1, 2))
cut = b''.join(bytes([2, i, at, pause, 0, 0, 0, 0, 0]) for i in range(0, 80, 7) for at in (0, 1, 2) for pause in range(6))
unknown = b''.join(bytes([3 | v << 3, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9]) + bytes(12) for v in range(16))
for name, data in {
    'known-keys': known,
    'cut-keys': cut,
    'unknown-sequences': unknown,
    'escape-and-alt': b''.join(bytes([4 | v << 3, b, 0, 200]) for v in range(3) for b in range(0, 256, 9)),
    'typed': b''.join(bytes([5 | v << 3, b, b ^ 0x55]) for v in range(3) for b in range(0, 256, 5)),
    'raw': bytes([6, 23]) + b''.join(bytes([c, g]) for c, g in zip(b'\x1b[1;5\x1b]0;t\x07\x9bA\x1bOP\x1b\x1bx\x03\x1a\xc1\x02', range(40))),
}.items():
    write('decoder', name, data)

#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs: the shipped documents and small
fixtures, as blocks, as sources and as reading runs with key scripts.
Usage: seeds.py DOCPACK (a built docpack); run from the repository root.
Regression inputs (regress-*) are kept by hand and never rewritten here."""
import os
import subprocess
import sys
import tempfile

CORPUS = 'tests/fuzz/corpus'
DOCPACK = sys.argv[1]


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

# Sources: byte 0 bit 0 --raw, bit 1 colour options from bytes 1-3.
def source(flags, text, colours=b'\x9f\x1f\x1b'):
    return bytes([flags]) + colours + text

for name, data in {
    'guide': source(0, open('docs/guide.txt', 'rb').read()),
    'notes-with-colours': source(2, open('docs/notes.txt', 'rb').read()),
    'raw-guide': source(1, open('docs/guide.txt', 'rb').read()),
    'markup': source(0, 'fA title\n{#top}Menu: 1{link #a} 2{link 3}\n{u}under{/u} {b}bold{/b} {i}it{/i} '
                        '{x8A} {{ }\n{#a}anchor ─┼─ é\tTab\n{status 9F}{normal 1E}{highlight 0x1B}'.encode()),
    'unterminated-end': source(0, b'#T\r\nline\r\nlast{end}ignored'),
    'errors': source(0, b'#T{b}x\n{link 0}{link 99}{bad}{x}{link #none}{#a}{#a}\xff\x80{\n\x0f\x01\xe2\x99\xaa'),
    'raw-links': source(1, b'pRaw\n\x0f2 to two\n\x0f1\x03x\x04\r\n\x0f\n'),
    # bit 3: Markdown (bits 4-5 header kind, 6-7 menu, byte 1 width)
    'markdown-readme': source(8 | 0x10, open('README.md', 'rb').read(), b'\x30\x1f\x1b'),
    'markdown-small': source(8 | 0x20 | 0x40, '# Title\n\nSome *text* and `code`, a [link](#two).\n\n'
                             '## One\n\n- item\n- item two\n\n> quote\n\n```\ncode\tblock\n```\n\n'
                             '## Two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n---\n\n1. first\n2. second\n'
                             .encode(), b'\x00\x1f\x1b'),
    # bit 2: a block's text, extracted and built again
    'extract-guide': source(4, guide, b'\x90\x1f\x1b'),
    'extract-odd-bytes': source(4, picks + b'{\x00\xff\x0f\x0f12\x0f0\x0f99999\x03\x0f\x043x\ttab}\r\x0a\x01',
                                b'\x07\x70\x0f'),
}.items():
    write('docpack', name, data)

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
    # The README's text with one more blank line, an even length, and printing.
    'large-readme-end-find-export': run(b'f' + readme[1:] + b'\r') + keys(END, UP, 'Ftidewater\r', 'PFWy\r', HOME, PGDN, '\x1b'),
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

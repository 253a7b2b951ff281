// The page's side of the browser reader: runs the WebAssembly program, draws
// its text page on the canvas and as text, turns keyboard events into PC keys,
// hands exports to downloads and print jobs to the print dialog.
"use strict";
(() => {
const startedAt = performance.now();

// Filled in when the page is built: each byte's code page 437 glyph.
const GLYPHS = "@GLYPHS@";
const PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
const COLUMNS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16;
const PAGE_BYTES = 4000;
const NO_KEY = 0xFFFFFFFF, BREAK_KEY = 0;
const IDLE_WAIT_MS = 50;       // a polling wait looks again this often without a key
const CURSOR_MS = 133;          // the cursor's blink; blinking text turns at every second one
const KEY_BUFFER = 15;          // as the PC's BIOS: keys beyond it are dropped
const ASYNC_FRAMES = 8192;     // the size of the save area's frames in the program
const WHEEL_STEP_PX = 40;      // one line per this much wheel travel
const WHEEL_KEYS_QUEUED = 3;   // wheel keys are dropped while this many keys wait

const byId = (id) => document.getElementById(id);
const fromBase64 = (text) => {
    const raw = atob(text.replace(/\s+/g, ""));
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
};
// The page's program and font: zlib streams in base64.
const unpack = async (text) => {
    const stream = new Blob([fromBase64(text)]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
};
const toBase64 = (bytes) => {
    let raw = "";
    for (let i = 0; i < bytes.length; i += 0x8000) raw += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(raw);
};
const glyphs = Array.from(GLYPHS);
const byteOfGlyph = new Map();
for (let b = 255; b >= 1; --b) byteOfGlyph.set(glyphs[b], b);
const textOf = (bytes) => Array.from(bytes, (b) => glyphs[b]).join("");

// ---- The hook that tests and the page's own controls read ------------------
const hook = {
    ended: null,
    downloads: [],
    printed: [],
    settled: () => new Promise((resolve) => { settleWaiters.push(resolve); checkSettled(); }),
    rows: () => {
        const out = [];
        for (let r = 0; r < ROWS; ++r) {
            let row = "";
            for (let c = 0; c < COLUMNS; ++c) row += glyphs[cells()[(r * COLUMNS + c) * 2]];
            out.push(row);
        }
        return out;
    },
    attrs: () => {
        const out = [];
        for (let r = 0; r < ROWS; ++r) {
            const row = [];
            for (let c = 0; c < COLUMNS; ++c) row.push(cells()[(r * COLUMNS + c) * 2 + 1]);
            out.push(row);
        }
        return out;
    },
};
window.docreader = hook;
let settleWaiters = [];

// ---- The program and its waits ---------------------------------------------
let module = null, exports = null, memory = null;
let pending = null, resumeValue = 0, resumedAt = 0;
let waitingForKey = false;     // suspended in a key read or a polling wait
let wakeWaiter = null;         // resolves the current key or idle wait early
const keys = [];

const cells = () => new Uint8Array(memory.buffer, exports.docreader_display(), PAGE_BYTES + 5);

function checkSettled() {
    if (hook.ended === null && !(waitingForKey && keys.length === 0)) return;
    const waiters = settleWaiters;
    settleWaiters = [];
    for (const resolve of waiters) resolve(true);
}

// Called by an import that waits: on the first call it unwinds the program's
// stack and leaves `start` to resolve the wait; when the program is rewound
// into the same call it gives the wait's answer.
function suspend(start) {
    if (exports.asyncify_get_state() === 2) {
        exports.asyncify_stop_rewind();
        return resumeValue;
    }
    const data = exports.docreader_async_data();
    new Uint32Array(memory.buffer, data, 2).set([data + 8, data + 8 + ASYNC_FRAMES]);
    exports.asyncify_start_unwind(data);
    pending = new Promise(start);
    return 0;
}

// Waits for a key: take gives it to the program, else the wait (a polling
// one, ended by timeoutMs too) leaves it queued.
function waitForKey(take, timeoutMs) {
    if (exports.asyncify_get_state() === 2) return suspend(null);
    if (keys.length > 0) return take ? keys.shift() : 0;
    present();
    return suspend((resolve) => {
        let timer = 0;
        const finish = (value) => {
            clearTimeout(timer);
            wakeWaiter = null;
            waitingForKey = false;
            resolve(value);
        };
        wakeWaiter = () => finish(take ? keys.shift() : 0);
        if (timeoutMs) timer = setTimeout(() => finish(0), timeoutMs);
        waitingForKey = true;
        checkSettled();
    });
}

const ENDED = {};
const imports = {
    wait_key: () => waitForKey(true, 0),
    idle_wait: () => { waitForKey(false, IDLE_WAIT_MS); },
    pause: (ms) => {
        if (exports.asyncify_get_state() !== 2) present();
        suspend((resolve) => setTimeout(() => resolve(0), ms));
    },
    busy_ms: () => performance.now() - resumedAt,
    next_key: () => (keys.length > 0 ? keys[0] : NO_KEY),
    take_key: () => { keys.shift(); },
    bell: () => ringBell(),
    end: (code) => {
        present();
        hook.ended = code;
        showEnded(code);
        checkSettled();
        throw ENDED;
    },
    file_open: (name, forWriting) => files.open(cString(name), forWriting !== 0),
    file_write: (handle, at, count) => files.write(handle, new Uint8Array(memory.buffer, at, count)),
    file_close: (handle) => files.close(handle),
    file_is_device: (handle) => (files.isDevice(handle) ? 1 : 0),
};

function cString(at) {
    const bytes = new Uint8Array(memory.buffer, at);
    return bytes.subarray(0, bytes.indexOf(0));
}

// Runs the program until it ends; each wait unwinds it out of the start call,
// and once the wait is over it is rewound into the import it waited in.
async function runProgram() {
    try {
        resumedAt = performance.now();
        exports.docreader_start();
        while (pending) {
            exports.asyncify_stop_unwind();
            const wait = pending;
            pending = null;
            resumeValue = await wait;
            resumedAt = performance.now();
            exports.asyncify_start_rewind(exports.docreader_async_data());
            exports.docreader_start();
        }
    } catch (e) {
        if (e !== ENDED) showStopped(e);
    }
}

function showStopped(why) {
    byId("docreader-ended-text").textContent = `The reader stopped: ${why}`;
    byId("docreader-restart").hidden = !module;
    byId("docreader-ended").hidden = false;
    fitScreen();
    console.error(why);
}

function commandLine() {
    const text = (location.search || location.hash).slice(1);
    let param = "";
    try { param = decodeURIComponent(text); } catch (e) { param = text; }
    const at = exports.docreader_command_line();
    const view = new Uint8Array(memory.buffer, at, 257);
    const bytes = [];
    for (const ch of param) bytes.push(byteOfGlyph.get(ch) || 0x3F);
    view[0] = bytes.length > 0 ? 1 : 0;
    view[1] = Math.min(bytes.length, 255);
    view.set(bytes.slice(0, 255), 2);
}

async function startProgram() {
    const instance = await WebAssembly.instantiate(module, { env: imports });
    exports = instance.exports;
    memory = exports.memory;
    hook.ended = null;
    keys.length = 0;
    drawn.fill(-1);
    exports.__wasm_call_ctors();
    commandLine();
    await runProgram();
}

// ---- Drawing ---------------------------------------------------------------
const canvas = byId("docreader-screen");
const context = canvas.getContext("2d", { alpha: false });
const image = context.createImageData(COLUMNS * CELL_W, ROWS * CELL_H);
const pixels = new Uint32Array(image.data.buffer);
let font = null;
const rgba = PALETTE.map((rgb) => 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16);
const drawn = new Float64Array(COLUMNS * ROWS).fill(-1);
const textRows = [];
let blinkOn = true, cursorOn = true, blinkTimer = 0, firstDrawn = false;

function cursorLines(start, end) {
    if (start & 0x20 || start > end) return null;
    // An 8-line shape (the CGA's) is doubled for the 16-line cell.
    return end < 8 ? [start * 2, end * 2 + 1] : [Math.min(start, 15), Math.min(end, 15)];
}

function present() {
    if (!exports) return;
    const page = cells();
    const blink = page[PAGE_BYTES] === 1;
    const lines = cursorLines(page[PAGE_BYTES + 1], page[PAGE_BYTES + 2]);
    const cursorAt = lines ? (page[PAGE_BYTES + 4] - 1) * COLUMNS + page[PAGE_BYTES + 3] - 1 : -1;
    let blinking = lines !== null, top = ROWS, bottom = -1;
    for (let i = 0; i < COLUMNS * ROWS; ++i) {
        const ch = page[i * 2], attr = page[i * 2 + 1];
        let fg = attr & 15, bg = attr >> 4;
        if (blink) {
            bg &= 7;
            if (attr & 0x80) { blinking = true; if (!blinkOn) fg = bg; }
        }
        const showCursor = i === cursorAt && cursorOn;
        const look = ch + fg * 256 + bg * 4096 + (showCursor ? 65536 : 0);
        if (drawn[i] === look) continue;
        drawn[i] = look;
        drawCell(i, ch, rgba[fg], rgba[bg], showCursor ? lines : null);
        top = Math.min(top, Math.floor(i / COLUMNS));
        bottom = Math.floor(i / COLUMNS);
    }
    if (bottom >= 0) {
        context.putImageData(image, 0, 0, 0, top * CELL_H, COLUMNS * CELL_W, (bottom - top + 1) * CELL_H);
        for (let r = top; r <= bottom; ++r) {
            let text = "";
            for (let c = 0; c < COLUMNS; ++c) text += glyphs[page[(r * COLUMNS + c) * 2]];
            if (textRows[r].textContent !== text) textRows[r].textContent = text;
        }
    }
    if (blinking && !blinkTimer) startBlinking();
    if (!firstDrawn) {
        firstDrawn = true;
        performance.measure("docreader-first-draw", { start: startedAt, end: performance.now() });
    }
}

function drawCell(i, ch, fg, bg, lines) {
    const x0 = (i % COLUMNS) * CELL_W, y0 = Math.floor(i / COLUMNS) * CELL_H;
    for (let y = 0; y < CELL_H; ++y) {
        let bits = font[ch * CELL_H + y];
        if (lines && y >= lines[0] && y <= lines[1]) bits = 0xFF;
        let p = (y0 + y) * COLUMNS * CELL_W + x0;
        for (let m = 0x80; m; m >>= 1) pixels[p++] = bits & m ? fg : bg;
    }
}

// Blinking text and the cursor are drawn again while any are on the screen.
function startBlinking() {
    let ticks = 0;
    blinkTimer = setInterval(() => {
        ++ticks;
        cursorOn = !cursorOn;
        if (ticks % 2 === 0) blinkOn = !blinkOn;
        const page = cells();
        const visibleCursor = cursorLines(page[PAGE_BYTES + 1], page[PAGE_BYTES + 2]) !== null;
        let blinkingCells = false;
        if (page[PAGE_BYTES] === 1) for (let i = 1; i < PAGE_BYTES && !blinkingCells; i += 2) blinkingCells = page[i] >= 0x80;
        if (!visibleCursor && !blinkingCells) {
            clearInterval(blinkTimer);
            blinkTimer = 0;
            blinkOn = cursorOn = true;
        }
        if (waitingForKey || hook.ended !== null) present();
    }, CURSOR_MS);
}

function ringBell() {
    try {
        const audio = ringBell.audio || (ringBell.audio = new AudioContext());
        const tone = audio.createOscillator();
        tone.frequency.value = 800;
        tone.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
    } catch (e) { /* no sound: the bell is only a courtesy */ }
}

// Square pixels, in whole device pixels each where that fills most of the
// window, so that the font stays sharp.
function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const roomW = window.innerWidth * ratio, roomH = (window.innerHeight - byId("docreader-ended").offsetHeight) * ratio;
    let scale = Math.min(roomW / canvas.width, roomH / canvas.height);
    if (Math.floor(scale) >= 0.85 * scale) scale = Math.floor(scale);
    const width = canvas.width * scale / ratio, height = canvas.height * scale / ratio;
    const frame = byId("docreader-frame");
    frame.style.width = width + "px";
    frame.style.height = height + "px";
    const rowHeight = height / ROWS;
    const layer = byId("docreader-text");
    layer.style.fontSize = rowHeight * 0.85 + "px";
    layer.style.lineHeight = rowHeight + "px";
    const probe = textRows[0];
    probe.style.transform = "";
    const natural = probe.scrollWidth || 1;
    const squeeze = natural > 0 && probe.textContent.length === COLUMNS ? width / natural : 1;
    for (const row of textRows) row.style.transform = `scaleX(${squeeze})`;
}

// ---- Keys ------------------------------------------------------------------
// Filled in when the page is built, from the PC keyboard table: by the
// browser's key names, [character, scan code alone, with Shift, Ctrl, Alt]
// (of the function keys F1, which F2..F10 follow); the scan codes of the
// letters A..Z, and of Alt with the digits 0..9.
const PC = "@KEYBOARD@";
// The Ctrl keys the reader takes; the browser keeps the others.
const CTRL_KEYS = ["PageUp", "PageDown", "Home", "End", "ArrowLeft", "ArrowRight"];

// The PC key (scan code high, character low) of a keyboard event; null for
// keys the browser keeps (F5, Ctrl with letters, and the like).
function pcKey(e) {
    const code = e.code, key = e.key, pc = PC.keys[key], f = /^F([1-9]|10)$/.exec(key);
    if (e.ctrlKey && (code === "Pause" || key === "Cancel")) return BREAK_KEY;
    if (e.metaKey) return null;
    if (f) return key === "F5" ? null : PC.keys.F1[e.altKey ? 4 : e.ctrlKey ? 3 : e.shiftKey ? 2 : 1] + Number(f[1]) - 1 << 8;
    if (e.altKey && !e.ctrlKey) {
        const digit = /^Digit([0-9])$/.exec(code), letter = /^Key([A-Z])$/.exec(code);
        return digit ? PC.altDigits[digit[1]] << 8 : letter ? PC.letters[letter[1].charCodeAt(0) - 65] << 8 : null;
    }
    if (e.ctrlKey && !e.altKey) return CTRL_KEYS.includes(key) ? pc[3] << 8 : null;
    // Shift changes only Tab among these: Shift-Tab is an extended key.
    if (pc) return e.shiftKey && pc[0] && pc[2] ? pc[2] << 8 : pc[1] << 8 | pc[0];
    if (Array.from(key).length === 1) {
        const b = key === " " ? 32 : byteOfGlyph.get(key);
        return b === undefined ? null : (code === "Space" ? PC.keys.Space[1] : 0) << 8 | b;
    }
    return null;
}

function typeKey(value) {
    if (keys.length >= KEY_BUFFER) return;
    keys.push(value);
    if (wakeWaiter) wakeWaiter();
}

window.addEventListener("keydown", (e) => {
    if (hook.ended !== null || !exports) return;
    const value = pcKey(e);
    if (value === null) return;
    e.preventDefault();
    typeKey(value);
});

let wheelTravel = 0;
byId("docreader-frame").addEventListener("wheel", (e) => {
    if (hook.ended !== null || !exports) return;
    e.preventDefault();
    wheelTravel += e.deltaMode === 0 ? e.deltaY : e.deltaY * WHEEL_STEP_PX;
    while (Math.abs(wheelTravel) >= WHEEL_STEP_PX) {
        const down = wheelTravel > 0;
        wheelTravel -= down ? WHEEL_STEP_PX : -WHEEL_STEP_PX;
        if (keys.length < WHEEL_KEYS_QUEUED) typeKey(PC.keys[down ? "ArrowDown" : "ArrowUp"][1] << 8);
    }
}, { passive: false });

// ---- Files and the printer -------------------------------------------------
// Disk files live as long as the page: an export named again is found, as it
// would be on a disk; every closed export is also downloaded.
const files = {
    disk: new Map(),
    handles: new Map(),
    open(nameBytes, forWriting) {
        const name = textOf(nameBytes);
        let handle = 5;  // the lowest free one, as DOS gives them
        while (this.handles.has(handle)) ++handle;
        if (name === "LPT1") {
            this.handles.set(handle, { printer: true, writing: forWriting, chunks: [] });
            return handle;
        }
        // The page has no folders: a name with a path, or with a character
        // that a download may not carry, names nothing.
        if (name.length === 0 || /[\\/:*?"<>|]/.test(name) || /^[. ]+$/.test(name)) return -3;
        if (!forWriting && !this.disk.has(name)) return -2;
        if (forWriting) this.disk.set(name, new Uint8Array(0));
        this.handles.set(handle, { name, writing: forWriting, chunks: [] });
        return handle;
    },
    write(handle, bytes) {
        const file = this.handles.get(handle);
        if (!file || !file.writing) return 0;
        file.chunks.push(bytes.slice());
        return bytes.length;
    },
    close(handle) {
        const file = this.handles.get(handle);
        if (!file) return 6;  // invalid handle
        this.handles.delete(handle);
        if (!file.writing) return 0;
        const bytes = new Uint8Array(file.chunks.reduce((n, c) => n + c.length, 0));
        let at = 0;
        for (const chunk of file.chunks) { bytes.set(chunk, at); at += chunk.length; }
        if (file.printer) finishPrintJob(bytes);
        else { this.disk.set(file.name, bytes); download(file.name, bytes); }
        return 0;
    },
    isDevice(handle) { const file = this.handles.get(handle); return Boolean(file && file.printer); },
};

function download(name, bytes) {
    hook.downloads.push({ name, base64: toBase64(bytes) });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The printer's byte stream as the pages it prints: ESC codes become bold,
// underline and italic, form feeds page breaks.
function renderPrintJob(bytes) {
    const pages = byId("docreader-print");
    pages.textContent = "";
    let page = null, line = "", style = { b: false, u: false, i: false };
    const spans = [];
    const newPage = () => { page = document.createElement("pre"); pages.appendChild(page); };
    const flush = () => {
        if (!line) return;
        const span = document.createElement("span");
        span.textContent = line;
        if (style.b) span.style.fontWeight = "bold";
        if (style.u) span.style.textDecoration = "underline";
        if (style.i) span.style.fontStyle = "italic";
        page.appendChild(span);
        spans.push(span);
        line = "";
    };
    newPage();
    for (let i = 0; i < bytes.length; ++i) {
        const b = bytes[i];
        if (b === 0x1B) {
            flush();
            const code = String.fromCharCode(bytes[i + 1] || 0);
            if (code === "-") { style.u = bytes[i + 2] === 1; i += 2; }
            else if (code === "E" || code === "F") { style.b = code === "E"; i += 1; }
            else if (code === "4" || code === "5") { style.i = code === "4"; i += 1; }
            else if (code === "C") { i += 2; }
            else i += 1;
            style = { ...style };
        } else if (b === 0x0C) {
            flush();
            newPage();
        } else if (b === 0x0A) {
            line += "\n";
        } else if (b !== 0x0D) {
            line += glyphs[b];
        }
    }
    flush();
    return pages;
}

function finishPrintJob(bytes) {
    hook.printed.push(toBase64(bytes));
    renderPrintJob(bytes);
    // The dialog waits for the reader to go on first.
    setTimeout(() => window.print(), 0);
}

// ---- The end and a new start -----------------------------------------------
function showEnded(code) {
    const ended = byId("docreader-ended");
    byId("docreader-ended-text").textContent =
        code === 0 ? "The reader has ended." : `The reader has ended (exit code ${code}).`;
    ended.hidden = false;
    byId("docreader-restart").focus();
    fitScreen();
}

byId("docreader-restart").addEventListener("click", () => {
    byId("docreader-ended").hidden = true;
    byId("docreader-restart").blur();
    fitScreen();
    startProgram();
});

// ---- Start -----------------------------------------------------------------
const layer = byId("docreader-text");
for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement("div");
    row.textContent = " ".repeat(COLUMNS);
    layer.appendChild(row);
    textRows.push(row);
}
window.addEventListener("resize", fitScreen);
fitScreen();
Promise.all([unpack(byId("docreader-font").textContent), unpack(byId("docreader-wasm").textContent)])
    .then(([glyphBits, program]) => {
        font = glyphBits;
        return WebAssembly.compile(program);
    })
    .then((compiled) => {
        module = compiled;
        return startProgram();
    })
    .catch((e) => showStopped(typeof DecompressionStream === "undefined" ? "this browser is too old for the page" : e));
})();

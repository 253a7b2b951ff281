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
const WHEEL_STEP_PX = 40;      // one line per this much wheel travel: three a notch
const STEP_KEYS_QUEUED = 3;    // wheel and swipe steps are dropped while this many keys wait
const READING_ROW_PX = 12;     // the shortest row the screen is shown with
const BAR_PX = 44;             // the height of the key bar and of the prompt's field, on touch screens
const TAP_SLOP_PX = 10;        // a touch that moves less is a tap
const TAP_MS = 500;            // and one held longer a long press
const SPEED_WINDOW_MS = 100;   // a swipe's speed is its last moment's
const FLICK_PX_MS = 1.2;       // a swipe let go faster than this is a flick: a page
const MOMENTUM_FRICTION = 0.996;   // a swipe's speed after each ms of momentum
const MOMENTUM_STOP_PX_MS = 0.1;   // and where the momentum ends
const PROMPT_ATTR = 0x1E;      // the yellow on blue of the reader's questions and field labels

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
    // The middle of a cell, in the window's coordinates: where to click it.
    cellPoint: (column, row) => {
        const box = frame.getBoundingClientRect();
        return { x: box.left + (column - 0.5) * box.width / COLUMNS, y: box.top + (row - 0.5) * box.height / ROWS };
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
    if (momentum || (hook.ended === null && !(waitingForKey && keys.length === 0))) return;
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
    present(take);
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
        if (exports.asyncify_get_state() !== 2) present(false);
        suspend((resolve) => setTimeout(() => resolve(0), ms));
    },
    busy_ms: () => performance.now() - resumedAt,
    next_key: () => (keys.length > 0 ? keys[0] : NO_KEY),
    take_key: () => { keys.shift(); },
    bell: () => ringBell(),
    end: (code) => {
        present(false);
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
// The screen is a pixel buffer put on the canvas where it changed. A cell is
// drawn as one copy from the glyph atlas of its colours, built from the font
// the first time that pair is seen; the display's scrolls move the pixels,
// the cells drawn and the text rows as the page's moved, so that after a
// line step only the new row is drawn.
const view = byId("docreader-view"), frame = byId("docreader-frame"), canvas = byId("docreader-screen");
const context = canvas.getContext("2d", { alpha: false });
const image = context.createImageData(COLUMNS * CELL_W, ROWS * CELL_H);
const pixels = new Uint32Array(image.data.buffer);
const ROW_PIXELS = COLUMNS * CELL_W * CELL_H, GLYPH_PIXELS = CELL_W * CELL_H;
let font = null;
const rgba = PALETTE.map((rgb) => 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16);
const drawn = new Float64Array(COLUMNS * ROWS).fill(-1);
const atlases = new Map();
const textRows = [];
let blinkOn = true, cursorOn = true, blinkTimer = 0, firstDrawn = false;

function cursorLines(start, end) {
    if (start & 0x20 || start > end) return null;
    // An 8-line shape (the CGA's) is doubled for the 16-line cell.
    return end < 8 ? [start * 2, end * 2 + 1] : [Math.min(start, 15), Math.min(end, 15)];
}

// The 256 glyphs' pixels in one foreground and background, glyph after glyph.
function atlasOf(fg, bg) {
    let atlas = atlases.get(fg << 4 | bg);
    if (atlas) return atlas;
    atlas = new Uint32Array(256 * GLYPH_PIXELS);
    for (let line = 0, p = 0; line < 256 * CELL_H; ++line) {
        for (let m = 0x80, bits = font[line]; m; m >>= 1) atlas[p++] = bits & m ? rgba[fg] : rgba[bg];
    }
    atlases.set(fg << 4 | bg, atlas);
    return atlas;
}

// The page's scrolls since the last drawing, replayed; the rows they moved.
function replayScrolls(band) {
    const changes = new Uint8Array(memory.buffer, exports.docreader_take_changes(), 2 + 3 * 32);
    if (changes[1]) return;  // too many: every cell is compared, as always
    for (let k = 0; k < changes[0]; ++k) {
        const top = changes[2 + 3 * k] - 1, bottom = changes[3 + 3 * k] - 1, up = changes[4 + 3 * k] !== 0;
        const [to, from] = up ? [top, top + 1] : [top + 1, top];
        pixels.copyWithin(to * ROW_PIXELS, from * ROW_PIXELS, (from + bottom - top) * ROW_PIXELS);
        drawn.copyWithin(to * COLUMNS, from * COLUMNS, (from + bottom - top) * COLUMNS);
        // The row that leaves the screen comes back as the vacated one.
        const row = up ? textRows.splice(top, 1)[0] : textRows.splice(bottom, 1)[0];
        textRows.splice(up ? bottom : top, 0, row);
        row.parentNode.insertBefore(row, up ? textRows[bottom - 1].nextSibling : textRows[top + 1]);
        band.top = Math.min(band.top, top);
        band.bottom = Math.max(band.bottom, bottom);
    }
}

function present(keyWait) {
    if (!exports) return;
    const band = { top: ROWS, bottom: -1 };
    replayScrolls(band);
    const page = cells();
    const blink = page[PAGE_BYTES] === 1;
    const lines = cursorLines(page[PAGE_BYTES + 1], page[PAGE_BYTES + 2]);
    const cursorAt = lines ? (page[PAGE_BYTES + 4] - 1) * COLUMNS + page[PAGE_BYTES + 3] - 1 : -1;
    let blinking = lines !== null;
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
        drawCell(i, ch, fg, bg, showCursor ? lines : null);
        band.top = Math.min(band.top, Math.floor(i / COLUMNS));
        band.bottom = Math.max(band.bottom, Math.floor(i / COLUMNS));
    }
    if (band.bottom >= 0) {
        context.putImageData(image, 0, 0, 0, band.top * CELL_H, COLUMNS * CELL_W, (band.bottom - band.top + 1) * CELL_H);
        for (let r = band.top; r <= band.bottom; ++r) {
            let text = "";
            for (let c = 0; c < COLUMNS; ++c) text += glyphs[page[(r * COLUMNS + c) * 2]];
            if (textRows[r].textContent !== text) textRows[r].textContent = text;
        }
    }
    if (blinking && !blinkTimer) startBlinking();
    if (keyWait !== undefined) showPrompt(keyWait && isPrompt(page));
    if (!firstDrawn) {
        firstDrawn = true;
        performance.measure("docreader-first-draw", { start: startedAt, end: performance.now() });
    }
}

function drawCell(i, ch, fg, bg, lines) {
    const atlas = atlasOf(fg, bg);
    let p = Math.floor(i / COLUMNS) * ROW_PIXELS + (i % COLUMNS) * CELL_W, a = ch * GLYPH_PIXELS;
    for (let y = 0; y < CELL_H; ++y, p += COLUMNS * CELL_W, a += CELL_W) {
        if (lines && y >= lines[0] && y <= lines[1]) {
            pixels.fill(rgba[fg], p, p + CELL_W);
            continue;
        }
        pixels[p] = atlas[a]; pixels[p + 1] = atlas[a + 1]; pixels[p + 2] = atlas[a + 2]; pixels[p + 3] = atlas[a + 3];
        pixels[p + 4] = atlas[a + 4]; pixels[p + 5] = atlas[a + 5]; pixels[p + 6] = atlas[a + 6]; pixels[p + 7] = atlas[a + 7];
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
// window, so that the font stays sharp. Where the whole screen would have
// rows under 12 CSS px (a phone held upright), the reading mode keeps them at
// least that tall and the rows scroll sideways instead.
function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const bars = (touchScreen ? BAR_PX : 0) + byId("docreader-ended").offsetHeight;
    const roomW = window.innerWidth, roomH = window.innerHeight - bars;
    let scale = Math.min(roomW / canvas.width, roomH / canvas.height);
    const reading = scale * CELL_H < READING_ROW_PX;
    if (reading) {
        scale = Math.max(READING_ROW_PX / CELL_H, Math.min(1, roomH / canvas.height));
    } else if (Math.floor(scale * ratio) >= 0.85 * scale * ratio) {
        scale = Math.floor(scale * ratio) / ratio;
    }
    const width = canvas.width * scale, height = canvas.height * scale;
    frame.style.width = width + "px";
    frame.style.height = height + "px";
    view.classList.toggle("reading", reading);
    view.style.width = Math.min(width, roomW) + "px";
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

// A key; past KEY_BUFFER waiting it is dropped, unless it comes from the
// prompt's field, where a word may be typed in one go.
function typeKey(value, fromField) {
    if (keys.length >= KEY_BUFFER && !fromField) return;
    keys.push(value);
    if (wakeWaiter) wakeWaiter();
}

window.addEventListener("keydown", (e) => {
    if (!running() || e.target === field) return;
    const value = pcKey(e);
    if (value === null) return;
    e.preventDefault();
    typeKey(value);
});

let wheelTravel = 0;
frame.addEventListener("wheel", (e) => {
    if (!running()) return;
    e.preventDefault();
    wheelTravel += e.deltaMode === 0 ? e.deltaY : e.deltaY * WHEEL_STEP_PX;
    while (Math.abs(wheelTravel) >= WHEEL_STEP_PX) {
        const down = wheelTravel > 0;
        wheelTravel -= down ? WHEEL_STEP_PX : -WHEEL_STEP_PX;
        typeStep(down ? "ArrowDown" : "ArrowUp");
    }
}, { passive: false });

// A step of the wheel or a swipe, dropped while a few keys still wait, so
// that the screen never runs behind the hand.
function typeStep(name) {
    if (keys.length < STEP_KEYS_QUEUED) typeKey(PC.keys[name][1] << 8);
}

// ---- Pointer and touch -------------------------------------------------------
// A click or a tap on the screen is the program's pointer key with the cell
// it fell on. A vertical swipe moves the page a line for every row's height
// the finger travels, and goes on for a moment after it lets go, slowing
// down, as a page would; a fast flick moves it a page. Horizontal swipes
// (the reading mode's rows) and pinches are the browser's.
const running = () => hook.ended === null && exports !== null;

function cellAt(x, y) {
    const box = frame.getBoundingClientRect();
    const column = Math.floor((x - box.left) / box.width * COLUMNS) + 1;
    const row = Math.floor((y - box.top) / box.height * ROWS) + 1;
    return column >= 1 && column <= COLUMNS && row >= 1 && row <= ROWS ? column | row << 8 : 0;
}

function typeClick(cell) {
    if (running() && cell) typeKey(PC.pointer << 8 | cell << 16);
}

// A click that ends a drag over the text selects, and selects only.
frame.addEventListener("click", (e) => {
    if (e.button === 0 && document.getSelection().isCollapsed) typeClick(cellAt(e.clientX, e.clientY));
});

let gesture = null, momentum = 0, swipeTravel = 0;

function swipeBy(px) {
    const line = frame.getBoundingClientRect().height / ROWS;
    swipeTravel += px;
    while (Math.abs(swipeTravel) >= line) {
        const down = swipeTravel > 0;
        swipeTravel -= down ? line : -line;
        typeStep(down ? "ArrowDown" : "ArrowUp");
    }
}

function stopMomentum() {
    if (momentum) cancelAnimationFrame(momentum);
    momentum = 0;
    swipeTravel = 0;  // the page rests on a line
    checkSettled();
}

function startMomentum(speed) {
    let last = performance.now();
    const step = (now) => {
        const ms = Math.min(now - last, 50);
        last = now;
        swipeBy(speed * ms);
        speed *= Math.pow(MOMENTUM_FRICTION, ms);
        if (Math.abs(speed) < MOMENTUM_STOP_PX_MS || !running()) return stopMomentum();
        momentum = requestAnimationFrame(step);
    };
    momentum = requestAnimationFrame(step);
}

view.addEventListener("touchstart", (e) => {
    showTouchControls();
    stopMomentum();
    const t = e.touches[0];
    gesture = e.touches.length === 1 ? { x: t.clientX, y: t.clientY, at: e.timeStamp, kind: "", track: [] } : null;
}, { passive: true });

view.addEventListener("touchmove", (e) => {
    if (!gesture || e.touches.length !== 1) {
        gesture = null;
        return;
    }
    const t = e.touches[0], dx = t.clientX - gesture.x, dy = t.clientY - gesture.y;
    if (!gesture.kind && Math.hypot(dx, dy) > TAP_SLOP_PX) gesture.kind = Math.abs(dy) > Math.abs(dx) ? "swipe" : "pan";
    if (gesture.kind !== "swipe") return;
    e.preventDefault();
    const track = gesture.track;
    swipeBy((track.length ? track[track.length - 1][1] : gesture.y) - t.clientY);
    track.push([e.timeStamp, t.clientY]);
}, { passive: false });

view.addEventListener("touchend", (e) => {
    const g = gesture;
    gesture = null;
    if (!g || e.touches.length) return;
    if (!g.kind) {
        if (e.timeStamp - g.at > TAP_MS) return;  // a long press: the browser's, to select
        e.preventDefault();  // no click after it
        typeClick(cellAt(g.x, g.y));
        return;
    }
    if (g.kind !== "swipe") return;
    // The speed of the last moment before it let go, in px a ms down the
    // page: none when the finger rested.
    const recent = g.track.filter(([at]) => e.timeStamp - at <= SPEED_WINDOW_MS);
    const speed = recent.length < 2 ? 0 : (recent[0][1] - recent[recent.length - 1][1]) / (e.timeStamp - recent[0][0]);
    if (Math.abs(speed) >= FLICK_PX_MS) {
        swipeTravel = 0;
        typeKey(PC.keys[speed > 0 ? "PageDown" : "PageUp"][1] << 8);
    } else if (Math.abs(speed) >= MOMENTUM_STOP_PX_MS) {
        startMomentum(speed);
    } else {
        swipeTravel = 0;
    }
}, { passive: false });

view.addEventListener("touchcancel", () => { gesture = null; }, { passive: true });

// ---- The key bar and the prompt's field (touch screens) ----------------------
// Under the screen, the keys a touch screen has none of. At every prompt
// of the reader a real field takes their place, focused so that the
// on-screen keyboard comes up, and passes what is typed in it to the reader
// key by key: each character, a Backspace for each one taken back (the
// blank it holds in front stands for the text the reader offers), Enter and
// Esc, and the keys the keyboard names.
const keyBar = byId("docreader-keys"), promptBar = byId("docreader-prompt"), field = byId("docreader-input");
const FIELD_FRONT = " ";
let touchScreen = false, prompting = false;

function showTouchControls() {
    if (touchScreen) return;
    touchScreen = true;
    keyBar.hidden = prompting;
    promptBar.hidden = !prompting;
    fitScreen();
}

// Row 25 opens with the text of a question or a field's label: the prompts'
// yellow on blue, and no blank first (the status row's indicator has one).
function isPrompt(page) {
    const at = (ROWS - 1) * COLUMNS * 2;
    return page[at + 1] === PROMPT_ATTR && page[at] !== 32;
}

function showPrompt(on) {
    if (on === prompting) return;
    prompting = on;
    if (!touchScreen) return;
    keyBar.hidden = on;
    promptBar.hidden = !on;
    clearField();
    if (on) {
        view.scrollLeft = 0;  // the prompt stands at the row's start
        field.focus();
    } else {
        field.blur();
    }
}

function typeNamed(name, fromField) {
    const value = pcKey({ key: name, code: "" });
    if (value !== null) typeKey(value, fromField);
}

function clearField() {
    field.value = fieldBefore = FIELD_FRONT;
}

for (const bar of [keyBar, promptBar]) {
    // The field keeps the focus, and with it the on-screen keyboard.
    bar.addEventListener("pointerdown", (e) => { if (e.target !== field) e.preventDefault(); });
    bar.addEventListener("click", (e) => {
        const name = e.target.dataset && e.target.dataset.key;
        if (!name || !running()) return;
        typeNamed(name);
        if (e.target.parentNode === promptBar) clearField();
    });
}

field.addEventListener("keydown", (e) => {
    if (e.isComposing || e.keyCode === 229 || Array.from(e.key).length === 1 || e.key === "Backspace") return;
    const value = running() ? pcKey(e) : null;
    if (value === null) return;
    e.preventDefault();
    typeKey(value, true);
    if (e.key === "Enter" || e.key === "Escape") clearField();
});

let fieldBefore = FIELD_FRONT;
field.addEventListener("input", () => {
    const now = field.value;
    let same = 0;
    while (same < now.length && same < fieldBefore.length && now[same] === fieldBefore[same]) ++same;
    for (let n = fieldBefore.length - same; n > 0; --n) typeNamed("Backspace", true);
    for (const ch of now.slice(same)) typeNamed(ch === "\n" ? "Enter" : ch, true);
    if (!now.startsWith(FIELD_FRONT)) field.value = FIELD_FRONT + now;
    fieldBefore = field.value;
});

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
if (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) showTouchControls();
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

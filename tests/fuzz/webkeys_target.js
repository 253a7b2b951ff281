// Fuzz target: keyboard events of any kind through the web page's key
// translation, the page's own pcKey() taken from a built base page (its key
// constants generated from the PC keyboard table), run in Node. An event
// gives nothing or one key the PC keyboard gives: the keys the browser keeps
// (F5, Ctrl with characters, Meta) stay the browser's; Break only for
// Ctrl-Pause; a character key types its glyph's code page 437 byte; an
// extended key's scan code is one the table holds, Alt's for Alt; and the
// keys the reader takes (each named key alone, F1-F10 but F5, Alt with a
// letter or digit key, the page's Ctrl keys, every glyph typed) are never
// dropped. Saved events are replayed first; then random ones, from a seed.
// Usage: node webkeys_target.js PAGE [--runs N] [--seconds S] [--seed K]
//        [--artifacts DIR] [INPUT...]   (INPUT: a saved event or a folder of them)
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");
const zlib = require("zlib");

function fail(message) {
    console.error(`webkeys: ${message}`);
    process.exit(2);
}

// ---- The page's key translation ---------------------------------------------

// One line of the page's script that starts with `start`.
function lineOf(script, start) {
    const at = script.indexOf("\n" + start);
    if (at < 0) fail(`the page's script has no line starting "${start}": reader.js changed, and this target with it`);
    return script.slice(at + 1, script.indexOf("\n", at + 1));
}

// The page's script, packed in the page as its program is (zlib in base64).
function scriptOf(page) {
    const packed = /<script id="docreader-script"[^>]*>([^<]*)<\/script>/.exec(page);
    return packed ? zlib.inflateSync(Buffer.from(packed[1].replace(/\s+/g, ""), "base64")).toString("utf8") : page;
}

function loadTranslation(pagePath) {
    let page;
    try {
        page = scriptOf(fs.readFileSync(pagePath, "utf8"));
    } catch (e) {
        fail(`cannot read the base page ${pagePath}: ${e.message}`);
    }
    const from = page.indexOf("function pcKey(e) {");
    if (from < 0) fail(`${pagePath} has no function pcKey: not a base page docpack's web reader built`);
    const script = "\n" + page;
    const body = page.slice(from, page.indexOf("\n}\n", from) + 2);
    const code = [
        lineOf(script, "const GLYPHS = "), lineOf(script, "const NO_KEY = "), lineOf(script, "const glyphs = "),
        lineOf(script, "const byteOfGlyph = "), lineOf(script, "for (let b = 255;"), lineOf(script, "const PC = "),
        lineOf(script, "const CTRL_KEYS = "), body,
        "globalThis.page = { pcKey, PC, CTRL_KEYS, BREAK_KEY, glyphs };",
    ].join("\n");
    const context = {};
    vm.runInNewContext(code, context, { filename: "pcKey from " + pagePath });
    return context.page;
}

// ---- Events ------------------------------------------------------------------

// xorshift32: the same seed gives the same events.
function random(seed) {
    let s = seed >>> 0 || 1;
    return (n) => {
        s ^= s << 13; s >>>= 0;
        s ^= s >>> 17;
        s ^= s << 5; s >>>= 0;
        return s % n;
    };
}

const range = (n, f) => Array.from({ length: n }, (_, i) => f(i));
const NAMED_KEYS = [
    "Escape", "Backspace", "Tab", "Enter", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown",
    "Home", "End", "Insert", "Delete", ...range(24, (i) => `F${i + 1}`), "Shift", "Control", "Alt", "AltGraph",
    "Meta", "CapsLock", "NumLock", "ScrollLock", "Fn", "Dead", "Unidentified", "Process", "Compose", "Pause",
    "Cancel", "PrintScreen", "ContextMenu", "Clear", "Help", "Select", "AudioVolumeUp", "BrowserBack", "Space",
];
const CODES = [
    ...range(26, (i) => `Key${String.fromCharCode(65 + i)}`), ...range(10, (i) => `Digit${i}`),
    ...range(10, (i) => `Numpad${i}`), ...range(12, (i) => `F${i + 1}`), "NumpadEnter", "NumpadAdd", "Space",
    "Enter", "Tab", "Escape", "Backspace", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End",
    "PageUp", "PageDown", "Insert", "Delete", "Pause", "ShiftLeft", "ShiftRight", "ControlLeft", "AltLeft",
    "AltRight", "MetaLeft", "CapsLock", "Minus", "Equal", "BracketLeft", "BracketRight", "Backslash",
    "Semicolon", "Quote", "Backquote", "Comma", "Period", "Slash", "IntlBackslash", "", "Unidentified",
];

// A key value as a browser gives it: a named key, or what a key types (one
// character or a cluster: an accent left apart, a flag, a ligature).
function randomKey(next, glyphs) {
    switch (next(8)) {
    case 0: case 1: case 2: return NAMED_KEYS[next(NAMED_KEYS.length)];
    case 3: return String.fromCharCode(0x20 + next(0x5F));
    case 4: return glyphs[next(256)];
    case 5: {
        const cp = next(0x30000);
        return cp >= 0xD800 && cp < 0xE000 ? "\uFFFD" : String.fromCodePoint(cp);
    }
    case 6: return ["e\u0301", "\u{1F1E9}\u{1F1EA}", "\u{1F468}\u200D\u{1F4BB}", "fi", "ab", ""][next(6)];
    default: return String.fromCharCode(next(0x20));
    }
}

// A named key mostly comes from its own key; what a key types, from any key
// (keyboard layouts differ).
function randomEvent(next, glyphs) {
    const mods = next(16);
    const key = randomKey(next, glyphs);
    const own = key === "Cancel" ? "Pause" : key.length > 1 && CODES.includes(key) ? key : "";
    return {
        key, code: own && next(8) ? own : CODES[next(CODES.length)],
        ctrlKey: (mods & 1) !== 0, altKey: (mods & 2) !== 0, shiftKey: (mods & 4) !== 0, metaKey: (mods & 8) !== 0,
    };
}

// ---- The rules ---------------------------------------------------------------

function rulesOf(page) {
    const { PC, CTRL_KEYS, BREAK_KEY, glyphs } = page;
    const own = (key) => Object.prototype.hasOwnProperty.call(PC.keys, key);
    const byteOf = (key) => (key === " " ? 32 : glyphs.indexOf(key) > 0 ? glyphs.indexOf(key) : undefined);
    // Every scan code the PC keyboard gives as an extended key, and Alt's.
    const extended = new Set([...PC.letters, ...PC.altDigits]);
    const altScans = new Set([...PC.letters, ...PC.altDigits]);
    for (const row of Object.values(PC.keys)) {
        [row[2], row[3], row[4]].forEach((s) => s && extended.add(s));
        if (row[0] === 0 && row[1]) extended.add(row[1]);
        if (row[4]) altScans.add(row[4]);
    }
    for (let n = 0; n < 10; ++n) {
        for (let m = 1; m <= 4; ++m) extended.add(PC.keys.F1[m] + n);
        altScans.add(PC.keys.F1[4] + n);
    }
    const functionKey = (key) => { const f = /^F([1-9]|10)$/.exec(key); return f ? Number(f[1]) : 0; };

    // What is wrong with value for e; "" when nothing is.
    return (e, value) => {
        const { key, code, ctrlKey: ctrl, altKey: alt, shiftKey: shift, metaKey: meta } = e;
        const isBreak = ctrl && (code === "Pause" || key === "Cancel");
        if (value === null) {
            if (isBreak) return "Ctrl-Pause was dropped, not Break";
            if (meta) return "";
            const f = functionKey(key);
            if (f && f !== 5 && (ctrl ? 1 : 0) + (alt ? 1 : 0) + (shift ? 1 : 0) <= 1) return `F${f} was dropped`;
            if (key === "F5") return "";
            if (alt && !ctrl && /^(Key[A-Z]|Digit[0-9])$/.test(code)) return "Alt with a letter or digit key was dropped";
            if (ctrl && !alt && CTRL_KEYS.includes(key)) return "a Ctrl key the reader takes was dropped";
            if (!ctrl && !alt && !shift && own(key) && key !== "Space") return "a key the PC has was dropped";
            if (ctrl === alt && [...key].length === 1 && byteOf(key) !== undefined && !own(key)) {
                return "a typed glyph was dropped";
            }
            return "";
        }
        if (!Number.isInteger(value) || value < 0 || value > 0xFFFF) return `no PC key: ${value}`;
        if (isBreak) return value === BREAK_KEY ? "" : "Ctrl-Pause gave a key, not Break";
        if (value === BREAK_KEY) return "Break without Ctrl-Pause";
        if (meta) return "a key with Meta held, which the browser keeps";
        if (key === "F5") return "F5, which the browser keeps";
        const character = value & 0xFF, scan = value >> 8;
        if (character !== 0) {
            if (ctrl && !alt) return "a character with Ctrl held, which the browser keeps";
            if (alt && !ctrl) return "a character with Alt held, not an Alt key";
            if (own(key)) {
                const row = PC.keys[key];
                return character === row[0] && scan === row[1] ? "" : `not the table's ${key}: [${row}]`;
            }
            if ([...key].length !== 1) return "a character from a key that types none";
            if (character !== byteOf(key)) return `not the glyph's byte ${byteOf(key)}`;
            return scan === 0 || (code === "Space" && scan === PC.keys.Space[1]) ? "" : `scan code ${scan} for a glyph`;
        }
        if (!extended.has(scan)) return `scan code ${scan}, which no PC key gives`;
        if (alt && !ctrl && !altScans.has(scan)) return `scan code ${scan} with Alt held, not an Alt key's`;
        const f = functionKey(key);
        if (f) {
            const m = alt ? 4 : ctrl ? 3 : shift ? 2 : 1;
            return scan === PC.keys.F1[m] + f - 1 ? "" : `not F${f}'s scan code`;
        }
        if (!ctrl && !alt && !shift && own(key) && scan !== PC.keys[key][1]) return `not the table's ${key}`;
        return "";
    };
}

// ---- Running -------------------------------------------------------------------

function savedEvents(inputs) {
    const files = [];
    for (const input of inputs) {
        if (!fs.existsSync(input)) fail(`no input ${input}`);
        if (fs.statSync(input).isDirectory()) {
            for (const name of fs.readdirSync(input).sort()) if (!name.startsWith(".")) files.push(path.join(input, name));
        } else {
            files.push(input);
        }
    }
    return files.map((file) => {
        try {
            return { file, event: JSON.parse(fs.readFileSync(file, "utf8")) };
        } catch (e) {
            return fail(`${file} is no saved event: ${e.message}`);
        }
    });
}

function main(argv) {
    const options = { runs: 100000, seconds: 0, seed: 1, artifacts: "" };
    const inputs = [];
    let pagePath = "";
    for (let i = 0; i < argv.length; ++i) {
        const name = argv[i].replace(/^--/, "");
        if (argv[i].startsWith("--") && name in options) {
            if (i + 1 >= argv.length) fail(`${argv[i]} needs a value`);
            options[name] = name === "artifacts" ? argv[++i] : Number(argv[++i]);
            if (Number.isNaN(options[name])) fail(`${argv[i - 1]} ${argv[i]}: give a number`);
        } else if (argv[i] === "--help") {
            console.log("usage: node webkeys_target.js PAGE [--runs N] [--seconds S] [--seed K] [--artifacts DIR] [INPUT...]");
            process.exit(0);
        } else if (argv[i].startsWith("--")) {
            fail(`unknown option ${argv[i]}`);
        } else if (!pagePath) {
            pagePath = argv[i];
        } else {
            inputs.push(argv[i]);
        }
    }
    if (!pagePath) fail("name the base page (build/web/docreader.html)");
    const page = loadTranslation(pagePath);
    const wrong = rulesOf(page);
    let failures = 0;
    const judge = (event, where) => {
        let value, fault;
        try {
            value = page.pcKey(event);
            fault = wrong(event, value);
        } catch (e) {
            fault = `threw ${e}`;
        }
        if (!fault) return;
        ++failures;
        const saved = JSON.stringify(event);
        console.error(`webkeys: ${where}: ${saved} gave ${value === undefined ? "nothing" : value === null ? "null" : "0x" + value.toString(16)}: ${fault}`);
        if (options.artifacts) {
            const name = "crash-" + require("crypto").createHash("sha1").update(saved).digest("hex");
            fs.writeFileSync(path.join(options.artifacts, name), saved + "\n");
        }
    };
    const saved = savedEvents(inputs);
    for (const { file, event } of saved) judge(event, file);
    const next = random(options.seed);
    const started = Date.now();
    let runs = 0;
    while (runs < options.runs && (options.seconds <= 0 || (runs % 4096 !== 0 || Date.now() - started < options.seconds * 1000))) {
        judge(randomEvent(next, page.glyphs), `seed ${options.seed}, event ${runs + 1}`);
        ++runs;
        if (failures >= 20) break;
    }
    const seconds = (Date.now() - started) / 1000;
    console.log(`#${runs + saved.length}: webkeys: ${saved.length} saved and ${runs} random events in ${seconds.toFixed(1)} s, ${failures} failing`);
    process.exit(failures > 0 ? 1 : 0);
}

main(process.argv.slice(2));

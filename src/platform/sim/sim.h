// The simulated PC: runs the reader headless on a text page, BIOS, ports,
// keyboard, clock, disk folder and printer that answer like one of four
// display adapters, and records what happened. Host code (STL allowed).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/hosted/display.h"

namespace sim {

using Adapter = hosted::Adapter;

struct SimKey {
    uint8_t code = 0;        // character, or scan code when extended
    bool extended = false;
    bool typeAhead = false;  // "+" token: pending once the key before it was read
    bool ctrlBreak = false;  // Ctrl-Break instead of a key
    uint16_t cell = 0;       // a click (code kPointerScanCode, extended): column low, row high
};

// What a check sees each time the program waits for a key or a delay, and
// each time it takes a typed-ahead key without waiting.
struct WaitView {
    const uint8_t* page;                  // the text page, kPageBytes
    bool key;                             // a key wait or a key taken (else a delay)
    bool waited;                          // false: a typed-ahead key taken at once
    int lastStore;                        // page offset of the latest cell store, -1 before any
    size_t nextKey;                       // the script key typed at this wait
    uint64_t operations;                  // platform operations so far
};

enum class PrinterStatus : uint8_t {
    Ready = 0x90, Busy = 0x10, Offline = 0x80, PaperOut = 0xB0, Error = 0x98
};

struct SimConfig {
    Adapter adapter = Adapter::Vga;
    std::vector<uint8_t> block;           // a block of either form; a short one is padded with blanks
    std::vector<std::string> params;      // the reader's command line
    std::vector<SimKey> keys;
    bool every = false;                   // a screen at every wait
    bool attrs = false;                   // attribute lines after each screen
    bool log = false;                     // event lines in the output
    std::string dir = ".";                // the current disk directory
    PrinterStatus printer = PrinterStatus::Ready;
    std::string lpt1Path;                 // empty: LPT1 bytes kept in memory only
    long long fullAfter = -1;             // disk bytes accepted before writes fail; -1 no limit
    uint64_t opLimit = 50000000;          // platform operations without a wait before a fault
    uint64_t runLimit = 0;                // platform operations in the whole run before a fault; 0 none
    // Checks run inside the reader's run: at every wait, whenever a disk
    // file written by the program is closed (complete: no write fell short),
    // and whenever LPT1 is closed, with the bytes it took while open.
    std::function<void(const WaitView&)> onWait;
    std::function<void(const std::string& name, const std::string& path, bool complete)> onFileClosed;
    std::function<void(const std::string& bytes)> onPrinterClosed;
};

struct SimResult {
    std::string output;                   // exactly what docsim prints to stdout
    bool ended = false;                   // the reader ended the program
    int exitCode = 0;                     // when ended
    bool waiting = false;                 // keys ran out while the reader waited
    std::string fault;                    // non-empty: the program did something a PC would not allow
    uint8_t page[kPageBytes] = {};        // final text page: character, attribute per cell
    std::vector<std::string> events;      // the log lines, in order ("out 3D8 09", "bell", ...)
    std::vector<std::string> videoRequests;  // every INT 10h request as asked, "AX=1C00 BX=0000 CX=0007"
    std::string lpt1;                     // every byte sent to LPT1
    std::string lpt1FileError;            // non-empty: the --lpt1 file lost bytes (the reason)
    bool cursorVisible = false;           // final cursor shape start <= end
    int cursorStart = 0, cursorEnd = 0;   // final cursor shape
    int cursorColumn = 1, cursorRow = 1;  // final cursor position on the screen
    int videoMode = 3;
    int unsyncedStores = 0;               // CGA cell stores made without the retrace wait
    uint64_t clockMs = 0;                 // the simulated time at the end
    uint64_t operations = 0;              // platform operations in the whole run

    uint8_t CharAt(int column, int row) const { return page[(row - 1) * kRowBytes + (column - 1) * kCellBytes]; }
    uint8_t AttrAt(int column, int row) const { return page[(row - 1) * kRowBytes + (column - 1) * kCellBytes + 1]; }
    std::string RowText(int row) const;   // the 80 raw bytes of a row
};

// Parses docsim's --keys text; false with a one-line reason on a bad token.
bool ParseKeys(const std::string& tokens, std::vector<SimKey>& keys, std::string& error);
using hosted::ParseAdapter;  // mda, cga, ega, vga

// Runs the reader once, from program start to its end or until the keys run out.
SimResult Run(const SimConfig& config);

// The docsim text of one screen: 25 rows of glyphs, then with attrs 25 lines
// of hex attribute bytes.
std::string FormatScreen(const uint8_t* page, bool attrs);

}  // namespace sim

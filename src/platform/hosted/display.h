// One emulated PC text display for the ports with no PC under them: the text
// page, its scrolls, the hardware cursor, blink and mode, the video BIOS as
// each adapter kind answers it, and the retrace walk of the status port.
// Freestanding, like the core: built for the host and for wasm32.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

namespace hosted {

enum class Adapter : uint8_t { Mda, Cga, Ega, Vga };

// "mda", "cga", "ega" or "vga", in any case.
bool ParseAdapter(const char* name, Adapter& adapter);
const char* AdapterName(Adapter adapter);  // "MDA" ...
uint16_t TextSegment(Adapter adapter);      // kMonoSegment on the MDA, else kColourSegment

// What a presenter shows. The web page reads it in place, in this layout.
struct Screen {
    uint8_t cells[kPageBytes];  // character, attribute per cell, as at segment:0
    uint8_t blink;              // 1: attribute bit 7 blinks, 0: it is an intense background
    uint8_t cursorStart;        // the cursor's scan lines (INT 10h AH=01h)
    uint8_t cursorEnd;
    uint8_t cursorColumn;       // 1-based, on the screen
    uint8_t cursorRow;
};

// A one-row scroll of full-width rows top..bottom (1-based), kept so that a
// presenter can scroll its own screen instead of drawing the rows again.
struct Scroll {
    uint8_t top;
    uint8_t bottom;
    bool up;            // the contents move up (a deleted line)
    uint8_t attribute;  // of the blanks the vacated row holds
};

// Why a request was not carried out: nothing changed. A presenter may let it
// pass; the simulated PC calls it a fault of the program.
enum class Refusal : uint8_t {
    None,
    NoMemory,      // a cell store in a segment where the adapter has no memory
    OutsidePage,   // a cell store past the page
    BetweenCells,  // a cell store at an odd offset
    OffScreen,     // a scroll or cursor place off the screen, or a scroll of more than a row
    NoSuchPort,    // a port read the adapter does not answer (it reads FFh)
};

enum class BiosAnswer : uint8_t {
    Answered,    // the registers hold the answer
    Unanswered,  // another adapter's request: the registers stay as they were
    Unknown,     // a request no adapter played here knows; the registers stay
};

class TextDisplay {
public:
    // As the adapter starts: the page blank in 07h, the cursor at 1,1 in the
    // adapter's normal shape, blinking on, its text mode (7 on the MDA, else
    // 3), and everything changed.
    explicit TextDisplay(Adapter adapter = Adapter::Vga) { Reset(adapter); }
    void Reset(Adapter adapter);
    Adapter Kind() const { return adapter_; }
    uint8_t Mode() const { return mode_; }

    // The primitives of the same names (platform.h).
    Refusal StoreCell(uint16_t segment, uint16_t offset, uint16_t cell);
    // The cells in order; stops at the first one refused.
    Refusal StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count);
    Refusal ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute);
    Refusal SetCursorPosition(uint8_t column, uint8_t row);
    // The adapter is in its text mode already; a monochrome one stays in mode 7.
    void SetVideoMode80x25() { mode_ = adapter_ == Adapter::Mda ? 7 : 3; }
    // AH=0Fh (mode), 01h (cursor shape), AX=1003h (blink, EGA and VGA), the
    // EGA/VGA probes AX=1200h BL=10h and BL=32h, and AX=1C00h CX=0007h.
    BiosAnswer CallVideoBios(BiosRegisters& regs);
    // Port 3DAh on a colour adapter: display time (bit 0 clear) and
    // horizontal retrace (bit 0 set) in turn, and now and then a vertical
    // retrace (bits 3 and 0), one step per read.
    Refusal ReadPort(uint16_t port, uint8_t& value);
    // Port 3D8h on the CGA: bit 5 is blinking. Other writes change nothing.
    void WritePort(uint16_t port, uint8_t value);

    uint16_t Cell(int column, int row) const;  // 1-based
    // The shape's start line at or before its end line, without the cursor-off bit.
    bool CursorVisible() const;

    // What changed since the presenter last took the changes: anything, the
    // rows cells were stored or blanked in (bit row - 1; a row that only
    // scrolled is not among them), and the full-width scrolls in order (more
    // than kMaxScrolls, or a blanked page, and they are lost: the presenter
    // compares every row).
    bool Changed() const { return changed_; }
    uint32_t RowsWritten() const { return rowsWritten_; }
    static constexpr int kMaxScrolls = 32;
    int ScrollCount() const { return scrollCount_; }
    const Scroll& ScrollAt(int index) const { return scrolls_[index]; }
    bool ScrollsLost() const { return scrollsLost_; }
    void TakeChanges();

    Screen screen;

private:
    void FillRow(int row, int left, int right, uint8_t attribute);
    void MoveRow(int from, int to, int left, int right);
    void NoteScroll(int top, int bottom, bool up, uint8_t attribute);

    Adapter adapter_;
    uint8_t mode_;
    uint32_t statusReads_;
    bool changed_;
    uint32_t rowsWritten_;
    Scroll scrolls_[kMaxScrolls];
    int scrollCount_;
    bool scrollsLost_;
};

}  // namespace hosted

// The primitives every platform (dos/, term/, sim/, web/) implements, one
// implementation chosen at link time: video memory, ports and BIOS requests,
// the console's few hardware operations, the keyboard, a pause, four raw file
// operations, the command line, the document block and program end, with the
// few values they are defined in. The console and text-file run times are
// built once over them (runtime/).
#pragma once

#include <stddef.h>
#include <stdint.h>

// ---- Video memory and hardware -------------------------------------------

// The 80x25 text page: B000h in the monochrome mode 7, else B800h; a cell is
// two bytes (character, attribute), a row 160.
constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint8_t kPageColumns = 80;
constexpr uint8_t kPageRows = 25;
constexpr uint16_t kCellBytes = 2;
constexpr uint16_t kRowBytes = kPageColumns * kCellBytes;
constexpr uint16_t kPageBytes = kPageRows * kRowBytes;

// Stores one 16-bit cell (character low byte, attribute high byte) at
// segment:offset of the text page; character and attribute change together.
void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell);
// Stores count cells of chars, all with the one attribute, from segment:offset
// on, as count StoreCell calls would; count may be 0.
void StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count);

uint8_t ReadPort(uint16_t port);
void WritePort(uint16_t port, uint8_t value);
void DisableInterrupts();
void EnableInterrupts();

// One register block for every BIOS request. Registers the BIOS does not
// answer come back unchanged.
struct BiosRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

inline uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }

void CallVideoBios(BiosRegisters& regs);    // INT 10h
void CallPrinterBios(BiosRegisters& regs);  // INT 17h

// ---- Console -----------------------------------------------------------------
// Columns and rows are screen-absolute and 1-based.

// 80x25 colour text mode (a monochrome adapter stays in mode 7); the screen's
// contents afterwards are unspecified.
void SetVideoMode80x25();
// rows = 1 moves the rectangle's contents up a row, -1 down a row, 0 blanks
// all of it; vacated rows become blanks (20h) in attribute.
void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute);
// The hardware cursor.
void SetCursorPosition(uint8_t column, uint8_t row);
// The attribute under the cursor at program start, bit 7 cleared.
uint8_t StartupAttribute();
void RingBell();

// Whether a key waits; never takes one, never waits. polling: the program has
// done nothing since the previous test, which found no key.
bool PollKey(bool polling);
// The next key, waited for: scan code high, character low (0 for an extended key).
uint16_t WaitKey();
// Waits without reading the keyboard.
void PauseMs(uint16_t milliseconds);
// A click of the pointer comes as the extended key with this scan code, which
// no PC key has, so that it waits in line with the keys typed.
constexpr uint8_t kPointerScanCode = 255;
// The screen cell of the click the latest WaitKey gave: column low, row
// high, both 1-based; 0 when that key was no click.
uint16_t PointerCell();

// ---- Raw files -----------------------------------------------------------------
// Each returns a DOS error code, 0 for success. Names are NUL-terminated; the
// printer is always "LPT1".

// The DOS error codes (INT 21h) a raw file primitive returns.
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;     // also a name that leaves the current directory
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;     // also a folder opened as a file
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kWriteFault = 29;      // a device that takes nothing

uint16_t RawOpen(const char* name, uint16_t& handle);    // for reading
uint16_t RawCreate(const char* name, uint16_t& handle);  // create or truncate
// written < count with code 0: the disk is full.
uint16_t RawWrite(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written);
uint16_t RawClose(uint16_t handle);
// A device passes every write on at once.
bool RawIsDevice(uint16_t handle);

// ---- Command line ----------------------------------------------------------

uint8_t ParamCount();
// Copies parameter `index` (1-based) into out, at most 255 bytes; returns its length.
uint8_t ParamText(uint8_t index, uint8_t* out);

// ---- The document block of this build ------------------------------------

constexpr uint16_t kDocumentBlockBytes = 10011;  // the classic form's; a large block holds 64,016
const uint8_t* DocumentBlockBytes();  // a whole block of its form, in place for the whole run

// A program whose document does not fit its data segment (the DOS large
// reader, built with DOCREADER_FAR_LARGE) reaches its block and line table
// through these instead, and never calls DocumentBlockBytes.
constexpr uint16_t kFarLineEntries = 16003;  // a large block's most line ends + 3
uint8_t FarBlockByte(uint16_t offset);       // the block's byte at offset
uint16_t FarLineEntry(uint16_t entry);       // line table entry 0 .. kFarLineEntries - 1
void StoreFarLineEntry(uint16_t entry, uint16_t value);

// ---- Program end -----------------------------------------------------------

[[noreturn]] void EndProgram(uint8_t exitCode);

// ---- Provided by the core, called by the platform -------------------------

// The program: the run time, then the screen library, then the viewer.
[[noreturn]] void StartReader();
// Ctrl-Break: the platform calls this from a key read or key test; the core
// runs its exit sequence.
[[noreturn]] void HandleBreak();

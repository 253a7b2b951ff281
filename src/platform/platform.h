// The one interface through which the core reaches the machine: video memory,
// ports, BIOS requests, the console and text-file run time, the command line,
// the document block of this build and program end. One implementation per
// platform (dos/, term/, sim/) is chosen at link time.
#pragma once

#include <stddef.h>
#include <stdint.h>

// ---- Video memory and hardware -------------------------------------------

// Stores one 16-bit cell (character low byte, attribute high byte) at
// segment:offset of the text page; character and attribute change together.
void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell);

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

// ---- Console run time ------------------------------------------------------
// Columns and rows are 1-based and counted within the current window.

// 80x25 colour text mode: clears the screen, window = whole screen, cursor to
// the top left, current attribute = start-up attribute.
void SetTextMode80x25();
void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
// Insert a blank line at the cursor row / delete the cursor row, inside the
// window; the blank line is filled in the current attribute.
void InsertLine();
void DeleteLine();
void GotoXY(uint8_t column, uint8_t row);
uint8_t WhereX();
uint8_t WhereY();
// The console's current text attribute (CurrentAttr).
uint8_t TextAttribute();
void SetTextAttribute(uint8_t attribute);
// Standard output text: writes at the cursor in the current attribute and
// advances it. 7 rings the bell, 13 returns to column 1, 10 moves down a row
// (scrolling the window at its bottom).
void WriteConsoleChar(uint8_t c);
bool KeyPressed();
// A plain key gives its character; an extended key gives 0, then its scan code.
uint8_t ReadKey();
void Delay(uint16_t milliseconds);
// The attribute under the cursor at program start, bit 7 cleared.
uint8_t StartupAttribute();

// ---- Command line ----------------------------------------------------------

uint8_t ParamCount();
// Copies parameter `index` (1-based) into out, at most 255 bytes; returns its length.
uint8_t ParamText(uint8_t index, uint8_t* out);

// ---- The document block of this build ------------------------------------

const uint8_t* DocumentBlockBytes();  // 10,011 bytes

// ---- Text-file run time ----------------------------------------------------
// A few fixed slots. Every operation that fails leaves an error code that
// IoResult returns and clears; an operation on a slot with an error pending is
// still attempted.

enum : uint8_t { PrintFileSlot = 0, ProbeFileSlot = 1, FileSlotCount = 2 };

void AssignFile(uint8_t slot, const uint8_t* name, uint8_t length);
void ResetFile(uint8_t slot);    // open for reading
void RewriteFile(uint8_t slot);  // create or truncate for writing
void CloseFile(uint8_t slot);
void WriteFileChar(uint8_t slot, uint8_t c);
void WriteFileString(uint8_t slot, const uint8_t* text, uint8_t length);
void WriteFileLineEnd(uint8_t slot);  // CR LF
uint16_t IoResult();

// ---- Program end -----------------------------------------------------------

[[noreturn]] void EndProgram(uint8_t exitCode);

// ---- Provided by the core, called by the platform -------------------------

// The program after the run time is up: screen library, then the viewer.
[[noreturn]] void StartReader();
// Ctrl-Break: the platform calls this from a key read or key test; the core
// runs its exit sequence.
[[noreturn]] void HandleBreak();

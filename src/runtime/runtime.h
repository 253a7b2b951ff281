// The run time the core calls: the console (window, cursor, attribute, text
// output, keyboard, delay, the one cell store of the text page) and the
// text-file slots, both built once over the platform primitives.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

// Resets the console and the file slots for a new run: the text page and its
// segment from the BIOS video mode, the start-up attribute, the whole screen
// as the window, the cursor at 1,1, every slot closed. The first call of a run.
void StartRunTime();

// ---- Console ----------------------------------------------------------------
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
// The console's current text attribute.
uint8_t CurrentAttr();
void SetCurrentAttr(uint8_t attribute);
// Standard output text: writes at the cursor in the current attribute and
// advances it. 7 rings the bell, 13 returns to column 1, 10 moves down a row
// (scrolling the window at its bottom).
void WriteConsoleChar(uint8_t c);
bool KeyPressed();
// A plain key gives its character; an extended key gives 0, then its scan code.
uint8_t ReadKey();
void Delay(uint16_t milliseconds);

// The text page's segment (kMonoSegment or kColourSegment, platform.h).
uint16_t TextPageSegment();
// Whether cell stores wait for a retrace, as a CGA needs. On from the start
// on a colour display, until the screen library has told the adapters apart.
void SetSnowCheck(bool on);
// Stores one cell (character low, attribute high) at a byte offset of the
// text page, after the retrace wait while the snow check is on. Every cell the
// program stores goes through here.
void StoreTextCell(uint16_t offset, uint16_t cell);
// Stores count characters with one attribute from offset on: with the snow
// check on, one StoreTextCell each; else the platform takes the run at once.
void StoreTextCells(uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count);

// ---- Text files ---------------------------------------------------------------
// A few fixed slots. Every operation that fails leaves an error code that
// IoResult returns and clears; an operation on a slot with an error pending is
// still attempted. A slot number past the table fails with 103.

// PrintOutput: the print job's one output, the printer or the export file.
enum : uint8_t { PrintOutput = 0, ProbeFileSlot = 1, FileSlotCount = 2 };

void AssignFile(uint8_t slot, const uint8_t* name, uint8_t length);
void ResetFile(uint8_t slot);    // open for reading
void RewriteFile(uint8_t slot);  // create or truncate for writing
void CloseFile(uint8_t slot);
void WriteFileChar(uint8_t slot, uint8_t c);
void WriteFileString(uint8_t slot, const uint8_t* text, uint8_t length);
void WriteFileLineEnd(uint8_t slot);  // CR LF
uint16_t IoResult();

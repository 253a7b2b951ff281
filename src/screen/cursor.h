// Cursor control: position through the console run time, shape through the BIOS.
#pragma once

#include <stdint.h>

// Fixes the normal shape from the display kind; after InitVideo.
void InitCursor();
// Moves the visible cursor and the console output position together.
void SetCursorPos(uint8_t column, uint8_t row);
uint8_t CursorColumn();
uint8_t CursorRow();
void SetCursorShape(uint8_t startLine, uint8_t endLine);
void NormalCursor();
// Start line after end line: the cursor disappears on every display.
void HideCursor();

// The mouse under a DOS reader that has one (the large reader): a driver at
// INT 33h, found when the program first waits, whose pointer, the driver's
// own text cursor, shows while the program waits and is hidden while it
// writes the screen (a driver's text cursor would otherwise be drawn over,
// or leave its mark), and whose left button's clicks the key reads give as
// the pointer key. A program without it links no_mouse.cpp, whose calls do
// nothing, and so costs no byte.
#pragma once

#include <stdint.h>

// Before the screen is written: the pointer off it.
void HideMouse();
// The program waits: the pointer on the screen again (the driver is looked
// for the first time).
void ShowMouse();
// Whether a mouse is there, so that a key read must test for clicks.
bool MousePresent();
// A click's page cell (column low, row high), taken from the driver, or 0:
// the left button let go on the cell where it went down. A click found by
// MouseClickWaiting is kept for the next TakeMouseClick.
bool MouseClickWaiting();
uint16_t TakeMouseClick();
// The program ends: the pointer off the screen.
void StopMouse();

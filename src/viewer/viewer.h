// The viewer: start-up, the key loop, row 25's furniture and the exit.
#pragma once

#include <stdint.h>

#include "common/pstring.h"
#include "viewer/viewer_state.h"

constexpr uint8_t kTitleRow = 1;
constexpr uint8_t kStatusRow = 25;

// Sets up the screen and colours, indexes the document, draws the first page
// and handles keys until Esc ends the program. Never returns.
[[noreturn]] void RunViewer(ViewerState& state);

// One key: a plain key's character with Program.ExtendedKey clear, or an
// extended key's scan code with it set.
uint8_t GetKey();

// The key-help text of row 25 (columns 1 .. 79).
void DrawStatusLine();
// " More.." / " End   " and BottomLine on row 25; CurrentAttr is kept.
void ShowPosition(const ViewerState& state);
// text and a blank at column 1 of row 25 in black on bright white for two
// seconds, then the status row again. No sound.
void ShowMessage(const char* text);

// Blinking on, the screen cleared in SavedAttr, the cursor at the top left in
// its normal shape, exit code 0.
[[noreturn]] void ExitReader(ViewerState& state);

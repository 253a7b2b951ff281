// The viewer: start-up, the key loop and the exit.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "text/index.h"

// Sets up the screen and colours, draws the title, the status row and the
// first page of the indexed document, and handles keys until Esc ends the
// program. Never returns.
[[noreturn]] void RunViewer(const DocumentIndex& index, ViewerState& state);

// Runs what the upper-cased CurrentKey names in the key loop's tables: the
// navigation table when Program.ExtendedKey is set or the key is Space, else
// the command table; a key in neither does nothing.
void HandleKey(ViewerState& state);

// A click, from the key loop: PointerCell's cell on a text row follows a
// link, on the status row runs the key its word names; anywhere else
// nothing. A build without a pointer links pointer_none.cpp instead.
void HandleClick(const DocumentIndex& index, ViewerState& state);

// Blinking on, the screen cleared in SavedAttr, the cursor at the top left in
// its normal shape, exit code 0.
[[noreturn]] void ExitReader(ViewerState& state);

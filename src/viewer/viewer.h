// The viewer: start-up, the key loop and the exit.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "text/index.h"

// Sets up the screen and colours, draws the title, the status row and the
// first page of the indexed document, and handles keys until Esc ends the
// program. Never returns.
[[noreturn]] void RunViewer(const DocumentIndex& index, ViewerState& state);

// Blinking on, the screen cleared in SavedAttr, the cursor at the top left in
// its normal shape, exit code 0.
[[noreturn]] void ExitReader(ViewerState& state);

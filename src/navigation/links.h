// Links in the text: digit labels on the screen, menu picks and the main menu.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "text/index.h"

// linkPos is the position of a link code: its digits become SearchText and
// the line they name the top line; a bad number rings and says so.
void JumpToLine(const DocumentIndex& index, ViewerState& state, uint16_t linkPos);
// key '1' .. '9': follows the first such label on the screen or just below it.
void FollowDigitLink(const DocumentIndex& index, ViewerState& state, uint8_t key);
// A click at column (1 .. 80) of row (2 .. 24): a digit label there, or else
// the link whose text the cell is part of, is followed as its digit would
// be; anywhere else nothing happens.
void FollowLinkAt(const DocumentIndex& index, ViewerState& state, uint8_t column, uint8_t row);
// n 1 .. 9: menu pick n; 0: the main menu.
void GoToMenuPick(const DocumentIndex& index, ViewerState& state, uint8_t n);

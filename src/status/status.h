// Row 25's services for every part of the reader: the key read, the key-help
// status line, the position indicator, the two-second message and the prompt
// text of the dialogs.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "text/index.h"

constexpr uint8_t kStatusRow = 25;

// One key: a plain key's character with Program.ExtendedKey clear, or an
// extended key's scan code with it set. Ctrl-Break never returns here: the
// platform's key read hands it to HandleBreak.
uint8_t GetKey();

// The key-help text of row 25 (columns 1 .. 79), "<P>rint, " among it when
// the document allows printing.
void DrawStatusLine(const DocumentIndex& index);
// The key a click at column (1 .. 80) of the status row stands for, as the
// word there names it ("<F>ind", "PgUp", "Esc: quit", ...): the key's code,
// with extended set for a scan code; 0 where no word is.
uint8_t StatusKeyAt(uint8_t column, bool& extended);
// " More.." / " End   " and BottomLine on row 25; CurrentAttr is kept.
void ShowPosition(const DocumentIndex& index, const ViewerState& state);
// text and a blank at column 1 of row 25 in black on bright white for two
// seconds, then the status row again. No sound.
void ShowMessage(const DocumentIndex& index, const char* text);
// A dialog's text on row 25 from column in the prompts' yellow on blue;
// returns the column after it.
uint8_t WritePrompt(uint8_t column, const char* text);

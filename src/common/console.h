// Text through the console run time's standard output, at the cursor in CurrentAttr.
#pragma once

#include "common/pstring.h"

void WriteConsoleText(const PString& text);
// CR LF.
void WriteConsoleLineEnd();
// Character 7 to standard output.
void SoundBell();

// Clears n bytes at p; the one way the core zeroes its records.
void ZeroBytes(void* p, unsigned n);

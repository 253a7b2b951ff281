// Text through the console run time's standard output, at the cursor in CurrentAttr.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

void WriteConsoleText(const uint8_t* chars, uint8_t length);
inline void WriteConsoleText(const PString& text) { WriteConsoleText(text.Chars, text.Length); }
void WriteConsoleText(const char* literal);
// NumberToText's characters, without a string in between.
void WriteConsoleNumber(int32_t value, uint8_t width);
// CR LF.
void WriteConsoleLineEnd();
// Character 7 to standard output.
void SoundBell();

// Clears n bytes at p; the one way the core zeroes its records.
void ZeroBytes(void* p, unsigned n);

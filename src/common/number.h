// The one number conversion of the program: text to signed 32-bit number and
// number to right-aligned decimal text. Every caller uses these two.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

// Accepts any leading blanks, an optional '+' or '-', then either decimal
// digits or '$' and hexadecimal digits (either case), and nothing after them.
// Returns false (value untouched) for anything else, including an empty text,
// a trailing blank and a value outside the signed 32-bit range.
bool TextToNumber(const PString& text, int32_t& value);

// The decimal digits of value ('-' first when negative), with blanks in front
// up to width characters; a longer number is never cut.
PString NumberToText(int32_t value, uint8_t width);

// The characters of value without padding ('-' first when negative) into
// digits, which holds kNumberDigitsSize; returns how many.
constexpr uint8_t kNumberDigitsSize = 11;
uint8_t NumberDigits(int32_t value, uint8_t* digits);
// NumberToText's characters added to s (cut at 255, as Append cuts).
void AppendNumber(PString& s, int32_t value, uint8_t width);

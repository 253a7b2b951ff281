// Text helpers every stage of docpack shares: UTF-8 decoding, hex and
// thousands, and source text quoted safely into a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace docpack {

// value in upper-case hex, digits wide with leading zeros: Hex(0x8A) is "8A".
std::string Hex(uint32_t value, int digits = 2);

// The value of one hex digit (either case); -1 for any other character.
int HexValue(char c);

// 1 or 2 hex digits, with an optional 0x in front or h behind.
bool ParseHexByte(std::string text, uint8_t& value);

// One code point of UTF-8 at s[i]; its length, 0 for a byte that starts no
// valid sequence.
size_t DecodeUtf8(const std::string& s, size_t i, char32_t& cp);

// A code point a message may hold as it is: no control, C1 control or line break.
bool IsPrintable(char32_t cp);
// Source text quoted in a message, kept to one short printable line: a byte
// that is no UTF-8 or a control shows as \xHH (U+HHHH above ASCII), and
// text past 60 characters as "...".
std::string Quoted(const std::string& text);

// "U+2603".
std::string CodePointName(char32_t cp);

// "12,345".
std::string WithThousands(size_t n);

}  // namespace docpack

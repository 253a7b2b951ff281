// Code page 437 on the host side: every byte's glyph as a Unicode code point
// and as UTF-8, and the way back. Shared by the simulator's screen dump, the
// terminal front end and docpack.
#pragma once

#include <cstdint>
#include <string>

namespace cp437 {

// The glyph of each byte: graphic glyphs for 1-31 and 127, byte 0 as a blank.
extern const char32_t kGlyph[256];

// UTF-8 of a byte's glyph.
const std::string& Utf8(uint8_t byte);

// The byte whose glyph is cp, or -1 when code page 437 has none. U+0020 gives
// 32 (never 0).
int FromCodePoint(char32_t cp);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace cp437

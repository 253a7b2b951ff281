// The document as plain text, for a terminal reader whose output is not a
// terminal: the body as the pages show it, for a pipe or a file.
#pragma once

#include <cstdint>
#include <string>

namespace plaintext {

// The block's body as UTF-8 lines, each ending with LF: the header line left
// out, attribute codes and link codes with their digits dropped, a tab as 8
// blanks, every other byte its glyph. False when the block is damaged (its
// text end out of range, or a header line without an end), as the reader
// would refuse it.
bool FromBlock(const uint8_t* block, std::string& text);

}  // namespace plaintext

// Writing a block back as source text that build turns into the same block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "block_writer.h"

namespace docpack {

// The block of a file docpack made: a block, a built reader or a web page.
// False with a reason when it holds none, or more than one.
bool FindBlock(const std::vector<uint8_t>& file, std::vector<uint8_t>& block, std::string& error);

// The markup source of a text and its colours. Colours that differ from the
// defaults are written as colour markup at the end, before {end}.
std::string WriteSource(const std::vector<uint8_t>& text, const Colours& colours);

// The text's bytes as they stand, CR written as LF, for build --raw. False
// when the text holds a byte that --raw cannot carry back (LF).
bool WriteRawSource(const std::vector<uint8_t>& text, std::string& out, std::string& error);

// What build would refuse or change about a block the reader may still hold:
// one line each (an unterminated or long header, too many line ends, bytes
// after the text that are not blanks).
std::vector<std::string> BlockConcerns(const uint8_t* block);

}  // namespace docpack

// Files that are no UTF-8 text and would only give a flood of errors: text
// in UTF-16 or UTF-32, programs, and other binary data, told in one line.
#pragma once

#include <string>

namespace docpack {

constexpr size_t kBinaryProbeBytes = 8192;  // a NUL this early means binary data

// Empty for a file that may be text; otherwise what it is, as "UTF-16 text
// (little-endian)" or "a Linux program (ELF)", to follow "it is".
std::string NoTextKind(const std::string& data);

}  // namespace docpack

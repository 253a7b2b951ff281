// Names for the lines that links lead to, so that an extracted source links
// by name and lines can be added above a target without breaking its links.
// A block that records no names (the classic one) gets names made from the
// words of each target line; a block form that records them would give them
// here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text_index.h"

namespace docpack {

// A link extract writes by name: it leads to a body line and its digits are
// that line's number as build writes it (no leading zero), so the name
// builds the same bytes again.
bool LinksByName(const std::vector<uint8_t>& text, const LinkRef& link);

// The anchor name of each body line some link leads to by name, at
// [line - 1]; empty for every other line. Each name is unique in the text
// and usable as {#name}: the line's first words (letters and digits, lower
// case, joined by '-'), or line-N for a line without words.
std::vector<std::string> NameLinkTargets(const std::vector<uint8_t>& text, const TextIndex& index);

}  // namespace docpack

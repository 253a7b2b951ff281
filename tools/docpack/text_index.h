// The reader's view of a text as docpack sees it: header, body lines, menu
// picks and links, for a text of any length (the checks look past the
// reader's limits too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "block_writer.h"

namespace docpack {

struct LinkRef {
    size_t position;   // 0-based index of the link code in the text
    bool valid;        // digits follow, at most kMaxLinkDigits, naming 1..LastLine
    uint32_t target;   // the line number read (saturated), 0 without digits
    size_t digits;     // how many digits follow the link code
};

struct TextIndex {
    bool hasHeader = false;
    size_t bodyStart = 0;              // 0-based index of the first body byte
    size_t headerEnd = 0;              // index of the header's CR (hasHeader only)
    bool headerTerminated = true;      // a header line ends with CR
    size_t lastLine = 0;               // body lines, an unterminated last one counted
    size_t bodyLineEnds = 0;
    std::vector<size_t> lineStarts;    // 0-based start of body line k at [k - 1]
    std::vector<LinkRef> links;        // every link code of the body, in order
    std::vector<size_t> menuPicks;     // indexes into links
};

TextIndex IndexText(const std::vector<uint8_t>& text);

// The body line (1-based) holding text index i; 0 for the header.
size_t BodyLineAt(const TextIndex& index, size_t i);

}  // namespace docpack

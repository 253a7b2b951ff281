// The placeholder document a base reader carries, in either block form,
// until docpack replaces it in a copy of the program: the block's bytes,
// made at compile time.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "document/block.h"

// Lines end with CR, as the reader expects; the header line makes the title.
constexpr char kPlaceholder[] =
    "#docreader - no document packed into this reader yet\r"
    "\r"
    "  This reader carries no document yet.\r"
    "\r"
    "  Write one as UTF-8 text: the first line is the header (\"f\" and a\r"
    "  title allows printing to the printer or a file), then the body.\r"
    "  Check it and pack it into a copy of this program:\r"
    "\r"
    "      docpack check my-document.txt\r"
    "      docpack patch my-document.txt -o my-reader\r"
    "\r"
    "  docpack --help describes the source format.\r"
    "\r"
    "  Esc quits.\r";

template <size_t Size>
struct BlockBytes {
    uint8_t bytes[Size];
};

// A block of one form holding the placeholder: TextEnd, the marker of
// markerLength, the text area blank after the text, the default colours
// from colourOffset on (status, normal, highlight); every other byte 0.
template <size_t Size, uint8_t markerLength, uint16_t textAreaOffset, uint16_t textAreaSize, uint16_t colourOffset>
constexpr BlockBytes<Size> PlaceholderBlock() {
    static_assert(sizeof(kPlaceholder) - 1 <= textAreaSize, "placeholder too long");
    BlockBytes<Size> block{};
    const size_t length = sizeof(kPlaceholder) - 1;
    const size_t textEnd = length + 1;
    block.bytes[kTextEndOffset] = static_cast<uint8_t>(textEnd & 0xFF);
    block.bytes[kTextEndOffset + 1] = static_cast<uint8_t>(textEnd >> 8);
    // The marker is assembled here rather than spelled as one literal, so
    // the program image holds it exactly once: inside the block.
    block.bytes[kMarkerOffset] = markerLength;
    for (size_t i = 1; i <= markerLength; ++i) block.bytes[kMarkerOffset + i] = kMarkerChar;
    for (size_t i = 0; i < textAreaSize; ++i) {
        block.bytes[textAreaOffset + i] =
            i < length ? static_cast<uint8_t>(kPlaceholder[i]) : static_cast<uint8_t>(' ');
    }
    block.bytes[colourOffset] = kDefaultStatusAttr;
    block.bytes[colourOffset + 1] = kDefaultNormalAttr;
    block.bytes[colourOffset + 2] = kDefaultHighlightAttr;
    return block;
}

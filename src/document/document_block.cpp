// The DocumentBlock of a base reader: a placeholder document that docpack
// replaces in copies of the program.
#include "document/block.h"
#include "platform/platform.h"

namespace {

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

struct Block {
    uint8_t bytes[kBlockSize];
};

constexpr Block BuildBlock() {
    Block block{};
    const size_t length = sizeof(kPlaceholder) - 1;
    const size_t textEnd = length + 1;
    block.bytes[kTextEndOffset] = static_cast<uint8_t>(textEnd & 0xFF);
    block.bytes[kTextEndOffset + 1] = static_cast<uint8_t>(textEnd >> 8);
    // The marker is assembled here rather than spelled as one literal, so
    // the program image holds it exactly once: inside the block.
    block.bytes[kMarkerOffset] = kMarkerLength;
    for (size_t i = 1; i <= kMarkerLength; ++i) block.bytes[kMarkerOffset + i] = kMarkerChar;
    for (size_t i = 0; i < kTextAreaSize; ++i) {
        block.bytes[kTextAreaOffset + i] =
            i < length ? static_cast<uint8_t>(kPlaceholder[i]) : static_cast<uint8_t>(' ');
    }
    block.bytes[kDefaultStatusAttrOffset] = kDefaultStatusAttr;
    block.bytes[kDefaultNormalAttrOffset] = kDefaultNormalAttr;
    block.bytes[kDefaultHighlightAttrOffset] = kDefaultHighlightAttr;
    return block;
}

static_assert(sizeof(kPlaceholder) - 1 <= kTextAreaSize, "placeholder too long");

// Initialised data, read only through the pointer below: the compiler cannot
// fold the bytes into code, and a patched copy of the program shows them.
// Not const on purpose: the debug information would repeat a constant's
// value, and with it the marker, which must stand in the program once.
Block documentBlock = BuildBlock();

}  // namespace

const uint8_t* DocumentBlockBytes() { return documentBlock.bytes; }

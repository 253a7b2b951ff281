// The DocumentBlock of a base reader: a placeholder document that docpack
// replaces in copies of the program.
#include "platform/platform.h"

namespace {

constexpr size_t kBlockSize = 10011;
constexpr size_t kTextAreaOffset = 8;
constexpr size_t kTextAreaSize = 10000;
constexpr uint8_t kMarkerLength = 5;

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
    "      docpack patch docreader my-document.txt -o my-reader\r"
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
    block.bytes[0] = static_cast<uint8_t>(textEnd & 0xFF);
    block.bytes[1] = static_cast<uint8_t>(textEnd >> 8);
    // The marker is assembled here rather than spelled as one literal, so
    // the program image holds it exactly once: inside the block.
    block.bytes[2] = kMarkerLength;
    for (size_t i = 0; i < kMarkerLength; ++i) block.bytes[3 + i] = 'Z';
    for (size_t i = 0; i < kTextAreaSize; ++i) {
        block.bytes[kTextAreaOffset + i] =
            i < length ? static_cast<uint8_t>(kPlaceholder[i]) : static_cast<uint8_t>(' ');
    }
    block.bytes[kBlockSize - 3] = 0x90;  // status: black on light blue
    block.bytes[kBlockSize - 2] = 0x1F;  // normal: white on blue
    block.bytes[kBlockSize - 1] = 0x1B;  // highlight: light cyan on blue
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

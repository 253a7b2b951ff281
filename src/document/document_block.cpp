// The DocumentBlock of a base reader: a placeholder document that docpack
// replaces in copies of the program.
#include "document/placeholder.h"
#include "platform/platform.h"

namespace {

static_assert(kDefaultNormalAttrOffset == kDefaultStatusAttrOffset + 1 &&
                  kDefaultHighlightAttrOffset == kDefaultStatusAttrOffset + 2,
              "the colours stand together");

// Initialised data, read only through the pointer below: the compiler cannot
// fold the bytes into code, and a patched copy of the program shows them.
// Not const on purpose: the debug information would repeat a constant's
// value, and with it the marker, which must stand in the program once.
BlockBytes<kBlockSize> documentBlock =
    PlaceholderBlock<kBlockSize, kMarkerLength, kTextAreaOffset, kTextAreaSize, kDefaultStatusAttrOffset>();

}  // namespace

const uint8_t* DocumentBlockBytes() { return documentBlock.bytes; }

// The large DocumentBlock of a large base reader: the placeholder document
// in the large form, which docpack replaces in copies of the program.
#include "document/placeholder.h"
#include "platform/platform.h"

namespace {

// Initialised and not const, as the classic block (document_block.cpp).
BlockBytes<kLargeBlockSize> documentBlock =
    PlaceholderBlock<kLargeBlockSize, kLargeMarkerLength, kLargeTextAreaOffset, kLargeTextAreaSize,
                     kLargeStatusAttrOffset>();

}  // namespace

const uint8_t* DocumentBlockBytes() { return documentBlock.bytes; }

// Document blocks as host files hold them: building one from a text, and
// finding the one block of a built reader by its marker. Shared by docpack,
// docsim and every test that needs a block; the layout itself is document/block.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/block.h"

namespace blockfile {

// A whole block of the form: TextEnd = length + 1 (kept to 16 bits), the
// form's marker, as much of the text as the text area holds, blanks after
// it, the three colours; every other byte 0.
std::vector<uint8_t> Build(BlockForm form, const uint8_t* text, size_t length, uint8_t status = kDefaultStatusAttr,
                           uint8_t normal = kDefaultNormalAttr, uint8_t highlight = kDefaultHighlightAttr);

// A classic block (kBlockSize bytes).
inline std::vector<uint8_t> Build(const uint8_t* text, size_t length, uint8_t status = kDefaultStatusAttr,
                                  uint8_t normal = kDefaultNormalAttr, uint8_t highlight = kDefaultHighlightAttr) {
    return Build(BlockForm::Classic, text, length, status, normal, highlight);
}

inline std::vector<uint8_t> Build(const std::string& text, uint8_t status = kDefaultStatusAttr,
                                  uint8_t normal = kDefaultNormalAttr, uint8_t highlight = kDefaultHighlightAttr) {
    return Build(reinterpret_cast<const uint8_t*>(text.data()), text.size(), status, normal, highlight);
}

// A large block (kLargeBlockSize bytes).
inline std::vector<uint8_t> BuildLarge(const std::string& text, uint8_t status = kDefaultStatusAttr,
                                       uint8_t normal = kDefaultNormalAttr, uint8_t highlight = kDefaultHighlightAttr) {
    return Build(BlockForm::Large, reinterpret_cast<const uint8_t*>(text.data()), text.size(), status, normal,
                 highlight);
}

// Offsets of every marker of either form in data, overlapping ones included.
std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data);

enum class Found : uint8_t { Block, NoMarker, SeveralMarkers, NoRoom };
struct Location {
    Found found;
    size_t offset;   // of the block, when found is Block
    size_t markers;  // markers with room for a block (SeveralMarkers: more than one)
    BlockForm form;  // of the block, when found is Block
};

// A file of exactly kBlockSize bytes is a classic block, whatever its text
// holds, and one of kLargeBlockSize bytes with the large marker in its place
// a large one. In any other file only a marker with a whole block of its
// form around it counts, and there must be exactly one; NoRoom when the file
// holds markers but none with room.
Location Locate(const std::vector<uint8_t>& file);

// The block Locate finds, copied out; false with a one-line reason when there
// is none.
bool Find(const std::vector<uint8_t>& file, std::vector<uint8_t>& block, std::string& error);

// Makes a block whole: blanks after a short one up to the classic form's
// size, then up to (or cut at) the size of the form its marker gives.
void MakeWhole(std::vector<uint8_t>& block);

}  // namespace blockfile

// Building a document block and finding the one block of a file.
#include "platform/host/block_file.h"

#include <algorithm>

namespace blockfile {

// The text end is stored one past the length, low byte first: 300 bytes of text give 301, kept as
// 2Dh, 01h. The buffer starts as blanks, so whatever the text does not reach stays spaces.
std::vector<uint8_t> Build(const uint8_t* text, size_t length, uint8_t status, uint8_t normal, uint8_t highlight) {
    std::vector<uint8_t> block(kBlockSize, ' ');
    const size_t textEnd = length + 1;
    block[kTextEndOffset] = static_cast<uint8_t>(textEnd & 0xFF);
    block[kTextEndOffset + 1] = static_cast<uint8_t>((textEnd >> 8) & 0xFF);
    block[kMarkerOffset] = kMarkerLength;
    std::fill_n(block.begin() + kMarkerOffset + 1, kMarkerLength, kMarkerChar);
    std::copy_n(text, std::min<size_t>(length, kTextAreaSize), block.begin() + kTextAreaOffset);
    block[kDefaultStatusAttrOffset] = status;
    block[kDefaultNormalAttrOffset] = normal;
    block[kDefaultHighlightAttrOffset] = highlight;
    return block;
}

// The bound keeps the length byte and its marker characters inside data, and as a sum it cannot
// wrap for a file shorter than a marker.
std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data) {
    std::vector<size_t> found;
    for (size_t at = 0; at + kMarkerLength + 1 <= data.size(); ++at) {
        if (IsMarkerAt(&data[at])) found.push_back(at);
    }
    return found;
}

Location Locate(const std::vector<uint8_t>& file) {
    // A file of exactly the block size is taken whole; its marker count is reported but decides
    // nothing.
    if (file.size() == kBlockSize) return {Found::Block, 0, FindMarkers(file).size()};
    const std::vector<size_t> markers = FindMarkers(file);
    if (markers.empty()) return {Found::NoMarker, 0, 0};
    if (markers.size() > 1) return {Found::SeveralMarkers, 0, markers.size()};
    const size_t at = markers.front();
    // The first test must come first: at is unsigned, so the subtraction would wrap for a marker
    // too near the start.
    if (at < kMarkerOffset || at - kMarkerOffset + kBlockSize > file.size()) return {Found::NoRoom, 0, 1};
    return {Found::Block, at - kMarkerOffset, 1};
}

}  // namespace blockfile

// Building a document block and finding the one block of a file.
#include "host/block_file.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace blockfile {

static_assert(kBlockSize == kDocumentBlockBytes, "the block's layout and the platform's DocumentBlockBytes agree");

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

namespace {

// Offsets of the markers that start in data[from .. last]. The search runs on
// memchr for the first marker character, rare in program code, and compares
// only there: a megabyte-sized reader takes a fraction of a millisecond.
std::vector<size_t> MarkersBetween(const std::vector<uint8_t>& data, size_t from, size_t last) {
    std::vector<size_t> found;
    if (data.size() < kMarkerLength + 1u) return found;
    last = std::min(last, data.size() - kMarkerLength - 1);
    const uint8_t* start = data.data();
    for (size_t at = from; at <= last;) {
        const void* z = std::memchr(start + at + 1, kMarkerChar, last - at + 1);
        if (z == nullptr) break;
        const size_t candidate = static_cast<size_t>(static_cast<const uint8_t*>(z) - start) - 1;
        if (IsMarkerAt(start + candidate)) found.push_back(candidate);
        at = candidate + 1;
    }
    return found;
}

}  // namespace

std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data) { return MarkersBetween(data, 0, data.size()); }

Location Locate(const std::vector<uint8_t>& file) {
    if (file.size() == kBlockSize) return {Found::Block, 0, 1};
    // A marker counts where a whole block fits around it.
    std::vector<size_t> markers;
    if (file.size() > kBlockSize) markers = MarkersBetween(file, kMarkerOffset, file.size() + kMarkerOffset - kBlockSize);
    if (markers.size() == 1) return {Found::Block, markers.front() - kMarkerOffset, 1};
    if (markers.size() > 1) return {Found::SeveralMarkers, 0, markers.size()};
    return {FindMarkers(file).empty() ? Found::NoMarker : Found::NoRoom, 0, 0};
}

bool Find(const std::vector<uint8_t>& file, std::vector<uint8_t>& block, std::string& error) {
    const Location at = Locate(file);
    switch (at.found) {
        case Found::Block:
            block.assign(file.begin() + static_cast<long>(at.offset),
                         file.begin() + static_cast<long>(at.offset + kBlockSize));
            return true;
        case Found::NoMarker:
        case Found::NoRoom:
            error = "no document block in the file (no marker with room for a whole block)";
            return false;
        case Found::SeveralMarkers:
            error = "more than one document block marker in the file";
            return false;
    }
    return false;
}

}  // namespace blockfile
